// The feature executive: splitting bodies along loops and closing the sides.
#include <string>

#include <gtest/gtest.h>

#include "FeatureFixtures.h"

namespace {

using namespace features;

const char* Name(IwRebuildBrepType type) {
    switch (type) {
        case IW_RB_NONE:
            return "NONE";
        case IW_RB_PLANAR_CAP:
            return "PLANAR_CAP";
        case IW_RB_EXTEND_SURFACE:
            return "EXTEND_SURFACE";
        case IW_RB_FROM_OTHER_BREP:
            return "FROM_OTHER_BREP";
    }
    return "?";
}

// One row: the rebuild types and what the two bodies must be. A closed side has the
// given volume; an open one is a valid shell with the given number of faces.
struct SplitCase {
    IwRebuildBrepType base;
    IwRebuildBrepType feature;
    IwStatus status;
    int baseFaces;     // faces of the base body (0: not checked)
    int featureFaces;  // faces of the feature body
};

// Runs every row on `shape` split at `face` along `loop`, both picked on the B-rep,
// and checks the bodies: valid, closed exactly when the type closes, the volumes
// (baseVolume, featureVolume) for closed sides, and the input unchanged.
void CheckSplits(const TopoDS_Shape& shape, const std::function<IwFace*(const IwBrep&)>& pickFace,
                 const std::function<IwTA<IwEdge*>(const IwBrep&)>& pickLoop, double baseVolume, double featureVolume,
                 const std::vector<SplitCase>& cases) {
    BrepHolder holder(shape);
    ASSERT_NE(holder.brep, nullptr);
    const auto structure = Structure(*holder.brep);
    IwFace* face = pickFace(*holder.brep);
    const IwTA<IwEdge*> loop = pickLoop(*holder.brep);
    ASSERT_NE(face, nullptr);
    ASSERT_GT(loop.GetSize(), 0u);
    const size_t before = holder.context->GetLiveObjectCount();
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(Name(c.base)) + " / " + Name(c.feature));
        {
            SplitRun run(*holder.context, holder.brep, face, loop, c.base, c.feature);
            EXPECT_EQ(run.addStatus, IW_SUCCESS);
            ASSERT_EQ(run.status, c.status);
            if (c.status != IW_SUCCESS) {
                EXPECT_EQ(run.base, nullptr);
                EXPECT_EQ(run.featureBodies.GetSize(), 0u);
                continue;
            }
            ASSERT_NE(run.base, nullptr);
            ASSERT_EQ(run.featureBodies.GetSize(), 1u);
            ASSERT_NE(run.Feature(), nullptr);
            EXPECT_EQ(run.base->GetContext(), holder.context.get());
            const BodyFacts base = FactsOf(*run.base);
            const BodyFacts feature = FactsOf(*run.Feature());
            EXPECT_TRUE(base.valid);
            EXPECT_TRUE(feature.valid);
            EXPECT_EQ(base.solids, c.base == IW_RB_NONE ? 0 : 1);
            EXPECT_EQ(feature.solids, c.feature == IW_RB_NONE ? 0 : 1);
            if (c.base != IW_RB_NONE) {
                EXPECT_NEAR(base.volume, baseVolume, 1e-6 * baseVolume);
            }
            if (c.feature != IW_RB_NONE) {
                EXPECT_NEAR(feature.volume, featureVolume, 1e-6 * featureVolume);
            }
            if (c.baseFaces > 0) {
                EXPECT_EQ(base.faces, c.baseFaces);
            }
            if (c.featureFaces > 0) {
                EXPECT_EQ(feature.faces, c.featureFaces);
            }
        }
        EXPECT_EQ(holder.context->GetLiveObjectCount(), before) << "result bodies left kit objects behind";
    }
    EXPECT_EQ(Structure(*holder.brep), structure) << "the input B-rep changed";
}

