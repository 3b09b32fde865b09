// IwBrep::RemoveTopologicalEdgesAndVertices.
#include <gtest/gtest.h>
#include <ShapeAnalysis_ShapeTolerance.hxx>

#include "FeatureFixtures.h"

namespace {

using namespace features;

// Two boxes side by side, fused: the faces along the seam are split in two, the
// edges along it in two as well.
TopoDS_Shape TwoBoxes() {
    return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(50.0, 60.0, 40.0).Shape(),
                            BRepPrimAPI_MakeBox(gp_Pnt(50, 0, 0), gp_Pnt(100, 60, 40)).Shape())
        .Shape();
}

struct SimplifyCase {
    const char* name;
    std::function<TopoDS_Shape()> shape;
    int faces, edges, vertices;  // after removal
};

TEST(IwBrepSimplifyTest, MergesFacesOfOneSurfaceAndEdgesOfOneCurve) {
    const std::vector<SimplifyCase> cases = {
        {"two fused boxes", TwoBoxes, 6, 12, 8},
        {"plain box", Block, 6, 12, 8},
        {"blind pocket", BlockWithBlindPocket, 11, 24, 16},
    };
    for (const SimplifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        BrepHolder holder(c.shape());
        const double volume = Volume(c.shape());
        TagEdges(*holder.brep);
        const size_t edgeCount = holder.brep->GetNumEdges();
        EXPECT_EQ(holder.brep->RemoveTopologicalEdgesAndVertices(nullptr, nullptr), IW_SUCCESS);
        EXPECT_EQ(static_cast<int>(holder.brep->GetNumFaces()), c.faces);
        EXPECT_EQ(static_cast<int>(holder.brep->GetNumEdges()), c.edges);
        EXPECT_EQ(static_cast<int>(holder.brep->GetNumVertices()), c.vertices);
        const TopoDS_Shape after = OcctBrepBridge::ShapeFromBrep(*holder.brep);
        EXPECT_TRUE(IsValid(after));
        EXPECT_NEAR(Volume(after), volume, 1e-6 * volume);
        // Every remaining edge carries the tags of the edges it was merged from, and
        // the tags of the edges that went along the merged faces are gone.
        std::set<int> seen;
        for (IwEdge* e : Edges(*holder.brep)) {
            const std::set<int> tags = TagsOf(e);
            EXPECT_FALSE(tags.empty());
            seen.insert(tags.begin(), tags.end());
        }
        EXPECT_LE(seen.size(), edgeCount);
    }
}

TEST(IwBrepSimplifyTest, LeavesANecessaryTopologyAndItsPointersAlone) {
    BrepHolder holder(BlockWithThroughHole());
    const auto edges = Edges(*holder.brep);
    const auto structure = Structure(*holder.brep);
    EXPECT_EQ(holder.brep->RemoveTopologicalEdgesAndVertices(nullptr, nullptr), IW_SUCCESS);
    EXPECT_EQ(Edges(*holder.brep), edges);
    EXPECT_EQ(Structure(*holder.brep), structure);
}

TEST(IwBrepSimplifyTest, KeepsTheEdgesAndVerticesItIsTold) {
    BrepHolder holder(TwoBoxes());
    // The edge across the top between the two halves.
    IwTA<IwEdge*> keep;
    for (IwEdge* e : Edges(*holder.brep)) {
        const IwVector3d a = e->GetVertex()->GetPoint();
        const IwVector3d b = e->GetOtherVertex()->GetPoint();
        if (std::abs(a.x() - 50) < 1e-9 && std::abs(b.x() - 50) < 1e-9 && std::abs(a.z() - 40) < 1e-9 &&
            std::abs(b.z() - 40) < 1e-9)
            keep.Add(e);
    }
    ASSERT_EQ(keep.GetSize(), 1u);
    keep[0]->AddAttribute(new TagAttribute({7}));
    EXPECT_EQ(holder.brep->RemoveTopologicalEdgesAndVertices(&keep, nullptr), IW_SUCCESS);
    // The top stays two faces; the kept edge is still there, with its tag.
    EXPECT_EQ(holder.brep->GetNumFaces(), 7u);
    int kept = 0;
    for (IwEdge* e : Edges(*holder.brep))
        if (TagsOf(e) == std::set<int>{7}) ++kept;
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(IsValid(OcctBrepBridge::ShapeFromBrep(*holder.brep)));
}

