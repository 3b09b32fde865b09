#pragma once
#include "IwTA.h"

class IwLoop;

// Deletes each loop of `loops`, in order, from its face (IwFace::DeleteInnerLoop),
// closing the opening it bounded. Stops at the first failure and returns that kit
// status: the loops before it are deleted, it and the ones after stay (no rollback).
// Returns kStatusSuccess (1000) when all are deleted, also for an empty list;
// IW_ERR_BAD_ARGUMENT for a null loop or a loop without a face.
long DeleteInnerLoops(const IwTA<IwLoop*>& loops);
