#pragma once
// The pieces of "ZOKH_ConvertToLineAndArcs" and "ZOKH_ConvertToLineAndArcsRevolved"
// (ConvertToLineAndArcsZOKH in SarnetHandlers.h): the acceptance check that the
// handler installs on both chain algorithms, and the tests of the input chain.
#include <cstdint>

#include "IwBSplineCurve.h"
#include "IwCurve.h"
#include "IwTA.h"

namespace Orvant {

// The planarity epsilon of both chain algorithms is the fit tolerance divided by
// this: an end point may leave the local XY plane by a tenth of what the fit may
// stray, so that the flat fit cannot hide an off-plane chain.
constexpr double kLineArcEpsilonDivisor = 10.0;

// The acceptance check of a candidate replacement (the handler's ReplacementValidator
// passes the current bounds with every call). Every circular arc (IwCircle) among
// the `replacementCount` candidate curves must have a radius of at least minRadius
// when minRadius > 0 and of at most maxRadius when maxRadius > 0 (a bound of 0 or
// less, or NaN, is not applied); other candidate curves are not examined for radii.
// With `revolved` every candidate curve must lie in the upper half plane y >= 0
// (CurvesInUpperHalfPlane; a null curve or a box the kit cannot compute refuses).
// The replaced pieces are not examined. True accepts.
bool ArcAcceptanceCheck(IwCurve** replacement, unsigned long replacementCount, IwBSplineCurve** replaced,
                        unsigned long replacedCount, double minRadius, double maxRadius, bool revolved);

// True exactly when `curves` holds one curve, that curve is a straight line
// (Utilities::CurveIsLine with tolerance 0, that is the modelling tolerance) and its
// ends are not farther apart than fitTolerance. Two or more curves, or one curve that
// is no line, give false whatever the lengths; so does a null curve.
bool IsSingleShortLine(const IwTA<IwCurve*>& curves, double fitTolerance);

// With n curves: for i = from .. to - 1, the end of curve i and the start of curve
// (i + 1) mod n lie within `tolerance` of each other (Euclidean distance not greater
// than it). The first pair farther apart, or a pair with a null curve or a curve
// whose ends the kit cannot give, answers false; otherwise true (also when
// from >= to). Indices at or beyond n are taken modulo n.
bool ChainGapFree(const IwTA<IwCurve*>& curves, double tolerance, std::uint32_t from, std::uint32_t to);

// The end of the last curve lies within `tolerance` of the start of the first. An
// empty array is closed; a single curve is closed when its own ends meet.
bool IsChainClosed(const IwTA<IwCurve*>& curves, double tolerance);

// Every curve but the last ends within `tolerance` of where the next begins (the
// closing pair is not tested). An empty array is connected.
bool IsChainConnected(const IwTA<IwCurve*>& curves, double tolerance);

}  // namespace Orvant
