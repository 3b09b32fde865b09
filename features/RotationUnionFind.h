#pragma once
#include <cstdint>
#include <vector>

// Union-find over the objects of one revolve duplicate search, with rotation offsets.
//
// Invariant: rotating object x about the search axis by offset[x] radians takes it
// onto object parent[x]; a root has parent[x] == x and offset[x] == 0. Offsets are
// sums of angles and are not wrapped into [-pi, pi] here.
//
// There is no union by size: the caller picks the new root of each union from the
// generator in `state`, which Reset seeds with a fixed value so that every run over
// the same input links the same way.
struct RotationUnionFind {
    uint32_t state = 0;
    std::vector<int> parent;
    std::vector<double> offset;

    // n singleton classes (parent[k] = k, offset[k] = 0) and the generator at its seed.
    void Reset(int n);

    // The root of x, compressing the path: afterwards parent[x] is the root and
    // offset[x] the rotation that takes x onto it. x must be in [0, n). Iterative, so
    // that a long chain cannot exhaust the stack; the offsets are added in the same
    // order as a recursive walk would add them (nearest the root first).
    int Find(int x);

    // One Park-Miller step (state := state * 48271 mod (2^31 - 1)); answers the new
    // state.
    uint32_t Advance();
};