// The blind pocket split along its rim: base volume - feature volume = the input's.
TEST(IwFeatureExecutiveTest, BlindPocketSplitsWithEveryRebuildType) {
    const std::vector<SplitCase> cases = {
        {IW_RB_NONE, IW_RB_NONE, IW_SUCCESS, 6, 5},
        {IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP, IW_SUCCESS, 7, 6},
        {IW_RB_EXTEND_SURFACE, IW_RB_EXTEND_SURFACE, IW_SUCCESS, 6, 6},
        {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP, IW_SUCCESS, 6, 6},
        {IW_RB_FROM_OTHER_BREP, IW_RB_PLANAR_CAP, IW_SUCCESS, 7, 6},
        {IW_RB_PLANAR_CAP, IW_RB_NONE, IW_SUCCESS, 7, 5},
        {IW_RB_NONE, IW_RB_EXTEND_SURFACE, IW_SUCCESS, 6, 6},
        {IW_RB_NONE, IW_RB_FROM_OTHER_BREP, IW_ERR_BAD_ARGUMENT, 0, 0},
        {IW_RB_FROM_OTHER_BREP, IW_RB_FROM_OTHER_BREP, IW_ERR_BAD_ARGUMENT, 0, 0},
    };
    CheckSplits(
        BlockWithBlindPocket(), [](const IwBrep& b) { return PlanarFaceAtZ(b, kPocketFloorZ); },
        [](const IwBrep& b) { return InnerLoopEdges(PlanarFaceAtZ(b, kPocketTopZ)); }, kBlockVolume, kPocketVolume,
        cases);
    EXPECT_NEAR(Volume(BlockWithBlindPocket()), kBlockVolume - kPocketVolume, 1e-6);
}

// A boss on a plate: base volume + feature volume = the input's.
TEST(IwFeatureExecutiveTest, BossSplitsOffThePlate) {
    const std::vector<SplitCase> cases = {
        {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP, IW_SUCCESS, 6, 6},
        {IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP, IW_SUCCESS, 7, 6},
        {IW_RB_NONE, IW_RB_NONE, IW_SUCCESS, 6, 5},
    };
    CheckSplits(
        PlateWithBoss(), [](const IwBrep& b) { return PlanarFaceAtZ(b, kBossTopZ); },
        [](const IwBrep& b) { return InnerLoopEdges(PlanarFaceAtZ(b, kPlateZ)); }, kPlateVolume, kBossVolume, cases);
    EXPECT_NEAR(Volume(PlateWithBoss()), kPlateVolume + kBossVolume, 1e-6);
}

// A through hole has two loops, one at each end; both together split it.
TEST(IwFeatureExecutiveTest, ThroughHoleSplitsAlongBothRims) {
    const double plug = kPi * kHoleRadius * kHoleRadius * kBlockZ;
    const std::vector<SplitCase> cases = {
        {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP, IW_SUCCESS, 6, 3},
        {IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP, IW_SUCCESS, 8, 3},
        {IW_RB_FROM_OTHER_BREP, IW_RB_EXTEND_SURFACE, IW_SUCCESS, 8, 3},
        {IW_RB_NONE, IW_RB_NONE, IW_SUCCESS, 6, 1},
    };
    auto wall = [](const IwBrep& b) { return CurvedFaceNear(b, gp_Pnt(50, 30, 20)); };
    auto rims = [](const IwBrep& b) {
        return Concat(InnerLoopEdges(PlanarFaceAtZ(b, kBlockZ)), InnerLoopEdges(PlanarFaceAtZ(b, 0.0)));
    };
    CheckSplits(BlockWithThroughHole(), wall, rims, kBlockVolume, plug, cases);

    // One rim alone does not separate the wall from the block.
    BrepHolder holder(BlockWithThroughHole());
    SplitRun run(*holder.context, holder.brep, wall(*holder.brep), InnerLoopEdges(PlanarFaceAtZ(*holder.brep, kBlockZ)),
                 IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP);
    EXPECT_EQ(run.addStatus, IW_SUCCESS);
    EXPECT_EQ(run.status, IW_ERR_LOOP_NOT_SEPARATING);
    EXPECT_EQ(run.base, nullptr);
}

// The drilled bar's rims are saddle curves: no planar cap, but the bar's own surface
// closes them, and defeaturing gives the whole bar back.
TEST(IwFeatureExecutiveTest, SaddleRimsCloseOnTheSurroundingSurfaceOnly) {
    const double bar = kPi * kBarRadius * kBarRadius * kBarLength;
    const double plug = bar - PreciseVolume(DrilledBar());
    auto wall = [](const IwBrep& b) { return CurvedFaceByArea(b, false); };
    auto rims = [](const IwBrep& b) { return InnerLoopEdges(CurvedFaceByArea(b, true)); };
    const std::vector<SplitCase> cases = {
        {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP, IW_SUCCESS, 0, 0},
        {IW_RB_EXTEND_SURFACE, IW_RB_EXTEND_SURFACE, IW_SUCCESS, 0, 0},
        {IW_RB_PLANAR_CAP, IW_RB_NONE, IW_ERR_LOOP_NOT_PLANAR, 0, 0},
        {IW_RB_NONE, IW_RB_PLANAR_CAP, IW_ERR_LOOP_NOT_PLANAR, 0, 0},
    };
    CheckSplits(DrilledBar(), wall, rims, bar, plug, cases);
}

