#pragma once
#include <functional>

class IwCurve;
class IwBSplineCurve;

namespace Orvant {

// The caller's veto on a replacement: (replacement, replacementCount, replaced,
// replacedCount). `replacement` is the candidate run of new curves (line segments and
// circular arcs) in chain order, `replaced` the run of B-spline curves they would
// stand in for, also in chain order. True accepts the candidate. The arrays are only
// lent for the call; the validator must not keep or delete their curves. An empty
// validator accepts everything.
using ReplacementValidator = std::function<bool(IwCurve** replacement, unsigned long replacementCount,
                                                IwBSplineCurve** replaced, unsigned long replacedCount)>;

}  // namespace Orvant
