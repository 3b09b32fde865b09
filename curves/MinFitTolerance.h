#pragma once
#include "IwTA.h"

class IwCurve;

namespace Orvant {

// The smallest fit tolerance that the line-and-arc approximation can work to on
// `curves`: kMinRelativeFitTolerance times their size, the largest absolute
// coordinate of their control boxes (model units). Below it the deviation tests
// compare distances that double precision no longer resolves at that size, no fit
// can be shown to hold and the subdivision of a piece would not end. Curves at the
// origin only (or none) give 0; a null curve or a box the kit cannot compute gives
// +infinity (no tolerance is known to work).
double MinFitTolerance(const IwTA<IwCurve*>& curves);

}  // namespace Orvant
