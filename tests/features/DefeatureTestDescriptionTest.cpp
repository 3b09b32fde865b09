// The test description that bisection runs leave in "c:/temp/doBisection" below the
// working directory: written only when that folder exists, line by line, with the
// input B-rep beside it; and runs that answer the same without it.
#include <BRepAlgoAPI_Defeaturing.hxx>

#include "BisectionExecutor.h"
#include "BisectionFixtures.h"

namespace {

using namespace bisection;
using Orvant::BisectionExecutor;

// These three lines open every description that the tests below compare in full. Four lines with
// values follow: loops, face, base types and feature types. That is why the tests count seven
// lines and read the loops at index 3.
const char* const kHeader = "[DefeatureTest]";
const char* const kTestName = "TestName = \"CAD-xxxx\"";
// The name keeps its forward slashes even when the directory is passed with backslashes, as the
// last test does.
const char* const kBrepLine = "BrepFileName = \"c:/temp/doBisection/brep.iwb\"";

// The separator goes before each position except the first, so {4, 7} gives "4, 7". An empty list
// gives "", which between "[ " and " ]" leaves two spaces.
std::string Join(const std::vector<std::uint32_t>& positions) {
    std::string text;
    for (size_t i = 0; i < positions.size(); ++i) text += (i ? ", " : "") + std::to_string(positions[i]);
    return text;
}

// Members are initialised in declaration order, so `body` has to stay first: `floor` and `rim` are
// looked up in its B-rep and point into it. They are valid only as long as `body` lives.
struct PocketCase {
    holes::BrepHolder body{BlockWithPocket()};
    IwFace* floor = holes::FaceNear(*body.brep, gp_Pnt(50, 30, 25));
    std::vector<IwEdge*> rim = PocketRim(*body.brep);
    // The position is counted in the order of holes::Faces, the order that FeatureFaceIndex is
    // compared with.
    int FloorIndex() const { return PositionOf(holes::Faces(*body.brep), floor); }
};

// The same order rule holds here: the wall and both rims point into `body`. The rims are told
// apart by height, kPlateZ for the top and 0 for the bottom.
struct ThroughCase {
    holes::BrepHolder body{PlateWithRoundHole()};
    IwFace* wall = holes::FaceNear(*body.brep, gp_Pnt(50, 30, 5));
    std::vector<IwEdge*> top = HoleRim(*body.brep, kPlateZ);
    std::vector<IwEdge*> bottom = HoleRim(*body.brep, 0.0);
};

// The volumes of what a run answered (0 for a missing body).
std::pair<double, double> Volumes(const Bodies& bodies) {
    return {bodies.base ? VolumeOf(*bodies.base) : 0.0, bodies.feature ? VolumeOf(*bodies.feature) : 0.0};
}

TEST(DefeatureTestDescription, RebuildWritesEveryLineWithTheValuesUsed) {
    // The folder has to exist before the run, since its presence decides whether anything is
    // written. Declared first, it is also destroyed last, after the executor and the bodies.
    const WorkingFolder folder(true);
    PocketCase pocket;
    IwTA<IwEdge*> rim = TA(pocket.rim);
    BisectionExecutor executor(pocket.body.brep);
    EXPECT_EQ(executor.GetConfigPath(), "c:/temp/doBisection/DefeatureConfig.toml");
    EXPECT_EQ(executor.TestDirectory(), "c:/temp/doBisection");
    const Bodies bodies(executor.Rebuild(pocket.floor, rim, IW_RB_PLANAR_CAP, IW_RB_FROM_OTHER_BREP));
    EXPECT_NE(bodies.base, nullptr);
    // The comparison is exact, spaces included. A single loop is written with one space between
    // the outer brackets, "[ [ 4, 7 ] ]", while the type lists and the several-loop form have two,
    // "[  [".
    const std::vector<std::string> expected = {
        kHeader,
        kTestName,
        kBrepLine,
        "EdgeLoopIndices = [ [ " + Join(EdgePositions(*pocket.body.brep, pocket.rim)) + " ] ]",
        "FeatureFaceIndex = " + std::to_string(pocket.FloorIndex()),
        "RebuildBases = [  [ \"IW_RB_PLANAR_CAP\" ] ]",
        "RebuildFeatures = [  [ \"IW_RB_FROM_OTHER_BREP\" ] ]",
    };
    EXPECT_EQ(folder.DescriptionLines(), expected);
    // The list is compared whole, so a stray third file or a different order fails too.
    EXPECT_EQ(folder.Files(),
              (std::vector<std::string>{"c:/temp/doBisection/DefeatureConfig.toml", "c:/temp/doBisection/brep.iwb"}));

    // The B-rep file is the input body in the kit's native format.
    IwContext context;
    IwBrep* read = nullptr;
    // The assertion ends the test on a failed read, before `read` is dereferenced.
    ASSERT_EQ(IwBrep::ReadFromFile(context, (folder.DescriptionFolder() / "brep.iwb").string(), read), IW_SUCCESS);
    // Declared after `context`, so the body is deleted before the context it was read into.
    const std::unique_ptr<IwBrep> owned(read);
    EXPECT_EQ(read->GetNumFaces(), pocket.body.brep->GetNumFaces());
    EXPECT_EQ(read->GetNumEdges(), pocket.body.brep->GetNumEdges());
    EXPECT_NEAR(VolumeOf(*read), VolumeOf(*pocket.body.brep), kVolumeTolerance * kBlockVolume);
}

// An extraction lists only the attempts after its first pass, and the several-loop
// form of the edge positions holds one inner list per loop.
TEST(DefeatureTestDescription, ExtractionsListTheirAttemptsAndLoops) {
    {
        // Each case has its own scope, so its folder and executor are gone before the next case
        // sets up a folder.
        const WorkingFolder folder(true);
        PocketCase pocket;
        IwTA<IwEdge*> rim = TA(pocket.rim);
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.ExtractBlindFeature(pocket.floor, rim, 2));
        EXPECT_NE(bodies.feature, nullptr);
        // The caller passes no types to an extraction; these are the ones it tried itself. One
        // inner list stands for one recorded attempt.
        EXPECT_EQ(folder.Value("RebuildBases"), "[  [ \"IW_RB_EXTEND_SURFACE\" ] ]");
        EXPECT_EQ(folder.Value("RebuildFeatures"), "[  [ \"IW_RB_FROM_OTHER_BREP\" ] ]");
        // Attempts are gathered inside the two type lines, so their number does not change the
        // number of lines.
        EXPECT_EQ(folder.DescriptionLines().size(), 7u);
    }
    {
        const WorkingFolder folder(true);
        ThroughCase plate;
        // The expected text is built from the same rims, so empty ones would match empty lists and
        // prove nothing.
        ASSERT_FALSE(plate.top.empty());
        ASSERT_FALSE(plate.bottom.empty());
        // The order given here, top before bottom, is the order of the inner lists in the
        // description.
        IwTA<IwTA<IwEdge*>> loops = Loops({plate.top, plate.bottom});
        BisectionExecutor executor(plate.body.brep);
        const Bodies bodies(executor.ExtractThroughFeature(plate.wall, loops, 2));
        EXPECT_NE(bodies.feature, nullptr);
        const std::vector<std::string> lines = folder.DescriptionLines();
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[3], "EdgeLoopIndices = [  [ " + Join(EdgePositions(*plate.body.brep, plate.top)) + " ],  [ " +
                                Join(EdgePositions(*plate.body.brep, plate.bottom)) + " ] ]");
        EXPECT_EQ(lines[4],
                  "FeatureFaceIndex = " + std::to_string(PositionOf(holes::Faces(*plate.body.brep), plate.wall)));
        // One attempt over two loops puts two types into one inner list. Two attempts would show
        // as two inner lists.
        EXPECT_EQ(lines[5], "RebuildBases = [  [ \"IW_RB_EXTEND_SURFACE\", \"IW_RB_EXTEND_SURFACE\" ] ]");
        EXPECT_EQ(lines[6], "RebuildFeatures = [  [ \"IW_RB_FROM_OTHER_BREP\", \"IW_RB_FROM_OTHER_BREP\" ] ]");
    }
    {
        // A rebuild over several loops records each loop's entry, used or not.
        const WorkingFolder folder(true);
        PocketCase pocket;
        BisectionExecutor executor(pocket.body.brep);
        // The same rim serves as both loops because only the record matters here; the bodies are
        // not checked.
        const Bodies bodies(executor.RebuildLoops(pocket.floor, Loops({pocket.rim, pocket.rim}),
                                                  TA(std::vector<IwRebuildBrepType>{IW_RB_EXTEND_SURFACE, IW_RB_NONE}),
                                                  TA(std::vector<IwRebuildBrepType>{IW_RB_PLANAR_CAP, IW_RB_NONE})));
        EXPECT_EQ(folder.Value("RebuildBases"), "[  [ \"IW_RB_EXTEND_SURFACE\", \"IW_RB_NONE\" ] ]");
        EXPECT_EQ(folder.Value("RebuildFeatures"), "[  [ \"IW_RB_PLANAR_CAP\", \"IW_RB_NONE\" ] ]");
    }
}

