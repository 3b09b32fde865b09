/*
 * Cuts a copy of a B-spline curve at its interior knots by splitting off one front piece after
 * another. `current` is the uncut remainder, owned here until it is appended to `out`.
 */
#include "SplitAtKnots.h"

#include "CurveConstants.h"
#include "IwBSplineCurve.h"

namespace Orvant {

long SplitAtKnots(IwBSplineCurve* curve, IwTA<IwBSplineCurve*>& out) {
    if (curve == nullptr || curve->GetContext() == nullptr) return kStatusFailure;
    IwContext& context = *curve->GetContext();

    IwCurve* copy = nullptr;
    long status = curve->Copy(context, copy);
    if (status != kStatusSuccess) return status;
    IwBSplineCurve* current = dynamic_cast<IwBSplineCurve*>(copy);
    if (current == nullptr) {
        delete copy;
        return kStatusFailure;
    }

    IwTA<double> knots;
    status = current->GetKnots(knots);
    if (status != kStatusSuccess) {
        delete current;
        return status;
    }

    // The knots must be taken in ascending order, because each split leaves only the part after it
    // to cut. Knots 0, 1, 2, 3 are split at 1 and 2, giving three pieces. Writing k + 1 < size
    // avoids unsigned wrap-around for an empty array.
    for (ULONG k = 1; k + 1 < knots.GetSize(); ++k) {
        IwCurve* after = nullptr;
        status = current->CreateBySplitCurve(context, knots[k], after);
        IwBSplineCurve* next = dynamic_cast<IwBSplineCurve*>(after);
        if (status == kStatusSuccess && next == nullptr) {
            delete after;
            status = kStatusFailure;
        }
        if (status != kStatusSuccess) {
            delete current;
            return status;
        }
        if (out.Add(current) == IW_TA_FAILURE) {
            delete current;
            delete next;
            return IW_ERR_OUT_OF_MEMORY;
        }
        current = next;
    }
    if (out.Add(current) == IW_TA_FAILURE) {
        delete current;
        return IW_ERR_OUT_OF_MEMORY;
    }
    return kStatusSuccess;
}

}  // namespace Orvant
