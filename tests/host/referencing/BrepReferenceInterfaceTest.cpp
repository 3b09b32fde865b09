// The host's side bodies of B-rep splits.
#include <gtest/gtest.h>

#include "BrepReferenceInterface.h"
#include "ReferencingFixtures.h"

namespace {

using namespace referencing;
using Orvant::BrepReferenceInterface;

// Each test runs in a process of its own, so this one sees the process before any
// B-rep entity existed.
TEST(BrepReferenceInterfaceInstanceTest, ExistsOnceTheHostHoldsABrep) {
    // With false, GetInstance only looks and does not create, so the answer is null until an
    // entity holds a B-rep.
    EXPECT_EQ(BrepReferenceInterface::GetInstance(false), nullptr);
    const std::int64_t entity = MakeEntity(Block());
    BrepReferenceInterface* instance = BrepReferenceInterface::GetInstance(false);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(BrepReferenceInterface::GetInstance(true), instance);
    Orvant::CADEntity::Erase(entity);
}

// Gives each test a block with a blind pocket, held as an entity. The pocket's opening lies in the
// top face at z = 40 and its floor at z = 25. The four edge ids around the opening and the id of
// the floor face together name the split that the tests ask for.
class BrepReferenceInterfaceTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        pocket = MakeEntity(BlockWithBlindPocket());
        // Asked for after the entity was made, since GetInstance(false) answers null before that.
        interface = BrepReferenceInterface::GetInstance(false);
        ASSERT_NE(interface, nullptr);
        IwBrep* brep = BrepOfEntity(pocket);
        floorId = IdOf(PlanarFaceAtZ(*brep, 25.0));
        rim = {InnerLoopEdgeIds(PlanarFaceAtZ(*brep, 40.0))};
        ASSERT_EQ(rim[0].size(), 4u);
        // Taken last, so it includes the entity's own objects; whatever is counted above it later
        // comes from the test.
        baseline = Orvant::Utilities::m_globalContext.GetLiveObjectCount();
    }
    void TearDown() override {
        // The interface keeps side bodies until it is told to release them, so this happens before
        // the base fixture ends.
        interface->ReleaseSideBreps();
        DatabaseTest::TearDown();
    }
    std::int64_t pocket = 0;
    BrepReferenceInterface* interface = nullptr;
    std::uint32_t floorId = 0;
    std::vector<std::vector<std::uint32_t>> rim;
    std::size_t baseline = 0;
};

TEST_F(BrepReferenceInterfaceTest, AnswersBothSidesOfOneSplitAndKeepsThem) {
    // The face id picks the side: false answers the body that contains the floor face, here the
    // pocket, and true answers the one across the split.
    IwBrep* pocketSide = interface->GetSideBrep(rim, floorId, 0, false);
    IwBrep* blockSide = interface->GetSideBrep(rim, floorId, 0, true);
    ASSERT_NE(pocketSide, nullptr);
    ASSERT_NE(blockSide, nullptr);
    EXPECT_EQ(interface->GetKeptSideBrepCount(), 2u);
    // Open sides: the pocket's five faces, the block's six (top with the opening).
    EXPECT_EQ(pocketSide->GetNumFaces(), 5u);
    // Five and six add up to the entity's eleven faces, so an open side gains no face over the
    // opening.
    EXPECT_EQ(blockSide->GetNumFaces(), 6u);
    EXPECT_TRUE(FactsOf(*pocketSide).valid);
    EXPECT_EQ(FactsOf(*blockSide).solids, 0);
    // Side bodies live in the global context, which is why its live object count can show whether
    // they were freed.
    EXPECT_EQ(pocketSide->GetContext(), &Orvant::Utilities::m_globalContext);
    // Asking again answers the same bodies; the entity is untouched.
    EXPECT_EQ(interface->GetSideBrep(rim, floorId, 0, false), pocketSide);
    EXPECT_EQ(interface->GetSideBrep(rim, floorId, 0, true), blockSide);
    EXPECT_EQ(BrepOfEntity(pocket)->GetNumFaces(), 11u);

    // Closed sides for another type replace them.
    IwBrep* capped = interface->GetSideBrep(rim, floorId, 1, false);
    ASSERT_NE(capped, nullptr);
    const Facts facts = FactsOf(*capped);
    EXPECT_TRUE(facts.valid);
    EXPECT_EQ(facts.solids, 1);
    EXPECT_NEAR(facts.volume, kPocketVolume, 1e-6 * kPocketVolume);
    // With type 2 the far side comes back as the full block, its volume that of a block without
    // the pocket.
    IwBrep* block = interface->GetSideBrep(rim, floorId, 2, true);
    ASSERT_NE(block, nullptr);
    EXPECT_NEAR(FactsOf(*block).volume, kBlockVolume, 1e-6 * kBlockVolume);

    // The bodies belong to the interface, so none of the pointers answered above may be used after
    // this call.
    interface->ReleaseSideBreps();
    EXPECT_EQ(interface->GetKeptSideBrepCount(), 0u);
    EXPECT_EQ(Orvant::Utilities::m_globalContext.GetLiveObjectCount(), baseline) << "side bodies left behind";
}

