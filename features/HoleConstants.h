#pragma once
// Status codes and constants of the hole and pocket detector and remover
// (DetectHole, RemoveHole and their helpers). Statuses are long values in the kit's
// convention: 1000 is success, every other value a failure.
#include "IwContext.h"
#include "IwStatus.h"

// Success of the hole tools is the kit's kStatusSuccess (IwStatus.h), so that a kit
// status passed through and a status of ours read alike.

// RemoveHole: the loop on the far side of a boundary edge use is the outer loop of
// its face, so deleting it would delete that face's outer boundary instead of closing
// an opening (a slot open to the face's border, or a set that is not a whole hole).
constexpr long kStatusRimLoopIsOuter = 2305;

// RemoveHole: the radial partner of a boundary edge use has no loop use, so there is
// no rim loop to close.
constexpr long kStatusRimLoopMissing = 2313;

// DetectHole: no boundary loop of the grown set is larger than twice its tolerance
// (also when the set has no boundary at all, as for a whole closed body).
constexpr long kStatusHoleNotFound = 2320;

// DetectHole, RemoveHole: an edge on the boundary of the set is not manifold, so the
// set does not have a single surrounding face along it.
constexpr long kStatusNonManifoldBoundary = 2331;

// RemoveHole: removing the set would leave a body worse than before the call (not
// valid, not closed, or in more or fewer pieces: the bottom of a groove, removed
// alone, would cut a turned part in two). Nothing is changed.
constexpr long kStatusRemovalBreaksBody = 2341;

// The mark kind that DetectHole draws and locks, and with which its fills mark the
// faces, edges and vertices they visit.
constexpr IwMarkType kHoleMarkType = 1;

// A boundary loop counts as a real opening only when its 3D box is longer than this
// many tolerances along some axis; anything smaller is a sliver of tolerance noise.
constexpr double kHoleOpeningToleranceFactor = 2.0;

// The flood fill's work arrays (edges of a face, faces of an edge, pending faces)
// start in this much room on the stack: enough for ordinary faces and holes, so the
// fill reaches the heap only on large models.
constexpr unsigned long kHoleFillInlineCapacity = 64;

// Value that RemoveHole puts into the B-rep's clean-up control
// (IwBrep::m_deferTopologyCleanup) during its edits: edges and vertices that lose
// their last use stay alive until the next edit, so the rim loops collected before
// the faces are removed keep valid edge pointers.
constexpr int kRemoveHoleDeferCleanup = 1;
