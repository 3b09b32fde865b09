/*
 * Grows a face set with an explicit stack instead of recursion. A face is listed and marked when
 * it leaves the stack; its unmarked edges are then marked, and the faces across them are stacked
 * if the predicate agrees. An early return leaves the marks and the partial list in place.
 */
#include "FloodFillFaces.h"

#include "HoleConstants.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwVertex.h"

long FloodFillFaces(IwFace* seed, IwTA<IwFace*>& faces, IwMarkType markType, FaceCrossingPredicate canCross) {
    faces.ReSet();
    if (seed == nullptr || canCross == nullptr) return IW_ERR_BAD_ARGUMENT;

    // Work arrays on the stack first; IwTA moves to the heap only when they overflow.
    IwEdge* edgeRoom[kHoleFillInlineCapacity];
    IwFace* neighbourRoom[kHoleFillInlineCapacity];
    IwFace* pendingRoom[kHoleFillInlineCapacity];
    IwTA<IwEdge*> edges(0, edgeRoom, kHoleFillInlineCapacity, 0);
    IwTA<IwFace*> neighbours(0, neighbourRoom, kHoleFillInlineCapacity, 0);
    IwTA<IwFace*> pending(0, pendingRoom, kHoleFillInlineCapacity, 0);

    if (pending.Add(seed) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    while (pending.GetSize() > 0) {
        // Taking the last entry makes the walk depth first: if a face stacks B and then C, C and
        // what it leads to come before B.
        IwFace* face = pending.GetLast();
        pending.RemoveAt(pending.GetSize() - 1);
        // Stops a seed that an earlier fill of the same mark took; `faces` then stays empty.
        if (face->IsMarked(markType)) continue;
        if (faces.Add(face) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        face->Mark(markType);
        const long edgeStatus = face->GetEdges(edges, nullptr, 0, nullptr);
        if (edgeStatus != kStatusSuccess) return edgeStatus;
        for (ULONG i = 0; i < edges.GetSize(); ++i) {
            IwEdge* edge = edges[i];
            if (edge->IsMarked(markType)) continue;
            // Marked before the predicate is asked, so a refused edge is not tried again from its
            // other side.
            edge->Mark(markType);
            if (IwVertex* start = edge->GetVertex()) start->Mark(markType);
            if (IwVertex* end = edge->GetOtherVertex()) end->Mark(markType);
            const long faceStatus = edge->GetFaces(neighbours, nullptr);
            if (faceStatus != kStatusSuccess) return faceStatus;
            for (ULONG j = 0; j < neighbours.GetSize(); ++j) {
                IwFace* neighbour = neighbours[j];
                if (neighbour->IsMarked(markType) || canCross(face, edge, neighbour) == 0) continue;
                ULONG where = 0;
                // A waiting face is still unmarked, so this search is what keeps a face reached
                // over two edges from being stacked twice.
                if (pending.FindElement(neighbour, where)) continue;
                if (pending.Add(neighbour) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
            }
        }
    }
    return kStatusSuccess;
}