// A B-rep edited in place (a drilled hole removed by deleting its wall and the rims'
// loops) splits as the body it has become.
TEST(IwFeatureExecutiveTest, SplitsABrepAsItsEditsLeftIt) {
    const TopoDS_Shape drill =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(12, 10, -5), gp::DZ()), 3.0, kBlockZ + 10).Shape();
    BrepHolder holder(BRepAlgoAPI_Cut(BlockWithBlindPocket(), drill).Shape());
    IwTA<IwFace*> wall;
    wall.Add(CurvedFaceByArea(*holder.brep, true));
    ASSERT_EQ(holder.brep->RemoveFaces(wall), IW_SUCCESS);
    IwTA<IwLoop*> loops;
    PlanarFaceAtZ(*holder.brep, 0.0)->GetLoops(loops, 1);
    ASSERT_EQ(loops.GetSize(), 1u);
    ASSERT_EQ(PlanarFaceAtZ(*holder.brep, 0.0)->DeleteInnerLoop(loops[0]), IW_SUCCESS);
    // The top keeps the pocket's rim; the drill's rim is the other inner loop.
    IwFace* top = PlanarFaceAtZ(*holder.brep, kPocketTopZ);
    top->GetLoops(loops, 1);
    ASSERT_EQ(loops.GetSize(), 2u);
    IwTA<IwEdge*> rim;
    for (ULONG i = 0; i < loops.GetSize(); ++i) {
        IwTA<IwEdge*> edges;
        top->GetEdges(edges, nullptr, 0, loops[i]);
        if (edges.GetSize() == 4) {
            rim = edges;
        } else {
            ASSERT_EQ(top->DeleteInnerLoop(loops[i]), IW_SUCCESS);
        }
    }
    ASSERT_EQ(rim.GetSize(), 4u);
    SplitRun run(*holder.context, holder.brep, PlanarFaceAtZ(*holder.brep, kPocketFloorZ), rim, IW_RB_EXTEND_SURFACE,
                 IW_RB_FROM_OTHER_BREP);
    ASSERT_EQ(run.status, IW_SUCCESS);
    const BodyFacts base = FactsOf(*run.base);
    const BodyFacts feature = FactsOf(*run.Feature());
    EXPECT_TRUE(base.valid);
    EXPECT_TRUE(feature.valid);
    EXPECT_NEAR(base.volume, kBlockVolume, 1e-6 * kBlockVolume);
    EXPECT_NEAR(feature.volume, kPocketVolume, 1e-6 * kPocketVolume);
}

// Loops and faces that the executive refuses: AddFeature answers null, DoDefeature
// then has nothing to do.
TEST(IwFeatureExecutiveTest, RefusesLoopsThatAreNotClosedLoopsOfTheBrep) {
    BrepHolder holder(BlockWithBlindPocket());
    BrepHolder other(BlockWithBlindPocket());
    IwFace* floor = PlanarFaceAtZ(*holder.brep, kPocketFloorZ);
    const IwTA<IwEdge*> rim = InnerLoopEdges(PlanarFaceAtZ(*holder.brep, kPocketTopZ));
    ASSERT_EQ(rim.GetSize(), 4u);
    IwTA<IwEdge*> open = rim;
    open.RemoveAt(2);
    IwTA<IwEdge*> foreign = rim;
    foreign[1] = InnerLoopEdges(PlanarFaceAtZ(*other.brep, kPocketTopZ))[1];
    IwTA<IwEdge*> withNull = rim;
    withNull.Add(nullptr);
    struct Refusal {
        const char* what;
        IwFace* face;
        IwTA<IwEdge*> loop;
        IwRebuildBrepType base;
    };
    const std::vector<Refusal> refusals = {
        {"open chain", floor, open, IW_RB_NONE},
        {"edge of another B-rep", floor, foreign, IW_RB_NONE},
        {"null edge", floor, withNull, IW_RB_NONE},
        {"empty loop", floor, IwTA<IwEdge*>(), IW_RB_NONE},
        {"null face", nullptr, rim, IW_RB_NONE},
        {"face of another B-rep", PlanarFaceAtZ(*other.brep, kPocketFloorZ), rim, IW_RB_NONE},
        {"unknown type", floor, rim, static_cast<IwRebuildBrepType>(7)},
    };
    const size_t before = holder.context->GetLiveObjectCount();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        IwFeatureExecutive executive(*holder.context, holder.brep);
        EXPECT_EQ(executive.AddFeature(r.face, r.loop, r.base, IW_RB_NONE), nullptr);
        EXPECT_EQ(executive.GetFeatureCount(), 0u);
        IwBrep* base = nullptr;
        IwTA<IwBrep*> bodies;
        EXPECT_EQ(executive.DoDefeature(base, bodies), IW_ERR_BAD_ARGUMENT);
        EXPECT_EQ(base, nullptr);
        EXPECT_EQ(bodies.GetSize(), 0u);
        EXPECT_EQ(holder.context->GetLiveObjectCount(), before);
    }
    // A null B-rep refuses everything.
    IwFeatureExecutive none(*holder.context, nullptr);
    EXPECT_EQ(none.AddFeature(floor, rim, IW_RB_NONE, IW_RB_NONE), nullptr);
}

