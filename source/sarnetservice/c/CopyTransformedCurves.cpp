/*
 * Copies and moves curves one by one into a new array, null entries included, so that index i
 * means the same curve in both; a failure partway frees what was made.
 */
#include "CopyTransformedCurves.h"

#include <new>

#include "DeleteCurves.h"

namespace Orvant {

IwTA<IwCurve*>* CopyTransformedCurves(IwContext& context, const IwTA<IwCurve*>& curves, const IwAxis2Placement& frame) {
    auto* copies = new (context) IwTA<IwCurve*>(context);
    try {
        for (ULONG i = 0; i < curves.GetSize(); ++i) {
            IwCurve* copy = nullptr;
            if (curves[i] != nullptr) {
                curves[i]->Copy(context, copy);
                if (copy != nullptr) copy->Transform(frame, nullptr);
            }
            if (copies->Add(copy) == IW_TA_FAILURE) {
                // The copy is not in the array yet, so the guard below would miss it.
                delete copy;
                throw std::bad_alloc();
            }
        }
    } catch (...) {
        { const DeleteCurves guard(copies); }
        // The inner block has already ended the guard, which still needed the array object freed
        // here.
        delete copies;
        throw;
    }
    return copies;
}

}  // namespace Orvant