TEST_F(BrepReferenceInterfaceTest, AThroughHoleSplitsAlongTwoGroups) {
    const std::int64_t hole = MakeEntity(BlockWithThroughHole());
    IwBrep* brep = BrepOfEntity(hole);
    const std::uint32_t wall = IdOf(CurvedFace(*brep));
    // A through hole has two openings, one at z = 40 and one at z = 0, and each gives its own
    // group of edge ids.
    const std::vector<std::vector<std::uint32_t>> rims = {InnerLoopEdgeIds(PlanarFaceAtZ(*brep, 40.0)),
                                                          InnerLoopEdgeIds(PlanarFaceAtZ(*brep, 0.0))};
    IwBrep* plug = interface->GetSideBrep(rims, wall, 1, false);
    ASSERT_NE(plug, nullptr);
    // The plug is a cylinder 40 high on a circle of area 100 pi, so its volume is about 12566; the
    // tolerance is one millionth of that.
    EXPECT_NEAR(FactsOf(*plug).volume, kPi * 100.0 * 40.0, 1e-6 * kPi * 100.0 * 40.0);
    // One rim alone does not separate.
    EXPECT_EQ(interface->GetSideBrep({rims[0]}, wall, 0, true), nullptr);
}

TEST_F(BrepReferenceInterfaceTest, RefusesWhatNamesNoSplit) {
    // The same shape again, so its rim looks alike but its ids belong to another entity.
    const std::int64_t other = MakeEntity(BlockWithBlindPocket());
    const std::vector<std::uint32_t> otherRim = InnerLoopEdgeIds(PlanarFaceAtZ(*BrepOfEntity(other), 40.0));
    // Taken after both entities exist and before the first request, so a refused request that
    // leaves a body behind would raise the count.
    const std::size_t live = Orvant::Utilities::m_globalContext.GetLiveObjectCount();
    std::vector<std::uint32_t> open = rim[0];
    // Three of the four rim edges no longer close the loop.
    open.pop_back();
    std::vector<std::uint32_t> mixed = rim[0];
    mixed[0] = otherRim[0];
    struct Refusal {
        const char* what;
        std::vector<std::vector<std::uint32_t>> groups;
        std::uint32_t face;
        std::int32_t type;
    };
    // Each row spoils one part of a request that is otherwise good, so a refusal can be traced to
    // that part. Types 0, 1 and 2 are answered in the other tests; 3 and -1 are refused here.
    const std::vector<Refusal> refusals = {
        {"no groups", {}, floorId, 0},
        {"an empty group", {rim[0], {}}, floorId, 0},
        {"an open chain", {open}, floorId, 0},
        {"an edge of another entity", {mixed}, floorId, 0},
        {"an edge id as the face", rim, rim[0][0], 0},
        {"a face id among the edges", {{rim[0][0], rim[0][1], rim[0][2], floorId}}, floorId, 0},
        {"an id that names nothing", rim, 99999999u, 0},
        {"rebuild from the other side", rim, floorId, 3},
        {"an unknown type", rim, floorId, -1},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(interface->GetSideBrep(r.groups, r.face, r.type, true), nullptr);
        EXPECT_EQ(Orvant::Utilities::m_globalContext.GetLiveObjectCount(), live);
    }
}

TEST_F(BrepReferenceInterfaceTest, AnEditOfTheEntityIsTakenUp) {
    ASSERT_NE(interface->GetSideBrep(rim, floorId, 0, false), nullptr);
    // Taking up an edit that changed nothing: the same ids still name the split.
    Orvant::CADEntity* entity = Orvant::CADEntity::GetFromNumber(pocket);
    entity->NotifyChange(4, 1);
    IwBrep* again = interface->GetSideBrep(rim, floorId, 0, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetNumFaces(), 5u);
    // An edit that removes the floor: the request names no face any more, and the
    // bodies of the old split are not answered for it.
    IwBrep* brep = BrepOfEntity(pocket);
    IwTA<IwFace*> floor;
    floor.Add(PlanarFaceAtZ(*brep, 25.0));
    // This changes the body directly, so the entity must be told by NotifyChange before the next
    // request.
    ASSERT_EQ(brep->RemoveFaces(floor), IW_SUCCESS);
    entity->NotifyChange(4, 1);
    EXPECT_EQ(interface->GetSideBrep(rim, floorId, 0, true), nullptr);
}

}  // namespace
