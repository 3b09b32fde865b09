/*
 * Splits a copy of a B-rep entity's body at given edges and answers the body on either side.
 * GetSideBrep resolves the ids, checks that they belong to one entity's body, and runs the kernel
 * only when the request differs from the last one, whose two bodies are kept as a Split. The
 * interface sits in a process-wide slot and owns those bodies, so a returned pointer is valid only
 * until a differing request drops the split, ReleaseSideBreps is called or a module carrying this
 * code goes away.
 */
#include "BrepReferenceInterface.h"

#include "BrepElementIdAdministration.h"
#include "CADEntity.h"
#include "IwBrep.h"
#include "IwCopyBrepMap.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwFeatureExecutive.h"
#include "IwRebuildBrepType.h"
#include "IwTA.h"
#include "ProcessWide.h"
#include "Utilities.h"

namespace Orvant {

namespace {

// Holds a pointer, not the interface itself, so that creating the slot does not create the
// interface and GetInstance(false) can still answer null.
struct InstanceSlot {
    BrepReferenceInterface* instance = nullptr;
};

InstanceSlot& Slot() {
    static InstanceSlot& slot = ProcessWide<InstanceSlot>("vantor.brep-reference-interface.v1");
    return slot;
}

// Frees the kept side bodies when the module that holds this copy of the library
// goes away: their code may live in that module.
struct ReleaseAtModuleTeardown {
    ~ReleaseAtModuleTeardown() {
        // Reads the slot directly, so teardown never makes an interface just to empty it.
        if (BrepReferenceInterface* instance = Slot().instance) instance->ReleaseSideBreps();
    }
} g_releaseAtModuleTeardown;

// The B-rep entity that owns `brep`, or null.
CADEntity* EntityOwning(const IwBrep* brep) {
    for (std::int64_t number : CADEntity::AllIds()) {
        CADEntity* entity = CADEntity::GetFromNumber(number);
        if (entity != nullptr && entity->GetEntityType() == AbstractCADEntity::TypeBrep &&
            entity->GetKernelEntity() == brep)
            return entity;
    }
    return nullptr;
}

}  // namespace

// The last split: what it was asked for and its two bodies.
struct BrepReferenceInterface::Split {
    std::int64_t entity = 0;
    std::uint64_t revision = 0;
    std::vector<std::vector<std::uint32_t>> groups;
    std::uint32_t face = 0;
    std::int32_t rebuildType = 0;
    std::unique_ptr<IwBrep> faceSide;
    std::unique_ptr<IwBrep> otherSide;

    // One run yields both sides, so the wanted side is no part of the comparison. Groups are
    // compared as given: {{5, 6}} and {{5}, {6}} flatten to the same edge list in GetSideBrep, yet
    // count as different requests.
    bool Answers(std::int64_t e, std::uint64_t r, const std::vector<std::vector<std::uint32_t>>& g, std::uint32_t f,
                 std::int32_t t) const {
        return entity == e && revision == r && groups == g && face == f && rebuildType == t;
    }
};

BrepReferenceInterface::BrepReferenceInterface() = default;

// Defined here because destroying m_split needs the complete Split.
BrepReferenceInterface::~BrepReferenceInterface() = default;

BrepReferenceInterface* BrepReferenceInterface::Make() { return new BrepReferenceInterface(); }

BrepReferenceInterface* BrepReferenceInterface::GetInstance(bool create) {
    InstanceSlot& slot = Slot();
    if (slot.instance == nullptr && create)
        slot.instance = Make();  // lives as long as the process, like every slot object
    return slot.instance;
}

void BrepReferenceInterface::ReleaseSideBreps() { m_split.reset(); }

std::size_t BrepReferenceInterface::GetKeptSideBrepCount() const { return m_split != nullptr ? 2 : 0; }

IwBrep* BrepReferenceInterface::GetSideBrep(const std::vector<std::vector<std::uint32_t>>& edgeIdGroups,
                                            std::uint32_t faceId, std::int32_t rebuildType, bool farSide) {
    if (edgeIdGroups.empty() ||
        (rebuildType != IW_RB_NONE && rebuildType != IW_RB_PLANAR_CAP && rebuildType != IW_RB_EXTEND_SURFACE))
        return nullptr;
    const BrepElementIdAdministration& ids = BrepElementIdAdministration::GetInstance();
    auto* face = dynamic_cast<IwFace*>(ids.GetElement(faceId));
    if (face == nullptr) return nullptr;
    IwBrep* brep = face->GetBrep();
    CADEntity* entity = EntityOwning(brep);
    if (entity == nullptr) return nullptr;
    std::vector<IwEdge*> loop;
    for (const std::vector<std::uint32_t>& group : edgeIdGroups) {
        if (group.empty()) return nullptr;
        for (std::uint32_t id : group) {
            auto* edge = dynamic_cast<IwEdge*>(ids.GetElement(id));
            if (edge == nullptr || edge->GetBrep() != brep) return nullptr;
            loop.push_back(edge);
        }
    }
    // Requests rejected above leave the kept split alone. From here a mismatch, such as a raised
    // revision after an edit, drops it first, so a failed rebuild leaves nothing kept.
    if (m_split == nullptr ||
        !m_split->Answers(entity->GetNumber(), entity->GetRevision(), edgeIdGroups, faceId, rebuildType)) {
        m_split.reset();
        IwContext& context = Utilities::m_globalContext;
        IwCopyBrepMap toCopy;
        // The kernel works on this copy, leaving the entity's own body untouched; toCopy
        // translates the face and edges into their counterparts in it.
        std::unique_ptr<IwBrep> copy(new (context) IwBrep(*brep, &toCopy, nullptr, 1));
        IwTA<IwEdge*> copyLoop;
        for (IwEdge* edge : loop) copyLoop.Add(toCopy.FindAs<IwEdge>(edge));
        const auto type = static_cast<IwRebuildBrepType>(rebuildType);
        IwFeatureExecutive executive(context, copy.get());
        if (executive.AddFeature(toCopy.FindAs<IwFace>(face), copyLoop, type, type) == nullptr) return nullptr;
        IwBrep* base = nullptr;
        IwTA<IwBrep*> featureBodies;
        if (executive.DoDefeature(base, featureBodies) != IW_SUCCESS) return nullptr;
        auto split = std::make_unique<Split>();
        split->entity = entity->GetNumber();
        split->revision = entity->GetRevision();
        split->groups = edgeIdGroups;
        split->face = faceId;
        split->rebuildType = rebuildType;
        split->otherSide.reset(base);
        split->faceSide.reset(featureBodies[0]);
        // Stored only after every step succeeded, so a kept split is never half filled.
        m_split = std::move(split);
    }
    return farSide ? m_split->otherSide.get() : m_split->faceSide.get();
}

}  // namespace Orvant
