// "ZOKH_DetectHoleInBrep" and "ZOKH_RemoveHoleInBrep": a B-rep entity and face
// element ids in, the hole tools (DetectHole, RemoveHole) on the kit B-rep, element
// ids or VOID out. Neither function raises an error of its own: every failure, from
// a wrong entity to a hole that cannot be found or removed, answers VOID.
#include "HoleHandlers.h"

#include <cstdint>

#include "BrepElementIdAdministration.h"
#include "CADEntity.h"
#include "DetectHole.h"
#include "HoleConstants.h"
#include "IwBrep.h"
#include "IwFace.h"
#include "Members.h"
#include "Real.h"
#include "RemoveHole.h"
#include "SarnetHandlers.h"
#include "VantorConstants.h"

namespace Orvant {

bool GetFacesFromIds(const MemberPTR<ArrayMem>& faceIds, IwTA<IwFace*>& faces) {
    const BrepElementIdAdministration& ids = BrepElementIdAdministration::GetInstance();
    const std::int32_t count = faceIds->GetAsArray(false)->NofElements();
    for (std::int32_t i = 0; i < count; ++i) {
        Members* element = faceIds->GetAsArrayMember(i);
        // Element ids travel as numbers; only the low 32 bits of the rounded number
        // name the element.
        const auto id = static_cast<std::uint32_t>(element->GetAsReal(false)->GetRoundedLong());
        auto* face = dynamic_cast<IwFace*>(ids.GetAttributedElement(id));
        if (face == nullptr) return false;
        faces.Add(face);  // a list that cannot grow drops the face
    }
    return true;
}

void MakeFaceIdArray(AllMemb& result, IwTA<IwFace*> faces) {
    const BrepElementIdAdministration& ids = BrepElementIdAdministration::GetInstance();
    const MemberPTR<ArrayMem> array(new ArrayMem(""));
    for (ULONG i = 0; i < faces.GetSize(); ++i)
        array->InsertMember(new Real(static_cast<double>(ids.GetElementId(faces[i]))));
    result = array;
}

void DetectHoleInBrepZOKH(AllMemb& result, UnknownPTR<OVId> brep, MemberPTR<ArrayMem> faces) {
    result = AllMemb();
    IwBrep* body = nullptr;
    if (!GetBrepFromId(brep, body, false)) return;
    IwTA<IwFace*> faceList;
    if (!GetFacesFromIds(faces, faceList)) return;
    // DetectHole replaces the seeds by every face of the hole.
    if (DetectHole(body, faceList) != kStatusSuccess) return;
    MakeFaceIdArray(result, faceList);
}

void RemoveHoleInBrepZOKH(AllMemb& result, UnknownPTR<OVId> brep, MemberPTR<ArrayMem> faces) {
    result = AllMemb();
    IwBrep* body = nullptr;
    if (!GetBrepFromId(brep, body, true)) return;
    IwTA<IwFace*> faceList;
    if (!GetFacesFromIds(faces, faceList)) return;
    if (RemoveHole(body, faceList) != kStatusSuccess) return;
    // The B-rep was edited in place: the platform takes the edit up (element ids of
    // the faces gone, display data of the old shape dropped).
    if (CADEntity* entity = CADEntity::GetFromId(brep, true, true))
        entity->NotifyChange(kChangeKernelEntity, kChangeInPlace);
}

}  // namespace Orvant
