// Detection of holes and pockets from picked faces.
#include "DetectHole.h"

#include "HoleConstants.h"
#include "HoleFixtures.h"
#include "IwNewMarkAndLock.h"

namespace {

using namespace holes;

// Runs DetectHole on `seeds`; answers the status and leaves the grown set in `out`.
long Detect(IwBrep* brep, const std::vector<IwFace*>& seeds, std::vector<IwFace*>& out) {
    IwTA<IwFace*> faces = ToTA(seeds);
    const long status = DetectHole(brep, faces);
    out = ToVector(faces);
    return status;
}

// Solids with one hole or pocket, the number of its faces, and whether the solid is
// turned and moved away from the origin (the hole faces are found on the unmoved
// solid, whose face order a move keeps).
struct HoleRow {
    std::string name;
    std::function<TopoDS_Shape()> shape;
    size_t holeFaces;
    bool moved;
    TopoDS_Shape Make() const { return moved ? Moved(shape()) : shape(); }
    std::vector<size_t> HoleIndices() const {
        BrepHolder h(shape());
        return CutFaceIndices(*h.brep);
    }
};
std::vector<HoleRow> HoleRows() {
    const std::vector<HoleRow> base = {
        {"round through hole", BlockWithThroughHole, 1, false},
        {"square through hole", BlockWithSquareHole, 4, false},
        {"blind pocket with a floor", BlockWithBlindPocket, 5, false},
        {"blind round hole", BlockWithBlindHole, 2, false},
    };
    std::vector<HoleRow> rows = base;
    for (HoleRow row : base) {
        row.name += ", moved";
        row.moved = true;
        rows.push_back(row);
    }
    return rows;
}

TEST(DetectHole, AnySeedOfTheHoleGivesTheWholeHole) {
    for (const HoleRow& row : HoleRows()) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.Make());
        const std::vector<IwFace*> hole = At(*h.brep, row.HoleIndices());
        ASSERT_EQ(hole.size(), row.holeFaces);
        for (IwFace* seed : hole) {
            std::vector<IwFace*> found;
            ASSERT_EQ(Detect(h.brep, {seed}, found), kStatusSuccess);
            EXPECT_EQ(found.front(), seed) << "the seed comes first";
            EXPECT_EQ(found.size(), hole.size()) << "each face once";
            EXPECT_EQ(AsSet(found), AsSet(hole));
        }
    }
}

// Marks persist from one seed's fill to the next: a later seed inside the hole adds
// nothing, so the answer is the first seed's fill, in its order.
TEST(DetectHole, LaterSeedsOfTheSameHoleAddNothing) {
    for (const HoleRow& row : HoleRows()) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.Make());
        const std::vector<IwFace*> hole = At(*h.brep, row.HoleIndices());
        std::vector<IwFace*> fromFirst;
        std::vector<IwFace*> fromLast;
        ASSERT_EQ(Detect(h.brep, {hole.front()}, fromFirst), kStatusSuccess);
        ASSERT_EQ(Detect(h.brep, {hole.back()}, fromLast), kStatusSuccess);

        std::vector<IwFace*> found;
        ASSERT_EQ(Detect(h.brep, hole, found), kStatusSuccess);
        EXPECT_EQ(found, fromFirst);
        const std::vector<IwFace*> reversed(hole.rbegin(), hole.rend());
        ASSERT_EQ(Detect(h.brep, reversed, found), kStatusSuccess);
        EXPECT_EQ(found, fromLast);
        ASSERT_EQ(Detect(h.brep, {hole.front(), hole.front()}, found), kStatusSuccess);
        EXPECT_EQ(found, fromFirst);
    }
}

TEST(DetectHole, SeedsOnTwoFeaturesGiveBothInSeedOrder) {
    BrepHolder h(BlockWithHoleAndPocket());
    IwFace* pocketFloor = FaceNear(*h.brep, gp_Pnt(70, 30, 25));
    IwFace* holeWall = FaceNear(*h.brep, gp_Pnt(25, 30, 20));
    std::vector<IwFace*> pocket;
    std::vector<IwFace*> hole;
    ASSERT_EQ(Detect(h.brep, {pocketFloor}, pocket), kStatusSuccess);
    ASSERT_EQ(Detect(h.brep, {holeWall}, hole), kStatusSuccess);
    EXPECT_EQ(pocket.size(), 5u);
    EXPECT_EQ(hole, std::vector<IwFace*>{holeWall});

    std::vector<IwFace*> expected = pocket;
    expected.insert(expected.end(), hole.begin(), hole.end());
    std::vector<IwFace*> found;
    ASSERT_EQ(Detect(h.brep, {pocketFloor, holeWall}, found), kStatusSuccess);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(AsSet(found), AsSet(At(*h.brep, CutFaceIndices(*h.brep))));
}