// Elements that are not the input body's are written as the face position -1 and
// the edge count, before the run answers {null, null}.
TEST(DefeatureTestDescription, ForeignElementsAreWrittenAsMinusOneAndTheEdgeCount) {
    const WorkingFolder folder(true);
    PocketCase pocket;
    // A second body of the same shape: its faces and edges match in geometry but are different
    // objects, so a lookup by position in the first body must not find them.
    PocketCase other;
    const std::uint32_t edgeCount = pocket.body.brep->GetNumEdges();
    std::vector<std::uint32_t> positions = EdgePositions(*pocket.body.brep, pocket.rim);
    {
        IwTA<IwEdge*> rim = TA(pocket.rim);
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.Rebuild(other.floor, rim, IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP));
        EXPECT_EQ(bodies.base, nullptr);
        EXPECT_EQ(bodies.feature, nullptr);
        EXPECT_EQ(folder.Value("FeatureFaceIndex"), "-1");
        // The rim does belong to the body, yet its positions are missing: with a foreign face the
        // loop is written empty.
        EXPECT_EQ(folder.Value("EdgeLoopIndices"), "[ [  ] ]");
        EXPECT_EQ(folder.Value("RebuildBases"), "[  [ \"IW_RB_EXTEND_SURFACE\" ] ]");
    }
    {
        std::vector<IwEdge*> mixed = pocket.rim;
        // Only one edge is swapped. Its slot gets the edge count and the others keep their
        // positions and order, so with 24 edges {12, 13, 14, 15} would become {12, 13, 24, 15}.
        mixed[2] = other.rim[2];
        positions[2] = edgeCount;
        IwTA<IwEdge*> loop = TA(mixed);
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.ExtractBlindFeature(pocket.floor, loop, 2));
        EXPECT_EQ(bodies.base, nullptr);
        EXPECT_EQ(bodies.feature, nullptr);
        // The face is the body's own and is written normally, so the refusal comes from the edge
        // alone.
        EXPECT_EQ(folder.Value("FeatureFaceIndex"), std::to_string(pocket.FloorIndex()));
        EXPECT_EQ(folder.Value("EdgeLoopIndices"), "[ [ " + Join(positions) + " ] ]");
        EXPECT_EQ(folder.Value("RebuildBases"),
                  "[  [ \"IW_RB_EXTEND_SURFACE\" ] ]");  // the default generator's one try
    }
}

