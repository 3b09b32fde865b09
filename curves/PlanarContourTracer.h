#pragma once
#include <vector>

#include "IwTA.h"

class IwCurve;

namespace Orvant {

// Traces the outer boundary of a figure of curves in the XY plane.
//
// Construction splits the input curves at their mutual intersections (the host's
// CurveBuilder::SplitCurvesWithEachOther, within the modelling tolerance) into new
// pieces in the host's global kit context, cleans them up within the modelling
// tolerance (PrepareContourPieces: points, duplicates and overlaps, tails that lead
// nowhere; the pieces it leaves out it deletes) and reparametrises every B-spline
// piece that is neither a line nor an arc by arc length over [0, 1] (lines and arcs
// keep their own parameters). The input curves are not changed. The tracer holds the
// pieces but never deletes them: they belong to the caller, who reaches them all
// through GetCurves() and must delete them after the tracer is done with them.
//
// A trace starts from the leftmost clean crossing of the lowest horizontal probe
// that has one (probes a thousandth of the figure's height apart, from its bottom
// upward) and walks from piece to piece, taking at every junction the continuation
// that keeps to the outside, until it is back at the point where it began with
// the first piece as the outermost continuation there (an outline that passes its
// starting point twice goes on), or no piece is left. A gap is bridged to the
// nearest remaining piece, however far it is. Every piece is taken at most once;
// the pieces at a junction are found through a grid of the pieces' ends, so a
// trace takes time near-linear in the number of pieces. The chain holds the
// tracer's own pieces in walking order, unreversed: a piece walked against its
// parametrisation is not flagged. When no start is found (no curves, no probe with
// a clean crossing) the chain is empty; when the walk runs out of pieces before it
// closes, it is open.
//
// With `rotate`, every piece is turned by +pi/2 about the Z axis at construction,
// so that the probes meet the figure from the other axis; a trace turns the pieces
// of its chain back by -pi/2 before it answers (the other pieces stay turned, and
// a later trace sees the figure so mixed).
//
// Tolerances (model units and curve parameters): 1e-4 for the start search; the
// modelling tolerance, but at least 1e-4, for the junctions and the closing test, so
// that gaps the clean-up joined are walked across.
class PlanarContourTracer {
  public:
    // The curves of the kit array, in its order.
    PlanarContourTracer(const IwTA<IwCurve*>& curves, bool rotate);
    // Null entries are skipped.
    PlanarContourTracer(const std::vector<IwCurve*>& curves, bool rotate);

    // The chain of pieces along the outer boundary, in walking order.
    std::vector<IwCurve*> TraceContour();
    // The same chain as a kit array that owns its storage (not the pieces).
    IwTA<IwCurve*> TraceContourArray();

    // The pieces of the splitting in its order (turned when `rotate` is set),
    // owned by the caller.
    const std::vector<IwCurve*>& GetCurves() const { return curves; }
    bool GetRotate() const { return rotate; }

    // Turns every curve in place by a quarter turn (+pi/2) about the Z axis and
    // answers a copy of the list. Null entries stay.
    static std::vector<IwCurve*> RotateCurves(const std::vector<IwCurve*>& curves);

  private:
    std::vector<IwCurve*> curves;
    bool rotate;
    double joinTolerance = 0.0;
};

}  // namespace Orvant
