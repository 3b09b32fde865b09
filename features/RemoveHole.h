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
// whole body, whose removal would delete it). A failure of IwBrep::RemoveFaces returns its status with no loop deleted; a
// failure of IwFace::DeleteInnerLoop returns its status with the faces removed and
// the loops before it deleted (no rollback).
//
// During the edits the B-rep's clean-up control (IwBrep::m_deferTopologyCleanup) is
// kRemoveHoleDeferCleanup; its previous value is back on every way out.
long RemoveHole(IwBrep* brep, const IwTA<IwFace*>& faces);
