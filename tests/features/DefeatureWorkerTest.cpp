// The workers behind the three bisection script functions, on B-rep entities of the
// host's database: failed lookups, the rebuild-type texts, the feature side of a
// loop, and the two new entities that together make the original body.
#include "DefeatureWorker.h"

#include <gp_Pln.hxx>
#include "AId.h"
#include "BisectionFixtures.h"
#include "BrepElementIdAdministration.h"
#include "BrepReferenceInterface.h"
#include "CADEntity.h"
#include "IwLine.h"
#include "MachinedParts.h"
#include "Utilities.h"

namespace {

using namespace bisection;
using Orvant::DefeatureWorker;
using Side = Orvant::DefeatureWorker::RebuildSide;

std::uint32_t IdOf(const IwAObject* element) {
    return static_cast<std::uint32_t>(Orvant::BrepElementIdAdministration::GetInstance().GetElementId(element));
}

std::vector<std::uint32_t> IdsOf(const std::vector<IwEdge*>& edges) {
    std::vector<std::uint32_t> ids;
    for (IwEdge* e : edges) ids.push_back(IdOf(e));
    return ids;
}

// A B-rep entity made from a shape, as the host makes one for a body it loads.
struct Entity {
    Orvant::UnknownPTR<Orvant::OVId> id;
    IwBrep* brep = nullptr;
    explicit Entity(const TopoDS_Shape& shape)
        : brep(OcctBrepBridge::BrepFromShape(Orvant::Utilities::m_globalContext, shape)) {
        EXPECT_NE(brep, nullptr);
        id = Orvant::CADEntity::CreateCADEntity(brep, Orvant::AbstractCADEntity::TypeBrep, nullptr);
    }
    IwFace* FaceNear(const gp_Pnt& p) const { return holes::FaceNear(*brep, p); }
};

class DefeatureWorkerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (auto* reference = Orvant::BrepReferenceInterface::GetInstance(false)) reference->ReleaseSideBreps();
        Orvant::CADEntity::EraseAll();
    }
    DefeatureWorker& worker = DefeatureWorker::GetInstance();
};

// The bodies behind the ids of an answer; null for an id without entity.
std::vector<IwBrep*> BodiesOf(const Orvant::MemberPTR<Orvant::ArrayMem>& answer) {
    std::vector<IwBrep*> bodies;
    for (std::int32_t i = 0; i < answer->NofElements(); ++i) {
        Orvant::AId* id = answer->GetMember(i)->GetAsAId(true);
        EXPECT_NE(id, nullptr) << "element " << i << " is no id";
        const Orvant::CADEntity* entity =
            id != nullptr ? Orvant::CADEntity::GetFromId(id->GetId(), false, true) : nullptr;
        bodies.push_back(entity != nullptr ? dynamic_cast<IwBrep*>(entity->GetKernelEntity()) : nullptr);
    }
    return bodies;
}

::testing::AssertionResult SplitsInto(const Orvant::MemberPTR<Orvant::ArrayMem>& answer, double input, double base,
                                      double feature) {
    const std::vector<IwBrep*> bodies = BodiesOf(answer);
    if (bodies.size() != 2) return ::testing::AssertionFailure() << bodies.size() << " ids";
    if (bodies[0] == nullptr || bodies[1] == nullptr) return ::testing::AssertionFailure() << "a body is missing";
    for (IwBrep* body : bodies)
        if (const auto valid = holes::IsValidClosedSolid(ShapeOf(*body)); !valid) return valid;
    const double b = VolumeOf(*bodies[0]);
    const double f = VolumeOf(*bodies[1]);
    const double slack = kVolumeTolerance * kBlockVolume;
    if (std::abs(b - base) > slack || std::abs(f - feature) > slack || std::abs(b - f - input) > slack)
        return ::testing::AssertionFailure()
               << "volumes " << b << " and " << f << ", expected " << base << " and " << feature;
    return ::testing::AssertionSuccess();
}

