#pragma once
#include <utility>
#include <vector>

#include "IwCurve.h"
#include "IwExtent.h"

namespace Orvant {

// Curve construction services of the host.
class CurveBuilder {
  public:
    // One piece of a split curve: the new curve and the range of the input curve's
    // parameter that it covers (the piece keeps the input curve's parametrisation,
    // so the range is also the piece's natural interval).
    using Piece = std::pair<IwCurve*, IwExtent1d>;

    // Splits every curve of `curves` where it meets another curve of the list within
    // the modelling tolerance (Utilities::GetModelingBrepTolerance(2)): at
    // crossings and touching points, where an end of another curve lies on it, and
    // at the ends of stretches over which two curves run together. Answers one group
    // per input curve, in input order, with its pieces in parameter order. Every
    // piece is a new curve in the host's global kit context
    // (Utilities::m_globalContext) that the caller owns; a curve that meets no other
    // becomes one piece, a copy of itself. A meeting place within the tolerance of
    // the curve's ends, or of a place where it is split already, does not split it
    // again; a curve is not split where it meets itself. The input curves stay as
    // they are. A null curve, or one the kit cannot copy, gives an empty group; a
    // pair of curves whose intersection the kit cannot compute splits neither.
    static std::vector<std::vector<Piece>> SplitCurvesWithEachOther(const std::vector<IwCurve*>& curves);
};

}  // namespace Orvant
