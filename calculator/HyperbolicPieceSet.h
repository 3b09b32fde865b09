// The pieces of one calculation with the axial domain and the axis/solid intersection.
#pragma once

#include <cstddef>
#include <vector>

#include "HyperbolicPiece.h"
#include "Point.h"

class HyperbolicPieceSet {
  public:
    HyperbolicPieceSet() = default;

    // domainStart := domain[0], domainEnd := domain[1].
    void SetDomain(const Point<double, 2>& domain);
    // Replaces axisParameters by the given sorted list [s0, e0, s1, e1, ...].
    void SetAxisParameters(std::vector<double> parameters);
    void AddPiece(const HyperbolicPiece& piece) { pieces.push_back(piece); }
    // Appends the count pieces from first on, in order.
    void AddPieces(const HyperbolicPiece* first, std::size_t count) {
        pieces.insert(pieces.end(), first, first + count);
    }
    // Capacity of pieces at least count; nothing for a count that already fits (or is negative).
    // A count beyond the vector's maximal size raises std::length_error.
    void Reserve(int count);

    // The axial domain [a, b] covered by the used input points; unset until SetDomain.
    double domainStart;
    double domainEnd;
    // Sorted, widened and merged stretches of the axis inside the solid, [s0, e0, s1, e1, ...].
    std::vector<double> axisParameters;
    // In insertion order; the grid, the tree and the profiles do not depend on it.
    std::vector<HyperbolicPiece> pieces;
};
