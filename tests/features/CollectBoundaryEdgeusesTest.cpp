// The boundary of a face set, its rim loops and their deletion.
#include "CollectBoundaryEdgeuses.h"

#include "CollectBoundaryInnerLoops.h"
#include "DeleteInnerLoops.h"
#include "HoleConstants.h"
#include "HoleFixtures.h"

namespace {

using namespace holes;

IwFace* TopOfBlock(const IwBrep& b) { return FaceNear(b, gp_Pnt(50, 30, kBlockZ)); }
IwFace* BottomOfBlock(const IwBrep& b) { return FaceNear(b, gp_Pnt(50, 30, 0)); }

IwLoop* InnerLoopOf(const IwFace& face) {
    const std::vector<IwLoop*> inner = Loops(face, 1);
    EXPECT_EQ(inner.size(), 1u);
    return inner.empty() ? nullptr : inner.front();
}
IwLoop* OuterLoopOf(const IwFace& face) {
    for (IwLoop* l : Loops(face))
        if (l->IsOuterLoop()) return l;
    return nullptr;
}

TEST(CollectBoundaryEdgeuses, ListsTheUsesOfTheSetThatMeetFacesOutsideIt) {
    struct Row {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        // The set: the cut faces, or every face of the body.
        bool wholeBody;
        size_t expectedUses;
    };
    const std::vector<Row> rows = {
        {"through hole wall: two rim circles, not its seam", BlockWithThroughHole, false, 2},
        {"square through hole: four edges at each rim", BlockWithSquareHole, false, 8},
        {"pocket: the four rim edges", BlockWithBlindPocket, false, 4},
        {"blind round hole: the rim circle", BlockWithBlindHole, false, 1},
        {"slot: walls and floor meet top, front and back", BlockWithSlot, false, 8},
        {"a whole closed body has no boundary", BlockWithThroughHole, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.shape());
        const std::vector<IwFace*> set = row.wholeBody ? Faces(*h.brep) : At(*h.brep, CutFaceIndices(*h.brep));
        const std::set<IwFace*> inSet = AsSet(set);
        IwTA<IwEdgeuse*> boundary;
        // Stale content must go.
        IwTA<IwEdgeuse*> stale;
        ASSERT_EQ(set.front()->GetUpwardEdgeuses(stale), IW_SUCCESS);
        boundary = stale;
        ASSERT_EQ(CollectBoundaryEdgeuses(ToTA(set), boundary), kStatusSuccess);
        EXPECT_EQ(boundary.GetSize(), row.expectedUses);

        // Each listed use is on a face of the set, its partner on a face outside; and
        // every such use of the set is listed, in face and loop order.
        std::vector<IwEdgeuse*> expected;
        for (IwFace* f : set) {
            IwTA<IwEdgeuse*> uses;
            ASSERT_EQ(f->GetUpwardEdgeuses(uses), IW_SUCCESS);
            for (IwEdgeuse* u : ToVector(uses))
                if (inSet.count(u->GetRadial()->GetFace()) == 0) expected.push_back(u);
        }
        EXPECT_EQ(ToVector(boundary), expected);
        for (IwEdgeuse* u : ToVector(boundary)) {
            EXPECT_EQ(inSet.count(u->GetFace()), 1u);
            EXPECT_TRUE(u->GetEdge()->IsManifold());
        }
    }
}

TEST(CollectBoundaryEdgeuses, StopsAtANonManifoldBoundaryEdge) {
    BrepHolder h(ThreeFacesOnOneEdge());
    const std::vector<IwFace*> faces = Faces(*h.brep);
    IwTA<IwEdgeuse*> boundary;
    // One face: its first edge, the spine, is shared with two faces outside.
    EXPECT_EQ(CollectBoundaryEdgeuses(ToTA(std::vector<IwFace*>{faces[0]}), boundary), kStatusNonManifoldBoundary);
    EXPECT_EQ(boundary.GetSize(), 0u);
    // All three: the spine has no use outside, and the free edges have no other use.
    EXPECT_EQ(CollectBoundaryEdgeuses(ToTA(faces), boundary), kStatusSuccess);
    EXPECT_EQ(boundary.GetSize(), 0u);
    // A null face is refused.
    EXPECT_EQ(CollectBoundaryEdgeuses(ToTA(std::vector<IwFace*>{faces[0], nullptr}), boundary), IW_ERR_BAD_ARGUMENT);
}

TEST(CollectBoundaryInnerLoops, AppendsEachRimLoopOnceOrRefusesAnOuterOne) {
    struct Row {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        long expectedStatus;
        // Centres of the faces whose inner loop is the rim, in expected order.
        std::vector<gp_Pnt> rimFaces;
    };
    const std::vector<Row> rows = {
        {"through hole: top and bottom inner loops",
         BlockWithThroughHole,
         kStatusSuccess,
         {gp_Pnt(50, 30, kBlockZ), gp_Pnt(50, 30, 0)}},
        {"square hole: eight uses, two loops",
         BlockWithSquareHole,
         kStatusSuccess,
         {gp_Pnt(50, 30, kBlockZ), gp_Pnt(50, 30, 0)}},
        {"pocket: four uses, one loop", BlockWithBlindPocket, kStatusSuccess, {gp_Pnt(50, 30, kBlockZ)}},
        {"slot: its rim is on outer loops", BlockWithSlot, kStatusRimLoopIsOuter, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.shape());
        IwTA<IwEdgeuse*> boundary;
        ASSERT_EQ(CollectBoundaryEdgeuses(ToTA(At(*h.brep, CutFaceIndices(*h.brep))), boundary), kStatusSuccess);
        // The output is appended to: a loop listed before stays first.
        IwLoop* already = OuterLoopOf(*FaceNear(*h.brep, gp_Pnt(0, 30, 20)));
        IwTA<IwLoop*> loops = ToTA(std::vector<IwLoop*>{already});
        EXPECT_EQ(CollectBoundaryInnerLoops(boundary, loops), row.expectedStatus);
        if (row.expectedStatus != kStatusSuccess) continue;
        std::vector<IwLoop*> expected = {already};
        for (const gp_Pnt& p : row.rimFaces) expected.push_back(InnerLoopOf(*FaceNear(*h.brep, p)));
        EXPECT_EQ(ToVector(loops), expected);
    }
}

TEST(CollectBoundaryInnerLoops, EmptyBoundaryOrNullUse) {
    IwTA<IwEdgeuse*> none;
    IwTA<IwLoop*> loops;
    EXPECT_EQ(CollectBoundaryInnerLoops(none, loops), kStatusSuccess);
    EXPECT_EQ(loops.GetSize(), 0u);
    IwTA<IwEdgeuse*> withNull = ToTA(std::vector<IwEdgeuse*>{nullptr});
    EXPECT_EQ(CollectBoundaryInnerLoops(withNull, loops), IW_ERR_BAD_ARGUMENT);
}

TEST(DeleteInnerLoops, DeletesInOrderAndStopsAtTheFirstFailure) {
    BrepHolder h(BlockWithThroughHole());
    IwFace* top = TopOfBlock(*h.brep);
    IwFace* bottom = BottomOfBlock(*h.brep);
    IwLoop* topRim = InnerLoopOf(*top);
    IwLoop* bottomRim = InnerLoopOf(*bottom);
    IwLoop* bottomOuter = OuterLoopOf(*bottom);

    EXPECT_EQ(DeleteInnerLoops(IwTA<IwLoop*>()), kStatusSuccess);
    EXPECT_EQ(InnerLoopCount(*h.brep), 2u);

    // The outer loop is refused by the kit: the loop before it is gone, the one after
    // it stays.
    EXPECT_EQ(DeleteInnerLoops(ToTA(std::vector<IwLoop*>{topRim, bottomOuter, bottomRim})), IW_ERR_BAD_ARGUMENT);
    EXPECT_TRUE(Loops(*top, 1).empty());
    EXPECT_EQ(Loops(*bottom, 1), std::vector<IwLoop*>{bottomRim});
    EXPECT_EQ(Loops(*bottom).size(), 2u);

    EXPECT_EQ(DeleteInnerLoops(ToTA(std::vector<IwLoop*>{nullptr})), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DeleteInnerLoops(ToTA(std::vector<IwLoop*>{bottomRim})), kStatusSuccess);
    EXPECT_EQ(InnerLoopCount(*h.brep), 0u);
}

}  // namespace
