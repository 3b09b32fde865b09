/*
 * Tests how a kernel object is handed over to an entity: an empty handle makes a new entity, while
 * a handle with an id replaces the object of that entity and keeps its number. The entity owns the
 * object afterwards, and a handover that fails frees it, so callers must not delete it in either
 * case. The tests prove this by comparing the live objects of the fixture's context before and
 * after the call.
 */
#include "Vantor.h"

#include <gtest/gtest.h>

#include "AId.h"
#include "BrepElementIdAdministration.h"
#include "IwFace.h"
#include "Real.h"
#include "VantorTestSupport.h"

using namespace Orvant;
using namespace vantortest;

namespace {

using HandoverTest = EntityTest;

// An empty id still gives a handle that holds a value. That is an error for the handover, unlike
// an empty handle, which asks for a new entity.
MemberPTR<AId> IdValue(const UnknownPTR<OVId>& id) {
    MemberPTR<AId> value;
    value = new AId(id, "");
    return value;
}

TEST_F(HandoverTest, EmptyHandleMakesANewCurveArrayEntity) {
    CurveArray* curves = MakeCurves(context, 2);
    const UnknownPTR<OVId> id = Vantor::DoHandoverZOKH(MemberPTR<AId>(), curves, 2, false);
    CADEntity* entity = CADEntity::GetFromId(id, false, true);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetEntityType(), 2);
    EXPECT_EQ(entity->GetKernelEntity(), curves);
}

TEST_F(HandoverTest, AnExistingIdTakesTheNewCurvesAndFreesTheOld) {
    CurveArray* old = MakeCurves(context, 3);
    const UnknownPTR<OVId> id = CADEntity::CreateCADEntity(old, 2, nullptr);
    IwCurve* kept = (*old)[1];
    CurveArray* replacement = MakeCurves(context, 2);
    replacement->Add(kept);  // a curve of the old array, handed over again
    // Counted with both arrays alive: the old one with 3 curves and the new one with 2 of its own
    // make 7 objects. After the handover 4 remain: the new array, its 2 curves and the shared one.
    const std::size_t before = context.GetLiveObjectCount();

    const UnknownPTR<OVId> answered = Vantor::DoHandoverZOKH(IdValue(id), replacement, 2, true);
    EXPECT_EQ(Number(answered), Number(id));
    CADEntity* entity = CADEntity::GetFromId(id, false, true);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetKernelEntity(), replacement);
    EXPECT_EQ(CADEntity::Count(), 1u);
    // The old array and two of its curves are gone; the shared one lives on.
    EXPECT_EQ(context.GetLiveObjectCount(), before - 3);
    EXPECT_EQ(kept->GetNaturalInterval().GetMax(), 1.0);
    // One handover counts as one change of the entity.
    EXPECT_EQ(entity->GetRevision(), 1u);
}

TEST_F(HandoverTest, HandingOverTheEntitysOwnArrayChangesNothing) {
    CurveArray* curves = MakeCurves(context, 2);
    const UnknownPTR<OVId> id = CADEntity::CreateCADEntity(curves, 2, nullptr);
    const std::size_t before = context.GetLiveObjectCount();
    // Old and new object are the same here, so freeing the old one would leave the entity with a
    // dead array.
    EXPECT_EQ(Number(Vantor::DoHandoverZOKH(IdValue(id), curves, 2, false)), Number(id));
    EXPECT_EQ(context.GetLiveObjectCount(), before);
    EXPECT_EQ(CADEntity::GetFromId(id, false, true)->GetKernelEntity(), curves);
}

TEST_F(HandoverTest, ABrepTakesOverAnIdWithNewElementIds) {
    const UnknownPTR<OVId> id = CADEntity::CreateCADEntity(MakeBox(context), 1, nullptr);
    const BrepElementIdAdministration& ids = BrepElementIdAdministration::GetInstance();
    IwTA<IwFace*> oldFaces;
    static_cast<IwBrep*>(CADEntity::GetFromId(id, false, true)->GetKernelEntity())->GetFaces(oldFaces);
    // The number is copied now because the handover frees the old box together with its faces.
    const std::int32_t oldFaceId = ids.GetElementId(oldFaces[0]);

    IwBrep* replacement = MakeBox(context);
    Vantor::DoHandoverZOKH(IdValue(id), replacement, 1, false);
    EXPECT_EQ(ids.GetAttributedElement(static_cast<std::uint32_t>(oldFaceId)), nullptr);
    IwTA<IwFace*> faces;
    replacement->GetFaces(faces);
    // Element ids are not used again: the new face gets a higher number, and the old number no
    // longer leads to an element.
    EXPECT_GT(ids.GetElementId(faces[0]), oldFaceId);
}

TEST_F(HandoverTest, FailedHandoversFreeTheObject) {
    const UnknownPTR<OVId> brep = CADEntity::CreateCADEntity(MakeBox(context), 1, nullptr);
    // The box is part of this count. Each row below adds an array and two curves, and all three
    // must be gone again after the exception.
    const std::size_t before = context.GetLiveObjectCount();
    const struct {
        const char* name;
        MemberPTR<AId> id;
        int type;
        std::string message;
    } cases[] = {
        {"id of no entity", IdValue(UnknownPTR<OVId>(new OVId(123456))), 2, "DoHandoverZOKH: no entity #123456"},
        {"id value without an id", IdValue(UnknownPTR<OVId>()), 2, "DoHandoverZOKH: no entity for an empty id"},
        {"entity of another type", IdValue(brep), 2,
         "DoHandoverZOKH: entity #" + std::to_string(Number(brep)) + " is of type 1, not 2"},
        {"handle of no id value", MemberPTR<AId>(new Real(1.0)), 2, "Uninitialized MemberPTR"},
        {"object that does not fit the type", IdValue(brep), 1, "DoHandoverZOKH: entity type 1 needs a B-rep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The object is made inside the call, so the test keeps no pointer to it. In the last row
        // the type matches the entity but the object is a curve array, which is refused as well.
        EXPECT_EQ(ThrownText([&] { Vantor::DoHandoverZOKH(c.id, MakeCurves(context, 2), c.type, false); }), c.message);
        EXPECT_EQ(context.GetLiveObjectCount(), before);
    }
    // No failed row has created an entity or removed the box.
    EXPECT_EQ(CADEntity::Count(), 1u);
}

}  // namespace
