/*
 * Ties an edge to the loopuse that runs along it; brep and tolerance come from the edge, the face
 * from the loopuse.
 */
#include "IwEdgeuse.h"

#include <algorithm>

#include "IwEdge.h"
#include "IwLoopuse.h"

IwEdgeuse::IwEdgeuse(IwLoopuse* loopuse, IwEdge* edge, bool sameSense)
    : m_loopuse(loopuse), m_edge(edge), m_sameSense(sameSense) {}

// The edge must still exist here, as its list would otherwise keep a dangling pointer.
IwEdgeuse::~IwEdgeuse() {
    auto& uses = m_edge->m_edgeuses;
    uses.erase(std::remove(uses.begin(), uses.end(), this), uses.end());
}

IwBrep* IwEdgeuse::GetBrep() const { return m_edge->GetBrep(); }

double IwEdgeuse::GetTolerance() const { return m_edge->GetTolerance(); }

// Wraps round: a lone use returns itself.
IwEdgeuse* IwEdgeuse::GetRadial() const {
    const auto& uses = m_edge->m_edgeuses;
    auto it = std::find(uses.begin(), uses.end(), this);
    if (it == uses.end()) return nullptr;
    ++it;
    return it == uses.end() ? uses.front() : *it;
}

IwFace* IwEdgeuse::GetFace() const { return m_loopuse->GetFace(); }