TEST(RebuildTypeFromText, ExactTextsSelectTheKitsTypes) {
    struct Row {
        const char* text;
        IwRebuildBrepType base;
        IwRebuildBrepType feature;
    };
    const std::vector<Row> rows = {
        {"IW_RB_INNER_LOOP", IW_RB_EXTEND_SURFACE, IW_RB_EXTEND_SURFACE},
        {"IW_RB_PLANAR_CAP", IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP},
        {"IW_RB_FROM_SURFACE", IW_RB_EXTEND_SURFACE, IW_RB_EXTEND_SURFACE},
        {"IW_RB_EXTEND_SURFACE", IW_RB_EXTEND_SURFACE, IW_RB_EXTEND_SURFACE},
        {"IW_RB_NSIDED_PATCH", IW_RB_EXTEND_SURFACE, IW_RB_NONE},
        {"IW_RB_FROM_OTHER_BREP", IW_RB_FROM_OTHER_BREP, IW_RB_FROM_OTHER_BREP},
        {"IW_RB_NONE", IW_RB_NONE, IW_RB_NONE},
        {"", IW_RB_NONE, IW_RB_NONE},
        {"iw_rb_planar_cap", IW_RB_NONE, IW_RB_NONE},
        {"IW_RB_PLANAR_CAP ", IW_RB_NONE, IW_RB_NONE},
        {" IW_RB_PLANAR_CAP", IW_RB_NONE, IW_RB_NONE},
        {"IW_RB_PLANAR", IW_RB_NONE, IW_RB_NONE},
        {"1", IW_RB_NONE, IW_RB_NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        EXPECT_EQ(DefeatureWorker::RebuildTypeFromText(row.text, Side::Base), row.base);
        EXPECT_EQ(DefeatureWorker::RebuildTypeFromText(row.text, Side::Feature), row.feature);
    }
    EXPECT_EQ(DefeatureWorker::RebuildTypeFromText(std::string("IW_RB_PLANAR_CAP\0x", 18), Side::Base), IW_RB_NONE);
}

TEST_F(DefeatureWorkerTest, FailedLookupsAnswerAnEmptyArrayAndCreateNothing) {
    const Entity pocket(BlockWithPocket());
    const Entity sheet(BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, 10, 0, 10).Face());
    IwLine* line = nullptr;
    IwContext& context = Orvant::Utilities::m_globalContext;
    ASSERT_EQ(IwLine::CreateLineSegment(context, 3, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), line), IW_SUCCESS);
    auto* curves = new (context) IwTA<IwCurve*>(context);
    curves->Add(line);
    Orvant::UnknownPTR<Orvant::OVId> curvesId =
        Orvant::CADEntity::CreateCADEntity(curves, Orvant::AbstractCADEntity::TypeCurves, nullptr);
    Orvant::UnknownPTR<Orvant::OVId> nobody(new Orvant::OVId(2147483000));
    Orvant::UnknownPTR<Orvant::OVId> noId;

    const std::uint32_t floor = IdOf(pocket.FaceNear(gp_Pnt(50, 30, 25)));
    std::vector<std::uint32_t> rim = IdsOf(PocketRim(*pocket.brep));
    std::vector<std::uint32_t> rimAndFace = rim;
    rimAndFace.push_back(floor);
    std::vector<std::uint32_t> rimAndNothing = rim;
    rimAndNothing.insert(rimAndNothing.begin(), 2147483001u);
    std::vector<std::uint32_t> none;
    std::vector<std::uint32_t> faceOnly = {floor};
    std::vector<std::uint32_t> sheetEdges = IdsOf(Edges(*sheet.brep));
    std::string extend = "IW_RB_EXTEND_SURFACE";
    std::string other = "IW_RB_FROM_OTHER_BREP";
    Orvant::UnknownPTR<Orvant::OVId> pocketId = pocket.id;
    Orvant::UnknownPTR<Orvant::OVId> sheetId = sheet.id;
    struct Row {
        const char* what;
        std::function<Orvant::MemberPTR<Orvant::ArrayMem>()> call;
    };
    const std::vector<Row> rows = {
        {"bisect: no entity", [&] { return worker.BisectAndRebuild(nobody, floor, rim, extend, other); }},
        {"bisect: an empty id", [&] { return worker.BisectAndRebuild(noId, floor, rim, extend, other); }},
        {"bisect: a curve array", [&] { return worker.BisectAndRebuild(curvesId, floor, rim, extend, other); }},
        {"bisect: face id 0", [&] { return worker.BisectAndRebuild(pocketId, 0, rim, extend, other); }},
        {"bisect: the face id names an edge",
         [&] { return worker.BisectAndRebuild(pocketId, rim[0], rim, extend, other); }},
        {"bisect: an edge id names a face",
         [&] { return worker.BisectAndRebuild(pocketId, floor, rimAndFace, extend, other); }},
        {"bisect: an edge id names nothing",
         [&] { return worker.BisectAndRebuild(pocketId, floor, rimAndNothing, extend, other); }},
        {"blind: no entity", [&] { return worker.CreateBlindFeature(nobody, rim); }},
        {"blind: a curve array", [&] { return worker.CreateBlindFeature(curvesId, rim); }},
        {"blind: an edge id names a face", [&] { return worker.CreateBlindFeature(pocketId, faceOnly); }},
        {"blind: an edge id names nothing", [&] { return worker.CreateBlindFeature(pocketId, rimAndNothing); }},
        {"blind: no edge id", [&] { return worker.CreateBlindFeature(pocketId, none); }},
        {"blind: a first edge with one face", [&] { return worker.CreateBlindFeature(sheetId, sheetEdges); }},
        {"through: no entity", [&] { return worker.CreateThroughFeature(nobody, rim, rim); }},
        {"through: no edge in the first loop", [&] { return worker.CreateThroughFeature(pocketId, faceOnly, rim); }},
        {"through: a first edge with one face",
         [&] { return worker.CreateThroughFeature(sheetId, sheetEdges, sheetEdges); }},
    };
    const std::size_t entities = Orvant::CADEntity::Count();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Orvant::MemberPTR<Orvant::ArrayMem> answer = row.call();
        EXPECT_EQ(answer->NofElements(), 0);
        EXPECT_EQ(answer->GetTypeName(), "");
        EXPECT_EQ(Orvant::CADEntity::Count(), entities);
    }
}

