#include "DetectHole.h"

#include <algorithm>

#include "CanCrossEdge.h"
#include "CollectBoundaryEdgeuses.h"
#include "FloodFillFaces.h"
#include "HoleConstants.h"
#include "IwBrep.h"
#include "IwEdgeuse.h"
#include "IwExtent.h"
#include "IwFace.h"
#include "IwLoopuse.h"
#include "IwNewMarkAndLock.h"

namespace {
// True when every seed is a face of `brep`.
bool SeedsBelongTo(const IwBrep& brep, const IwTA<IwFace*>& seeds) {
    for (ULONG i = 0; i < seeds.GetSize(); ++i)
        if (seeds[i] == nullptr || seeds[i]->GetBrep() != &brep) return false;
    return true;
}

// The context whose marks the B-rep's faces, edges and vertices use: the B-rep's own;
// for a B-rep made without a context (a copy on the stack), the one in which its
// topology lives, read from one of its faces.
IwContext* MarkContextOf(const IwBrep& brep, const IwTA<IwFace*>& seeds) {
    if (brep.GetContext() != nullptr || seeds.GetSize() == 0) return brep.GetContext();
    return seeds[0]->GetContext();
}

// Appends every face of `from` to `to`.
long AppendFaces(const IwTA<IwFace*>& from, IwTA<IwFace*>& to) {
    for (ULONG i = 0; i < from.GetSize(); ++i)
        if (to.Add(from[i]) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    return kStatusSuccess;
}

// Whether some boundary loop is a real opening; kStatusSuccess when one is,
// kStatusHoleNotFound when none is, or the kit status of a failed measurement.
long FindOpening(const IwTA<IwEdgeuse*>& boundary) {
    for (ULONG i = 0; i < boundary.GetSize(); ++i) {
        const IwLoopuse* loopuse = boundary[i]->GetLoopuse();
        if (loopuse == nullptr) continue;
        IwExtent3d box;
        box.Init();
        const long status = loopuse->CalculateBoundingBox(box, nullptr, nullptr);
        if (status != kStatusSuccess) return status;
        const double tolerance = loopuse->GetTolerance();
        const double extent = std::max({box.XLength(), box.YLength(), box.ZLength()});
        if (extent > kHoleOpeningToleranceFactor * tolerance) return kStatusSuccess;
    }
    return kStatusHoleNotFound;
}
}  // namespace

long DetectHole(IwBrep* brep, IwTA<IwFace*>& faces) {
    if (brep == nullptr || !SeedsBelongTo(*brep, faces)) return IW_ERR_BAD_ARGUMENT;
    IwNewMarkAndLock mark(MarkContextOf(*brep, faces), kHoleMarkType);
    if (mark.GetStatus() != IW_SUCCESS) return mark.GetStatus();

    IwTA<IwFace*> collected;
    IwTA<IwFace*> reached;
    long status = kStatusSuccess;
    for (ULONG i = 0; i < faces.GetSize() && status == kStatusSuccess; ++i) {
        status = FloodFillFaces(faces[i], reached, kHoleMarkType, CanCrossEdge);
        // Faces reached by a fill that failed part-way still belong to the answer.
        const long appended = AppendFaces(reached, collected);
        if (status == kStatusSuccess) status = appended;
    }
    faces = collected;
    if (status != kStatusSuccess) return status;

    IwTA<IwEdgeuse*> boundary;
    status = CollectBoundaryEdgeuses(faces, boundary);
    if (status != kStatusSuccess) return status;
    return FindOpening(boundary);
}
