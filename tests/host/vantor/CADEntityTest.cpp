/*
 * Tests the life of a database entity: creation around a kernel body, lookup by id, change notices
 * and erasure. CreateCADEntity takes over a body that fits the given type and returns a handle,
 * GetFromId leads from the handle to the entity, and Erase or EraseAll ends the entity and frees
 * its body. A body of the wrong kind is freed and refused with an exception, while one that
 * belongs to an entity already is refused but left alone. The context's count of live objects
 * shows which of these happened.
 */
#include "CADEntity.h"

#include <gtest/gtest.h>

#include "AId.h"
#include "BrepElementIdAdministration.h"
#include "IwFace.h"
#include "VantorTestSupport.h"

using namespace Orvant;
using namespace vantortest;

namespace {

using CADEntityTest = EntityTest;

TEST_F(CADEntityTest, EntitiesOwnTheirBodiesUntilErased) {
    IwBrep* brep = MakeBox(context);
    ASSERT_NE(brep, nullptr);
    CurveArray* curves = MakeCurves(context, 3);
    const UnknownPTR<OVId> brepId = CADEntity::CreateCADEntity(brep, 1, nullptr);
    const UnknownPTR<OVId> curvesId = CADEntity::CreateCADEntity(curves, AbstractCADEntity::TypeCurves, nullptr);

    CADEntity* brepEntity = CADEntity::GetFromId(brepId, false, true);
    CADEntity* curvesEntity = CADEntity::GetFromId(curvesId, true, true);
    ASSERT_NE(brepEntity, nullptr);
    ASSERT_NE(curvesEntity, nullptr);
    EXPECT_EQ(brepEntity->GetEntityType(), 1);
    EXPECT_EQ(curvesEntity->GetEntityType(), 2);
    EXPECT_EQ(brepEntity->GetKernelEntity(), brep);
    EXPECT_EQ(curvesEntity->GetKernelEntity(), curves);
    EXPECT_EQ(brepEntity->GetNumber(), Number(brepId));
    EXPECT_EQ(Number(brepEntity->GetId()), Number(brepId));
    EXPECT_EQ(CADEntity::Count(), 2u);

    // Taken after both entities exist, so the difference below is exactly what erasing the curve
    // entity frees; the B-rep must not be touched.
    const std::size_t alive = context.GetLiveObjectCount();
    EXPECT_TRUE(CADEntity::Erase(Number(curvesId)));
    EXPECT_EQ(context.GetLiveObjectCount(), alive - 4);  // the array and its three lines
    // The handle outlives its entity. Looking it up gives null, and a second Erase of the number
    // reports false instead of failing.
    EXPECT_EQ(CADEntity::GetFromId(curvesId, false, true), nullptr);
    EXPECT_FALSE(CADEntity::Erase(Number(curvesId)));
    EXPECT_EQ(CADEntity::AllIds(), std::vector<std::int64_t>{Number(brepId)});
    // TearDown's EraseAll frees the B-rep with all its topology.
}

TEST_F(CADEntityTest, IdsAreNeverGivenTwice) {
    const std::int64_t first = Number(CADEntity::CreateCADEntity(MakeCurves(context, 1), 2, nullptr));
    // Emptying the database between the two creations shows that the number sequence goes on and
    // does not restart.
    CADEntity::EraseAll();
    const std::int64_t second = Number(CADEntity::CreateCADEntity(MakeCurves(context, 1), 2, nullptr));
    const std::int64_t brep = Number(CADEntity::CreateCADEntity(MakeBox(context), 1, nullptr));
    // Created straight after the box, so its number tells how many the box used up: if the box's
    // entity is 7, its elements have 8 to 25 and this one is 26.
    const std::int64_t third = Number(CADEntity::CreateCADEntity(MakeCurves(context, 1), 2, nullptr));
    EXPECT_LT(first, second);
    EXPECT_LT(second, brep);
    // The box's 6 faces and 12 edges took the numbers in between.
    EXPECT_EQ(third, brep + 1 + 6 + 12);
}

TEST_F(CADEntityTest, LookupsOfNoEntity) {
    const UnknownPTR<OVId> curves = CADEntity::CreateCADEntity(MakeCurves(context, 1), 2, nullptr);
    const UnknownPTR<OVId> brep = CADEntity::CreateCADEntity(MakeBox(context), 1, nullptr);
    // The lambda runs at once. The array it fills is local, but the face it returns belongs to the
    // entity's B-rep and is still alive when its id is read.
    const std::int32_t faceId = BrepElementIdAdministration::GetInstance().GetElementId([&] {
        IwTA<IwFace*> faces;
        static_cast<IwBrep*>(CADEntity::GetFromId(brep, false, true)->GetKernelEntity())->GetFaces(faces);
        return faces[0];
    }());
    // Handles that lead to no entity for different reasons. The offset of 1000 goes well past the
    // box's 18 element ids, and the last row shows that a number in use by a face is still not an
    // entity.
    const struct {
        const char* name;
        UnknownPTR<OVId> id;
    } cases[] = {
        {"empty handle", UnknownPTR<OVId>()},
        {"handle of another object", UnknownPTR<OVId>(new AId())},
        {"number never given", UnknownPTR<OVId>(new OVId(Number(brep) + 1000))},
        {"negative number", UnknownPTR<OVId>(new OVId(-Number(curves)))},
        {"a face's element id", UnknownPTR<OVId>(new OVId(faceId))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument decides how a failed lookup ends: true gives null, false throws a
        // text with "No entity" in it.
        EXPECT_EQ(CADEntity::GetFromId(c.id, false, true), nullptr);
        EXPECT_NE(ThrownText([&] { CADEntity::GetFromId(c.id, false, false); }).find("No entity"), std::string::npos);
    }
    EXPECT_NE(CADEntity::GetFromId(curves, false, false), nullptr);
}

TEST_F(CADEntityTest, BodiesThatDoNotFitAreFreedAndRefused) {
    // The bodies are all built with the table, before the first call. The final count of zero
    // therefore holds only if each refusal frees its own body, even where the type number is
    // unknown.
    const struct {
        const char* name;
        IwObject* body;
        int type;
        const char* message;
    } cases[] = {
        {"curve array as a B-rep", MakeCurves(context, 2), 1, "CreateCADEntity: entity type 1 needs a B-rep"},
        {"B-rep as a curve array", MakeBox(context), 2, "CreateCADEntity: entity type 2 needs a curve array"},
        {"a line as a curve array", MakeLine(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)), 2,
         "CreateCADEntity: entity type 2 needs a curve array"},
        {"curve array with a null curve",
         [&] {
             // Curves are counted from 0: the two lines are 0 and 1, so the null added after them
             // is curve 2, the number in the message.
             CurveArray* curves = MakeCurves(context, 2);
             curves->Add(nullptr);
             return curves;
         }(),
         2, "CreateCADEntity: curve 2 of the curve array is null"},
        {"unknown type", MakeCurves(context, 1), 7, "CreateCADEntity: unknown entity type 7"},
        {"type 0 with a body", MakeBox(context), 0, "CreateCADEntity: unknown entity type 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThrownText([&] { CADEntity::CreateCADEntity(c.body, c.type, nullptr); }), c.message);
    }
    EXPECT_EQ(CADEntity::Count(), 0u);
    EXPECT_EQ(context.GetLiveObjectCount(), 0u);  // every refused body was freed
}

TEST_F(CADEntityTest, NullBodyMakesNoEntity) {
    // Without a body the result is a null handle and no exception, even for type 0, which is
    // refused as unknown when there is a body.
    for (int type : {0, 1, 2}) {
        EXPECT_TRUE(CADEntity::CreateCADEntity(nullptr, type, nullptr).IsNull());
    }
    EXPECT_EQ(CADEntity::Count(), 0u);
}

TEST_F(CADEntityTest, ABodyOwnedAlreadyIsRefusedAndLeftAlone) {
    CurveArray* curves = MakeCurves(context, 2);
    IwBrep* brep = MakeBox(context);
    CADEntity::CreateCADEntity(curves, 2, nullptr);
    CADEntity::CreateCADEntity(brep, 1, nullptr);
    // A new array that nobody owns, holding a curve of the first entity. Its refusal shows that
    // the ownership check looks at the curves inside as well as at the array; otherwise two
    // entities would free the same curve.
    CurveArray* sharing = new (context) CurveArray(context);
    sharing->Add((*curves)[1]);
    EXPECT_NE(ThrownText([&] { CADEntity::CreateCADEntity(curves, 2, nullptr); }).find("belongs to an entity"),
              std::string::npos);
    EXPECT_NE(ThrownText([&] { CADEntity::CreateCADEntity(brep, 1, nullptr); }).find("belongs to an entity"),
              std::string::npos);
    EXPECT_NE(ThrownText([&] { CADEntity::CreateCADEntity(sharing, 2, nullptr); }).find("belongs to an entity"),
              std::string::npos);
    // The three refusals add no entity and remove none.
    EXPECT_EQ(CADEntity::Count(), 2u);
    EXPECT_EQ((*curves)[1]->GetNaturalInterval().GetMax(), 1.0);  // still alive and whole
    delete sharing;  // refused, so still the test's; its curve is the entity's
}

TEST_F(CADEntityTest, CurvesHeldTwiceAreFreedOnce) {
    CurveArray* curves = MakeCurves(context, 2);
    // The first line now sits at 0 and 2. Freeing slot by slot would delete it twice, so the
    // entity must free each distinct curve once; the array and two lines are three objects in all.
    curves->Add((*curves)[0]);
    CADEntity::CreateCADEntity(curves, 2, nullptr);
    CADEntity::EraseAll();
    EXPECT_EQ(context.GetLiveObjectCount(), 0u);
}

TEST_F(CADEntityTest, NotifyChangeCountsChangesOfTheKernelObject) {
    CADEntity* entity = CADEntity::GetFromId(CADEntity::CreateCADEntity(MakeCurves(context, 1), 2, nullptr), 1, 1);
    ASSERT_NE(entity, nullptr);
    // Only the step from this value is tested: kind 4 raises the revision by one, kind 3 leaves it
    // where it was.
    const std::uint64_t before = entity->GetRevision();
    entity->NotifyChange(4, 1);
    EXPECT_EQ(entity->GetRevision(), before + 1);
    entity->NotifyChange(3, 1);  // not a change of the kernel object
    EXPECT_EQ(entity->GetRevision(), before + 1);
}

}  // namespace
