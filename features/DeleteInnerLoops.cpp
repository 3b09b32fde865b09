/*
 * Removes the listed loops from their faces in list order, stopping at the first failure; loops
 * handled before it stay deleted.
 */
#include "DeleteInnerLoops.h"

#include "HoleConstants.h"
#include "IwFace.h"
#include "IwLoop.h"

long DeleteInnerLoops(const IwTA<IwLoop*>& loops) {
    for (ULONG i = 0; i < loops.GetSize(); ++i) {
        IwLoop* loop = loops[i];
        IwFace* face = loop != nullptr ? loop->GetFace() : nullptr;
        if (face == nullptr) return IW_ERR_BAD_ARGUMENT;
        const long status = face->DeleteInnerLoop(loop);
        if (status != kStatusSuccess) return status;
    }
    return kStatusSuccess;
}
