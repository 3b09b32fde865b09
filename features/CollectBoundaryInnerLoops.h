#pragma once
#include "IwTA.h"

class IwEdgeuse;
class IwLoop;

// The rim loops of a boundary (see CollectBoundaryEdgeuses): for each use in order,
// the loop of its radial partner on the surrounding face is appended to `rimLoops`
// unless already there. `rimLoops` is not emptied first.
//
// Returns kStatusSuccess (1000), also for an empty boundary;
// kStatusRimLoopMissing (2313) when a partner has no loop use (or the use has no
// partner); kStatusRimLoopIsOuter (2305) when a partner's loop is the outer loop of
// its face. Both tests run on every use, also when its loop is listed already; on a
// failure `rimLoops` keeps what was appended before. IW_ERR_BAD_ARGUMENT for a null
// use.
long CollectBoundaryInnerLoops(const IwTA<IwEdgeuse*>& boundary, IwTA<IwLoop*>& rimLoops);
