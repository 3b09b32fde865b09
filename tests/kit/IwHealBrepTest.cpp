// IwHealBrep: repair steps and what the report says.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_Copy.hxx>

#include "FeatureFixtures.h"
#include "IwHealBrep.h"

namespace {

using namespace features;

// The six faces of a box as loose faces, each with edges of its own.
TopoDS_Shape LooseBoxFaces() {
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(Block(), TopAbs_FACE, map);
    // Faces of a solid share their edges, and each copy gets edges and vertices of its own, which
    // makes 6 x 4 = 24 free edges. The map counts from 1, as Open CASCADE's indexed maps do.
    for (int i = 1; i <= map.Extent(); ++i) builder.Add(faces, BRepBuilderAPI_Copy(map(i)).Shape());
    return faces;
}

// A box turned inside out.
TopoDS_Shape InsideOutBox() { return Block().Reversed(); }

// The pocket's faces only: an open shell.
TopoDS_Shape OpenShell() {
    BrepHolder holder(BlockWithBlindPocket());
    // The block is split along the pocket's rim, the inner loop of the top face, and the piece on
    // the floor's side is the feature.
    SplitRun run(*holder.context, holder.brep, PlanarFaceAtZ(*holder.brep, kPocketFloorZ),
                 InnerLoopEdges(PlanarFaceAtZ(*holder.brep, kPocketTopZ)), IW_RB_NONE, IW_RB_NONE);
    // The copy shares no geometry or topology with the B-reps that go out of scope here.
    return BRepBuilderAPI_Copy(OcctBrepBridge::ShapeFromBrep(*run.Feature())).Shape();
}

// One row: the shape, the repair steps to run on it, and the report expected afterwards.
struct HealCase {
    const char* name;
    std::function<TopoDS_Shape()> shape;
    unsigned int operations;
    bool valid, closed;
    ULONG pieces, nonManifold, free;
    double volume;  // after repair (0: no solid)
};

TEST(IwHealBrepTest, RepairsAndReports) {
    const unsigned int all = IW_HEAL_FIX_SHAPE | IW_HEAL_SEW | IW_HEAL_MAKE_SOLIDS;
    // With operations 0 nothing is repaired, and the report shows the loose faces as they are: 6
    // pieces and 24 free edges. Sewing pairs these into 12 shared edges and leaves none free.
    // Three four-sided faces have 3 x 4 = 12 sides; three of them meet on the one non-manifold
    // edge, so 12 - 3 = 9 are free.
    const std::vector<HealCase> cases = {
        {"sound box", Block, all, true, true, 1, 0, 0, kBlockVolume},
        {"loose faces, report only", LooseBoxFaces, 0, true, false, 6, 0, 24, 0.0},
        {"loose faces sewn into a solid", LooseBoxFaces, all, true, true, 1, 0, 0, kBlockVolume},
        {"inside-out box turned", InsideOutBox, IW_HEAL_MAKE_SOLIDS, true, true, 1, 0, 0, kBlockVolume},
        {"open shell stays open", OpenShell, all, true, false, 1, 0, 4, 0.0},
        {"three faces on one edge", ThreeFacesOnOneEdge, IW_HEAL_FIX_SHAPE, true, false, 1, 1, 9, 0.0},
    };
    for (const HealCase& c : cases) {
        SCOPED_TRACE(c.name);
        BrepHolder holder(c.shape());
        ASSERT_NE(holder.brep, nullptr);
        IwHealReport report;
        IwTA<IwEdge*> nonManifold;
        ASSERT_EQ(IwHealBrep(*holder.brep, c.operations, 1e-3, report, &nonManifold), IW_SUCCESS);
        EXPECT_EQ(report.valid, c.valid);
        EXPECT_EQ(report.closed, c.closed);
        EXPECT_EQ(report.pieces, c.pieces);
        EXPECT_EQ(report.nonManifoldEdges, c.nonManifold);
        // The optional list has to hold as many edges as the report counts.
        EXPECT_EQ(nonManifold.GetSize(), c.nonManifold);
        EXPECT_EQ(report.freeEdges, c.free);
        // Rows without a solid carry volume 0 and skip this check.
        if (c.volume > 0) {
            EXPECT_NEAR(Volume(OcctBrepBridge::ShapeFromBrep(*holder.brep)), c.volume, 1e-6 * c.volume);
        }
    }
}

TEST(IwHealBrepTest, LeavesASoundBodyAsItIsAndCarriesAttributesThroughARepair) {
    BrepHolder sound(Block());
    const auto edges = Edges(*sound.brep);
    IwHealReport report;
    ASSERT_EQ(IwHealBrep(*sound.brep, IW_HEAL_FIX_SHAPE | IW_HEAL_MAKE_SOLIDS, 1e-3, report), IW_SUCCESS);
    // The edges are compared as pointers, so a rebuilt body would fail even if its geometry were
    // the same.
    EXPECT_EQ(Edges(*sound.brep), edges) << "a sound body was rebuilt";

    BrepHolder loose(LooseBoxFaces());
    // Tagging comes before the repair, so whatever is found on the sewn edges was carried over
    // from the loose ones.
    TagEdges(*loose.brep);
    ASSERT_EQ(IwHealBrep(*loose.brep, IW_HEAL_SEW | IW_HEAL_MAKE_SOLIDS, 1e-3, report), IW_SUCCESS);
    ASSERT_EQ(loose.brep->GetNumEdges(), 12u);
    // Each sewn edge merges the two loose edges that met there.
    for (IwEdge* e : Edges(*loose.brep)) EXPECT_EQ(TagsOf(e).size(), 2u);

    // The tolerance is valid here, so it is the operations value 8 that is refused. In the next
    // call operations 0 is allowed, as the report-only row shows, so the refusal is due to the
    // zero tolerance.
    EXPECT_EQ(IwHealBrep(*sound.brep, 8u, 1e-3, report), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(IwHealBrep(*sound.brep, 0u, 0.0, report), IW_ERR_BAD_ARGUMENT);
}

}  // namespace
