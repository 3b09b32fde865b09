// The flood fill over faces and the crossing rule of the hole detector.
#include "FloodFillFaces.h"

#include "CanCrossEdge.h"
#include "HoleConstants.h"
#include "HoleFixtures.h"
#include "IwNewMarkAndLock.h"

namespace {

using namespace holes;

// The fill and PlainWalk take the crossing rule as a plain function pointer, with zero meaning
// "stay". These two constant rules take geometry out of the question, so a test can look at reach
// and order alone.
int AlwaysCross(IwFace*, IwEdge*, IwFace*) { return 1; }
int NeverCross(IwFace*, IwEdge*, IwFace*) { return 0; }

// FaceNear compares the centres of the faces' boxes, so the point need not lie on the face. With a
// hole in the middle, (50, 30, kBlockZ) is in the opening, yet it is still the centre of the top
// face's box.
IwFace* TopOfBlock(const IwBrep& b) { return FaceNear(b, gp_Pnt(50, 30, kBlockZ)); }
// For fixtures with a single cut face, such as the wall of the round through hole. More than one
// is recorded as a failure, but the test goes on with the first.
IwFace* OnlyCutFace(const IwBrep& b) {
    const std::vector<size_t> cut = CutFaceIndices(b);
    EXPECT_EQ(cut.size(), 1u);
    return At(b, cut).front();
}

// Runs one fill under a fresh mark.
std::vector<IwFace*> Fill(BrepHolder& h, IwFace* seed, FaceCrossingPredicate canCross) {
    // The fill skips faces that already carry this mark kind, so the mark must be made before the
    // call and the guard kept in scope until the fill is over.
    IwNewMarkAndLock mark(h.context.get(), kHoleMarkType);
    EXPECT_EQ(mark.GetStatus(), IW_SUCCESS);
    IwTA<IwFace*> out;
    EXPECT_EQ(FloodFillFaces(seed, out, kHoleMarkType, canCross), kStatusSuccess);
    return ToVector(out);
}

TEST(FloodFillFaces, ReachesTheFacesThatThePredicateLetsItCrossInto) {
    struct Row {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        std::function<IwFace*(const IwBrep&)> seed;
        FaceCrossingPredicate canCross;
        // Expected faces: the cut faces only, or every face of the body.
        bool everyFace;
        // Zero means that the size is not checked; the slot row uses it and relies on the
        // comparison of sets alone.
        size_t expectedCount;
    };
    // The drilled block has 7 faces: six of the box and one wall. From the wall both rims lead
    // onto inner loops of the caps, so CanCrossEdge stops there and 1 face is left; from the top
    // the same rim is crossed the other way and all 7 are reached. The pocket gives 5, its floor
    // and four walls.
    const std::vector<Row> rows = {
        {"wall of a through hole stops at both rims", BlockWithThroughHole, OnlyCutFace, CanCrossEdge, false, 1},
        {"wall of a through hole, everything crossable", BlockWithThroughHole, OnlyCutFace, AlwaysCross, true, 7},
        {"wall of a through hole, nothing crossable", BlockWithThroughHole, OnlyCutFace, NeverCross, false, 1},
        {"top face steps into the hole from its inner loop", BlockWithThroughHole, TopOfBlock, CanCrossEdge, true, 7},
        {"pocket floor spreads over the walls only", BlockWithBlindPocket,
         [](const IwBrep& b) { return FaceNear(b, gp_Pnt(50, 30, 25)); }, CanCrossEdge, false, 5},
        {"slot floor spreads over the body", BlockWithSlot,
         [](const IwBrep& b) { return FaceNear(b, gp_Pnt(50, 30, 30)); }, CanCrossEdge, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.shape());
        IwFace* seed = row.seed(*h.brep);
        ASSERT_NE(seed, nullptr);
        const std::vector<IwFace*> reached = Fill(h, seed, row.canCross);
        ASSERT_FALSE(reached.empty());
        EXPECT_EQ(reached.front(), seed);
        // The set drops repeats, so the sizes differ as soon as one face appears twice in the
        // output.
        EXPECT_EQ(AsSet(reached).size(), reached.size()) << "a face was taken twice";
        const std::vector<IwFace*> all = Faces(*h.brep);
        if (row.everyFace) {
            EXPECT_EQ(AsSet(reached), AsSet(all));
        } else if (row.canCross == NeverCross) {
            // With no edge crossable, the seed is the whole answer, so the list itself can be
            // compared. The other branches compare sets, because the order of the faces has tests
            // of its own below.
            EXPECT_EQ(reached, std::vector<IwFace*>{seed});
        } else {
            EXPECT_EQ(AsSet(reached), AsSet(At(*h.brep, CutFaceIndices(*h.brep))));
        }
        if (row.expectedCount != 0) {
            EXPECT_EQ(reached.size(), row.expectedCount);
        }
    }
}

// Seed: the top cap of a prism with more sides than the work arrays hold on the
// stack. The cap pushes every side face in its edge order; the last one pushed is
// taken next, then the bottom cap (the only face it adds), then the other sides in
// the reverse order of pushing, each once.
TEST(FloodFillFaces, IsDepthFirstFromTheLastPushedFaceAndOutgrowsItsStackRoom) {
    constexpr int kSides = 100;
    // Keeps the test meaningful when the constant is raised: with too few sides the arrays would
    // never outgrow their inline room and the test would still pass.
    static_assert(kSides > static_cast<int>(kHoleFillInlineCapacity), "must overflow the inline room");
    BrepHolder h(PolygonPrism(kSides));
    // The prism spans z 0 to 10, so the caps' boxes are centred on the axis at z 10 and z 0, while
    // the boxes of the sides are centred near the rim at z 5. The nearest centre is therefore the
    // cap that is meant.
    IwFace* top = FaceNear(*h.brep, gp_Pnt(0, 0, 10));
    IwFace* bottom = FaceNear(*h.brep, gp_Pnt(0, 0, 0));
    std::vector<IwFace*> sides;
    // An edge of the cap lists the cap and one side, so this yields one side per edge, in the
    // order in which the fill meets them.
    for (IwEdge* e : EdgesOf(*top))
        for (IwFace* f : FacesOf(*e))
            if (f != top) sides.push_back(f);
    ASSERT_EQ(sides.size(), static_cast<size_t>(kSides));

    // After the cap, sides 0 to 99 are pending and side 99 is taken. Its upright edges lead to
    // sides 98 and 0, which are pending already, so only the bottom is pushed and comes next. The
    // bottom finds every side taken or pending and adds nothing, which leaves 98 down to 0.
    std::vector<IwFace*> expected = {top, sides.back(), bottom};
    for (int i = kSides - 2; i >= 0; --i) expected.push_back(sides[i]);
    EXPECT_EQ(Fill(h, top, AlwaysCross), expected);
}

// The walk written out plainly, with sets instead of marks: depth first from the
// last pushed face, each edge judged once, a face pushed only while it is neither
// taken nor pending (the last rule can be switched off to show that it matters).
std::vector<IwFace*> PlainWalk(IwFace* seed, FaceCrossingPredicate canCross, bool skipPending) {
    std::vector<IwFace*> out;
    std::vector<IwFace*> pending = {seed};
    std::set<IwFace*> taken;
    std::set<IwEdge*> judged;
    while (!pending.empty()) {
        IwFace* face = pending.back();
        pending.pop_back();
        // Without the pending rule a face can be waiting twice. The later copy is dropped here, so
        // the output holds no repeats in either mode and only the order can differ.
        if (!taken.insert(face).second) continue;
        out.push_back(face);
        for (IwEdge* edge : EdgesOf(*face)) {
            // The first taken face that holds the edge decides for it. The face on the other side
            // does not get to ask again, although a rule such as CanCrossEdge may answer
            // differently in that direction.
            if (!judged.insert(edge).second) continue;
            for (IwFace* next : FacesOf(*edge)) {
                // The current face is in the taken set by now, so this also discards it from the
                // edge's own list of faces, before the rule is called.
                if (taken.count(next) != 0 || canCross(face, edge, next) == 0) continue;
                // Pushing a waiting face again would bring it nearer to the top of the stack and
                // so have it visited earlier than the fill does.
                if (skipPending && std::find(pending.begin(), pending.end(), next) != pending.end()) continue;
                pending.push_back(next);
            }
        }
    }
    return out;
}

TEST(FloodFillFaces, ReachesFacesInDepthFirstOrder) {
    struct Row {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        gp_Pnt seedNear;
        FaceCrossingPredicate canCross;
    };
    const std::vector<Row> rows = {
        {"block with a through hole from a side face", BlockWithThroughHole, gp_Pnt(0, 30, 20), AlwaysCross},
        {"block with a through hole from the top", BlockWithThroughHole, gp_Pnt(50, 30, kBlockZ), CanCrossEdge},
        {"pocket from its floor", BlockWithBlindPocket, gp_Pnt(50, 30, 25), CanCrossEdge},
        {"slot from its floor", BlockWithSlot, gp_Pnt(50, 30, 30), CanCrossEdge},
        {"block with a hole and a pocket from a side face", BlockWithHoleAndPocket, gp_Pnt(0, 30, 20), AlwaysCross},
        {"prism of 12 sides from a side face", [] { return PolygonPrism(12); }, gp_Pnt(50, 0, 5), AlwaysCross},
    };
    bool pendingRuleMattered = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.shape());
        IwFace* seed = FaceNear(*h.brep, row.seedNear);
        // The expected order is computed from the B-rep at hand, so it follows whatever edge and
        // face order the conversion gives. The walk keeps its own sets and leaves the marks to the
        // fill.
        const std::vector<IwFace*> expected = PlainWalk(seed, row.canCross, true);
        EXPECT_EQ(Fill(h, seed, row.canCross), expected);
        // One row where the two modes differ is enough. If none did, a fill without the pending
        // rule would pass every row unnoticed.
        pendingRuleMattered |= PlainWalk(seed, row.canCross, false) != expected;
    }
    EXPECT_TRUE(pendingRuleMattered) << "no row tells a pushed-twice face apart";
}

