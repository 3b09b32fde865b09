// "ZOKH_ConvertToLineAndArcs" and "ZOKH_ConvertToLineAndArcsRevolved".
#include "SarnetError.h"
#include "SarnetHandlers.h"

namespace Orvant {

void ConvertToLineAndArcsZOKH(AllMemb&, UnknownPTR<OVId>, double, MemberPTR<ArrayMem>, bool, bool, double, double)
{
    SARNET_FAIL("ZOKH_ConvertToLineAndArcs is not available yet");
}

}  // namespace Orvant