// The rebuild texts reach the executor as the types that they select, each side by
// its own column; the description of the run names the values used.
TEST_F(DefeatureWorkerTest, BisectAndRebuildRunsWithTheTypesOfTheTexts) {
    struct Row {
        std::string base, feature;
        const char* recordedBase;
        const char* recordedFeature;
        bool closed;  // both bodies come back as closed solids
    };
    const std::vector<Row> rows = {
        {"IW_RB_INNER_LOOP", "IW_RB_FROM_OTHER_BREP", "IW_RB_EXTEND_SURFACE", "IW_RB_FROM_OTHER_BREP", true},
        {"IW_RB_PLANAR_CAP", "IW_RB_FROM_OTHER_BREP", "IW_RB_PLANAR_CAP", "IW_RB_FROM_OTHER_BREP", true},
        {"IW_RB_NSIDED_PATCH", "IW_RB_NSIDED_PATCH", "IW_RB_EXTEND_SURFACE", "IW_RB_NONE", false},
        {"iw_rb_planar_cap", "IW_RB_PLANAR_CAP ", "IW_RB_NONE", "IW_RB_NONE", false},
        {"IW_RB_NONE", "IW_RB_EXTEND_SURFACE", "IW_RB_NONE", "IW_RB_EXTEND_SURFACE", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.base + " / " + row.feature);
        const WorkingFolder folder(true);
        const Entity pocket(BlockWithPocket());
        const double input = VolumeOf(*pocket.brep);
        const holes::TopologySnapshot before = holes::Snapshot(*pocket.brep);
        Orvant::UnknownPTR<Orvant::OVId> id = pocket.id;
        std::vector<std::uint32_t> rim = IdsOf(PocketRim(*pocket.brep));
        std::string base = row.base;
        std::string feature = row.feature;
        const Orvant::MemberPTR<Orvant::ArrayMem> answer =
            worker.BisectAndRebuild(id, IdOf(pocket.FaceNear(gp_Pnt(50, 30, 25))), rim, base, feature);
        EXPECT_EQ(folder.Value("RebuildBases"), std::string("[  [ \"") + row.recordedBase + "\" ] ]");
        EXPECT_EQ(folder.Value("RebuildFeatures"), std::string("[  [ \"") + row.recordedFeature + "\" ] ]");
        ASSERT_EQ(answer->NofElements(), 2);
        if (row.closed) {
            EXPECT_TRUE(SplitsInto(answer, input, kBlockVolume, kPocketVolume));
        }
        EXPECT_TRUE(holes::Snapshot(*pocket.brep) == before);
        Orvant::CADEntity::EraseAll();
    }
}

