/*
 * Finds x by binary search in the ascending parameters.
 */
#include "IsAxisPointInside.h"

#include <algorithm>

bool IsAxisPointInside(const HyperbolicPieceSet& set, double x) {
    const std::vector<double>& parameters = set.axisParameters;
    if (parameters.empty()) return false;
    const auto bound = std::lower_bound(parameters.begin(), parameters.end(), x);
    // Odd means entered but not left: in {2, 5}, x = 5 gives 1.
    return ((bound - parameters.begin()) & 1) != 0;
}
