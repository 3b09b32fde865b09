// Utilities::MakeManifoldBrep: the host's repair of B-rep bodies.
#include "HealingSettings.h"
#include "IwBrep.h"
#include "IwHealBrep.h"
#include "Utilities.h"
#include "VantorConstants.h"

namespace Orvant {

int Utilities::MakeManifoldBrep(IwBrep* body, bool requireClosed, std::uint32_t healingOps, std::uint32_t manifoldFlags,
                                IwTA<IwEdge*>* nonManifoldEdges) {
    // Emptied before any check, so a refused call leaves no edges from an earlier one.
    if (nonManifoldEdges != nullptr) nonManifoldEdges->ReSet();
    // Unknown bits in either mask are refused before the healing starts.
    if (body == nullptr || (healingOps & ~kHealAll) != 0 || (manifoldFlags & ~kManifoldAll) != 0)
        return kManifoldRepairFailed;
    unsigned int operations = 0;
    if ((healingOps & kHealFixShape) != 0) operations |= IW_HEAL_FIX_SHAPE;
    if ((healingOps & kHealSew) != 0) operations |= IW_HEAL_SEW;
    if ((healingOps & kHealMakeSolids) != 0) operations |= IW_HEAL_MAKE_SOLIDS;
    IwHealReport report;
    if (IwHealBrep(*body, operations, GetModelingBrepTolerance(kQueryModelingTolerance), report, nonManifoldEdges) !=
        IW_SUCCESS)
        return kManifoldRepairFailed;
    if (report.pieces == 0) return kManifoldRepairFailed;
    // The manifold flags are judged on the report, after healing has run on `body` itself, so a
    // failure from here on does not mean the body was left untouched.
    if ((manifoldFlags & kManifoldNoEdgeOfThreeFaces) != 0 && report.nonManifoldEdges > 0) return kManifoldRepairFailed;
    if ((manifoldFlags & kManifoldOnePiece) != 0 && report.pieces != 1) return kManifoldRepairFailed;
    if ((manifoldFlags & kManifoldValidShape) != 0 && !report.valid) return kManifoldRepairFailed;
    // A closed result is answered as such whatever `requireClosed` says; the flag only decides
    // whether an open one counts as a failure or as an open shell.
    if (report.closed) return kManifoldClosedSolid;
    return requireClosed ? kManifoldRepairFailed : kManifoldOpenShell;
}

}  // namespace Orvant