// An empty loop is refused by the executor: two ids for missing bodies, and no entity.
TEST_F(DefeatureWorkerTest, BisectAndRebuildWithoutEdgesAnswersTwoIdsOfNothing) {
    const WorkingFolder folder(true);
    const Entity pocket(BlockWithPocket());
    Orvant::UnknownPTR<Orvant::OVId> id = pocket.id;
    std::vector<std::uint32_t> none;
    std::string extend = "IW_RB_EXTEND_SURFACE";
    const std::size_t entities = Orvant::CADEntity::Count();
    const Orvant::MemberPTR<Orvant::ArrayMem> answer =
        worker.BisectAndRebuild(id, IdOf(pocket.FaceNear(gp_Pnt(50, 30, 25))), none, extend, extend);
    ASSERT_EQ(answer->NofElements(), 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        Orvant::AId* element = answer->GetMember(i)->GetAsAId(true);
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->GetId().IsNull());
    }
    EXPECT_EQ(Orvant::CADEntity::Count(), entities);
    EXPECT_TRUE(folder.Files().empty());
}

TEST_F(DefeatureWorkerTest, BlindFeatureOfAPocket) {
    const Entity pocket(BlockWithPocket());
    const double input = VolumeOf(*pocket.brep);
    const holes::TopologySnapshot before = holes::Snapshot(*pocket.brep);
    Orvant::UnknownPTR<Orvant::OVId> id = pocket.id;
    // The rim in any order and starting at any edge: both faces of the first edge are
    // candidates, and the smaller side is the feature.
    const std::vector<IwEdge*> rim = PocketRim(*pocket.brep);
    ASSERT_EQ(rim.size(), 4u);
    for (const std::vector<IwEdge*>& loop : {rim, std::vector<IwEdge*>{rim[3], rim[1], rim[2], rim[0]}}) {
        std::vector<std::uint32_t> ids = IdsOf(loop);
        const Orvant::MemberPTR<Orvant::ArrayMem> answer = worker.CreateBlindFeature(id, ids);
        EXPECT_TRUE(SplitsInto(answer, input, kBlockVolume, kPocketVolume));
    }
    EXPECT_TRUE(holes::Snapshot(*pocket.brep) == before);
    EXPECT_EQ(Orvant::CADEntity::Count(), 5u);  // the input and two bodies per call
}

TEST_F(DefeatureWorkerTest, ThroughFeatureOfAHole) {
    const Entity plate(PlateWithRoundHole());
    const double input = VolumeOf(*plate.brep);
    Orvant::UnknownPTR<Orvant::OVId> id = plate.id;
    std::vector<std::uint32_t> top = IdsOf(HoleRim(*plate.brep, kPlateZ));
    std::vector<std::uint32_t> bottom = IdsOf(HoleRim(*plate.brep, 0.0));
    ASSERT_FALSE(top.empty());
    ASSERT_FALSE(bottom.empty());
    {
        const Orvant::MemberPTR<Orvant::ArrayMem> answer = worker.CreateThroughFeature(id, top, bottom);
        EXPECT_TRUE(SplitsInto(answer, input, kPlateVolume, kRoundHoleVolume));
    }
    {
        // A face id and an id of nothing in the second loop are left out of the loop,
        // but the platform's side bodies are asked for the ids as given, and it
        // refuses groups with ids that name no edge: no side to tell, no answer.
        std::vector<std::uint32_t> noisy = bottom;
        noisy.insert(noisy.begin(), IdOf(plate.FaceNear(gp_Pnt(50, 30, 5))));
        noisy.push_back(2147483002u);
        const std::size_t entities = Orvant::CADEntity::Count();
        const Orvant::MemberPTR<Orvant::ArrayMem> answer = worker.CreateThroughFeature(id, top, noisy);
        EXPECT_EQ(answer->NofElements(), 0);
        EXPECT_EQ(Orvant::CADEntity::Count(), entities);
    }
}

