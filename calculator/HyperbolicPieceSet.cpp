/*
 * Stores the domain and the axis stretches as given, without checking their order.
 */
#include "HyperbolicPieceSet.h"

#include <utility>

void HyperbolicPieceSet::SetDomain(const Point<double, 2>& domain) {
    domainStart = domain[0];
    domainEnd = domain[1];
}

void HyperbolicPieceSet::SetAxisParameters(std::vector<double> parameters) { axisParameters = std::move(parameters); }

void HyperbolicPieceSet::Reserve(int count) {
    // Keeps a negative count from becoming a huge std::size_t.
    if (count <= 0) return;
    pieces.reserve(static_cast<std::size_t>(count));
}