// What the bisection does with a side: a planar cap on the pocket's rim lies on the
// top face's plane, so the cap and the top become one face again, and the rim's
// edges and their tags go with the merge while the block's edges keep theirs.
TEST(IwBrepSimplifyTest, MergesACapIntoTheFaceItExtends) {
    BrepHolder holder(BlockWithBlindPocket());
    TagEdges(*holder.brep);
    SplitRun run(*holder.context, holder.brep, PlanarFaceAtZ(*holder.brep, kPocketFloorZ),
                 InnerLoopEdges(PlanarFaceAtZ(*holder.brep, kPocketTopZ)), IW_RB_PLANAR_CAP, IW_RB_FROM_OTHER_BREP);
    ASSERT_EQ(run.status, IW_SUCCESS);
    ASSERT_EQ(run.base->GetNumFaces(), 7u);
    EXPECT_EQ(run.base->RemoveTopologicalEdgesAndVertices(nullptr, nullptr), IW_SUCCESS);
    EXPECT_EQ(run.base->GetNumFaces(), 6u);
    EXPECT_EQ(run.base->GetNumEdges(), 12u);
    const BodyFacts facts = FactsOf(*run.base);
    EXPECT_TRUE(facts.valid);
    EXPECT_NEAR(facts.volume, kBlockVolume, 1e-6 * kBlockVolume);
    for (IwEdge* e : Edges(*run.base)) EXPECT_EQ(TagsOf(e).size(), 1u);
    // The feature body has nothing to merge: its edges stay as they are.
    const auto featureEdges = Edges(*run.Feature());
    EXPECT_EQ(run.Feature()->RemoveTopologicalEdgesAndVertices(nullptr, nullptr), IW_SUCCESS);
    EXPECT_EQ(Edges(*run.Feature()), featureEdges);
}

// The largest tolerance of a sub-shape of `shape`, as Open CASCADE's analysis finds it.
double LargestTolerance(const TopoDS_Shape& shape) { return ShapeAnalysis_ShapeTolerance().Tolerance(shape, 1); }

// The plug of a hole drilled into a sphere across its seam: its rim comes in two
// pieces on the sphere's patch and on the wall. Merging them into one edge would give
// an edge (and vertices) with a tolerance as wide as the hole, which Booleans then
// cannot use; the merge leaves them apart, and the B-rep keeps tolerances it had.
TEST(IwBrepSimplifyTest, DoesNotMergeARimCutByASeamIntoOneWideEdge) {
    const parts::Part part = parts::SphereWithHole();
    const PartSplit split(part, IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP);
    ASSERT_EQ(split.run->status, IW_SUCCESS);
    IwBrep& plug = *split.run->Feature();
    const double before = LargestTolerance(OcctBrepBridge::ShapeFromBrep(plug));
    ASSERT_EQ(plug.RemoveTopologicalEdgesAndVertices(nullptr, nullptr), IW_SUCCESS);
    const TopoDS_Shape merged = OcctBrepBridge::ShapeFromBrep(plug);
    EXPECT_TRUE(IsValid(merged));
    EXPECT_LE(LargestTolerance(merged), before + 1e-4);
    // The plug still works in a Boolean: it lies inside the whole sphere.
    const double volume = PreciseVolume(merged);
    EXPECT_NEAR(parts::CommonVolume(merged, part.stock), volume, 1e-6 * volume);
}

// The torus with a hole, its base closed by the plug's own faces: merging them into
// the torus face across both seams would leave a face whose shell has free edges,
// which the analyzer alone does not see. The merge is not made, and the base stays
// one closed solid.
TEST(IwBrepSimplifyTest, KeepsAClosedShellClosed) {
    const PartSplit split(parts::TorusWithHole(), IW_RB_FROM_OTHER_BREP, IW_RB_EXTEND_SURFACE);
    ASSERT_EQ(split.run->status, IW_SUCCESS);
    for (IwBrep* body : {split.run->base, split.run->Feature()}) {
        const double volume = PreciseVolume(OcctBrepBridge::ShapeFromBrep(*body));
        EXPECT_EQ(body->RemoveTopologicalEdgesAndVertices(nullptr, nullptr), IW_SUCCESS);
        const TopoDS_Shape merged = OcctBrepBridge::ShapeFromBrep(*body);
        EXPECT_TRUE(solids::IsOneClosedValidSolid(merged));
        EXPECT_NEAR(PreciseVolume(merged), volume, 1e-6 * volume);
    }
}

}  // namespace
