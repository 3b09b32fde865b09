// The subtractive generator's proposals after given failures, its three geometric
// tests on real loops, and its copies.
#include "SubtractiveFeatureBisectionParametrizationGenerator.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include "BisectionExecutor.h"
#include "BisectionFixtures.h"
#include "BisectionParametrizationGeneratorFactory.h"
#include "GraphElementDescriptors.h"

namespace {

using namespace bisection;
using Orvant::BisectionExecutor;
using Orvant::RebuildTypePair;

// Stands for two situations: it is the answer of Next once nothing more is proposed, and it is
// also the pair a generator holds before its first Next. The pair alone therefore can't tell a
// finished generator from one that hasn't started.
const RebuildTypePair kEnd{IW_RB_NONE, IW_RB_NONE};
// In these pairs the base's rebuild type comes first and the feature's second, so moving from this
// pair to kExtendCap changes the feature side only.
const RebuildTypePair kFirst{IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP};
const RebuildTypePair kExtendCap{IW_RB_EXTEND_SURFACE, IW_RB_PLANAR_CAP};
const RebuildTypePair kCaps{IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP};

// Prints the rebuild types as their numeric values, base first, for the failure message of the
// proposal table.
std::string Text(const RebuildTypePair& p) {
    return "{" + std::to_string(p.base) + ", " + std::to_string(p.feature) + "}";
}

// A body split once without rebuild at its loop, as the executor's first pass does:
// the input (with the platform's edge descriptors), the loop, and the two open sides.
struct FirstPass {
    holes::BrepHolder input;
    // Raw pointers to edges of input.brep, valid only as long as input lives. The sides have edges
    // of their own, which is why tests of the base first map this loop.
    std::vector<IwEdge*> loop;
    std::shared_ptr<IwBrep> base;
    std::shared_ptr<IwBrep> feature;

    // The loop is passed as a function because its edges must come from the body that input builds
    // here; edges picked from another body of the same shape would not be found in its edge list.
    FirstPass(const TopoDS_Shape& shape, const gp_Pnt& nearFeatureFace,
              const std::function<std::vector<IwEdge*>(const IwBrep&)>& loopOf, bool descriptors = true)
        : input(shape) {
        // Has to precede the split: the links between the loop and its counterparts in the base
        // depend on the descriptors. Without them the angle test on the mapped loop answers false,
        // as the RimWithoutLinks row shows.
        if (descriptors) AttachDescriptors(*input.brep);
        loop = loopOf(*input.brep);
        const IwFace* face = holes::FaceNear(*input.brep, nearFeatureFace);
        // The split takes positions in the input's face and edge lists instead of pointers, so
        // both the face and the loop are translated first.
        const int faceIndex = PositionOf(holes::Faces(*input.brep), face);
        const Orvant::BisectionOutcome outcome = BisectionExecutor::BisectCopy(
            input.brep, faceIndex, EdgePositions(*input.brep, loop), IW_RB_NONE, IW_RB_NONE);
        // Non-fatal checks, since GoogleTest's ASSERT macros can't be used in a constructor. After
        // a failure here construction goes on with a null side.
        EXPECT_NE(outcome.base.brep, nullptr);
        EXPECT_NE(outcome.feature.brep, nullptr);
        // From here the shared pointers own the two bodies. Generators receive copies of these
        // pointers, which the use counts further down rely on.
        base.reset(outcome.base.brep);
        feature.reset(outcome.feature.brep);
    }
    // Drops this object's hold on both sides while input still exists. A generator keeps holders
    // of its own, so it should be declared after the pass and thus be destroyed before it, as the
    // tests here do.
    ~FirstPass() {
        base.reset();
        feature.reset();
    }

