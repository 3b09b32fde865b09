// "ZOKH_DetectHoleInBrep" and "ZOKH_RemoveHoleInBrep".
#include "SarnetError.h"
#include "SarnetHandlers.h"

namespace Orvant {

void DetectHoleInBrepZOKH(AllMemb&, UnknownPTR<OVId>, MemberPTR<ArrayMem>)
{
    SARNET_FAIL("ZOKH_DetectHoleInBrep is not available yet");
}

void RemoveHoleInBrepZOKH(AllMemb&, UnknownPTR<OVId>, MemberPTR<ArrayMem>)
{
    SARNET_FAIL("ZOKH_RemoveHoleInBrep is not available yet");
}

}  // namespace Orvant
