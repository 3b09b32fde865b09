#pragma once
#include "IwContext.h"

class IwCurve;

namespace Orvant {

// Kernel utilities of the host.
class Utilities {
public:
    // The host's kit context for new kit objects. One per process: the host and every
    // plug-in it loads see the same object. Do not use it from static initialisers.
    static IwContext& m_globalContext;

    // Query 2 (kQueryModelingTolerance): the modelling tolerance of B-reps, in model
    // units (0.001 unless the host set another). Another query throws the host's
    // error text (std::string by value).
    static double GetModelingBrepTolerance(int query);
    // Sets the modelling tolerance (the host's setting; the script runner's
    // --modeling-tolerance). A tolerance that is not finite or not positive throws the
    // host's error text and changes nothing.
    static void SetModelingBrepTolerance(double tolerance);

    // True when `curve` is a straight segment within `tolerance` (a length; 0 or less,
    // or NaN, means the modelling tolerance): a kit line always, another curve when
    // every point of it lies that close to the chord between its ends
    // (IwCurve::IsLine). A null curve is no line, nor is a curve other than a kit line
    // that is closed or not longer than the tolerance.
    static bool CurveIsLine(const IwCurve* curve, double tolerance);
};

}  // namespace Orvant
