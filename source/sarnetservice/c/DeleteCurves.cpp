/*
 * Frees the curves of a guarded array when the scope ends, emptying the array too.
 */
#include "DeleteCurves.h"

namespace Orvant {

DeleteCurves::~DeleteCurves() {
    if (m_curves == nullptr) return;
    IwTA<IwCurve*>& curves = *m_curves;
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        delete curves[i];
        curves[i] = nullptr;
    }
    curves.RemoveAll();
}

}  // namespace Orvant
