#include "RemoveHole.h"

#include "CollectBoundaryEdgeuses.h"
#include "CollectBoundaryInnerLoops.h"
#include "DeleteInnerLoops.h"
#include "HoleConstants.h"
#include "IntRestoreGuard.h"
#include "IwBrep.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"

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

    IntRestoreGuard deferCleanup(&brep->m_deferTopologyCleanup, kRemoveHoleDeferCleanup);
    status = brep->RemoveFaces(faces);
    if (status == kStatusSuccess) status = DeleteInnerLoops(rimLoops);
    return status;
}
