#pragma once
#include "IwTA.h"

class IwBrep;
class IwFace;

// Finds the hole or pocket of `brep` that contains the seed faces in `faces`.
//
// From each seed in turn the faces are flood-filled (FloodFillFaces with
// CanCrossEdge): the fill spreads over the wall and floor faces of the hole and stops
// at the rim, where a hole face meets, on its outer loop, a surrounding face that
// carries the edge on an inner loop. A slot that opens onto the border of the
// surrounding face has its rim on that face's outer loop, so the fill crosses into it
// and spreads further over the body. Marks persist across the seeds of one call, so a
// later seed adds only faces that earlier fills did not take.
//
// On return `faces` holds every face reached: for each seed in input order, the faces
// in the order its fill reached them (each seed first, unless an earlier fill took
// it). The set is a hole when one of its boundary loops (the loops of the set's own
// faces that hold a boundary edge use) has a 3D box longer than
// kHoleOpeningToleranceFactor times the loop's tolerance along some axis.
//
// Returns kStatusSuccess (1000); kStatusHoleNotFound (2320) when no boundary loop is
// large enough, also for a set without boundary (a whole closed body, an empty seed
// list); kStatusNonManifoldBoundary (2331) for a non-manifold edge on the boundary
// (a safeguard: the fill crosses every non-manifold edge it meets, so all its faces
// are in the set); a kit status when a loop cannot be measured. In all these cases
// `faces` holds the grown set. Input that cannot be worked on leaves `faces` unchanged and answers
// IW_ERR_BAD_ARGUMENT: a null B-rep, a null seed, a seed that is not a face of
// `brep`, or the mark kind kHoleMarkType already locked in the B-rep's context (the
// fill would then run on stale marks).
//
// Marks of kind kHoleMarkType stay on the visited faces, edges and vertices; the
// kind is locked in the context of the B-rep's topology for the call only.
long DetectHole(IwBrep* brep, IwTA<IwFace*>& faces);
