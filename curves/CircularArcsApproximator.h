#pragma once
#include <utility>
#include <vector>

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
    // empty when some point of an input curve is off the XY plane by more than
    // epsilon; kStatusToleranceTooSmall with the output empty when the tolerance is
    // not above 0 or below MinFitTolerance of the input, where no fit could be shown
    // to hold; a kit status when the input cannot be converted or split (output empty) or a
    // piece cannot be copied (the primitives made so far stay in the output).
    long Run(const IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, bool closed);

  private:
    // What every primitive of the output stands for: the curves of the first pass's
    // source (input images or their knot pieces, or owned copies of subdivided parts
    // of them) that it replaced. Later passes and the seam test their candidates
    // against these, so that merging primitives again never strays from the input by
    // more than the tolerance (primitives are only within the tolerance of the
    // input, and testing against them would let the error add up pass by pass).
    struct Sources;
    using Stretch = std::vector<IwBSplineCurve*>;

    // What the fits read of a curve they test against: its 17 deviation samples, the
    // control polygon of its refined copy and its control box. Kept for the source
    // curves for the whole run (they are read in every trial), made afresh for any
    // other curve.
    // `parts` selects what is read (kSamplesAndBox, kRefinedPolygon, or both); what
    // was read of a source curve before is not read again, nor what `scratch` holds
    // of the same curve.
    struct PieceData;
    static constexpr unsigned kSamplesAndBox = 1;
    static constexpr unsigned kRefinedPolygon = 2;
    const PieceData& Describe(IwBSplineCurve* curve, Sources& sources, PieceData& scratch, unsigned parts);

    long ApproximateChain(const IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, Sources& sources);
    long ConvertToBSplines(const IwTA<IwCurve*>& input, IwTA<IwBSplineCurve*>& out);
    long SplitAllAtKnots(const IwTA<IwBSplineCurve*>& in, IwTA<IwBSplineCurve*>& out);

    // One greedy pass over `pieces`; `stretches` gives what each piece stands for
    // (null in the first pass: each piece stands for itself). `outStretches` receives
    // the stretch of every curve appended to `output`. In the first pass a single
    // piece that nothing fits is subdivided.
    long MergeRuns(const IwTA<IwBSplineCurve*>& pieces, const std::vector<Stretch>* stretches, IwTA<IwCurve*>& output,
                   std::vector<Stretch>& outStretches, bool firstPass, Sources& sources);

    // Whether FitLineOrArc fits the run; the trial primitive is deleted again.
    bool TryFit(IwBSplineCurve** run, unsigned long count, const Stretch& geometry, Sources& sources);

    // One primitive for the run: its ends and middle points come from the run, its
    // deviation is tested against `geometry` (what the run stands for) and the
    // validator sees the run. On true exactly one new curve has been appended to
    // output; on false nothing.
    bool FitLineOrArc(IwBSplineCurve** run, unsigned long count, const Stretch& geometry, Sources& sources,
                      IwTA<IwCurve*>& output);
    bool FitLine(IwBSplineCurve** run, unsigned long count, const Stretch& geometry, Sources& sources,
                 IwTA<IwCurve*>& output);
    bool FitArc(IwBSplineCurve** run, unsigned long count, const Stretch& geometry, Sources& sources,
                IwTA<IwCurve*>& output);
    bool FitArcThrough3Points(IwVector3d p1, IwVector3d p2, IwVector3d p3, IwBSplineCurve** run, unsigned long count,
                              const Stretch& geometry, Sources& sources, IwTA<IwCurve*>& output);

    // The deviation test of `candidate` against `geometry` in both directions, then
    // the validator on (candidate, run).
    bool AcceptsCandidate(IwBSplineCurve** run, unsigned long count, const Stretch& geometry, Sources& sources,
                          IwCurve** candidate, unsigned long candidateCount);

    // Lines and biarcs for a piece that no single primitive fits; `piece` is a copy
    // that this call may trim (the caller deletes it), `depth` the number of halvings
    // that made it. Each curve appended to `output` gets the stretch of the part it
    // replaced in `outStretches`. A piece with no length is left out; a piece that
    // cannot be halved, or is kMaxSubdivisionDepth halvings deep, becomes its chord.
    void ApproximateBySubdivision(IwBSplineCurve* piece, IwTA<IwCurve*>& output, std::vector<Stretch>& outStretches,
                                  Sources& sources, int depth);

    // On true two new arcs have been appended to output; on false nothing.
    bool TryBiarc(IwBSplineCurve* piece, IwTA<IwCurve*>& output);

    // Two new arcs (owned by the caller) meeting the piece's end points and end
    // tangents, or two nulls.
    std::pair<IwCurve*, IwCurve*> BuildBiarc(IwBSplineCurve* piece);

    // Appends an unchanged copy of `piece`: what a commit keeps when it could make no
    // primitive, so that no piece goes missing from a pass. False when the kit makes
    // no copy (nothing is appended then).
    bool AppendUnchangedCopy(IwBSplineCurve* piece, IwTA<IwCurve*>& output);
};

}  // namespace Orvant
