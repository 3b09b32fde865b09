// The hot loops of the calculator are compiled once per kind of vector unit, the variant chosen
// when the program starts. The calculator is compiled without contraction into fused
// multiply-adds, so every variant (and every vector width) gives the same bits.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
// AVX-512, AVX2, or the baseline (SSE2).
#define CALCULATOR_WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
// AVX2 or the baseline: for loops whose registers the wider vectors would only split again.
#define CALCULATOR_AVX2_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define CALCULATOR_WIDEST_VECTORS
#define CALCULATOR_AVX2_VECTORS
#endif

// A helper inlined into each variant of its caller, so that it runs in the caller's vectors.
#if defined(__GNUC__)
#define CALCULATOR_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define CALCULATOR_ALWAYS_INLINE inline
#endif