    std::unique_ptr<Orvant::IBisectionParametrizationGenerator> Generator() const {
        return Orvant::BisectionParametrizationGeneratorFactory::GetInstance().CreateSubtractiveGenerator(
            input.brep, base, feature, TA(loop));
    }
};

// The loops of the state-machine table, told by what their geometric tests say.
enum class Loop {
    PocketRim,        // on one face's inner loop, planar, parallel base faces
    RimOnTwoFaces,    // planar, parallel base faces, on two faces
    SaddleRim,        // one closed edge (so on the two faces it bounds), not planar
    RimWithoutLinks,  // the pocket rim without descriptors: no counterpart in the base
};

// The point given with each shape selects the face on the feature's side. For the pocket, which
// spans x 30 to 70 and y 20 to 40 with its floor at z 25, (50, 30, 25) is the middle of the floor.
std::unique_ptr<FirstPass> MakeFirstPass(Loop loop) {
    switch (loop) {
        case Loop::PocketRim:
            return std::make_unique<FirstPass>(BlockWithPocket(), gp_Pnt(50, 30, 25), PocketRim);
        case Loop::RimOnTwoFaces:
            return std::make_unique<FirstPass>(HalvesWithPocket(), gp_Pnt(50, 30, 25), PocketRim);
        case Loop::SaddleRim:
            return std::make_unique<FirstPass>(CylinderWithRadialHole(), gp_Pnt(0, 10, 30), RadialRim);
        case Loop::RimWithoutLinks:
            return std::make_unique<FirstPass>(BlockWithPocket(), gp_Pnt(50, 30, 25), PocketRim, false);
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return nullptr;
}

TEST(SubtractiveGenerator, GeometricTestsOfTheFixtureLoops) {
    struct Row {
        Loop loop;
        size_t rimEdges;
        bool onOneFace, planar, parallel;
    };
    const std::vector<Row> rows = {
        {Loop::PocketRim, 4, true, true, true},
        {Loop::RimOnTwoFaces, 6, false, true, true},
        // One edge: the faces of both its sides are common to the whole loop, and the
        // one face of the base along it passes the angle test untested.
        {Loop::SaddleRim, 1, false, false, true},
        {Loop::RimWithoutLinks, 4, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.loop));
        const std::unique_ptr<FirstPass> pass = MakeFirstPass(row.loop);
        // Fatal, because a fixture that yields a different rim would make the three answers below
        // meaningless.
        ASSERT_EQ(pass->loop.size(), row.rimEdges);
        EXPECT_EQ(Orvant::LoopLiesOnOneFace(pass->loop, pass->input.brep), row.onOneFace);
        EXPECT_EQ(Orvant::IsLoopPlanar(pass->loop), row.planar);
        // The angle test looks at faces of the base, so it needs the loop's counterparts there,
        // while the other two tests work on the input's own edges.
        const std::vector<IwEdge*> mapped = Orvant::MapEdgesToBrep(pass->loop, pass->base.get());
        EXPECT_EQ(Orvant::CheckBaseFaceAngles(mapped), row.parallel);
    }
}

// Sequences of proposals for given failure flags: each row lists the flags of every
// call (the failures of the attempt before it) and the pair it must answer.
TEST(SubtractiveGenerator, ProposalsFollowTheFailuresOfThePreviousAttempt) {
    // The flags of a row's first call have no influence: rows starting with two failures and the
    // row starting with none all get kFirst.
    struct Call {
        bool baseFailed, featureFailed;
        RebuildTypePair expected;
    };
    struct Row {
        const char* what;
        Loop loop;
        std::vector<Call> calls;
    };
    // Which flag is set decides the way on. On two faces after kFirst, a failed base alone leads
    // straight to kCaps, but if the feature failed too, kExtendCap is tried first. The repeat of
    // kFirst after a failed base needs a loop on one face. Caps need a planar loop, so the saddle
    // rim ends after kFirst whatever failed.
    const std::vector<Row> rows = {
        {"feature failed: a planar feature cap, then both capped after a failed base",
         Loop::PocketRim,
         {{true, true, kFirst}, {false, true, kExtendCap}, {true, false, kCaps}, {true, true, kEnd}}},
        {"base failed on one face: the first pair once more, then the caps",
         Loop::PocketRim,
         {{true, true, kFirst},
          {true, false, kFirst},
          {false, true, kExtendCap},
          {true, false, kCaps},
          {true, true, kEnd}}},
        {"every side always failed: the longest sequence",
         Loop::PocketRim,
         {{true, true, kFirst},
          {true, true, kFirst},
          {true, true, kExtendCap},
          {true, true, kCaps},
          {true, true, kEnd},
          {true, true, kEnd}}},
        {"feature cap, then only the feature fails again: nothing more",
         Loop::PocketRim,
         {{false, false, kFirst}, {false, true, kExtendCap}, {false, true, kEnd}}},
        {"no failure reported: nothing more", Loop::PocketRim, {{true, true, kFirst}, {false, false, kEnd}}},
        {"base failed on two faces: both capped at once",
         Loop::RimOnTwoFaces,
         {{true, true, kFirst}, {true, false, kCaps}, {true, true, kEnd}}},
        {"base failed on two faces, no repeat of the first pair",
         Loop::RimOnTwoFaces,
         {{true, true, kFirst}, {true, true, kExtendCap}, {true, true, kCaps}, {true, true, kEnd}}},
        {"non-planar loop, feature failed", Loop::SaddleRim, {{true, true, kFirst}, {false, true, kEnd}}},
        {"non-planar loop, base failed", Loop::SaddleRim, {{true, true, kFirst}, {true, false, kEnd}}},
        {"non-planar loop, both failed",
         Loop::SaddleRim,
         {{true, true, kFirst}, {true, true, kEnd}, {true, true, kEnd}}},
        {"loop without counterparts in the base", Loop::RimWithoutLinks, {{true, true, kFirst}, {false, true, kEnd}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::unique_ptr<FirstPass> pass = MakeFirstPass(row.loop);
        // A new generator for each row, since every answer depends on the calls made before it.
        const auto generator = pass->Generator();
        for (size_t k = 0; k < row.calls.size(); ++k) {
            const Call& call = row.calls[k];
            const RebuildTypePair got = generator->Next(call.baseFailed, call.featureFailed);
            // Non-fatal, so a wrong answer still lets the rest of the row run. The call number in
            // the message counts from one.
            EXPECT_EQ(got, call.expected) << "call " << k + 1 << ": " << Text(got);
        }
    }
}

TEST(SubtractiveGenerator, CounterAdvancesUpToTheFourthStepOnly) {
    const std::unique_ptr<FirstPass> pass = MakeFirstPass(Loop::RimOnTwoFaces);
    // Built directly instead of through the factory, whose result would need a cast before the
    // counter and the current pair could be read.
    Orvant::SubtractiveFeatureBisectionParametrizationGenerator generator(pass->input.brep, pass->base, pass->feature,
                                                                          TA(pass->loop));
    EXPECT_EQ(generator.GetCounter(), 1u);
    EXPECT_EQ(generator.GetCurrentPair(), kEnd);
    generator.Next(false, false);
    EXPECT_EQ(generator.GetCounter(), 2u);
    EXPECT_EQ(generator.GetCurrentPair(), kFirst);
    // One call takes the counter from 2 to 5: the loop on two faces rules out repeating kFirst,
    // and a failure of the base alone passes over kExtendCap. kCaps is then the last proposal,
    // although only two pairs were handed out.
    generator.Next(true, false);  // planar rule with the base branch: two steps
    EXPECT_EQ(generator.GetCounter(), 5u);
    EXPECT_EQ(generator.GetCurrentPair(), kCaps);
    // Further failures neither restart the sequence nor move the counter past 5.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(generator.Next(true, true), kEnd);
    EXPECT_EQ(generator.GetCounter(), 5u);
}

TEST(SubtractiveGenerator, KeepsTheLoopAndItsCounterpartsAndSharesTheFirstPassBodies) {
    const std::unique_ptr<FirstPass> pass = MakeFirstPass(Loop::PocketRim);
    Orvant::SubtractiveFeatureBisectionParametrizationGenerator generator(pass->input.brep, pass->base, pass->feature,
                                                                          TA(pass->loop));
    EXPECT_EQ(generator.GetLoop(), pass->loop);
    ASSERT_EQ(generator.GetMappedLoop().size(), pass->loop.size());
    const std::vector<IwEdge*> baseEdges = Edges(*pass->base);
    for (size_t i = 0; i < pass->loop.size(); ++i) {
        ASSERT_NE(generator.GetMappedLoop()[i], nullptr);
        // Membership in the base's own edge list shows that the counterpart is an edge of the
        // split body and not the input's edge handed back. The midpoint check then ties entry i to
        // loop edge i, so the order is kept as well.
        EXPECT_GE(PositionOf(baseEdges, generator.GetMappedLoop()[i]), 0);
        EXPECT_LT(MidPoint(*generator.GetMappedLoop()[i]).Distance(MidPoint(*pass->loop[i])), kPlaceTolerance);
    }
    // Comparing shared pointers compares addresses, so equality means the generator holds the same
    // bodies and not copies of them.
    EXPECT_EQ(generator.GetBaseResult(), pass->base);
    EXPECT_EQ(generator.GetFeatureResult(), pass->feature);
    // One owner is the pass, the other the generator.
    EXPECT_EQ(pass->base.use_count(), 2);

    // A clone starts in the same state and then goes its own way.
    generator.Next(true, true);
    const auto clone = generator.Clone();
    auto* copy = dynamic_cast<Orvant::SubtractiveFeatureBisectionParametrizationGenerator*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCounter(), 2u);
    EXPECT_EQ(copy->GetCurrentPair(), kFirst);
    // Equal pointers, which is possible because the clone shares the base body instead of
    // duplicating it; the use count below rises to 3 for the same reason.
    EXPECT_EQ(copy->GetMappedLoop(), generator.GetMappedLoop());
    EXPECT_EQ(pass->base.use_count(), 3);
    // The calls alternate between the two on purpose: the clone's step must leave the original's
    // counter at 2, and the original's end must not stop the clone from reaching kCaps.
    EXPECT_EQ(copy->Next(false, true), kExtendCap);
    EXPECT_EQ(generator.GetCounter(), 2u);
    EXPECT_EQ(generator.Next(false, false), kEnd);
    EXPECT_EQ(copy->Next(true, false), kCaps);
}

TEST(SubtractiveGenerator, SeveralLoopsSteerByTheFirstLoopOnly) {
    const std::unique_ptr<FirstPass> pass = MakeFirstPass(Loop::PocketRim);
    const std::vector<IwEdge*> other = {Edges(*pass->input.brep).front()};
    const auto generator = Orvant::BisectionParametrizationGeneratorFactory::GetInstance().CreateSubtractiveGenerator(
        pass->input.brep, pass->base, pass->feature, Loops({pass->loop, other}));
    // The factory returns the interface, so the kept loop can be read only after a cast to the
    // concrete class.
    auto* subtractive = dynamic_cast<Orvant::SubtractiveFeatureBisectionParametrizationGenerator*>(generator.get());
    ASSERT_NE(subtractive, nullptr);
    EXPECT_EQ(subtractive->GetLoop(), pass->loop);
    EXPECT_EQ(generator->Next(true, true), kFirst);
    EXPECT_EQ(generator->Next(true, false), kFirst);  // the first loop lies on one face
}

// ---------------------------------------------------------------------------------
// The geometric tests on their own.

TEST(LoopLiesOnOneFace, NeedsAllLoopEdgesOnOneFaceCoveringOneOfItsInnerLoops) {
    holes::BrepHolder pocket(BlockWithPocket());
    const std::vector<IwEdge*> rim = PocketRim(*pocket.brep);
    ASSERT_EQ(rim.size(), 4u);
    // The outer loop of the top face lies on one face but is no inner loop.
    const std::vector<IwEdge*> topOuter =
        EdgesIn(*pocket.brep, gp_Pnt(0, 0, kBlockZ), gp_Pnt(kBlockX, kBlockY, kBlockZ));
    std::vector<IwEdge*> outer;
    for (IwEdge* e : topOuter)
        if (std::find(rim.begin(), rim.end(), e) == rim.end()) outer.push_back(e);
    ASSERT_EQ(outer.size(), 4u);
    // Same shape, separate body: edges at equal places must not count, only edges that belong to
    // the body asked about.
    holes::BrepHolder other(BlockWithPocket());
    struct Row {
        const char* what;
        std::vector<IwEdge*> loop;
        const IwBrep* body;
        bool expected;
    };
    // Lying on one face is not enough: three rim edges share the top face but leave its inner loop
    // partly uncovered. The order of the edges doesn't matter, and an empty loop is refused
    // instead of passing for lack of a counterexample.
    const std::vector<Row> rows = {
        {"the whole rim", rim, pocket.brep, true},
        {"the rim in another order", {rim[2], rim[0], rim[3], rim[1]}, pocket.brep, true},
        {"three of four rim edges", {rim[0], rim[1], rim[2]}, pocket.brep, false},
        {"the outer loop of the top face", outer, pocket.brep, false},
        {"a rim edge and an outer edge", {rim[0], outer[0]}, pocket.brep, false},
        {"the rim, asked about another body", rim, other.brep, false},
        {"no edge", {}, pocket.brep, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Orvant::LoopLiesOnOneFace(row.loop, row.body), row.expected);
    }
}

TEST(IsLoopPlanar, TenPointsPerEdgeMustLieInOnePlane) {
    holes::BrepHolder pocket(BlockWithPocket());
    holes::BrepHolder round(PlateWithRoundHole());
    holes::BrepHolder saddle(CylinderWithRadialHole());
    const std::vector<IwEdge*> rim = PocketRim(*pocket.brep);
    // This box encloses the whole pocket, so rim and floor edges come together at two heights and
    // no single plane holds them.
    const std::vector<IwEdge*> wallEdges = EdgesIn(*pocket.brep, gp_Pnt(30, 20, 25), gp_Pnt(70, 40, kBlockZ));
    // A vertical wall edge with a rim edge above it and a floor edge below: one plane.
    const std::vector<IwEdge*> corner = EdgesIn(*pocket.brep, gp_Pnt(30, 20, 25), gp_Pnt(30, 40, kBlockZ));
    struct Row {
        const char* what;
        std::vector<IwEdge*> loop;
        bool expected;
    };
    // The number of edges doesn't decide: one circle fixes a plane by itself, whereas the points
    // of one straight edge fit many planes and are refused.
    const std::vector<Row> rows = {
        {"square rim", rim, true},
        {"round rim (one circle)", HoleRim(*round.brep, kPlateZ), true},
        {"saddle rim", RadialRim(*saddle.brep), false},
        {"one straight edge: points on a line", {rim[0]}, false},
        {"edges of the rim and the floor of the pocket", wallEdges, false},
        {"one wall of the pocket", corner, true},
        {"no edge", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Orvant::IsLoopPlanar(row.loop), row.expected);
    }
}

// Loose planar faces whose normals stand at given angles to each other, and a
// cylindrical face: the faces of the edges handed to CheckBaseFaceAngles.
TEST(CheckBaseFaceAngles, FacesAlongTheLoopMustBePlanarAndParallel) {
    const double degree = kPi / 180.0;
    // Turns the Z direction about the X axis: angle 0 gives the normal (0, 0, 1), a right angle
    // gives (0, -1, 0). Flipping reverses the normal but keeps the same plane.
    const auto tilted = [](double angle, bool flipped) {
        const gp_Dir n(0, -std::sin(angle), std::cos(angle));
        return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), flipped ? -n : n), -1, 1, -1, 1).Face();
    };
    struct Row {
        const char* what;
        double angle;
        bool flipped;
        bool expected;
    };
    // The small angles bracket the limit from both sides. In radians they are about 8.7e-7 and
    // 3.5e-6, whose cosines differ from 1 by only about 3.8e-13 and 6.1e-12, so a comparison by
    // cosine needs a tolerance between those two.
    const std::vector<Row> rows = {
        {"equal normals", 0.0, false, true},
        {"opposite normals", 0.0, true, true},
        {"half of 1e-4 degree", 0.5e-4 * degree, false, true},
        {"opposite, half of 1e-4 degree", 0.5e-4 * degree, true, true},
        {"2e-4 degree", 2e-4 * degree, false, false},
        {"opposite, 2e-4 degree", 2e-4 * degree, true, false},
        {"a right angle", 90.0 * degree, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BRep_Builder builder;
        TopoDS_Compound both;
        builder.MakeCompound(both);
        // The faces are added loose, without being sewn, so they share no edge and each edge
        // picked below leads to one face only.
        builder.Add(both, tilted(0.0, false));
        builder.Add(both, tilted(row.angle, row.flipped));
        holes::BrepHolder faces(both);
        const std::vector<IwFace*> list = holes::Faces(*faces.brep);
        ASSERT_EQ(list.size(), 2u);
        const IwEdge* first = holes::EdgesOf(*list[0]).front();
        const IwEdge* second = holes::EdgesOf(*list[1]).front();
        EXPECT_EQ(Orvant::CheckBaseFaceAngles({const_cast<IwEdge*>(first), const_cast<IwEdge*>(second)}), row.expected);
        // Both orders are tried because the last face serves only as the one compared against; the
        // answer for two planar faces must not depend on which comes first.
        EXPECT_EQ(Orvant::CheckBaseFaceAngles({const_cast<IwEdge*>(second), const_cast<IwEdge*>(first)}), row.expected);
    }

    holes::BrepHolder drum(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 10.0, 20.0).Shape());
    // A top circle: the top disc and the curved side. The side, tested against the
    // disc, is not planar; the disc, the last face, is never tested itself.
    const std::vector<IwEdge*> top = EdgesIn(*drum.brep, gp_Pnt(-10, -10, 20), gp_Pnt(10, 10, 20));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(holes::FacesOf(*top[0]).size(), 2u);
    EXPECT_FALSE(Orvant::CheckBaseFaceAngles(top));
    EXPECT_FALSE(Orvant::CheckBaseFaceAngles({top[0], nullptr}));  // an edge without counterpart
    // No edges means no face at all, which is refused, unlike the single face further down.
    EXPECT_FALSE(Orvant::CheckBaseFaceAngles({}));

    // One face alone passes untested, planar or not.
    BRep_Builder builder;
    TopoDS_Compound one;
    builder.MakeCompound(one);
    // Only the curved side is kept. Name() returns a C string, so the std::string on the right
    // makes this a comparison of text and not of addresses.
    for (TopExp_Explorer it(BRepPrimAPI_MakeCylinder(10.0, 20.0).Shape(), TopAbs_FACE); it.More(); it.Next())
        if (BRep_Tool::Surface(TopoDS::Face(it.Current()))->DynamicType()->Name() != std::string("Geom_Plane"))
            builder.Add(one, it.Current());
    holes::BrepHolder side(one);
    const std::vector<IwFace*> sideFaces = holes::Faces(*side.brep);
    ASSERT_EQ(sideFaces.size(), 1u);
    // With the discs left out, the end circles border the curved side alone. The filter on one
    // face picks such an edge, so the check meets a single face and has nothing to compare it
    // with.
    std::vector<IwEdge*> lone;
    for (IwEdge* e : holes::EdgesOf(*sideFaces[0]))
        if (holes::FacesOf(*e).size() == 1) lone.push_back(e);
    ASSERT_FALSE(lone.empty());
    EXPECT_TRUE(Orvant::CheckBaseFaceAngles({lone[0]}));
}

}  // namespace
