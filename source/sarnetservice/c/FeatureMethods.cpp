// The script methods of the bisection family: "ZOKH_BisectAndRebuild",
// "ZOKH_CreateBlindFeature" and "ZOKH_CreateThroughFeature".
#include "SarnetError.h"
#include "sarnet.h"

namespace Orvant {

MemberPTR<ArrayMem> SarnetService::BisectAndRebuildZOKH(UnknownPTR<OVId>, const AllMemb&, const MemberPTR<ArrayMem>&,
                                                        const MemberPTR<String>&, const MemberPTR<String>&)
{
    SARNET_FAIL("ZOKH_BisectAndRebuild is not available yet");
}

MemberPTR<ArrayMem> SarnetService::CreateBlindFeatureZOKH(UnknownPTR<OVId>, const MemberPTR<ArrayMem>&)
{
    SARNET_FAIL("ZOKH_CreateBlindFeature is not available yet");
}

MemberPTR<ArrayMem> SarnetService::CreateThroughFeatureZOKH(UnknownPTR<OVId>, const MemberPTR<ArrayMem>&,
                                                            const MemberPTR<ArrayMem>&)
{
    SARNET_FAIL("ZOKH_CreateThroughFeature is not available yet");
}

}  // namespace Orvant
