/*
 * Works in two passes: the first gathers the faces into a lookup set, the second walks each face's
 * uses and looks for another use of the same edge whose face is not in that set.
 */
#include "CollectBoundaryEdgeuses.h"

#include <set>

#include "HoleConstants.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"

long CollectBoundaryEdgeuses(const IwTA<IwFace*>& faces, IwTA<IwEdgeuse*>& boundary) {
    boundary.ReSet();
    std::set<const IwFace*> inSet;
    for (ULONG i = 0; i < faces.GetSize(); ++i) {
        // Nulls are rejected before the second pass dereferences a face, so this failure leaves
        // the boundary empty.
        if (faces[i] == nullptr) return IW_ERR_BAD_ARGUMENT;
        inSet.insert(faces[i]);
    }

    IwTA<IwEdgeuse*> uses;
    IwTA<IwEdgeuse*> usesOfEdge;
    for (ULONG i = 0; i < faces.GetSize(); ++i) {
        const long useStatus = faces[i]->GetUpwardEdgeuses(uses, 0, nullptr);
        if (useStatus != kStatusSuccess) return useStatus;
        for (ULONG j = 0; j < uses.GetSize(); ++j) {
            IwEdgeuse* use = uses[j];
            IwEdge* edge = use->GetEdge();
            const long edgeStatus = edge->GetEdgeuses(usesOfEdge, nullptr, nullptr);
            if (edgeStatus != kStatusSuccess) return edgeStatus;
            bool meetsOutside = false;
            for (ULONG k = 0; k < usesOfEdge.GetSize() && !meetsOutside; ++k) {
                const IwEdgeuse* other = usesOfEdge[k];
                meetsOutside = other != use && inSet.count(other->GetFace()) == 0;
            }
            if (!meetsOutside) continue;
            // Tested only for edges that meet the outside: a non-manifold edge whose faces all lie
            // in the set is skipped above.
            if (!edge->IsManifold()) return kStatusNonManifoldBoundary;
            if (boundary.Add(use) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        }
    }
    return kStatusSuccess;
}
