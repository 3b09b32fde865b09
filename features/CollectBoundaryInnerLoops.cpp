/*
 * Steps from each boundary use across its edge to the radial partner and gathers the partner's
 * loop, which must be an inner one.
 */
#include "CollectBoundaryInnerLoops.h"

#include "HoleConstants.h"
#include "IwEdgeuse.h"
#include "IwLoop.h"
#include "IwLoopuse.h"

long CollectBoundaryInnerLoops(const IwTA<IwEdgeuse*>& boundary, IwTA<IwLoop*>& rimLoops) {
    for (ULONG i = 0; i < boundary.GetSize(); ++i) {
        const IwEdgeuse* use = boundary[i];
        if (use == nullptr) return IW_ERR_BAD_ARGUMENT;
        const IwEdgeuse* partner = use->GetRadial();
        const IwLoopuse* partnerLoopuse = partner != nullptr ? partner->GetLoopuse() : nullptr;
        IwLoop* loop = partnerLoopuse != nullptr ? partnerLoopuse->GetLoop() : nullptr;
        if (loop == nullptr) return kStatusRimLoopMissing;
        if (loop->IsOuterLoop()) return kStatusRimLoopIsOuter;
        ULONG where = 0;
        // A rim of four edges gives the same loop four times: the first use adds it, the other
        // three find it.
        if (!rimLoops.FindElement(loop, where) && rimLoops.Add(loop) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return kStatusSuccess;
}
