// "ZOKH_GetRotationalContour" and "ZOKH_GetRotationalContourOfEnts".
#include "SarnetError.h"
#include "SarnetHandlers.h"

namespace Orvant {

void GetRotationalContourZOKH(AllMemb&, AllMemb, UnknownPTR<OVPoint3d>, UnknownPTR<OVVector3d>,
                              UnknownPTR<OVVector3d>, double, double, double, std::int32_t)
{
    SARNET_FAIL("ZOKH_GetRotationalContour is not available yet");
}

}  // namespace Orvant
