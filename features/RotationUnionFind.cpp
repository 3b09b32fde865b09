#include "RotationUnionFind.h"

#include <cstddef>

#include "FeatureConstants.h"

void RotationUnionFind::Reset(int n) {
    state = kDuplicateUnionSeed;
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    parent.assign(count, 0);
    for (std::size_t k = 0; k < count; ++k) parent[k] = static_cast<int>(k);
    offset.assign(count, 0.0);
}

int RotationUnionFind::Find(int x) {
    // Walk up to the root, remembering the path below it.
    std::vector<int> path;
    int root = x;
    while (parent[static_cast<std::size_t>(root)] != root) {
        path.push_back(root);
        root = parent[static_cast<std::size_t>(root)];
    }
    // Re-hang the path on the root, from the node nearest the root downwards: each
    // node's parent is by then relative to the root, so adding its offset makes the
    // node's offset relative to the root as well.
    for (std::size_t k = path.size(); k-- > 0;) {
        const std::size_t node = static_cast<std::size_t>(path[k]);
        const std::size_t up = static_cast<std::size_t>(parent[node]);
        offset[node] = offset[node] + offset[up];
        parent[node] = root;
    }
    return root;
}

uint32_t RotationUnionFind::Advance() {
    state = static_cast<uint32_t>((static_cast<uint64_t>(state) * kParkMillerMultiplier) % kParkMillerModulus);
    return state;
}
