// The script methods of the bisection family: "ZOKH_BisectAndRebuild",
// "ZOKH_CreateBlindFeature" and "ZOKH_CreateThroughFeature". Each turns its script
// arguments into plain values (an entity id, element ids, rebuild-type texts) and
// calls the worker of the same name on the one DefeatureWorker. A call that lacks
// what the worker needs answers an empty array; whatever the worker answers or the
// typed handles raise passes through.
#include <cstdint>
#include <string>
#include <vector>

#include "AId.h"
#include "CADEntity.h"
#include "DefeatureWorker.h"
#include "GetBrepFromId.h"
#include "IwBrep.h"
#include "Members.h"
#include "Real.h"
#include "sarnet.h"

namespace Orvant {
namespace {

MemberPTR<ArrayMem> EmptyArray() { return MemberPTR<ArrayMem>(new ArrayMem("")); }

// The element id that a script value gives: the number of an id value, or a number
// rounded to an integer, cut to 32 bits. False for a value of another kind.
bool ReadElementId(Members* value, std::uint32_t& id) {
    if (value == nullptr) return false;
    if (value->GetAsAId(true) != nullptr) {
        id = static_cast<std::uint32_t>(value->GetAsAId(false)->GetId()->GetOVId());
        return true;
    }
    if (value->GetAsReal(true) != nullptr) {
        id = static_cast<std::uint32_t>(value->GetAsReal(false)->GetRoundedLong());
        return true;
    }
    return false;
}

// The element ids of the array's elements in order, leaving out elements that are
// neither ids nor numbers. A handle without an array (the dispatcher wraps a loop
// argument of another kind as an empty handle) raises the handle's "Uninitialized
// MemberPTR" at its first access, as every other handler's array argument does: a
// number or a string given as a loop is a script error, not an empty answer.
std::vector<std::uint32_t> IdsToVector(const MemberPTR<ArrayMem>& ids) {
    std::vector<std::uint32_t> list;
    for (std::int32_t i = 0; i < ids->NofElements(); ++i) {
        std::uint32_t id = 0;
        if (ReadElementId(ids->GetMember(i), id)) list.push_back(id);
    }
    return list;
}

}  // namespace

MemberPTR<ArrayMem> SarnetService::BisectAndRebuildZOKH(UnknownPTR<OVId> brep, const AllMemb& featureFace,
                                                        const MemberPTR<ArrayMem>& loopEdges,
                                                        const MemberPTR<String>& rebuildBase,
                                                        const MemberPTR<String>& rebuildFeature) {
    const MemberPTR<ArrayMem> empty = EmptyArray();
    IwBrep* body = nullptr;
    if (!GetBrepFromId(brep, body, true)) return empty;
    std::uint32_t faceId = 0;
    if (!featureFace.IsNull()) ReadElementId(featureFace, faceId);
    std::vector<std::uint32_t> edgeIds = IdsToVector(loopEdges);
    std::string baseText = rebuildBase->GetVal();
    std::string featureText = rebuildFeature->GetVal();
    return DefeatureWorker::GetInstance().BisectAndRebuild(brep, faceId, edgeIds, baseText, featureText);
}

MemberPTR<ArrayMem> SarnetService::CreateBlindFeatureZOKH(UnknownPTR<OVId> brep, const MemberPTR<ArrayMem>& loopEdges) {
    std::vector<std::uint32_t> edgeIds = IdsToVector(loopEdges);
    return DefeatureWorker::GetInstance().CreateBlindFeature(brep, edgeIds);
}

MemberPTR<ArrayMem> SarnetService::CreateThroughFeatureZOKH(UnknownPTR<OVId> brep, const MemberPTR<ArrayMem>& loop1,
                                                            const MemberPTR<ArrayMem>& loop2) {
    const MemberPTR<ArrayMem> empty = EmptyArray();
    std::vector<std::uint32_t> ids1 = IdsToVector(loop1);
    std::vector<std::uint32_t> ids2 = IdsToVector(loop2);
    if (ids1.empty() || ids2.empty()) return empty;
    return DefeatureWorker::GetInstance().CreateThroughFeature(brep, ids1, ids2);
}

}  // namespace Orvant
