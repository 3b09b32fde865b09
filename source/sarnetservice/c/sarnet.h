#pragma once
#include <cstdint>
#include <vector>

#include "AllMemb.h"
#include "ArrayMem.h"
#include "MemberPTR.h"
#include "OVId.h"
#include "Registry.h"
#include "String.h"
#include "UnknownPTR.h"

// Marks what the library exports; everything else is hidden.
#define SARNET_EXPORT __attribute__((visibility("default")))

namespace Orvant {

// The library's face to the platform: the registration entries and the script
// methods of the bisection family. No data; only static members and the two
// assignments.
class SARNET_EXPORT SarnetService {
  public:
    SarnetService& operator=(const SarnetService& other);
    SarnetService& operator=(SarnetService&& other) noexcept;

    // Appends the library's one category, as an array made by
    // MainCategories::ToArray, to the platform's category array.
    static void RegisterMainCategoriesImpl(ArrayMem* categories);
    // Registers the eleven function records, id 0 to 10 in order, each with
    // DispatchServiceFunction.
    static void RegisterServiceFuncsImpl(const Registry& registry);

    // The three bisection methods: a loop argument that holds no array raises the
    // handle's "Uninitialized MemberPTR".
    // "ZOKH_BisectAndRebuild": [base B-rep id, feature B-rep id], or an empty array.
    static MemberPTR<ArrayMem> BisectAndRebuildZOKH(UnknownPTR<OVId> brep, const AllMemb& featureFace,
                                                    const MemberPTR<ArrayMem>& loopEdges,
                                                    const MemberPTR<String>& rebuildBase,
                                                    const MemberPTR<String>& rebuildFeature);
    // "ZOKH_CreateBlindFeature": [base B-rep id, feature B-rep id], or an empty array.
    static MemberPTR<ArrayMem> CreateBlindFeatureZOKH(UnknownPTR<OVId> brep, const MemberPTR<ArrayMem>& loopEdges);
    // "ZOKH_CreateThroughFeature": [base B-rep id, feature B-rep id], or an empty array.
    static MemberPTR<ArrayMem> CreateThroughFeatureZOKH(UnknownPTR<OVId> brep, const MemberPTR<ArrayMem>& loop1,
                                                        const MemberPTR<ArrayMem>& loop2);
};

// The one dispatcher of all eleven script functions and of the category-name query
// (function id -1). Checks counts, reads the arguments through the values' views,
// fills in defaults and calls the handler; catches nothing. Ids outside -1 .. 10
// answer VOID. The context is not used.
AllMemb DispatchServiceFunction(void* context, std::int32_t functionId, std::vector<AllMemb>& args);

}  // namespace Orvant

// The Windows entry point. Process attach (reason 1) registers the eleven functions
// with the platform's default registry; every reason answers 1. On Linux an ELF
// constructor calls it with reason 1 when the library is loaded.
std::int32_t DllMain(void* module, std::uint32_t reason, void* reserved);

extern "C" {
// Forwards to SarnetService::RegisterMainCategoriesImpl.
SARNET_EXPORT void RegisterMainCategories(Orvant::ArrayMem* categories);
// Forwards to SarnetService::RegisterServiceFuncsImpl.
SARNET_EXPORT void RegisterServiceFuncs(const Orvant::Registry& registry);
// The platform's clean-up entry; there is nothing to clean up.
SARNET_EXPORT void OV_CleanUp();
}