TEST(FloodFillFaces, MarksWhatItVisitsAndSkipsWhatIsMarked) {
    BrepHolder h(BlockWithThroughHole());
    IwFace* wall = OnlyCutFace(*h.brep);
    IwFace* top = TopOfBlock(*h.brep);
    // This one mark spans all three fills of the test, and the later ones depend on what the first
    // has marked.
    IwNewMarkAndLock mark(h.context.get(), kHoleMarkType);

    IwTA<IwFace*> out = ToTA(std::vector<IwFace*>{top, top});
    ASSERT_EQ(FloodFillFaces(wall, out, kHoleMarkType, CanCrossEdge), kStatusSuccess);
    ASSERT_EQ(ToVector(out), std::vector<IwFace*>{wall}) << "the output is emptied first";

    const std::vector<IwEdge*> wallEdges = EdgesOf(*wall);
    EXPECT_EQ(wallEdges.size(), 3u);  // two circles and the seam
    // The fill looks at the top and bottom across the rims but is refused, and a refused face must
    // stay unmarked.
    for (IwFace* f : Faces(*h.brep)) EXPECT_EQ(f->IsMarked(kHoleMarkType), f == wall);
    IwTA<IwEdge*> edges;
    ASSERT_EQ(h.brep->GetEdges(edges), IW_SUCCESS);
    for (IwEdge* e : ToVector(edges)) {
        const bool ofWall = std::find(wallEdges.begin(), wallEdges.end(), e) != wallEdges.end();
        EXPECT_EQ(e->IsMarked(kHoleMarkType), ofWall);
        if (ofWall) {
            EXPECT_TRUE(e->GetVertex()->IsMarked(kHoleMarkType));
            EXPECT_TRUE(e->GetOtherVertex()->IsMarked(kHoleMarkType));
        }
    }
    // Another mark kind is untouched.
    EXPECT_FALSE(wall->IsMarked(kHoleMarkType + 1));

    // Under the same mark the wall is taken already: a fill from it adds nothing, and
    // one from the top face no longer reaches the wall.
    ASSERT_EQ(FloodFillFaces(wall, out, kHoleMarkType, AlwaysCross), kStatusSuccess);
    // A seed that is already marked is no error: the status is success and the output is empty.
    EXPECT_EQ(out.GetSize(), 0u);
    ASSERT_EQ(FloodFillFaces(top, out, kHoleMarkType, AlwaysCross), kStatusSuccess);
    // Seven faces less the marked wall leaves 6, even with everything crossable.
    EXPECT_EQ(out.GetSize(), 6u);
    EXPECT_EQ(AsSet(ToVector(out)).count(wall), 0u);
}

