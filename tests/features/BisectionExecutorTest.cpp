// The bisection executor: refused arguments, rebuilds and extractions on real solids,
// the attempts and the stop rule of the extractions, the positions that find the face
// and the loop in every copy, and an input body that no run changes.
#include "BisectionExecutor.h"

#include <deque>

#include "BisectionFixtures.h"
#include "Grundklasse.h"

namespace {

using namespace bisection;
using Orvant::BisectionExecutor;
using Orvant::BisectionOutcome;
using Orvant::RebuildTypePair;

// Statuses as the scripted attempts use them. A side passes on kSuccess; the scripted rows treat
// kFailure, and also a status of 0, as failed.
constexpr std::int32_t kSuccess = 1000;
constexpr std::int32_t kFailure = 1001;
// The two extraction modes under test. The same solids go through both, and the expected bodies,
// volumes and recorded attempts do not differ between them.
constexpr std::int32_t kOtherMode = 0;
constexpr std::int32_t kSubtractiveMode = 2;

::testing::AssertionResult NearVolume(double got, double expected) {
    // The slack is a share of the block's volume whatever `expected` is, so a small pocket and a
    // whole block are held to the same absolute error. For the pocket, that is looser in relative
    // terms.
    if (std::abs(got - expected) <= kVolumeTolerance * kBlockVolume) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "volume " << got << ", expected " << expected;
}

// The pocket block, its floor (the feature face) and its rim.
struct PocketCase {
    // Members are initialised in the order of declaration, so `body` must stay first: the floor
    // and the rim are looked up in it. Both are plain pointers into this body and are of no use
    // once the case goes out of scope.
    holes::BrepHolder body{BlockWithPocket()};
    IwFace* floor = holes::FaceNear(*body.brep, gp_Pnt(50, 30, 25));
    std::vector<IwEdge*> rim = PocketRim(*body.brep);
};

// A plate with a square hole, a wall of the hole (the feature face) and both rims.
struct ThroughCase {
    // As in PocketCase, the body comes first because the wall and both rims point into it. The
    // rims are told apart by height: one at kPlateZ, the other at 0.
    holes::BrepHolder body{PlateWithSquareHole()};
    IwFace* wall = holes::FaceNear(*body.brep, gp_Pnt(40, 30, 5));
    std::vector<IwEdge*> top = HoleRim(*body.brep, kPlateZ);
    std::vector<IwEdge*> bottom = HoleRim(*body.brep, 0.0);
};

// Checks both halves of a split pocket block. The ASSERT macros need a function that returns void,
// and a failed one leaves this helper alone: the calling test goes on after it.
void ExpectPocketSplit(const Bodies& bodies, double inputVolume) {
    ASSERT_NE(bodies.base, nullptr);
    ASSERT_NE(bodies.feature, nullptr);
    EXPECT_TRUE(holes::IsValidClosedSolid(ShapeOf(*bodies.base)));
    EXPECT_TRUE(holes::IsValidClosedSolid(ShapeOf(*bodies.feature)));
    EXPECT_TRUE(NearVolume(VolumeOf(*bodies.base), kBlockVolume));
    EXPECT_TRUE(NearVolume(VolumeOf(*bodies.feature), kPocketVolume));
    // The base is the block with its pocket filled and the feature is the plug that filled it, so
    // base less feature must give back the input's volume. This catches two bodies that are each
    // closed but do not fit together.
    EXPECT_TRUE(NearVolume(VolumeOf(*bodies.base) - VolumeOf(*bodies.feature), inputVolume));
}

// Sends one bad argument at a time through the entry points, with the other arguments valid, so
// that a row that fails points at one check.
TEST(BisectionExecutor, RefusedArgumentsAnswerNothingAndWriteNothing) {
    // With the folder in place attempts would be recorded. Without it the list of attempts stays
    // empty even for a successful run, and the check on it below would prove nothing.
    const WorkingFolder folder(true);
    PocketCase pocket;
    // The rows rely on a full rim: with a broken one, a call could be refused for a reason other
    // than the one its row names.
    ASSERT_EQ(pocket.rim.size(), 4u);
    IwTA<IwEdge*> rim = TA(pocket.rim);
    IwTA<IwEdge*> none;
    IwTA<IwTA<IwEdge*>> noLoops;
    IwTA<IwTA<IwEdge*>> loops = Loops({pocket.rim});
    const IwTA<IwRebuildBrepType> types = TA(std::vector<IwRebuildBrepType>{IW_RB_EXTEND_SURFACE});
    const std::vector<std::uint32_t> positions = EdgePositions(*pocket.body.brep, pocket.rim);
    struct Row {
        const char* what;
        IwBrep* body;
        std::function<std::pair<IwBrep*, IwBrep*>(BisectionExecutor&)> run;
    };
    IwBrep* const input = pocket.body.brep;
    IwFace* const floor = pocket.floor;
    // The lambdas hold references to the locals above, so the table must not outlive this test.
    // Each gets its executor as an argument, which lets the loop below choose the body, including
    // none.
    const std::vector<Row> rows = {
        {"rebuild, no face", input,
         [&](BisectionExecutor& e) { return e.Rebuild(nullptr, rim, IW_RB_NONE, IW_RB_NONE); }},
        {"rebuild, no edge", input,
         [&](BisectionExecutor& e) { return e.Rebuild(floor, none, IW_RB_NONE, IW_RB_NONE); }},
        {"rebuild, no body", nullptr,
         [&](BisectionExecutor& e) { return e.Rebuild(floor, rim, IW_RB_NONE, IW_RB_NONE); }},
        {"blind, no face", input, [&](BisectionExecutor& e) { return e.ExtractBlindFeature(nullptr, rim, 2); }},
        {"blind, no edge", input, [&](BisectionExecutor& e) { return e.ExtractBlindFeature(floor, none, 2); }},
        {"blind, no body", nullptr, [&](BisectionExecutor& e) { return e.ExtractBlindFeature(floor, rim, 2); }},
        {"through, no loop", input, [&](BisectionExecutor& e) { return e.ExtractThroughFeature(floor, noLoops, 2); }},
        {"through, no face", input, [&](BisectionExecutor& e) { return e.ExtractThroughFeature(nullptr, loops, 2); }},
        {"loops, no loop", input, [&](BisectionExecutor& e) { return e.RebuildLoops(floor, noLoops, types, types); }},
        {"loops, no face", input, [&](BisectionExecutor& e) { return e.RebuildLoops(nullptr, loops, types, types); }},
        {"by indices, no edge", input,
         [&](BisectionExecutor& e) { return e.RebuildByIndices(0, {}, IW_RB_NONE, IW_RB_NONE); }},
        {"by indices, no body", nullptr,
         [&](BisectionExecutor& e) { return e.RebuildByIndices(0, positions, IW_RB_NONE, IW_RB_NONE); }},
        {"blind by indices, no edge", input,
         [&](BisectionExecutor& e) { return e.ExtractBlindFeatureByIndices(0, {}, 2); }},
        {"loops by indices, no loop", input,
         [&](BisectionExecutor& e) { return e.RebuildLoopsByIndices(0, {}, {IW_RB_NONE}, {IW_RB_NONE}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh executor for each row, so that GetAttempts() speaks of this row alone.
        BisectionExecutor executor(row.body);
        const Bodies bodies(row.run(executor));
        EXPECT_EQ(bodies.base, nullptr);
        EXPECT_EQ(bodies.feature, nullptr);
        EXPECT_TRUE(executor.GetAttempts().empty());
        // The folder is shared by the rows, so a file written by one row also fails this check in
        // the rows after it.
        EXPECT_TRUE(folder.Files().empty());
    }
}

TEST(BisectionExecutor, RebuildClosesEachSideAsAskedAndLeavesTheInputAlone) {
    PocketCase pocket;
    const double inputVolume = VolumeOf(*pocket.body.brep);
    // Taken once ahead of the three rebuilds and compared after the last, so a change made by any
    // of them shows up.
    const holes::TopologySnapshot before = holes::Snapshot(*pocket.body.brep);
    IwTA<IwEdge*> rim = TA(pocket.rim);
    {
        BisectionExecutor executor(pocket.body.brep);
        // The base side's type comes first, the feature side's second. Here the base is closed by
        // extending its surface and the feature takes its closing face from the other body.
        const Bodies bodies(executor.Rebuild(pocket.floor, rim, IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP));
        ExpectPocketSplit(bodies, inputVolume);
        EXPECT_TRUE(executor.GetAttempts().empty());  // no description folder: nothing recorded
    }
    {
        // Open sides: the pocket's five faces, and the rest of the block.
        BisectionExecutor executor(pocket.body.brep);
        // With IW_RB_NONE neither side is closed, so the volume checks of ExpectPocketSplit do not
        // apply and the faces are counted instead. The pocket has four walls and a floor, and
        // those five must be missing from the base.
        const Bodies bodies(executor.Rebuild(pocket.floor, rim, IW_RB_NONE, IW_RB_NONE));
        ASSERT_NE(bodies.base, nullptr);
        ASSERT_NE(bodies.feature, nullptr);
        EXPECT_EQ(bodies.feature->GetNumFaces(), 5u);
        EXPECT_EQ(bodies.base->GetNumFaces(), pocket.body.brep->GetNumFaces() - 5u);
    }
    {
        // A planar cap on the feature side, the extended top face on the base side.
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.Rebuild(pocket.floor, rim, IW_RB_EXTEND_SURFACE, IW_RB_PLANAR_CAP));
        ExpectPocketSplit(bodies, inputVolume);
    }
    EXPECT_TRUE(holes::Snapshot(*pocket.body.brep) == before);
    EXPECT_TRUE(NearVolume(VolumeOf(*pocket.body.brep), inputVolume));
}

TEST(BisectionExecutor, ExtractionsSplitPocketsAndThroughHoles) {
    const WorkingFolder folder(true);  // so that the attempts are recorded
    // The pair both modes are expected to try first. Since it already succeeds on these solids,
    // the run must stop there with one recorded attempt.
    const RebuildTypePair first{IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP};
    for (const std::int32_t mode : {kOtherMode, kSubtractiveMode}) {
        SCOPED_TRACE(mode);
        // Built anew for each mode, so the second mode cannot profit from anything the first one
        // left on the body.
        PocketCase pocket;
        const double inputVolume = VolumeOf(*pocket.body.brep);
        IwTA<IwEdge*> rim = TA(pocket.rim);
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.ExtractBlindFeature(pocket.floor, rim, mode));
        ExpectPocketSplit(bodies, inputVolume);
        // One attempt, the generator's first pair; the first pass of mode 2 is not
        // recorded.
        ASSERT_EQ(executor.GetAttempts().size(), 1u);
        EXPECT_EQ(executor.GetAttempts()[0].bases, std::vector<IwRebuildBrepType>{first.base});
        EXPECT_EQ(executor.GetAttempts()[0].features, std::vector<IwRebuildBrepType>{first.feature});
    }
    for (const std::int32_t mode : {kOtherMode, kSubtractiveMode}) {
        SCOPED_TRACE(mode);
        ThroughCase plate;
        ASSERT_EQ(plate.top.size(), 4u);
        ASSERT_EQ(plate.bottom.size(), 4u);
        const double inputVolume = VolumeOf(*plate.body.brep);
        // A through hole needs both rims to bound the feature: the walls between them are the
        // piece that is taken out.
        IwTA<IwTA<IwEdge*>> loops = Loops({plate.top, plate.bottom});
        BisectionExecutor executor(plate.body.brep);
        const Bodies bodies(executor.ExtractThroughFeature(plate.wall, loops, mode));
        ASSERT_NE(bodies.base, nullptr);
        ASSERT_NE(bodies.feature, nullptr);
        EXPECT_TRUE(holes::IsValidClosedSolid(ShapeOf(*bodies.base)));
        EXPECT_TRUE(holes::IsValidClosedSolid(ShapeOf(*bodies.feature)));
        EXPECT_TRUE(NearVolume(VolumeOf(*bodies.base), kPlateVolume));
        EXPECT_TRUE(NearVolume(VolumeOf(*bodies.feature), kSquareHoleVolume));
        EXPECT_TRUE(NearVolume(VolumeOf(*bodies.base) - VolumeOf(*bodies.feature), inputVolume));
        ASSERT_EQ(executor.GetAttempts().size(), 1u);
        // The round brackets matter: they make a list of two equal entries. Two loops were given,
        // so the recorded attempt holds the proposed type once per loop, while the single rim of
        // the pocket gave lists of one.
        EXPECT_EQ(executor.GetAttempts()[0].bases, std::vector<IwRebuildBrepType>(2, first.base));
        EXPECT_EQ(executor.GetAttempts()[0].features, std::vector<IwRebuildBrepType>(2, first.feature));
    }
}

// A loop that is no closed loop (one edge of the rim) makes the kit refuse every
// attempt: the first pass gives nothing, the default generator stays, its one
// attempt fails too, and the run answers {null, null}.
TEST(BisectionExecutor, AFailingLoopEndsWithTheGeneratorAndAnswersNothing) {
    const WorkingFolder folder(true);
    for (const std::int32_t mode : {kOtherMode, kSubtractiveMode}) {
        SCOPED_TRACE(mode);
        PocketCase pocket;
        // One side of a rim of four: a valid edge of the right body, so the arguments pass and the
        // failure comes from the split itself.
        IwTA<IwEdge*> open = TA(std::vector<IwEdge*>{pocket.rim[0]});
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.ExtractBlindFeature(pocket.floor, open, mode));
        EXPECT_EQ(bodies.base, nullptr);
        EXPECT_EQ(bodies.feature, nullptr);
        // A failed attempt is recorded like a successful one. The count of one also shows that the
        // run ended after the first proposal rather than trying other types.
        ASSERT_EQ(executor.GetAttempts().size(), 1u);
        EXPECT_EQ(executor.GetAttempts()[0].bases, std::vector<IwRebuildBrepType>{IW_RB_EXTEND_SURFACE});
    }
}

// The host's healing settings are read at every repair: with manifold conditions that
// the repair refuses, every rebuilt side fails, and the subtractive generator goes
// through all its proposals for the pocket (its rim lies on one face, is planar, and
// the top face around it is flat), each on a fresh copy. The last attempt's bodies are
// answered.
TEST(BisectionExecutor, FailedRepairsWalkThroughEveryProposal) {
    const WorkingFolder folder(true);
    // The flags are static and shared by the whole test program. A failed ASSERT returns from the
    // test early, so the destructor puts them back; otherwise later tests would run with repairs
    // that fail.
    struct FlagsGuard {
        std::uint32_t saved = Orvant::Grundklasse::m_ManifoldFlags;
        ~FlagsGuard() { Orvant::Grundklasse::m_ManifoldFlags = saved; }
    } guard;
    Orvant::Grundklasse::m_ManifoldFlags = 0x80u;  // no such condition: every repair fails
    PocketCase pocket;
    AttachDescriptors(*pocket.body.brep);  // as the platform does, so the rim is found in the base
    // Taken after the descriptors are attached, so that attaching them does not count as a change
    // made by a run.
    const holes::TopologySnapshot before = holes::Snapshot(*pocket.body.brep);
    IwTA<IwEdge*> rim = TA(pocket.rim);
    {
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.ExtractBlindFeature(pocket.floor, rim, kSubtractiveMode));
        EXPECT_NE(bodies.base, nullptr);
        EXPECT_NE(bodies.feature, nullptr);
        // The order of the proposals, base type first. The opening pair comes twice, then the
        // feature side changes to a planar cap, and last the base side does too.
        const std::vector<std::pair<IwRebuildBrepType, IwRebuildBrepType>> expected = {
            {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP},
            {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP},
            {IW_RB_EXTEND_SURFACE, IW_RB_PLANAR_CAP},
            {IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP},
        };
        // Must be an ASSERT: the loop below indexes the attempts by the expected count and would
        // read past the end of a shorter list.
        ASSERT_EQ(executor.GetAttempts().size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(executor.GetAttempts()[k].bases, std::vector<IwRebuildBrepType>{expected[k].first}) << k;
            EXPECT_EQ(executor.GetAttempts()[k].features, std::vector<IwRebuildBrepType>{expected[k].second}) << k;
        }
    }
    {
        // Without rebuild nothing is repaired: the first pass and a rebuild of open
        // sides succeed as ever.
        BisectionExecutor executor(pocket.body.brep);
        // The refusing flags are still set here. This call therefore shows that the four failures
        // above came from the repair and not from cutting the pocket out.
        const Bodies bodies(executor.Rebuild(pocket.floor, rim, IW_RB_NONE, IW_RB_NONE));
        EXPECT_NE(bodies.base, nullptr);
        EXPECT_NE(bodies.feature, nullptr);
    }
    // The guard acts only at the end of the test, so the flags are put back by hand for the last
    // run. The guard's later write of the same value does no harm.
    Orvant::Grundklasse::m_ManifoldFlags = guard.saved;
    {
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.ExtractBlindFeature(pocket.floor, rim, kSubtractiveMode));
        // Same body, rim and mode as the run with four attempts, and now one is enough. Flags
        // remembered from the earlier runs would make this fail.
        EXPECT_EQ(executor.GetAttempts().size(), 1u);
    }
    EXPECT_TRUE(holes::Snapshot(*pocket.body.brep) == before);
}

