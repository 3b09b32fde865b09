#pragma once
#include "CurveApproximationAlgo.h"

namespace Orvant {

// Sharpens the corners of a chain of planar curves in the XY plane: wherever two
// long straight curves (lines at least ten tolerances long) are joined by a short run
// of other curves whose ends lie within the tolerance of each other (small fillets,
// chamfers), the two lines and the run between them become two segments meeting at
// the lines' intersection, provided the segments stay within the tolerance of all
// they replace and the validator agrees. Everything else is copied unchanged.
//
// Input: an IwTA of curves in chain order, each starting where the previous ends.
// The input curves are neither changed nor deleted, but a closed chain's array is
// rotated in place so that it starts with its first long line. Output: copies of
// input curves and new segments, in chain order, made in the algorithm's context and
// owned by the caller.
class SmallFilletRemover : public CurveApproximationAlgo {
  public:
    SmallFilletRemover(IwContext& context, double tolerance);
    ~SmallFilletRemover() override;

    // Empties `output` (its former curves are not deleted: pass an empty array) and
    // removes small fillets from `input` into it. `closed` tells that the last curve
    // ends where the first begins. Answers 1000, or kStatusNotInXYPlane with the
    // output empty when some point of an input curve is off the XY plane by more
    // than epsilon.
    long Run(IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, bool closed);

  private:
    long RemoveSmallFillets(IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, bool closed);

    // A line in the kit's sense (16 samples per span, the tolerance) that is at least
    // ten tolerances long.
    bool IsLongLine(IwCurve* curve);

    // Extends or trims the long lines `current` and `next` to their intersection X
    // across the run `fillets`. On true newCurrent (start of current to X) and newNext
    // (X to end of next) are set and owned by the caller; on false both are null and
    // nothing has changed.
    bool JoinAcrossFillets(IwCurve* current, IwCurve* next, IwCurve** fillets, unsigned long filletCount,
                           IwCurve*& newCurrent, IwCurve*& newNext);

    // A copy of `curve` for the output; when the kit makes no copy, the straight
    // segment between its ends; null only when neither can be made.
    IwCurve* CopyForOutput(IwCurve* curve);

    // Appends CopyForOutput of curves[from .. to - 1] (no empty entry).
    void AppendCopies(IwTA<IwCurve*>& input, unsigned long from, unsigned long to, IwTA<IwCurve*>& output);

    // Appends `curve` unless it is null.
    static void AppendOwned(IwTA<IwCurve*>& output, IwCurve* curve);
};

}  // namespace Orvant
