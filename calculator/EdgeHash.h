// The key of one mesh edge and its hash.
#pragma once

#include <cstdint>

// An edge as the index pair (a, b) of its two points, the smaller index first. Two keys are
// equal when both indices are.
struct EdgeKey {
    std::int32_t a;
    std::int32_t b;

    friend bool operator==(const EdgeKey& x, const EdgeKey& y) { return x.a == y.a && x.b == y.b; }
};

// The key of the edge between points i and j, in either order.
inline EdgeKey MakeEdgeKey(std::int32_t i, std::int32_t j) { return i <= j ? EdgeKey{i, j} : EdgeKey{j, i}; }

// 64-bit FNV-1a over the eight bytes of key64 = (a << 31) + b (both widened to 64 bits with
// their sign, wrapping arithmetic), least significant byte first.
inline std::uint64_t EdgeHash(const EdgeKey& key) {
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    const std::uint64_t key64 = (static_cast<std::uint64_t>(static_cast<std::int64_t>(key.a)) << 31) +
                                static_cast<std::uint64_t>(static_cast<std::int64_t>(key.b));
    std::uint64_t hash = kOffsetBasis;
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (key64 >> (8 * byte)) & 0xFFu;
        hash *= kPrime;
    }
    return hash;
}