// One feature per executive; RestoreFeatures makes room for another, and a repeated
// edge in the loop counts once.
TEST(IwFeatureExecutiveTest, HoldsOneFeatureUntilRestored) {
    BrepHolder holder(BlockWithBlindPocket());
    IwFace* floor = PlanarFaceAtZ(*holder.brep, kPocketFloorZ);
    IwTA<IwEdge*> rim = InnerLoopEdges(PlanarFaceAtZ(*holder.brep, kPocketTopZ));
    rim.Add(rim[0]);
    IwFeatureExecutive executive(*holder.context, holder.brep);
    IwFeature* feature = executive.AddFeature(floor, rim, IW_RB_PLANAR_CAP, IW_RB_FROM_OTHER_BREP);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->GetFace(), floor);
    EXPECT_EQ(feature->GetLoopEdges().GetSize(), 4u);
    EXPECT_EQ(feature->GetBaseType(), IW_RB_PLANAR_CAP);
    EXPECT_EQ(feature->GetFeatureType(), IW_RB_FROM_OTHER_BREP);
    EXPECT_EQ(executive.AddFeature(floor, rim, IW_RB_NONE, IW_RB_NONE), nullptr);
    EXPECT_EQ(executive.RestoreFeatures(), IW_SUCCESS);
    EXPECT_EQ(executive.GetFeatureCount(), 0u);
    EXPECT_NE(executive.AddFeature(floor, rim, IW_RB_NONE, IW_RB_NONE), nullptr);
}

// Travelling attributes reach the edges derived from each input edge; others stay.
TEST(IwFeatureExecutiveTest, CarriesTravellingAttributesToDerivedEdges) {
    BrepHolder holder(BlockWithBlindPocket());
    TagEdges(*holder.brep);
    for (IwEdge* e : Edges(*holder.brep)) e->AddAttribute(new StayAttribute());
    IwFace* floor = PlanarFaceAtZ(*holder.brep, kPocketFloorZ);
    const IwTA<IwEdge*> rim = InnerLoopEdges(PlanarFaceAtZ(*holder.brep, kPocketTopZ));
    std::set<int> rimTags;
    for (ULONG i = 0; i < rim.GetSize(); ++i) rimTags.insert(*TagsOf(rim[i]).begin());

    for (IwRebuildBrepType baseType : {IW_RB_NONE, IW_RB_EXTEND_SURFACE}) {
        SCOPED_TRACE(Name(baseType));
        SplitRun run(*holder.context, holder.brep, floor, rim, baseType,
                     IW_RB_FROM_OTHER_BREP == baseType ? IW_RB_NONE : IW_RB_PLANAR_CAP);
        ASSERT_EQ(run.status, IW_SUCCESS);
        for (IwBrep* body : {run.base, run.Feature()}) {
            std::set<int> seen;
            for (IwEdge* e : Edges(*body)) {
                EXPECT_EQ(e->FindAttribute(StayAttribute::kId), nullptr);
                const std::set<int> tags = TagsOf(e);
                EXPECT_FALSE(tags.empty()) << "an edge of a result that derives from no input edge";
                seen.insert(tags.begin(), tags.end());
            }
            // The rim stays in the feature body always, in the base only while it is
            // open (defeaturing merges it away).
            const bool rimKept = body == run.Feature() || baseType == IW_RB_NONE;
            for (int tag : rimTags) EXPECT_EQ(seen.count(tag), rimKept ? 1u : 0u) << "rim tag " << tag;
        }
    }
}

}  // namespace

