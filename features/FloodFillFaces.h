#pragma once
#include "IwContext.h"
#include "IwTA.h"

class IwEdge;
class IwFace;

// Decides whether a flood fill may step from `current` across `edge` into
// `neighbour` (a face that also uses the edge): non-zero lets it step.
typedef int (*FaceCrossingPredicate)(IwFace* current, IwEdge* edge, IwFace* neighbour);

// Collects the faces reachable from `seed` over edges that `canCross` lets the fill
// step across, depth first: `faces` is emptied, then receives every face newly
// reached, in the order reached (the seed first unless it is already marked).
//
// Marks: faces, edges and the vertices of visited edges are marked with `markType`
// (IwTopology::Mark); a marked face is never taken again and a marked edge is never
// judged again, so each edge is judged once, from the first face that reaches it.
// The caller must have drawn a fresh mark of that kind (IwNewMarkAndLock) before the
// first fill; marks left by one fill make later fills of the same mark skip what it
// took. The seed itself is never judged by the predicate.
//
// Returns kStatusSuccess (1000). A null seed or predicate is refused with
// IW_ERR_BAD_ARGUMENT (nothing marked, `faces` emptied); IW_ERR_OUT_OF_MEMORY when a
// list cannot grow (`faces` then holds the faces reached so far).
long FloodFillFaces(IwFace* seed, IwTA<IwFace*>& faces, IwMarkType markType, FaceCrossingPredicate canCross);
