#pragma once
#include "IwTA.h"

class IwEdgeuse;
class IwFace;

// The boundary of a face set: empties `boundary`, then appends, face by face in set
// order and use by use in each face's loop order, every edge use of a face of the
// set whose edge is also used by a face outside the set. Each use listed belongs to
// the face inside the set; its radial partner belongs to the surrounding face. A
// seam (both uses on one face of the set) and an edge used only once are no
// boundary. Duplicate faces in the set are harmless.
//
// Returns kStatusSuccess (1000); kStatusNonManifoldBoundary (2331) at the first
// boundary edge that is not manifold (`boundary` keeps what was appended before it);
// IW_ERR_BAD_ARGUMENT for a null face in the set; a kit status when a list of uses
// cannot be made.
long CollectBoundaryEdgeuses(const IwTA<IwFace*>& faces, IwTA<IwEdgeuse*>& boundary);