// The folder holds the last run's case only.
TEST(DefeatureTestDescription, TwoRunsLeaveTheSecondRunsCase) {
    // Both runs share this folder, so what the first leaves behind is still there when the second
    // starts.
    const WorkingFolder folder(true);
    {
        PocketCase pocket;
        IwTA<IwEdge*> rim = TA(pocket.rim);
        BisectionExecutor executor(pocket.body.brep);
        const Bodies bodies(executor.Rebuild(pocket.floor, rim, IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP));
    }
    ThroughCase plate;
    IwTA<IwTA<IwEdge*>> loops = Loops({plate.top, plate.bottom});
    BisectionExecutor executor(plate.body.brep);
    const Bodies bodies(executor.ExtractThroughFeature(plate.wall, loops, 0));
    // Appending to the first run's file would give fourteen lines; seven show that it was
    // replaced.
    EXPECT_EQ(folder.DescriptionLines().size(), 7u);
    EXPECT_EQ(folder.Value("RebuildBases"), "[  [ \"IW_RB_EXTEND_SURFACE\", \"IW_RB_EXTEND_SURFACE\" ] ]");
    IwContext context;
    IwBrep* read = nullptr;
    ASSERT_EQ(IwBrep::ReadFromFile(context, (folder.DescriptionFolder() / "brep.iwb").string(), read), IW_SUCCESS);
    const std::unique_ptr<IwBrep> owned(read);
    // The plate's face count and volume show that the B-rep file was replaced along with the text.
    EXPECT_EQ(read->GetNumFaces(), plate.body.brep->GetNumFaces());
    EXPECT_NEAR(VolumeOf(*read), VolumeOf(*plate.body.brep), kVolumeTolerance * kBlockVolume);
}

