#pragma once
#include "IwTA.h"

class IwBrep;
class IwFace;

// Removes the hole or pocket made of `faces` (normally the set that DetectHole
// answered; it is not detected again) from `brep` in place: deletes the faces, then
// closes the openings by deleting the rim loops, the inner loops of the surrounding
// faces on the far side of the set's boundary (CollectBoundaryEdgeuses,
// CollectBoundaryInnerLoops, IwBrep::RemoveFaces, DeleteInnerLoops).
//
// Returns kStatusSuccess (1000). Before anything changes: kStatusNonManifoldBoundary
// (2331) for a non-manifold boundary edge, kStatusRimLoopMissing (2313) for a rim
// edge without a loop on the far side, kStatusRimLoopIsOuter (2305) when a rim loop
// is the outer loop of its face (a slot open to the border, or a set that is not a
// whole hole), IW_ERR_BAD_ARGUMENT for a null B-rep, a null face or a face of another
// B-rep, kStatusHoleNotFound (2320) for a non-empty set without any boundary (a
// whole body, whose removal would delete it).
//
// The edit is made on a copy first and the B-rep itself is changed only when the
// copy came out no worse than the B-rep is: still valid for Open CASCADE's shape
// analyzer, every face still in a closed solid, the same number of connected pieces
// (IwHealBrep's report). Otherwise the B-rep is left exactly as it was (the same
// elements, loops and geometry) and the answer is the failing status of the edit
// (IwBrep::RemoveFaces, IwFace::DeleteInnerLoop) or kStatusRemovalBreaksBody (2341),
// for example for the bottom of a groove on a turned part, whose removal alone would
// cut the part in two. The check costs two shape analyses of the body.
//
// During the edits the B-rep's clean-up control (IwBrep::m_deferTopologyCleanup) is
// kRemoveHoleDeferCleanup; its previous value is back on every way out.
long RemoveHole(IwBrep* brep, const IwTA<IwFace*>& faces);
