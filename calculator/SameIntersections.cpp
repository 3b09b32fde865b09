/*
 * Compares two hit lists pairwise, giving up at the first difference.
 */
#include "SameIntersections.h"

#include <cmath>

bool SameIntersections(const std::vector<LineHit>& a, const std::vector<LineHit>& b, double tolerance) {
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].entering != b[i].entering || !(std::abs(a[i].t - b[i].t) <= tolerance)) return false;
    return true;
}