// With several loops all loop edges form one feature, and only the first entry of
// each type list reaches the kit; the record keeps every entry.
TEST(BisectionExecutor, SeveralLoopsAreOneFeatureWithTheFirstTypes) {
    const WorkingFolder folder(true);
    ThroughCase plate;
    const double inputVolume = VolumeOf(*plate.body.brep);
    BisectionExecutor executor(plate.body.brep);
    // The second entries are chosen to be noticed. If IW_RB_NONE were applied to the bottom loop,
    // that end would stay open and the closed-solid checks below would fail.
    const Bodies bodies(executor.RebuildLoops(plate.wall, Loops({plate.top, plate.bottom}),
                                              TA(std::vector<IwRebuildBrepType>{IW_RB_PLANAR_CAP, IW_RB_NONE}),
                                              TA(std::vector<IwRebuildBrepType>{IW_RB_FROM_OTHER_BREP, IW_RB_NONE})));
    ASSERT_NE(bodies.base, nullptr);
    ASSERT_NE(bodies.feature, nullptr);
    EXPECT_TRUE(holes::IsValidClosedSolid(ShapeOf(*bodies.base)));  // capped: the second entries were not used
    EXPECT_TRUE(holes::IsValidClosedSolid(ShapeOf(*bodies.feature)));
    EXPECT_TRUE(NearVolume(VolumeOf(*bodies.base) - VolumeOf(*bodies.feature), inputVolume));
    ASSERT_EQ(executor.GetAttempts().size(), 1u);
    EXPECT_EQ(executor.GetAttempts()[0].bases, (std::vector<IwRebuildBrepType>{IW_RB_PLANAR_CAP, IW_RB_NONE}));
    EXPECT_EQ(executor.GetAttempts()[0].features, (std::vector<IwRebuildBrepType>{IW_RB_FROM_OTHER_BREP, IW_RB_NONE}));
}