// The block split round its middle: both sides have the same area, and the first
// face of the first loop edge marks the feature side.
TEST_F(DefeatureWorkerTest, EqualSidesTakeTheFirstFaceOfTheFirstEdge) {
    const WorkingFolder folder(true);
    const Entity halves(TwoHalves());
    Orvant::UnknownPTR<Orvant::OVId> id = halves.id;
    const std::vector<IwEdge*> middle = EdgesIn(*halves.brep, gp_Pnt(50, 0, 0), gp_Pnt(50, kBlockY, kBlockZ));
    ASSERT_EQ(middle.size(), 4u);
    IwTA<IwFace*> ordered;
    ASSERT_EQ(middle[0]->GetFacesOrdered(ordered), IW_SUCCESS);
    ASSERT_EQ(ordered.GetSize(), 2u);
    std::vector<std::uint32_t> ids = IdsOf(middle);
    const std::size_t entities = Orvant::CADEntity::Count();
    const Orvant::MemberPTR<Orvant::ArrayMem> answer = worker.CreateBlindFeature(id, ids);
    EXPECT_EQ(answer->NofElements(), 2);
    EXPECT_EQ(folder.Value("FeatureFaceIndex"), std::to_string(PositionOf(holes::Faces(*halves.brep), ordered[0])));
    // Whatever the attempts gave: an entity per body that exists, none for a missing one.
    const std::vector<IwBrep*> bodies = BodiesOf(answer);
    EXPECT_EQ(Orvant::CADEntity::Count(),
              entities + static_cast<std::size_t>(
                             std::count_if(bodies.begin(), bodies.end(), [](IwBrep* b) { return b != nullptr; })));
}

TEST(BrepFacesArea, SumsTheAreasOfTheFacesSurfaces) {
    holes::BrepHolder box(holes::Block());
    EXPECT_NEAR(Orvant::getBrepFacesArea(box.brep, 1e-4), 2.0 * (100 * 60 + 100 * 40 + 60 * 40), 1e-3);
    EXPECT_EQ(Orvant::getBrepFacesArea(nullptr, 1e-4), 0.0);
}

TEST_F(DefeatureWorkerTest, EdgesByIdsKeepsTheEdgesInIdOrder) {
    const Entity pocket(BlockWithPocket());
    const std::vector<IwEdge*> rim = PocketRim(*pocket.brep);
    const std::vector<std::uint32_t> ids = {
        IdOf(rim[2]), IdOf(pocket.FaceNear(gp_Pnt(50, 30, 25))), 0u, IdOf(rim[0]), 2147483003u, IdOf(rim[2])};
    EXPECT_EQ(holes::ToVector(Orvant::getEdgesByIds(ids)), (std::vector<IwEdge*>{rim[2], rim[0], rim[2]}));
    EXPECT_EQ(Orvant::getEdgesByIds({}).GetSize(), 0u);
}

