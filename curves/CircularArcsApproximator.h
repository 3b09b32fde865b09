#pragma once
#include <utility>

#include "CurveApproximationAlgo.h"

namespace Orvant {

// Replaces a chain of planar curves in the XY plane by line segments (IwLine) and
// circular arcs (IwCircle) that stay within the fit tolerance of the chain and pass
// the validator.
//
// Every input curve is first turned into a B-spline; the chain is then walked and
// the longest run of consecutive pieces that one line or one arc can stand in for is
// replaced, found by doubling and then halving the run length. A piece that no
// single primitive fits is bisected until each half is a line or a pair of arcs.
// Up to three further passes merge the result again while the number of primitives
// drops, and a closed chain's last and first primitive are finally tried as one
// across the seam.
//
// The input curves are read only. The output holds new curves made in the
// algorithm's context, owned by the caller.
class CircularArcsApproximator : public CurveApproximationAlgo {
public:
    CircularArcsApproximator(IwContext& context, double tolerance);
    ~CircularArcsApproximator() override;

    // Empties `output` (its former curves are not deleted: pass an empty array) and
    // fills it with the approximation of `input`. `closed` tells that the last curve
    // ends where the first begins. Answers 1000; kStatusNotInXYPlane with the output
    // empty when an input curve's ends are off the XY plane by more than epsilon; a
    // kit status when the input cannot be converted or split (output empty) or a
    // piece cannot be copied (the primitives made so far stay in the output).
    long Run(const IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, bool closed);

private:
    long ApproximateChain(const IwTA<IwCurve*>& input, IwTA<IwCurve*>& output);
    long ConvertToBSplines(const IwTA<IwCurve*>& input, IwTA<IwBSplineCurve*>& out);
    long SplitAllAtKnots(const IwTA<IwBSplineCurve*>& in, IwTA<IwBSplineCurve*>& out);

    // One greedy pass over `pieces`; in the first pass a single piece that nothing
    // fits is subdivided.
    long MergeRuns(const IwTA<IwBSplineCurve*>& pieces, IwTA<IwCurve*>& output, bool firstPass);

    // Whether FitLineOrArc fits the run; the trial primitive is deleted again.
    bool TryFit(IwBSplineCurve** run, unsigned long count);

    // On true exactly one new curve has been appended to output; on false nothing.
    bool FitLineOrArc(IwBSplineCurve** run, unsigned long count, IwTA<IwCurve*>& output);
    bool FitLine(IwBSplineCurve** run, unsigned long count, IwTA<IwCurve*>& output);
    bool FitArc(IwBSplineCurve** run, unsigned long count, IwTA<IwCurve*>& output);
    bool FitArcThrough3Points(IwVector3d p1, IwVector3d p2, IwVector3d p3, IwBSplineCurve** run,
                              unsigned long count, IwTA<IwCurve*>& output);

    // Lines and biarcs for a piece that no single primitive fits; `piece` is a copy
    // that this call may trim (the caller deletes it).
    void ApproximateBySubdivision(IwBSplineCurve* piece, IwTA<IwCurve*>& output);

    // On true two new arcs have been appended to output; on false nothing.
    bool TryBiarc(IwBSplineCurve* piece, IwTA<IwCurve*>& output);

    // Two new arcs (owned by the caller) meeting the piece's end points and end
    // tangents, or two nulls.
    std::pair<IwCurve*, IwCurve*> BuildBiarc(IwBSplineCurve* piece);

    // Appends unchanged copies of run[0 .. count - 1]: what a commit keeps when it
    // could make no primitive, so that no piece goes missing from a pass.
    void AppendUnchangedCopies(IwBSplineCurve** run, unsigned long count, IwTA<IwCurve*>& output);
};

}  // namespace Orvant
