#pragma once
#include <vector>

class IwCurve;

namespace Orvant {
namespace tracer {

// Makes the pieces of a split figure ready for the walk of the contour tracer:
// what lies within `tolerance` (model units, the modelling tolerance) is treated as
// the same geometry, so that the outer boundary of a drawn figure can be walked
// piece by piece.
//   - A piece whose control box is smaller than the tolerance is a point: left out.
//   - Of pieces that coincide (both ends within the tolerance of the other's ends,
//     and samples of each within the tolerance of the other) only the first is kept:
//     duplicated curves and the overlaps of collinear sides, which the splitting has
//     cut into equal pieces, become one piece.
//   - Ends within the tolerance of each other (transitively) form one junction, so
//     a gap below the tolerance joins. A piece with an end at a junction of no other
//     piece leads nowhere (a tail beyond a corner, a stroke ending inside the
//     figure): it is left out, and so on until every junction has two or more ends.
//     When that would leave nothing (a figure that is only open strokes), no piece
//     is left out for it.
// The order of the kept pieces is that of `pieces`. Every piece left out is deleted:
// the pieces are the tracer's own until it hands them to its caller. A null entry
// is dropped. Time and memory near-linear in the number of pieces (a grid of cells
// of the tolerance's size over the ends).
std::vector<IwCurve*> PrepareContourPieces(const std::vector<IwCurve*>& pieces, double tolerance);

}  // namespace tracer
}  // namespace Orvant