// Without the folder no file is made, nothing is recorded, and every kind of run
// answers the same bodies as with it.
TEST(DefeatureTestDescription, WithoutTheFolderNothingIsWrittenAndTheAnswerIsTheSame) {
    struct Row {
        const char* what;
        std::function<std::pair<IwBrep*, IwBrep*>(BisectionExecutor&, PocketCase&, ThroughCase&)> run;
        // Selects the body the executor is built on. It has to match the case whose elements `run`
        // passes, since elements of another body are answered with {null, null}.
        bool pocket;
    };
    const std::vector<Row> rows = {
        {"rebuild",
         [](BisectionExecutor& e, PocketCase& p, ThroughCase&) {
             IwTA<IwEdge*> rim = TA(p.rim);
             return e.Rebuild(p.floor, rim, IW_RB_EXTEND_SURFACE, IW_RB_PLANAR_CAP);
         },
         true},
        {"blind extraction",
         [](BisectionExecutor& e, PocketCase& p, ThroughCase&) {
             IwTA<IwEdge*> rim = TA(p.rim);
             return e.ExtractBlindFeature(p.floor, rim, 2);
         },
         true},
        {"through extraction",
         [](BisectionExecutor& e, PocketCase&, ThroughCase& t) {
             IwTA<IwTA<IwEdge*>> loops = Loops({t.top, t.bottom});
             return e.ExtractThroughFeature(t.wall, loops, 2);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Volumes are kept instead of bodies, because the bodies end with each pass of the inner
        // loop.
        std::pair<double, double> with, without;
        for (const bool withFolder : {true, false}) {
            const WorkingFolder folder(withFolder);
            // Both cases are built anew in each pass, so the second run starts from an input that
            // the first has not touched.
            PocketCase pocket;
            ThroughCase plate;
            BisectionExecutor executor(row.pocket ? pocket.body.brep : plate.body.brep);
            const Bodies bodies(row.run(executor, pocket, plate));
            // Volumes() gives 0 for a missing body, so without these assertions two failed runs
            // would compare as equal.
            ASSERT_NE(bodies.base, nullptr);
            ASSERT_NE(bodies.feature, nullptr);
            (withFolder ? with : without) = Volumes(bodies);
            if (withFolder) {
                EXPECT_EQ(executor.GetAttempts().size(), 1u);
                EXPECT_EQ(folder.Files().size(), 2u);
            } else {
                // The run did the same work as with the folder, but its attempts are not recorded.
                EXPECT_TRUE(executor.GetAttempts().empty());
                EXPECT_TRUE(folder.Files().empty());
            }
        }
        EXPECT_NEAR(with.first, without.first, kVolumeTolerance * kBlockVolume);
        EXPECT_NEAR(with.second, without.second, kVolumeTolerance * kBlockVolume);
    }
}

// The steps do nothing without the write flag or an open stream.
TEST(DefeatureTestDescription, StepsNeedTheFlagAndAnOpenStream) {
    const WorkingFolder folder(true);
    PocketCase pocket;
    BisectionExecutor executor(pocket.body.brep);
    const std::string path = executor.GetConfigPath();
    std::ofstream off = executor.OpenTestFile(path, false);
    EXPECT_FALSE(off.is_open());
    EXPECT_TRUE(folder.Files().empty());
    std::ofstream closed;
    std::ofstream open = executor.OpenTestFile(path, true);
    ASSERT_TRUE(open.is_open());
    // Each stream lacks exactly one of the two conditions, so every step is refused once for each
    // reason.
    for (std::ofstream* stream : {&closed, &open}) {
        const bool write = stream == &closed;  // the closed stream with the flag, the open one without it
        EXPECT_FALSE(executor.RecordRebuildTypes(*stream, IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP, write));
        EXPECT_FALSE(executor.RecordRebuildTypeLists(*stream, {IW_RB_NONE}, {IW_RB_NONE}, write));
        EXPECT_FALSE(executor.WriteTestBrep(*stream, executor.TestDirectory(), pocket.body.brep, {1}, 0, write));
        EXPECT_FALSE(executor.WriteTestBrepLoops(*stream, executor.TestDirectory(), pocket.body.brep, {{1}}, 0, write));
        EXPECT_FALSE(executor.WriteRebuildTypesAndClose(*stream, write));
    }
    // A refused call must leave no attempt behind, or it would appear in the type lists expected
    // at the end.
    EXPECT_TRUE(executor.GetAttempts().empty());
    // Without the flag the closing step leaves the stream open, and the calls below still write to
    // it.
    EXPECT_TRUE(open.is_open());
    // Recording only collects the types. They reach the file in WriteRebuildTypesAndClose, so the
    // type lines come last although they are recorded before the B-rep step.
    EXPECT_TRUE(executor.RecordRebuildTypes(open, IW_RB_PLANAR_CAP, IW_RB_NONE, true));
    // A second attempt, this one with two loops, becomes the second inner list. The value 7 is
    // written as "IW_RB_NONE".
    EXPECT_TRUE(executor.RecordRebuildTypeLists(open, {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP},
                                                {IW_RB_NONE, static_cast<IwRebuildBrepType>(7)}, true));
    // The positions and the face index are written as given: {{4, 7}, {9, 12}} and 3 come back
    // unchanged in the expected lines.
    EXPECT_TRUE(
        executor.WriteTestBrepLoops(open, "c:\\temp\\doBisection", pocket.body.brep, {{4, 7}, {9, 12}}, 3, true));
    // Closing flushes the stream, so the description can be read back complete below.
    EXPECT_TRUE(executor.WriteRebuildTypesAndClose(open, true));
    EXPECT_FALSE(open.is_open());
    const std::vector<std::string> expected = {
        kHeader,
        kTestName,
        kBrepLine,
        "EdgeLoopIndices = [  [ 4, 7 ],  [ 9, 12 ] ]",
        "FeatureFaceIndex = 3",
        "RebuildBases = [  [ \"IW_RB_PLANAR_CAP\" ],  [ \"IW_RB_EXTEND_SURFACE\", \"IW_RB_FROM_OTHER_BREP\" ] ]",
        "RebuildFeatures = [  [ \"IW_RB_NONE\" ],  [ \"IW_RB_NONE\", \"IW_RB_NONE\" ] ]",
    };
    EXPECT_EQ(folder.DescriptionLines(), expected);
}

}  // namespace
