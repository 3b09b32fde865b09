#pragma once
// The start search of the planar contour tracer: on which piece, at which end and
// with which orientation the trace of the outer boundary begins. Probes are
// horizontal kit lines at z = 0, running in +X; every crossing is found with the
// kit's curve intersection. Null curves in a list are skipped.
#include <vector>

#include "ContourTracerRecords.h"
#include "TracerConstants.h"

class IwCurve;
class IwLine;

namespace Orvant {
namespace tracer {

// The start of the trace over `curves`, found by the start mode:
// - kStartUpwardSweep (2): probes along X from the lowest y of the curves' box
//   upward, a thousandth of its height apart, until one has a clean leftmost
//   crossing (probe mode 1); the start is the end of the crossed piece nearer, in
//   parameter, to the crossing (the end b from the exact middle);
// - kStartMedianProbe (1): one probe through the end point of median y, leftmost
//   vertex (probe mode 2);
// - kStartLowestEnd (0): the lowest end point (PointLexLess) of all pieces, with the
//   orientation from the side of the figure's convex hull.
// The empty ContourEnd when there is no start: another mode, no curves, no probe
// with a clean crossing (a sweep that cannot advance, over a figure of no height,
// makes one probe).
ContourEnd FindStartEnd(const std::vector<IwCurve*>& curves, int mode, double tolerance);

// The crossing of `probe` with `curves` that a start can be taken from:
// - probe modes 0 and 1: the leftmost crossing (smallest probe parameter), each
//   curve contributing only its own leftmost one. Mode 1 refuses (empty ContourEnd)
//   a leftmost crossing with another curve's crossing closer than `tolerance` along
//   the probe (a junction), and a piece that runs within one degree of the
//   direction back along the probe; the orientation says whether the crossed
//   piece has the probe's start on its left (for a piece that only touches the
//   probe, running along it, whether it bends to its right). Mode 0 refuses
//   nothing and answers a result without curve when nothing crosses.
// - probe mode 2: the leftmost crossing near an end of a piece (within `tolerance`
//   in the piece's parameter), ignoring straight pieces within one degree of
//   parallel to the probe; the choice among the pieces that meet there is
//   ChooseAtVertex's.
// The empty ContourEnd for another mode or a null probe.
ContourEnd ProbeCurves(const IwLine* probe, const std::vector<IwCurve*>& curves, int mode, double tolerance);

// The hit of smallest (pickMin) or largest probe parameter. With `tolerance`
// exactly 0 the earliest of equal extremes and nothing refused; a single hit is the
// answer whatever the tolerance; otherwise the extreme is refused (empty ProbeHit)
// when the runner-up lies closer to it than |tolerance|. No hits: the empty ProbeHit.
ProbeHit PickExtremeHit(const std::vector<ProbeHit>& hits, bool pickMin, double tolerance);

// The piece to start with among `candidates` that meet the probe near the probe
// parameter `lineParam`: the walk comes in along the probe from its start. Pieces
// leaving towards +Y and towards -Y are chosen among separately and the one whose
// outward normal is more across the probe wins. The empty JunctionChoice without
// candidates, or when the approach along the probe has no length.
JunctionChoice ChooseAtVertex(const IwLine* probe, double lineParam, const std::vector<JunctionCandidate>& candidates);

// Whether the figure of `curves` lies to the right of `curve`'s parametric
// direction at its start (or straight behind it), judged by a point inside the
// convex hull of the figure's samples. False for a null curve.
bool HullSideFlag(const IwCurve* curve, const std::vector<IwCurve*>& curves);

}  // namespace tracer
}  // namespace Orvant