namespace {

using features::SplitRun;

constexpr IwRebuildBrepType kTypes[] = {IW_RB_NONE, IW_RB_PLANAR_CAP, IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP};

// The type that closes a side: its own, or the other side's for IW_RB_FROM_OTHER_BREP.
IwRebuildBrepType ClosureOf(IwRebuildBrepType own, IwRebuildBrepType other) {
    return own == IW_RB_FROM_OTHER_BREP ? other : own;
}

// Every pair of rebuild types on every machined part. A split that succeeds gives
// valid bodies, closed exactly where their types close them, that fit the input and
// (closed on the stock's own surfaces) match the stock; one that fails answers a
// named status and nothing else. The pairs that close on the surrounding surfaces
// always succeed, and so do the planar ones where the rims lie in the stock's planes.
class MachinedPartTest : public ::testing::TestWithParam<size_t> {};

TEST_P(MachinedPartTest, SplitsWithEveryPairOfTypes) {
    const std::set<IwStatus> named = {IW_ERR_BAD_ARGUMENT,   IW_ERR_LOOP_NOT_PLANAR,   IW_ERR_SIDE_NOT_CLOSABLE,
                                      IW_ERR_RESULT_INVALID, IW_ERR_BODIES_DO_NOT_FIT, IW_ERR_KERNEL_FAILURE};
    {
        const parts::Part part = parts::AllParts().at(GetParam());
        SCOPED_TRACE(part.name);
        ASSERT_TRUE(IsValid(part.shape));
        BrepHolder holder(part.shape);
        ASSERT_NE(holder.brep, nullptr);
        IwTA<IwEdge*> loop;
        std::vector<IwEdge*> first;
        for (const parts::Part::Rim& rim : part.rims) {
            const std::vector<IwEdge*> edges = parts::LoopOf(*holder.brep, rim);
            ASSERT_FALSE(edges.empty());
            if (first.empty()) first = edges;
            for (IwEdge* e : edges) loop.Add(e);
        }
        IwFace* face = parts::FeatureFaceOf(part, first);
        ASSERT_NE(face, nullptr);
        const auto structure = Structure(*holder.brep);
        const int stockSolids = Count(part.stock, TopAbs_SOLID);
        const double featureVolume = std::abs(PreciseVolume(part.stock) - PreciseVolume(part.shape));
        int featureFaces = -1;
        const size_t live = holder.context->GetLiveObjectCount();
        for (IwRebuildBrepType baseType : kTypes) {
            for (IwRebuildBrepType featureType : kTypes) {
                EXPECT_EQ(holder.context->GetLiveObjectCount(), live) << "a split left kit objects behind";
                SCOPED_TRACE(std::string(Name(baseType)) + " / " + Name(featureType));
                const IwRebuildBrepType baseClosure = ClosureOf(baseType, featureType);
                const IwRebuildBrepType featureClosure = ClosureOf(featureType, baseType);
                const bool impossible = baseClosure == IW_RB_FROM_OTHER_BREP ||
                                        featureClosure == IW_RB_FROM_OTHER_BREP ||
                                        (baseType == IW_RB_FROM_OTHER_BREP && featureType == IW_RB_NONE) ||
                                        (featureType == IW_RB_FROM_OTHER_BREP && baseType == IW_RB_NONE);
                const bool planar = baseClosure == IW_RB_PLANAR_CAP || featureClosure == IW_RB_PLANAR_CAP;
                const bool mustSucceed = !impossible && (!planar || part.planarRims);
                SplitRun run(*holder.context, holder.brep, face, loop, baseType, featureType);
                ASSERT_EQ(run.addStatus, IW_SUCCESS);
                if (run.status != IW_SUCCESS) {
                    EXPECT_FALSE(mustSucceed) << "status " << run.status;
                    EXPECT_EQ(named.count(run.status), 1u) << "status " << run.status;
                    if (impossible) {
                        EXPECT_EQ(run.status, IW_ERR_BAD_ARGUMENT);
                    }
                    EXPECT_EQ(run.base, nullptr);
                    EXPECT_EQ(run.featureBodies.GetSize(), 0u);
                    continue;
                }
                ASSERT_NE(run.base, nullptr);
                ASSERT_NE(run.Feature(), nullptr);
                const TopoDS_Shape base = OcctBrepBridge::ShapeFromBrep(*run.base);
                const TopoDS_Shape feature = OcctBrepBridge::ShapeFromBrep(*run.Feature());
                const BodyFacts baseFacts = FactsOf(*run.base);
                const BodyFacts featureFacts = FactsOf(*run.Feature());
                EXPECT_TRUE(baseFacts.valid);
                EXPECT_TRUE(featureFacts.valid);
                EXPECT_EQ(baseFacts.solids, baseType == IW_RB_NONE ? stockSolids - 1 : stockSolids);
                EXPECT_EQ(featureFacts.solids, featureType == IW_RB_NONE ? 0 : 1);
                for (TopExp_Explorer it(base, TopAbs_SHELL); it.More(); it.Next()) {
                    if (baseType != IW_RB_NONE) {
                        EXPECT_TRUE(BRep_Tool::IsClosed(it.Current()));
                    }
                }
                if (featureType == IW_RB_NONE) {
                    // The open feature side is the same set of faces whatever the base.
                    if (featureFaces < 0) featureFaces = featureFacts.faces;
                    EXPECT_EQ(featureFacts.faces, featureFaces);
                }
                if (baseType == IW_RB_NONE && featureType == IW_RB_NONE) {
                    EXPECT_EQ(baseFacts.faces + featureFacts.faces, Count(part.shape, TopAbs_FACE));
                }
                if (baseType != IW_RB_NONE && featureType != IW_RB_NONE) {
                    EXPECT_TRUE(parts::Fits(part.shape, base, feature));
                    EXPECT_EQ(PreciseVolume(base) > PreciseVolume(part.shape), part.pocket);
                }
                const bool onStock = [&](IwRebuildBrepType closure) {
                    return closure == IW_RB_EXTEND_SURFACE || (closure == IW_RB_PLANAR_CAP && part.planarRims);
                }(baseClosure);
                if (baseType != IW_RB_NONE && onStock) {
                    const double stock = PreciseVolume(part.stock);
                    EXPECT_NEAR(baseFacts.volume, stock, 1e-6 * stock);
                    EXPECT_NEAR(parts::CommonVolume(base, part.stock), stock, 1e-6 * stock);
                }
                if (featureType != IW_RB_NONE && (featureClosure == IW_RB_EXTEND_SURFACE || part.planarRims)) {
                    EXPECT_NEAR(featureFacts.volume, featureVolume, 1e-6 * PreciseVolume(part.stock));
                }
            }
        }
        EXPECT_EQ(Structure(*holder.brep), structure) << "the input B-rep changed";
    }
}

// Pairs whose answer is known on one part: the sphere's rim is a circle, so planar
// caps close both sides alike, but a planar feature does not fit a base closed on the
// sphere; the shaft's rim is no plane curve.
TEST(IwFeatureExecutiveTest, PairsThatDoNotFitAnswerTheirOwnStatus) {
    struct Row {
        parts::Part part;
        IwRebuildBrepType base;
        IwRebuildBrepType feature;
        IwStatus status;
    };
    const std::vector<Row> rows = {
        {parts::SphereWithHole(), IW_RB_EXTEND_SURFACE, IW_RB_PLANAR_CAP, IW_ERR_BODIES_DO_NOT_FIT},
        {parts::SphereWithHole(), IW_RB_PLANAR_CAP, IW_RB_EXTEND_SURFACE, IW_ERR_BODIES_DO_NOT_FIT},
        {parts::SphereWithHole(), IW_RB_PLANAR_CAP, IW_RB_FROM_OTHER_BREP, IW_SUCCESS},
        {parts::ShaftWithRadialHole(), IW_RB_PLANAR_CAP, IW_RB_FROM_OTHER_BREP, IW_ERR_LOOP_NOT_PLANAR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part.name + ": " + Name(row.base) + " / " + Name(row.feature));
        const PartSplit split(row.part, row.base, row.feature);
        EXPECT_EQ(split.run->status, row.status);
        EXPECT_EQ(split.run->base != nullptr, row.status == IW_SUCCESS);
        EXPECT_EQ(split.run->featureBodies.GetSize(), row.status == IW_SUCCESS ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(IwFeatureExecutiveTest, MachinedPartTest, ::testing::Range(size_t{0}, parts::kPartCount));

}  // namespace
