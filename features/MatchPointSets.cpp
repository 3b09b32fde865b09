#include "MatchPointSets.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "FeatureConstants.h"

namespace {

// Ascending x with NaN after every number: a strict weak order even for NaN
// coordinates, which a plain `<` is not (and std::sort may then read out of range).
bool XLess(const IwVector3d& p, const IwVector3d& q) {
    if (std::isnan(p.x())) return false;
    return std::isnan(q.x()) || p.x() < q.x();
}

std::vector<IwVector3d> SortedByX(const IwTA<IwVector3d>& points) {
    std::vector<IwVector3d> sorted(points.GetData(), points.GetData() + points.GetSize());
    std::sort(sorted.begin(), sorted.end(), XLess);
    return sorted;
}

}  // namespace

bool MatchPointSets(const IwTA<IwVector3d>& a, const IwTA<IwVector3d>& b, double tolerance) {
    if (a.GetSize() != b.GetSize()) return false;
    const std::size_t n = b.GetSize();
    if (n == 0) return true;

    const std::vector<IwVector3d> sortedA = SortedByX(a);
    const std::vector<IwVector3d> sortedB = SortedByX(b);
    std::vector<bool> used(n, false);

    // The x window of each point of A only moves forward, so both cursors do too.
    std::size_t lo = 0;
    std::size_t hi = 0;
    for (const IwVector3d& p : sortedA) {
        while (lo < n && sortedB[lo].x() < p.x() - tolerance) ++lo;
        while (hi < n && sortedB[hi].x() <= p.x() + tolerance) ++hi;

        double best = kDuplicateHugeValue;
        std::size_t taken = n;
        for (std::size_t k = lo; k < hi; ++k) {
            if (used[k]) continue;
            const double d2 = (sortedB[k] - p).LengthSquared();
            if (d2 < best) {
                best = d2;
                taken = k;
            }
        }
        if (taken == n || std::sqrt(best) > tolerance) return false;
        used[taken] = true;
    }
    return true;
}
