#include "CanCrossEdge.h"

#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"

namespace {
// The loop in which `face` uses `edge` (its first use), or null when it has none.
const IwLoop* LoopOfUse(const IwEdge& edge, const IwFace* face) {
    const IwEdgeuse* use = edge.GetEdgeuseOfFace(face);
    if (use == nullptr || use->GetLoopuse() == nullptr) return nullptr;
    return use->GetLoopuse()->GetLoop();
}
}  // namespace

int CanCrossEdge(IwFace* current, IwEdge* edge, IwFace* neighbour) {
    if (edge == nullptr || !edge->IsManifold()) return 1;
    const IwLoop* from = LoopOfUse(*edge, current);
    const IwLoop* to = LoopOfUse(*edge, neighbour);
    if (from == nullptr || to == nullptr) return 1;
    return from->IsOuterLoop() && !to->IsOuterLoop() ? 0 : 1;
}
