/*
 * Gives access to a face's loops, edges, vertices and edgeuses, and removes inner loops from it.
 * The queries go from m_loops through each loopuse to its edgeuses, and can be limited to one
 * loop, which must belong to this face. The face owns its loops and its surface.
 */
#include "IwFace.h"

#include <algorithm>
#include <unordered_set>

#include <BRep_Tool.hxx>

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "IwVertex.h"
#include "OcctTopologyData.h"

namespace {
// The elements of `list` as a set, for appending without repeats.
template <class T>
std::unordered_set<T> AsSet(const IwTA<T>& list) {
    std::unordered_set<T> set;
    for (ULONG i = 0; i < list.GetSize(); ++i) set.insert(list[i]);
    return set;
}
}  // namespace

IwFace::IwFace(IwBrep* brep, std::unique_ptr<IwFaceOcct> occt) : m_brep(brep), m_occt(std::move(occt)) {}

IwFace::~IwFace() {
    for (IwLoop* l : m_loops) delete l;
    delete m_surface;
}

double IwFace::GetTolerance() const { return BRep_Tool::Tolerance(m_occt->face); }

IwStatus IwFace::GetEdges(IwTA<IwEdge*>& edges, IwTA<IwVertex*>* vertices, int append, const IwLoop* loop) const {
    if (loop != nullptr && std::find(m_loops.begin(), m_loops.end(), loop) == m_loops.end()) return IW_ERR_BAD_ARGUMENT;
    if (append == 0) {
        edges.ReSet();
        if (vertices != nullptr) vertices->ReSet();
    }
    // Seeding from the lists keeps appended results free of repeats; after a reset the sets start
    // out empty.
    std::unordered_set<IwEdge*> seenEdges = AsSet(edges);
    std::unordered_set<IwVertex*> seenVertices;
    if (vertices != nullptr) seenVertices = AsSet(*vertices);
    for (const IwLoop* l : m_loops) {
        if (loop != nullptr && l != loop) continue;
        for (IwEdgeuse* u : l->GetLoopuse()->m_edgeuses) {
            IwEdge* e = u->GetEdge();
            if (!seenEdges.insert(e).second) continue;
            if (edges.Add(e) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
            if (vertices == nullptr) continue;
            // Reached only for edges added by this call: when appending, an edge already in the
            // list does not contribute its vertices.
            for (IwVertex* v : {e->GetVertex(), e->GetOtherVertex()})
                if (v != nullptr && seenVertices.insert(v).second && vertices->Add(v) == IW_TA_FAILURE)
                    return IW_ERR_OUT_OF_MEMORY;
        }
    }
    return IW_SUCCESS;
}

// Unlike GetEdges this does not filter repeats: a seam edge gives both its uses, and appending the
// same loop twice lists its uses twice.
IwStatus IwFace::GetUpwardEdgeuses(IwTA<IwEdgeuse*>& edgeuses, int append, const IwLoop* loop) const {
    if (loop != nullptr && std::find(m_loops.begin(), m_loops.end(), loop) == m_loops.end()) return IW_ERR_BAD_ARGUMENT;
    if (append == 0) edgeuses.ReSet();
    for (const IwLoop* l : m_loops) {
        if (loop != nullptr && l != loop) continue;
        for (IwEdgeuse* u : l->GetLoopuse()->m_edgeuses)
            if (edgeuses.Add(u) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

IwStatus IwFace::GetLoops(IwTA<IwLoop*>& loops, int innerOnly, IwLoop** outerLoop) const {
    loops.ReSet();
    if (outerLoop != nullptr) *outerLoop = nullptr;
    for (IwLoop* l : m_loops) {
        // Tested before the innerOnly skip, so the outer loop is reported even when it is left out
        // of `loops`.
        if (l->IsOuterLoop() && outerLoop != nullptr) *outerLoop = l;
        if (l->IsOuterLoop() && innerOnly != 0) continue;
        if (loops.Add(l) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

IwStatus IwFace::DeleteInnerLoop(IwLoop* loop) {
    if (loop == nullptr || loop->GetFace() != this || loop->IsOuterLoop()) return IW_ERR_BAD_ARGUMENT;
    auto it = std::find(m_loops.begin(), m_loops.end(), loop);
    if (it == m_loops.end()) return IW_ERR_BAD_ARGUMENT;
    // Taken out of the list before it is deleted, so that neither AfterEdit nor the destructor
    // meets a dangling pointer. The caller's pointer is invalid after success.
    m_loops.erase(it);
    delete loop;
    // Both marks are set before AfterEdit runs, so that it already finds the face and the brep
    // flagged as edited.
    m_loopsEdited = true;
    m_brep->m_occt->edited = true;
    m_brep->AfterEdit();
    return IW_SUCCESS;
}
