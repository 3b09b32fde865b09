#pragma once
// Disjoint sets (union-find) over the positions 0..n-1 of a list of the kit's
// elements, for grouping faces or edges into connected pieces. Only the kit's own
// sources include this header.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

class DisjointSets {
  public:
    explicit DisjointSets(size_t n) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), size_t{0}); }

    // The root of the set that holds `x` (x < n).
    size_t Find(size_t x) {
        while (m_parent[x] != x) x = m_parent[x] = m_parent[m_parent[x]];
        return x;
    }

    // Joins the sets of `a` and `b`. Keeps the smaller position as root, so that a
    // set's root is its first member.
    void Join(size_t a, size_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) m_parent[std::max(a, b)] = std::min(a, b);
    }

  private:
    std::vector<size_t> m_parent;
};