// The index-based entries find the same face and edges as the object-based ones; a
// position out of range, a face or an edge of another body, answer {null, null}.
TEST(BisectionExecutor, PositionsNameTheElementsOfEveryCopy) {
    PocketCase pocket;
    // A second block of the same make. Its face and edges match those of `pocket` in place and
    // shape, so an executor can tell them apart only by which body they belong to.
    PocketCase other;
    const double inputVolume = VolumeOf(*pocket.body.brep);
    const holes::TopologySnapshot before = holes::Snapshot(*pocket.body.brep);
    const std::uint32_t floor = static_cast<std::uint32_t>(PositionOf(holes::Faces(*pocket.body.brep), pocket.floor));
    const std::vector<std::uint32_t> rim = EdgePositions(*pocket.body.brep, pocket.rim);
    // Positions count from 0, so the number of faces or edges is itself the first position out of
    // range. The rows below use both counts that way.
    const std::uint32_t faceCount = pocket.body.brep->GetNumFaces();
    const std::uint32_t edgeCount = pocket.body.brep->GetNumEdges();

    IwFace* face = nullptr;
    IwTA<IwEdge*> loop;
    // First from positions to elements, then back with ComputeTestIndices. The order of the edges
    // is compared too, not just the set.
    BisectionExecutor::IndicesToElements(pocket.body.brep, floor, rim, face, loop);
    EXPECT_EQ(face, pocket.floor);
    EXPECT_EQ(holes::ToVector(loop), pocket.rim);
    const Orvant::ElementIndices indices = BisectionExecutor::ComputeTestIndices(pocket.body.brep, pocket.floor, loop);
    EXPECT_EQ(indices.faceIndex, static_cast<std::int32_t>(floor));
    EXPECT_EQ(indices.edgeIndices, rim);

    {
        BisectionExecutor executor(pocket.body.brep);
        ExpectPocketSplit(Bodies(executor.RebuildByIndices(floor, rim, IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP)),
                          inputVolume);
    }
    {
        BisectionExecutor executor(pocket.body.brep);
        ExpectPocketSplit(Bodies(executor.ExtractBlindFeatureByIndices(floor, rim, kSubtractiveMode)), inputVolume);
    }
    {
        BisectionExecutor executor(pocket.body.brep);
        ExpectPocketSplit(
            Bodies(executor.RebuildLoopsByIndices(floor, {rim}, {IW_RB_EXTEND_SURFACE}, {IW_RB_FROM_OTHER_BREP})),
            inputVolume);
    }

    std::vector<std::uint32_t> pastTheEnd = rim;
    // One bad position between good ones, so a check of the first edge alone would let it through.
    pastTheEnd[1] = edgeCount;
    IwTA<IwEdge*> foreignRim = TA(other.rim);
    // Three edges belong to the right body and one does not: each edge has to be looked up, and
    // one miss must refuse the whole call.
    IwTA<IwEdge*> mixedRim = TA(std::vector<IwEdge*>{pocket.rim[0], other.rim[1], pocket.rim[2], pocket.rim[3]});
    IwTA<IwEdge*> ownRim = TA(pocket.rim);
    struct Row {
        const char* what;
        std::function<std::pair<IwBrep*, IwBrep*>(BisectionExecutor&)> run;
    };
    // The plain rebuilds ask for open sides, which need no closing or repair and succeed on this
    // pocket with valid arguments. An empty answer therefore comes from the lookup. The position
    // 0xFFFFFFFF is what -1 becomes as an unsigned number.
    const std::vector<Row> rows = {
        {"face position past the end",
         [&](BisectionExecutor& e) { return e.RebuildByIndices(faceCount, rim, IW_RB_NONE, IW_RB_NONE); }},
        {"face position -1",
         [&](BisectionExecutor& e) { return e.RebuildByIndices(0xFFFFFFFFu, rim, IW_RB_NONE, IW_RB_NONE); }},
        {"edge position past the end",
         [&](BisectionExecutor& e) { return e.RebuildByIndices(floor, pastTheEnd, IW_RB_NONE, IW_RB_NONE); }},
        {"blind, edge position past the end",
         [&](BisectionExecutor& e) { return e.ExtractBlindFeatureByIndices(floor, pastTheEnd, kSubtractiveMode); }},
        {"loops, edge position past the end",
         [&](BisectionExecutor& e) {
             // The first loop is valid and the second is not, so every loop must be resolved
             // before anything is cut.
             return e.RebuildLoopsByIndices(floor, {rim, pastTheEnd}, {IW_RB_NONE}, {IW_RB_NONE});
         }},
        {"loops, an empty loop among two",
         [&](BisectionExecutor& e) {
             // An empty loop beside a good one refuses the call; it is not skipped as if one loop
             // had been given.
             return e.RebuildLoopsByIndices(floor, {rim, {}}, {IW_RB_NONE}, {IW_RB_NONE});
         }},
        {"face of another body",
         [&](BisectionExecutor& e) { return e.Rebuild(other.floor, ownRim, IW_RB_NONE, IW_RB_NONE); }},
        {"blind, face of another body",
         [&](BisectionExecutor& e) { return e.ExtractBlindFeature(other.floor, ownRim, kSubtractiveMode); }},
        {"edges of another body",
         [&](BisectionExecutor& e) { return e.Rebuild(pocket.floor, foreignRim, IW_RB_NONE, IW_RB_NONE); }},
        {"blind, one edge of another body",
         [&](BisectionExecutor& e) { return e.ExtractBlindFeature(pocket.floor, mixedRim, kSubtractiveMode); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(row.run(executor));
        EXPECT_EQ(bodies.base, nullptr);
        EXPECT_EQ(bodies.feature, nullptr);
    }
    EXPECT_TRUE(holes::Snapshot(*pocket.body.brep) == before);
    EXPECT_TRUE(NearVolume(VolumeOf(*pocket.body.brep), inputVolume));
}

// ---------------------------------------------------------------------------------
// The attempt loop of the extractions, with a generator and attempts scripted here.

class ScriptedGenerator : public Orvant::IBisectionParametrizationGenerator {
  public:
    explicit ScriptedGenerator(std::vector<RebuildTypePair> pairs) : m_pairs(pairs.begin(), pairs.end()) {}
    // Notes the question before looking at the queue, so the last question, the one that gets no
    // proposal, is in `flags` as well.
    RebuildTypePair Next(bool baseFailed, bool featureFailed) override {
        flags.emplace_back(baseFailed, featureFailed);
        // A default pair is the sign that there is nothing left to propose, and it ends the run.
        if (m_pairs.empty()) return {};
        // A copy and not a reference, since pop_front destroys the element.
        const RebuildTypePair pair = m_pairs.front();
        m_pairs.pop_front();
        return pair;
    }
    // The clone takes over the remaining pairs and the flags noted so far; from then on the two go
    // their own ways.
    std::unique_ptr<Orvant::IBisectionParametrizationGenerator> Clone() const override {
        return std::make_unique<ScriptedGenerator>(*this);
    }
    std::vector<std::pair<bool, bool>> flags;

  private:
    std::deque<RebuildTypePair> m_pairs;
};

// What one scripted attempt yields: a body or none per side, with a status.
struct SideScript {
    // Body and status are set apart from each other, because a side can have a body that failed
    // its repair, or report success without a body.
    bool body;
    std::int32_t status;
};
struct AttemptScript {
    SideScript base;
    SideScript feature;
};

TEST(BisectionExecutor, AttemptsStopAtTheFirstSuccessOrWhenTheGeneratorEnds) {
    const RebuildTypePair a{IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP};
    const RebuildTypePair b{IW_RB_EXTEND_SURFACE, IW_RB_PLANAR_CAP};
    const RebuildTypePair c{IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP};
    // The four combinations of body and status. Only `good` on both sides ends a run.
    const SideScript good{true, kSuccess};
    const SideScript failed{true, kFailure};
    const SideScript missing{false, kSuccess};
    const SideScript refused{false, kFailure};
    struct Row {
        const char* what;
        std::vector<RebuildTypePair> pairs;
        BisectionOutcome last;  // statuses of the first pass
        std::vector<AttemptScript> attempts;
        // When a run succeeds, there are as many questions as attempts. When the generator runs
        // out there is one question more: three refused attempts give four entries in
        // expectedFlags.
        size_t expectedAttempts;
        std::vector<std::pair<bool, bool>> expectedFlags;
        AttemptScript expectedAnswer;
    };
    // A status of 0 is not success, so the first question is asked with both sides failed.
    const BisectionOutcome unknown{{nullptr, 0}, {nullptr, 0}};
    const BisectionOutcome bothGood{{nullptr, kSuccess}, {nullptr, kSuccess}};
    const BisectionOutcome baseBad{{nullptr, kFailure}, {nullptr, kSuccess}};
    // The flags follow the statuses alone, while stopping also needs both bodies. After {good,
    // missing} the next question is {false, false}, yet the run goes on. After {good, failed} it
    // is {false, true}, and after {failed, good} it is {true, false}.
    const std::vector<Row> rows = {
        {"success at once ends the run", {a, b, c}, unknown, {{good, good}}, 1, {{true, true}}, {good, good}},
        {"first-pass statuses steer the first question",
         {a},
         bothGood,
         {{good, good}},
         1,
         {{false, false}},
         {good, good}},
        {"first-pass base failure", {a}, baseBad, {{good, good}}, 1, {{true, false}}, {good, good}},
        {"a missing feature body goes on",
         {a, b},
         unknown,
         {{good, missing}, {good, good}},
         2,
         {{true, true}, {false, false}},
         {good, good}},
        {"a failed feature status goes on",
         {a, b, c},
         unknown,
         {{good, failed}, {failed, good}, {good, good}},
         3,
         {{true, true}, {false, true}, {true, false}},
         {good, good}},
        {"the generator ends: the last attempt is answered",
         {a, b},
         unknown,
         {{good, failed}, {missing, good}},
         2,
         {{true, true}, {false, true}, {false, false}},
         {missing, good}},
        {"refused attempts to the end",
         {a, b, c},
         unknown,
         {{refused, refused}, {refused, refused}, {refused, refused}},
         3,
         {{true, true}, {true, true}, {true, true}, {true, true}},
         {refused, refused}},
        {"nothing proposed: nothing answered", {}, unknown, {}, 0, {{true, true}}, {refused, refused}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared outside the inner block so that it outlives the answer and can still be asked
        // for its live objects at the end.
        IwContext context;
        {
            ScriptedGenerator generator(row.pairs);
            std::vector<RebuildTypePair> tried;
            const auto make = [&](const SideScript& side) {
                return Orvant::SideResult{side.body ? new (context) IwBrep() : nullptr, side.status};
            };
            BisectionOutcome answer =
                BisectionExecutor::RunAttempts(generator, row.last, [&](const RebuildTypePair& p) {
                    // The index is the number of attempts made so far, so it must be read before
                    // push_back: the other way round, the first attempt would take the second
                    // script. at() throws if the run makes more attempts than were scripted.
                    const AttemptScript& script = row.attempts.at(tried.size());
                    tried.push_back(p);
                    return BisectionOutcome{make(script.base), make(script.feature)};
                });
            EXPECT_EQ(tried.size(), row.expectedAttempts);
            for (size_t k = 0; k < tried.size(); ++k) EXPECT_EQ(tried[k], row.pairs[k]);
            EXPECT_EQ(generator.flags, row.expectedFlags);
            EXPECT_EQ(answer.base.brep != nullptr, row.expectedAnswer.base.body);
            EXPECT_EQ(answer.feature.brep != nullptr, row.expectedAnswer.feature.body);
            // With no attempt made, the row's expected statuses are placeholders, so just the
            // missing bodies are compared.
            if (!tried.empty()) {
                EXPECT_EQ(answer.base.status, row.expectedAnswer.base.status);
                EXPECT_EQ(answer.feature.status, row.expectedAnswer.feature.status);
            }
            // Only the answered bodies are alive; the earlier attempts' are freed.
            EXPECT_EQ(context.GetLiveObjectCount(),
                      static_cast<size_t>((answer.base.brep != nullptr) + (answer.feature.brep != nullptr)));
            // The answer's bodies belong to the caller, so the test has to free them. The count of
            // 0 below then covers the whole run.
            BisectionExecutor::DiscardBodies(answer);
        }
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
}

}  // namespace