// The split that a worker answers for `loops` (one: a blind feature; two: a through
// feature) of `entity`, checked against the input: both bodies there, closed and
// fitting. False with the reason when not.
::testing::AssertionResult WorkerSplits(const Entity& entity, const std::vector<std::vector<IwEdge*>>& loops) {
    DefeatureWorker& worker = DefeatureWorker::GetInstance();
    Orvant::UnknownPTR<Orvant::OVId> id = entity.id;
    std::vector<std::uint32_t> first = IdsOf(loops.front());
    const Orvant::MemberPTR<Orvant::ArrayMem> answer = loops.size() == 1 ? worker.CreateBlindFeature(id, first) : [&] {
        std::vector<std::uint32_t> second = IdsOf(loops.back());
        return worker.CreateThroughFeature(id, first, second);
    }();
    const std::vector<IwBrep*> bodies = BodiesOf(answer);
    if (bodies.size() != 2 || bodies[0] == nullptr || bodies[1] == nullptr)
        return ::testing::AssertionFailure() << "no split";
    return parts::Fits(ShapeOf(*entity.brep), ShapeOf(*bodies[0]), ShapeOf(*bodies[1]));
}

// Each machined part through the script functions' workers: the feature comes off
// whole, the base is the stock, and the input stays as it was.
TEST_F(DefeatureWorkerTest, MachinedPartsSplitAsBlindOrThroughFeatures) {
    for (const parts::Part& part : parts::AllParts()) {
        SCOPED_TRACE(part.name);
        const Entity entity(part.shape);
        const holes::TopologySnapshot before = holes::Snapshot(*entity.brep);
        std::vector<std::vector<IwEdge*>> loops;
        for (const parts::Part::Rim& rim : part.rims) loops.push_back(parts::LoopOf(*entity.brep, rim));
        const std::size_t entities = Orvant::CADEntity::Count();
        EXPECT_TRUE(WorkerSplits(entity, loops));
        ASSERT_EQ(Orvant::CADEntity::Count(), entities + 2);
        // The two newest entities are the base and the feature.
        const std::vector<std::int64_t> ids = Orvant::CADEntity::AllIds();
        const auto* base =
            dynamic_cast<const IwBrep*>(Orvant::CADEntity::GetFromNumber(ids[ids.size() - 2])->GetKernelEntity());
        ASSERT_NE(base, nullptr);
        const double stock = parts::PreciseVolume(part.stock);
        EXPECT_NEAR(parts::PreciseVolume(ShapeOf(*base)), stock, 1e-6 * stock);
        EXPECT_TRUE(holes::Snapshot(*entity.brep) == before);
    }
}

// The sweep over the machined parts, as a user would try them: every candidate loop
// (inner loops, and rims cut into pieces by a seam) that separates the part alone is
// split as a blind feature, every pair of them that separates it only together as a
// through feature. At least 90% must split, and every split must fit.
TEST_F(DefeatureWorkerTest, SweepSplitsNineInTenFeaturesAndEverySplitFits) {
    int features = 0;
    int split = 0;
    int fitting = 0;
    std::vector<std::string> unsplit;
    const std::vector<TopoDS_Shape> shapes = parts::SweepShapes();
    for (size_t index = 0; index < shapes.size(); ++index) {
        const std::string name = "sweep part " + std::to_string(index);
        const Entity entity(shapes[index]);
        const std::vector<std::vector<IwEdge*>> candidates = parts::CandidateLoops(*entity.brep);
        std::vector<std::vector<std::vector<IwEdge*>>> runs;
        std::vector<bool> alone(candidates.size(), false);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            alone[i] = parts::Separates(*entity.brep, candidates[i]);
            if (alone[i]) runs.push_back({candidates[i]});
        }
        for (std::size_t i = 0; i < candidates.size(); ++i)
            for (std::size_t k = i + 1; k < candidates.size(); ++k) {
                if (alone[i] || alone[k]) continue;
                std::vector<IwEdge*> both = candidates[i];
                both.insert(both.end(), candidates[k].begin(), candidates[k].end());
                if (parts::Separates(*entity.brep, both)) runs.push_back({candidates[i], candidates[k]});
            }
        for (const auto& loops : runs) {
            SCOPED_TRACE(name + (loops.size() == 1 ? ", blind" : ", through"));
            ++features;
            const ::testing::AssertionResult result = WorkerSplits(entity, loops);
            if (result) {
                ++split;
                ++fitting;
            } else if (std::string(result.message()) == "no split") {
                unsplit.push_back(name + (loops.size() == 1 ? ", blind" : ", through"));
            } else {
                ++split;
                ADD_FAILURE() << "a split that does not fit: " << result.message();
            }
        }
        Orvant::CADEntity::EraseAll();
    }
    std::cout << "sweep: " << features << " features, " << split << " split, " << fitting << " fit" << std::endl;
    for (const std::string& what : unsplit) std::cout << "not split: " << what << std::endl;
    RecordProperty("features", features);
    RecordProperty("split", split);
    EXPECT_GE(features, 10);
    EXPECT_GE(10 * split, 9 * features);
    EXPECT_EQ(fitting, split);
}

