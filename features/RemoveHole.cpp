#include "RemoveHole.h"

#include <memory>

#include "CollectBoundaryEdgeuses.h"
#include "CollectBoundaryInnerLoops.h"
#include "DeleteInnerLoops.h"
#include "HoleConstants.h"
#include "IntRestoreGuard.h"
#include "IwBrep.h"
#include "IwCopyBrepMap.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwHealBrep.h"
#include "IwLoop.h"
#include "Utilities.h"
#include "VantorConstants.h"

namespace {

// The edit itself: the faces go, then the rim loops, with the clean-up deferred so
// that the rim loops collected before keep valid edge pointers.
long RemoveFacesAndRims(IwBrep& brep, const IwTA<IwFace*>& faces, const IwTA<IwLoop*>& rimLoops) {
    IntRestoreGuard deferCleanup(&brep.m_deferTopologyCleanup, kRemoveHoleDeferCleanup);
    long status = brep.RemoveFaces(faces);
    if (status == kStatusSuccess) status = DeleteInnerLoops(rimLoops);
    return status;
}

// What a removal must not make worse: Open CASCADE finds the body valid, every face
// lies in a closed solid, and the number of connected pieces.
struct BodyState {
    bool valid = false;
    bool closed = false;
    ULONG pieces = 0;
};

bool Examine(IwBrep& brep, BodyState& state) {
    IwHealReport report;
    const double tolerance = Orvant::Utilities::GetModelingBrepTolerance(Orvant::kQueryModelingTolerance);
    if (IwHealBrep(brep, IW_HEAL_REPORT_ONLY, tolerance, report) != IW_SUCCESS) return false;
    state.valid = report.valid;
    state.closed = report.closed;
    state.pieces = report.pieces;
    return true;
}

// Makes the removal on a copy of `brep` first, so that the B-rep itself is edited
// only when the edit is known to leave it no worse than it is: kStatusSuccess, the
// status of a failed edit, or kStatusRemovalBreaksBody.
long TryOnCopy(IwBrep& brep, const IwTA<IwFace*>& faces, const IwTA<IwLoop*>& rimLoops) {
    IwContext& context = brep.GetContext() != nullptr ? *brep.GetContext() : Orvant::Utilities::m_globalContext;
    IwCopyBrepMap toCopy;
    const std::unique_ptr<IwBrep> copy(new (context) IwBrep(brep, &toCopy, nullptr, 0));
    IwTA<IwFace*> copyFaces;
    for (ULONG i = 0; i < faces.GetSize(); ++i) copyFaces.Add(toCopy.FindAs<IwFace>(faces[i]));
    IwTA<IwLoop*> copyRims;
    for (ULONG i = 0; i < rimLoops.GetSize(); ++i) copyRims.Add(toCopy.FindAs<IwLoop>(rimLoops[i]));
    const long status = RemoveFacesAndRims(*copy, copyFaces, copyRims);
    if (status != kStatusSuccess) return status;
    BodyState before;
    BodyState after;
    if (!Examine(brep, before) || !Examine(*copy, after)) return kStatusRemovalBreaksBody;
    const bool noWorse =
        (after.valid || !before.valid) && (after.closed || !before.closed) && after.pieces == before.pieces;
    return noWorse ? kStatusSuccess : kStatusRemovalBreaksBody;
}

}  // namespace

long RemoveHole(IwBrep* brep, const IwTA<IwFace*>& faces) {
    if (brep == nullptr) return IW_ERR_BAD_ARGUMENT;
    for (ULONG i = 0; i < faces.GetSize(); ++i)
        if (faces[i] == nullptr || faces[i]->GetBrep() != brep) return IW_ERR_BAD_ARGUMENT;

    IwTA<IwEdgeuse*> boundary;
    long status = CollectBoundaryEdgeuses(faces, boundary);
    if (status != kStatusSuccess) return status;
    // A set without any boundary is a whole body (or several), not a hole: removing it
    // would delete the body, so it is refused like a hole that cannot be found.
    if (faces.GetSize() > 0 && boundary.GetSize() == 0) return kStatusHoleNotFound;
    IwTA<IwLoop*> rimLoops;
    status = CollectBoundaryInnerLoops(boundary, rimLoops);
    if (status != kStatusSuccess) return status;
    if (faces.GetSize() == 0) return kStatusSuccess;  // nothing to remove

    status = TryOnCopy(*brep, faces, rimLoops);
    if (status != kStatusSuccess) return status;
    // The same edit on the B-rep itself: the copy has the same elements in the same
    // order, so it comes out the same.
    return RemoveFacesAndRims(*brep, faces, rimLoops);
}
