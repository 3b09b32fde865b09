// "ZOKH_DetectRevolveDuplicate": entities of one kind (B-reps or curve arrays) sorted
// into classes equal up to a rotation about the script's axis, with the angle that
// turns each entity onto the head of its class.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AId.h"
#include "CADEntity.h"
#include "DuplicateFinderBase.h"
#include "DuplicateFinderBrep.h"
#include "DuplicateFinderCurves.h"
#include "IwAxis2Placement.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwTA.h"
#include "IwVector3d.h"
#include "Members.h"
#include "Real.h"
#include "SarnetConstants.h"
#include "SarnetError.h"
#include "SarnetHandlers.h"
#include "Utilities.h"
#include "VantorConstants.h"

namespace Orvant {
namespace {

bool IsFinite(const IwVector3d& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// The rotation axis for the finder: the line through `origin` along `direction`.
//
// The kit's frame from a normal and a plane constant gives the axis directions (its
// Z axis along the normal, X and Y across it) but not where the axis lies: its origin
// is the point of the plane nearest the world origin, which is on the axis only when
// the axis passes through the world origin. The frame keeps the kit's axes and takes
// the script's origin, so that an axis anywhere in space works.
//
// A direction of zero length, one with a coordinate that is not finite and an origin
// that is not finite are script errors, as is a direction too short for the kit to
// use (its frame would then point elsewhere): no axis is ever substituted.
IwAxis2Placement RotationAxis(const IwVector3d& origin, const IwVector3d& direction) {
    if (!IsFinite(direction) || (direction.x() == 0.0 && direction.y() == 0.0 && direction.z() == 0.0))
        SARNET_FAIL("Rotation axis direction is zero or not finite");
    if (!IsFinite(origin)) SARNET_FAIL("Rotation axis origin is not finite");

    const IwAxis2Placement kitFrame(direction, direction.Dot(origin));
    // The unit direction, scaled by its largest coordinate first so that tiny and huge
    // directions neither under- nor overflow when squared.
    const double largest =
        std::fmax(std::fabs(direction.x()), std::fmax(std::fabs(direction.y()), std::fabs(direction.z())));
    const IwVector3d scaled = direction / largest;
    const IwVector3d unit = scaled / scaled.Length();
    if (!(kitFrame.GetZAxis().Dot(unit) >= kRevolveAxisMinCosine))
        SARNET_FAIL("Cannot build a frame for the rotation axis");
    return IwAxis2Placement(origin, kitFrame.GetXAxis(), kitFrame.GetYAxis());
}

// A new array of one number per value, in order.
template <class T>
MemberPTR<ArrayMem> NumberArray(const std::vector<T>& values) {
    MemberPTR<ArrayMem> array(new ArrayMem(""));
    for (const T& value : values) array->InsertMember(new Real(static_cast<double>(value)));
    return array;
}

}  // namespace

void DetectRevolveDuplicateZOKH(AllMemb& result, MemberPTR<ArrayMem> entities, UnknownPTR<OVPoint3d> origin,
                                UnknownPTR<OVVector3d> direction) {
    // Resolve every id. An id that names no entity is a script error: the kinds of
    // all entities are compared next, and there is nothing to compare for it.
    std::vector<const CADEntity*> list;
    for (std::int32_t i = 0; i < entities->NofElements(); ++i) {
        const UnknownPTR<OVId> id = entities->GetAsArrayMember(i)->GetAsAId(false)->GetId();
        const CADEntity* entity = CADEntity::GetFromId(id, false, true);
        if (entity == nullptr) SARNET_FAIL("Entity not found at index " + std::to_string(i));
        list.push_back(entity);
    }

    // An empty list is classified as B-reps (of which there are none).
    const int kind = list.empty() ? AbstractCADEntity::TypeBrep : list.front()->GetEntityType();
    for (const CADEntity* entity : list)
        if (entity->GetEntityType() != kind) SARNET_FAIL("Entities of different types passed");

    // The finder keeps pointers into the entities' kernel objects; the outer array of
    // curve arrays is kept for the call as well.
    IwTA<IwTA<IwCurve*>*> curveArrays;
    std::unique_ptr<DuplicateFinderBase> finder;
    if (kind == AbstractCADEntity::TypeBrep) {
        auto* brepFinder = new DuplicateFinderBrep();
        finder.reset(brepFinder);
        IwTA<IwBrep*> breps;
        for (const CADEntity* entity : list)
            breps.Add(dynamic_cast<IwBrep*>(entity->GetKernelEntity()));  // null stays in a class of its own
        brepFinder->SetObjects(breps);
    } else if (kind == AbstractCADEntity::TypeCurves) {
        auto* curvesFinder = new DuplicateFinderCurves();
        finder.reset(curvesFinder);
        for (const CADEntity* entity : list) curveArrays.Add(dynamic_cast<IwTA<IwCurve*>*>(entity->GetKernelEntity()));
        curvesFinder->SetObjects(curveArrays);
    } else {
        SARNET_FAIL("Entities of unknown type");
    }

    const IwVector3d o(origin->GetX(), origin->GetY(), origin->GetZ());
    const IwVector3d d(direction->GetX(), direction->GetY(), direction->GetZ());
    finder->m_axis = RotationAxis(o, d);
    finder->m_tolerance = Utilities::GetModelingBrepTolerance(kQueryModelingTolerance);
    finder->Classify();

    // Colors first, then rotations; the arrays share their elements with the answer.
    const MemberPTR<ArrayMem> colors = NumberArray(finder->m_colors);
    const MemberPTR<ArrayMem> rotations = NumberArray(finder->m_rotations);
    const MemberPTR<ArrayMem> answer(new ArrayMem(""));
    answer->InsertMember(colors);
    answer->InsertMember(rotations);
    result = answer;
}

}  // namespace Orvant