TEST(DetectHole, ReportsWhenTheGrownSetHasNoRealOpening) {
    struct Row {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        // The seeds, from the B-rep.
        std::function<std::vector<IwFace*>(const IwBrep&)> seeds;
        long expectedStatus;
        // The expected grown set, from the B-rep.
        std::function<std::vector<IwFace*>(const IwBrep&)> expected;
    };
    auto none = [](const IwBrep&) { return std::vector<IwFace*>{}; };
    auto all = [](const IwBrep& b) { return Faces(b); };
    auto cut = [](const IwBrep& b) { return At(b, CutFaceIndices(b)); };
    auto near = [](gp_Pnt p) { return [p](const IwBrep& b) { return std::vector<IwFace*>{FaceNear(b, p)}; }; };
    // The pocket's walls have loops 40 long at most: an opening only when that is more
    // than twice the tolerance.
    const std::vector<Row> rows = {
        {"an empty seed list", BlockWithThroughHole, none, kStatusHoleNotFound, none},
        {"every face of a box", Block, all, kStatusHoleNotFound, all},
        {"every face of a block with a hole", BlockWithThroughHole, all, kStatusHoleNotFound, all},
        {"slot floor: the fill spreads over the body", BlockWithSlot, near(gp_Pnt(50, 30, 30)), kStatusHoleNotFound,
         all},
        {"slot wall: the fill spreads over the body", BlockWithSlot, near(gp_Pnt(40, 30, 35)), kStatusHoleNotFound,
         all},
        {"pocket whose loops are within twice the tolerance",
         [] { return WithTolerance(BlockWithBlindPocket(), 20.5); }, near(gp_Pnt(50, 30, 25)), kStatusHoleNotFound,
         cut},
        {"pocket whose longest loop is exactly twice the tolerance",
         [] { return WithTolerance(BlockWithBlindPocket(), 20.0); }, near(gp_Pnt(50, 30, 25)), kStatusHoleNotFound,
         cut},
        {"pocket whose loops just exceed twice the tolerance",
         [] { return WithTolerance(BlockWithBlindPocket(), 19.5); }, near(gp_Pnt(50, 30, 25)), kStatusSuccess, cut},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.shape());
        std::vector<IwFace*> found;
        EXPECT_EQ(Detect(h.brep, row.seeds(*h.brep), found), row.expectedStatus);
        EXPECT_EQ(found.size(), row.expected(*h.brep).size());
        EXPECT_EQ(AsSet(found), AsSet(row.expected(*h.brep)));
    }
}

TEST(DetectHole, RefusesInputItCannotWorkOnAndLeavesTheSeeds) {
    BrepHolder h(BlockWithThroughHole());
    BrepHolder other(BlockWithThroughHole());
    IwFace* wall = At(*h.brep, CutFaceIndices(*h.brep)).front();
    IwFace* foreign = At(*other.brep, CutFaceIndices(*other.brep)).front();
    struct Row {
        const char* name;
        IwBrep* brep;
        std::vector<IwFace*> seeds;
    };
    const std::vector<Row> rows = {
        {"no B-rep", nullptr, {wall}},
        {"a null seed", h.brep, {wall, nullptr}},
        {"a face of another B-rep", h.brep, {wall, foreign}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<IwFace*> found;
        EXPECT_EQ(Detect(row.brep, row.seeds, found), IW_ERR_BAD_ARGUMENT);
        EXPECT_EQ(found, row.seeds);
        EXPECT_FALSE(wall->IsMarked(kHoleMarkType));
    }
}

// A fill on marks that cannot be drawn fresh would skip faces; DetectHole refuses
// instead, and otherwise gives the mark kind back unlocked.
TEST(DetectHole, NeedsItsMarkKindFreeAndReleasesIt) {
    BrepHolder h(BlockWithBlindPocket());
    const std::vector<IwFace*> pocket = At(*h.brep, CutFaceIndices(*h.brep));
    std::vector<IwFace*> found;
    {
        IwNewMarkAndLock held(h.context.get(), kHoleMarkType);
        ASSERT_EQ(held.GetStatus(), IW_SUCCESS);
        EXPECT_EQ(Detect(h.brep, {pocket.front()}, found), IW_ERR_BAD_ARGUMENT);
        EXPECT_EQ(found, std::vector<IwFace*>{pocket.front()});
    }
    {
        IwNewMarkAndLock otherKind(h.context.get(), kHoleMarkType + 1);
        EXPECT_EQ(Detect(h.brep, {pocket.front()}, found), kStatusSuccess);
        EXPECT_EQ(AsSet(found), AsSet(pocket));
    }
    EXPECT_FALSE(h.context->IsMarkLocked(kHoleMarkType));
}

// A copy made without a context keeps its topology in the original's context; the
// marks must be drawn there, or a second detection runs on the first one's marks.
TEST(DetectHole, WorksRepeatedlyOnACopyWithoutContext) {
    BrepHolder h(BlockWithBlindPocket());
    IwBrep copy(*h.brep);
    ASSERT_EQ(copy.GetContext(), nullptr);
    const std::vector<IwFace*> pocket = At(copy, CutFaceIndices(copy));
    ASSERT_EQ(pocket.size(), 5u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<IwFace*> found;
        EXPECT_EQ(Detect(&copy, {pocket[round]}, found), kStatusSuccess);
        EXPECT_EQ(AsSet(found), AsSet(pocket));
    }
}

}  // namespace
