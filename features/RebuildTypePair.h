#pragma once
#include "IwRebuildBrepType.h"

namespace Orvant {

// The rebuild types of one bisection attempt: how the base side is closed, then how
// the feature side is. {IW_RB_NONE, IW_RB_NONE} from a generator means that it has
// nothing more to propose.
struct RebuildTypePair {
    IwRebuildBrepType base = IW_RB_NONE;
    IwRebuildBrepType feature = IW_RB_NONE;

    // True for the generators' end mark {IW_RB_NONE, IW_RB_NONE}.
    bool IsEnd() const { return base == IW_RB_NONE && feature == IW_RB_NONE; }
    bool operator==(const RebuildTypePair& other) const { return base == other.base && feature == other.feature; }
    bool operator!=(const RebuildTypePair& other) const { return !(*this == other); }
};

}  // namespace Orvant