// Each machined part through "ZOKH_BisectAndRebuild"'s worker with every pair of
// rebuild texts: whatever the executor answers after its repairs is sound. Two closed
// bodies fit the input; an open side is a valid shell; a refused pair answers no body
// at all; the input stays as it was.
class MachinedPartRebuildTest : public ::testing::TestWithParam<size_t> {
  protected:
    void TearDown() override {
        if (auto* reference = Orvant::BrepReferenceInterface::GetInstance(false)) reference->ReleaseSideBreps();
        Orvant::CADEntity::EraseAll();
    }
};

TEST_P(MachinedPartRebuildTest, EveryPairOfTextsAnswersSoundBodies) {
    const char* const texts[] = {"IW_RB_NONE", "IW_RB_PLANAR_CAP", "IW_RB_EXTEND_SURFACE", "IW_RB_FROM_OTHER_BREP"};
    const parts::Part part = parts::AllParts().at(GetParam());
    SCOPED_TRACE(part.name);
    const Entity entity(part.shape);
    const holes::TopologySnapshot before = holes::Snapshot(*entity.brep);
    std::vector<IwEdge*> all;
    std::vector<IwEdge*> first;
    for (const parts::Part::Rim& rim : part.rims) {
        const std::vector<IwEdge*> loop = parts::LoopOf(*entity.brep, rim);
        if (first.empty()) first = loop;
        all.insert(all.end(), loop.begin(), loop.end());
    }
    const std::uint32_t faceId = IdOf(parts::FeatureFaceOf(part, first));
    int closedSplits = 0;
    for (const char* baseText : texts) {
        for (const char* featureText : texts) {
            SCOPED_TRACE(std::string(baseText) + " / " + featureText);
            Orvant::UnknownPTR<Orvant::OVId> id = entity.id;
            std::vector<std::uint32_t> ids = IdsOf(all);
            std::string base = baseText;
            std::string feature = featureText;
            const std::vector<IwBrep*> bodies =
                BodiesOf(DefeatureWorker::GetInstance().BisectAndRebuild(id, faceId, ids, base, feature));
            ASSERT_EQ(bodies.size(), 2u);
            if (bodies[0] == nullptr || bodies[1] == nullptr) {
                EXPECT_EQ(bodies[0], bodies[1]) << "one body of a split";
                continue;
            }
            const bool baseClosed = std::string(baseText) != "IW_RB_NONE";
            const bool featureClosed = std::string(featureText) != "IW_RB_NONE";
            if (baseClosed && featureClosed) {
                ++closedSplits;
                EXPECT_TRUE(parts::Fits(part.shape, ShapeOf(*bodies[0]), ShapeOf(*bodies[1])));
            }
            for (IwBrep* body : bodies) EXPECT_TRUE(solids::IsValid(ShapeOf(*body)));
        }
    }
    // The pairs that close on the surrounding surfaces at least: {2, 2}, {2, 3}, {3, 2}.
    EXPECT_GE(closedSplits, 3);
    EXPECT_TRUE(holes::Snapshot(*entity.brep) == before);
}

INSTANTIATE_TEST_SUITE_P(DefeatureWorkerTest, MachinedPartRebuildTest, ::testing::Range(size_t{0}, parts::kPartCount));

}  // namespace