TEST(FloodFillFaces, RefusesANullSeedOrPredicate) {
    BrepHolder h(BlockWithThroughHole());
    IwNewMarkAndLock mark(h.context.get(), kHoleMarkType);
    // The output starts with one face in it, so a size of 0 after the refusal shows that it was
    // emptied all the same.
    IwTA<IwFace*> out = ToTA(std::vector<IwFace*>{TopOfBlock(*h.brep)});
    EXPECT_EQ(FloodFillFaces(nullptr, out, kHoleMarkType, CanCrossEdge), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(out.GetSize(), 0u);
    EXPECT_EQ(FloodFillFaces(TopOfBlock(*h.brep), out, kHoleMarkType, nullptr), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(out.GetSize(), 0u);
    // The second call had a usable seed, so this shows that the predicate is checked before
    // anything is marked.
    EXPECT_FALSE(TopOfBlock(*h.brep)->IsMarked(kHoleMarkType));
}

TEST(CanCrossEdge, BlocksOnlyTheStepFromAnOuterLoopIntoAnInnerLoop) {
    struct Row {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        gp_Pnt from;
        gp_Pnt to;  // equal to `from`: the face's own seam
        int expected;
    };
    // The points are box centres: the round wall is found at (50, 30, 20) on its axis, and a
    // pocket wall from z 25 to 40 at height 32.5. The rim appears in both directions, 0 from the
    // wall and 1 from the top, since the rule depends on the side one comes from.
    const std::vector<Row> rows = {
        {"hole wall into the top face across the rim", BlockWithThroughHole, gp_Pnt(50, 30, 20), gp_Pnt(50, 30, 40), 0},
        {"hole wall into the bottom face across the rim", BlockWithThroughHole, gp_Pnt(50, 30, 20), gp_Pnt(50, 30, 0),
         0},
        {"top face into the hole wall from its inner loop", BlockWithThroughHole, gp_Pnt(50, 30, 40),
         gp_Pnt(50, 30, 20), 1},
        {"hole wall across its own seam", BlockWithThroughHole, gp_Pnt(50, 30, 20), gp_Pnt(50, 30, 20), 1},
        {"top face into a side face (outer loops)", BlockWithThroughHole, gp_Pnt(50, 30, 40), gp_Pnt(50, 0, 20), 1},
        {"pocket wall into the pocket floor", BlockWithBlindPocket, gp_Pnt(30, 30, 32.5), gp_Pnt(50, 30, 25), 1},
        {"pocket wall into the neighbouring wall", BlockWithBlindPocket, gp_Pnt(30, 30, 32.5), gp_Pnt(50, 20, 32.5), 1},
        {"pocket wall into the top face across the rim", BlockWithBlindPocket, gp_Pnt(30, 30, 32.5), gp_Pnt(50, 30, 40),
         0},
        {"slot wall into the front face (outer loop)", BlockWithSlot, gp_Pnt(40, 30, 35), gp_Pnt(50, 0, 20), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.shape());
        IwFace* from = FaceNear(*h.brep, row.from);
        IwFace* to = FaceNear(*h.brep, row.to);
        IwEdge* edge = nullptr;
        if (from == to) {
            // A seam has the same face on both sides, so its list of faces holds one entry,
            // whereas a rim lists the wall and a cap.
            for (IwEdge* e : EdgesOf(*from))
                if (FacesOf(*e).size() == 1 && e->IsManifold()) edge = e;
        } else {
            edge = SharedEdge(*from, *to);
        }
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(CanCrossEdge(from, edge, to), row.expected);
    }
}

TEST(CanCrossEdge, CrossesANonManifoldEdge) {
    BrepHolder h(ThreeFacesOnOneEdge());
    const std::vector<IwFace*> faces = Faces(*h.brep);
    ASSERT_EQ(faces.size(), 3u);
    IwEdge* spine = SharedEdge(*faces[0], *faces[1]);
    ASSERT_NE(spine, nullptr);
    // A precondition: on a manifold edge the answer 1 could come from the loop rule instead.
    ASSERT_FALSE(spine->IsManifold());
    for (IwFace* to : {faces[1], faces[2]}) EXPECT_EQ(CanCrossEdge(faces[0], spine, to), 1);
}

}  // namespace
