#pragma once
#include <cstdint>

#include "IwContext.h"
#include "IwTA.h"

class IwBrep;
class IwCurve;
class IwEdge;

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

    // Repairs `body` in place and tells whether it is a manifold afterwards.
    // `healingOps`: kHeal* bits (HealingSettings.h) of the repair steps, usually
    // Grundklasse::m_HealingOps; sewing works at the modelling tolerance.
    // `manifoldFlags`: kManifold* bits of the conditions that a manifold body meets,
    // usually Grundklasse::m_ManifoldFlags. `requireClosed` true accepts closed solids
    // only; false also a body with a free border (an open shell) whose border edges
    // each have one face. Answers kManifoldClosedSolid (2) or kManifoldOpenShell (1)
    // when the repaired body meets the conditions, kManifoldRepairFailed (0) when it
    // does not, for a null body, for unknown bits and when the repair fails. The body
    // stays the caller's; when a step changed it, its faces and edges are new
    // elements (IwHealBrep), which carry the travelling attributes of the old ones.
    // `nonManifoldEdges`, when given, receives the edges of the repaired body used by
    // three or more face sides.
    static int MakeManifoldBrep(IwBrep* body, bool requireClosed, std::uint32_t healingOps, std::uint32_t manifoldFlags,
                                IwTA<IwEdge*>* nonManifoldEdges);
};

}  // namespace Orvant
