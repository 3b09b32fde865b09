// "ZOKH_DetectRevolveDuplicate".
#include "SarnetError.h"
#include "SarnetHandlers.h"

namespace Orvant {

void DetectRevolveDuplicateZOKH(AllMemb&, MemberPTR<ArrayMem>, UnknownPTR<OVPoint3d>, UnknownPTR<OVVector3d>)
{
    SARNET_FAIL("ZOKH_DetectRevolveDuplicate is not available yet");
}

}  // namespace Orvant
