// "ZOKH_BisectAndRebuild", "ZOKH_CreateBlindFeature" and "ZOKH_CreateThroughFeature"
// through the library's dispatcher, on B-rep entities of the host's database: how the
// script arguments become element ids and texts, and what reaches the workers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>

#include "BrepReferenceInterface.h"
#include "FeatureHandlerFixtures.h"
#include "IwCurve.h"
#include "SarnetConstants.h"

using namespace Orvant;
using namespace handlertest;
using testvalues::Arr;
using testvalues::Id;
using testvalues::Num;
using testvalues::Pt;
using testvalues::Str;

namespace {

constexpr std::int32_t kBisect = kFunctionBisectAndRebuild;
constexpr std::int32_t kBlind = kFunctionCreateBlindFeature;
constexpr std::int32_t kThrough = kFunctionCreateThroughFeature;
// Relative slack for volumes computed by Open CASCADE from exact solids.
constexpr double kVolumeRelTolerance = 1e-6;
constexpr double kPocketVolume = 40.0 * 20.0 * 15.0;

// A fresh working directory with the folder of the bisection's test description
// ("c:/temp/doBisection"), so that a call's rebuild types can be read back.
class DescriptionFolder {
  public:
    DescriptionFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "feature-methods-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_path = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
        std::filesystem::create_directories(m_path / "c:" / "temp" / "doBisection");
    }
    ~DescriptionFolder() {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string Value(const std::string& key) const {
        std::ifstream in(m_path / "c:" / "temp" / "doBisection" / "DefeatureConfig.toml");
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + " = ", 0) == 0) return line.substr(key.size() + 3);
        return "";
    }

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

class FeatureMethods : public ::testing::Test {
  protected:
    void TearDown() override {
        if (auto* reference = BrepReferenceInterface::GetInstance(false)) reference->ReleaseSideBreps();
        CADEntity::EraseAll();
    }
};

double ElementId(const IwAObject* element) { return BrepElementIdAdministration::GetInstance().GetElementId(element); }

gp_Pnt MidPoint(const IwEdge* edge) {
    IwVector3d p;
    const IwCurve* curve = edge->GetCurve();
    EXPECT_EQ(curve->EvaluatePoint(curve->GetNaturalInterval().GetMid(), p), IW_SUCCESS);
    return gp_Pnt(p.x(), p.y(), p.z());
}

// Element ids of the edges whose midpoints lie at height z within the box 30..70 x
// 20..40 (the rims of the pocket and of the holes below), in the B-rep's order.
std::vector<double> RimIds(const BrepEntity& part, double z) {
    std::vector<double> ids;
    IwTA<IwEdge*> edges;
    part.brep->GetEdges(edges);
    for (ULONG i = 0; i < edges.GetSize(); ++i) {
        const gp_Pnt m = MidPoint(edges[i]);
        if (std::abs(m.Z() - z) < 1e-6 && m.X() > 29.9 && m.X() < 70.1 && m.Y() > 14.9 && m.Y() < 45.1)
            ids.push_back(ElementId(edges[i]));
    }
    return ids;
}

// The id of the face nearest `point` (by the centre of its box).
double FaceIdNear(const BrepEntity& part, const gp_Pnt& point) {
    double best = 1e300;
    double id = 0;
    for (std::size_t k = 0; k < part.faces.size(); ++k) {
        double x0, y0, z0, x1, y1, z1;
        BoxOf(part.faces[k]).Get(x0, y0, z0, x1, y1, z1);
        const double d = point.Distance(gp_Pnt(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1)));
        if (d < best) {
            best = d;
            id = part.faceIds[k];
        }
    }
    return id;
}

// The volumes of the bodies behind an answer's two ids (NaN where one is missing).
std::vector<double> VolumesOf(const AllMemb& answer) {
    std::vector<double> volumes;
    Members* value = answer;
    ArrayMem* array = value != nullptr ? value->GetAsArray(true) : nullptr;
    if (array == nullptr) return volumes;
    for (std::int32_t i = 0; i < array->NofElements(); ++i) {
        AId* id = array->GetMember(i)->GetAsAId(true);
        const CADEntity* entity = id != nullptr ? CADEntity::GetFromId(id->GetId(), false, true) : nullptr;
        const auto* brep = entity != nullptr ? dynamic_cast<const IwBrep*>(entity->GetKernelEntity()) : nullptr;
        if (brep == nullptr) {
            volumes.push_back(NAN);
            continue;
        }
        const std::string path = ::testing::TempDir() + "feature-method-" + std::to_string(getpid()) + ".brep";
        std::string errorText;
        EXPECT_EQ(IwWriteBrepFile(*brep, path, errorText), IW_SUCCESS) << errorText;
        TopoDS_Shape shape;
        BRep_Builder builder;
        EXPECT_TRUE(BRepTools::Read(shape, path.c_str(), builder));
        std::remove(path.c_str());
        volumes.push_back(Volume(shape));
    }
    return volumes;
}

AllMemb Dispatch(std::int32_t functionId, std::vector<AllMemb> args) {
    return DispatchServiceFunction(nullptr, functionId, args);
}

::testing::AssertionResult IsPocketSplit(const AllMemb& answer) {
    const std::vector<double> v = VolumesOf(answer);
    if (v.size() != 2) return ::testing::AssertionFailure() << v.size() << " ids";
    const double slack = kVolumeRelTolerance * kBlockVolume;
    if (std::abs(v[0] - kBlockVolume) > slack || std::abs(v[1] - kPocketVolume) > slack)
        return ::testing::AssertionFailure() << "volumes " << v[0] << " and " << v[1];
    return ::testing::AssertionSuccess();
}

// A curve array or an unknown entity: an empty array, no worker call, no entity.
TEST_F(FeatureMethods, IdsThatNameNoBrepAnswerAnEmptyArray) {
    const BrepEntity pocket = MakeBrepEntity(BlockWithBlindPocket());
    const UnknownPTR<OVId> curves = MakeCurvesEntity({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)});
    const AllMemb rim = Numbers(RimIds(pocket, kBlockZ));
    const double floor = FaceIdNear(pocket, gp_Pnt(50, 30, 25));
    const std::size_t entities = CADEntity::Count();
    const std::vector<std::pair<std::int32_t, std::vector<AllMemb>>> calls = {
        {kBisect, {AllMemb(curves), Num(floor), rim, Str("IW_RB_EXTEND_SURFACE"), Str("IW_RB_FROM_OTHER_BREP")}},
        {kBisect, {Id(999999), Num(floor), rim, Str("IW_RB_EXTEND_SURFACE"), Str("IW_RB_FROM_OTHER_BREP")}},
        {kBlind, {AllMemb(curves), rim}},
        {kThrough, {AllMemb(curves), rim, rim}},
    };
    for (const auto& [id, args] : calls) {
        SCOPED_TRACE(id);
        const std::int64_t liveBefore = Unknown::LiveObjects();
        EXPECT_EQ(Call(id, args), "returns Array[]");
        EXPECT_EQ(Unknown::LiveObjects(), liveBefore);
    }
    EXPECT_EQ(CADEntity::Count(), entities);
}

// The face and the loop edges may come as id values or as numbers; elements of other
// kinds are left out of a loop, and a face of another kind is face 0.
TEST_F(FeatureMethods, ElementIdsComeFromIdsAndNumbers) {
    const BrepEntity pocket = MakeBrepEntity(BlockWithBlindPocket());
    const std::vector<double> rim = RimIds(pocket, kBlockZ);
    ASSERT_EQ(rim.size(), 4u);
    const double floor = FaceIdNear(pocket, gp_Pnt(50, 30, 25));
    const AllMemb mixedRim = Arr({Id(static_cast<std::int64_t>(rim[0])), Str("x"), Num(rim[1]),
                                  Id(static_cast<std::int64_t>(rim[2])), Pt(1, 2, 3), Num(rim[3] + 0.3)});
    struct Row {
        const char* what;
        AllMemb face;
        AllMemb loop;
        bool splits;
    };
    const std::vector<Row> rows = {
        {"numbers", Num(floor), Numbers(rim), true},
        {"the face as an id value", Id(static_cast<std::int64_t>(floor)), Numbers(rim), true},
        {"the face as 17.4 for its id", Num(floor + 0.4), Numbers(rim), true},
        {"ids, numbers and other values in the loop", Num(floor), mixedRim, true},
        {"a face given as text is face 0", Str("floor"), Numbers(rim), false},
        {"a VOID face is face 0", AllMemb(), Numbers(rim), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const AllMemb answer = Dispatch(kBisect, {AllMemb(pocket.id), row.face, row.loop, Str("IW_RB_EXTEND_SURFACE"),
                                                  Str("IW_RB_FROM_OTHER_BREP")});
        if (row.splits)
            EXPECT_TRUE(IsPocketSplit(answer));
        else
            EXPECT_EQ(testvalues::Describe(answer), "Array[]");
    }
    EXPECT_TRUE(IsPocketSplit(Dispatch(kBlind, {AllMemb(pocket.id), mixedRim})));
}

// Both texts reach the worker unchanged, the base text first: the test description
// names the types that each selected.
TEST_F(FeatureMethods, BothRebuildTextsReachTheWorkerInOrder) {
    const BrepEntity pocket = MakeBrepEntity(BlockWithBlindPocket());
    const AllMemb rim = Numbers(RimIds(pocket, kBlockZ));
    const double floor = FaceIdNear(pocket, gp_Pnt(50, 30, 25));
    struct Row {
        const char* base;
        const char* feature;
        const char* bases;
        const char* features;
    };
    const std::vector<Row> rows = {
        {"IW_RB_PLANAR_CAP", "IW_RB_FROM_OTHER_BREP", "[  [ \"IW_RB_PLANAR_CAP\" ] ]",
         "[  [ \"IW_RB_FROM_OTHER_BREP\" ] ]"},
        {"IW_RB_FROM_OTHER_BREP", "IW_RB_PLANAR_CAP", "[  [ \"IW_RB_FROM_OTHER_BREP\" ] ]",
         "[  [ \"IW_RB_PLANAR_CAP\" ] ]"},
        {"IW_RB_NSIDED_PATCH", "IW_RB_NSIDED_PATCH", "[  [ \"IW_RB_EXTEND_SURFACE\" ] ]", "[  [ \"IW_RB_NONE\" ] ]"},
        {"IW_RB_INNER_LOOP", "", "[  [ \"IW_RB_EXTEND_SURFACE\" ] ]", "[  [ \"IW_RB_NONE\" ] ]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.base) + " / " + row.feature);
        const DescriptionFolder folder;
        const AllMemb answer =
            Dispatch(kBisect, {AllMemb(pocket.id), Num(floor), rim, Str(row.base), Str(row.feature)});
        EXPECT_EQ(VolumesOf(answer).size(), 2u);
        EXPECT_EQ(folder.Value("RebuildBases"), row.bases);
        EXPECT_EQ(folder.Value("RebuildFeatures"), row.features);
    }
}

// Loops that give the workers nothing to work with.
TEST_F(FeatureMethods, EmptyLoopsAnswerAnEmptyArray) {
    const BrepEntity plate = MakeBrepEntity(BlockWithSquareHole());
    const AllMemb top = Numbers(RimIds(plate, kBlockZ));
    const AllMemb bottom = Numbers(RimIds(plate, 0.0));
    const std::size_t entities = CADEntity::Count();
    struct Row {
        const char* what;
        std::int32_t id;
        std::vector<AllMemb> args;
    };
    const std::vector<Row> rows = {
        {"through, empty second loop", kThrough, {AllMemb(plate.id), top, Arr({})}},
        {"through, empty first loop", kThrough, {AllMemb(plate.id), Arr({}), bottom}},
        {"through, a second loop of texts", kThrough, {AllMemb(plate.id), top, Arr({Str("a"), Str("b")})}},
        {"blind, a loop of texts", kBlind, {AllMemb(plate.id), Arr({Str("a"), Str("b")})}},
        {"blind, an empty loop", kBlind, {AllMemb(plate.id), Arr({})}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Call(row.id, row.args), "returns Array[]");
    }
    EXPECT_EQ(CADEntity::Count(), entities);
    // The same plate with both rims: the hole comes out.
    const std::vector<double> volumes = VolumesOf(Dispatch(kThrough, {AllMemb(plate.id), top, bottom}));
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], kBlockVolume, kVolumeRelTolerance * kBlockVolume);
    EXPECT_NEAR(volumes[1], 20.0 * 20.0 * kBlockZ, kVolumeRelTolerance * kBlockVolume);
}

// Handles that hold no value of their kind raise the handles' errors.
TEST_F(FeatureMethods, HandlesWithoutTheirValuesRaiseTheHandlesErrors) {
    const BrepEntity pocket = MakeBrepEntity(BlockWithBlindPocket());
    const MemberPTR<ArrayMem> rim(Numbers(RimIds(pocket, kBlockZ)));
    const MemberPTR<String> text(new String("", "IW_RB_EXTEND_SURFACE"));
    const AllMemb floor = Num(FaceIdNear(pocket, gp_Pnt(50, 30, 25)));
    const auto raised = [](const std::function<void()>& call) -> std::string {
        try {
            call();
        } catch (const std::string& error) {
            return error;
        }
        return "nothing";
    };
    EXPECT_EQ(raised([&] { SarnetService::BisectAndRebuildZOKH(pocket.id, floor, rim, MemberPTR<String>(), text); }),
              "Uninitialized MemberPTR");
    EXPECT_EQ(raised([&] { SarnetService::BisectAndRebuildZOKH(pocket.id, floor, rim, text, MemberPTR<String>()); }),
              "Uninitialized MemberPTR");
    // An id value without an id object, in a loop and as the face.
    const MemberPTR<ArrayMem> hollow(Arr({AllMemb(UnknownPTR<OVId>())}));
    EXPECT_EQ(raised([&] { SarnetService::CreateBlindFeatureZOKH(pocket.id, hollow); }), "Uninitialized UnknownPTR");
    EXPECT_EQ(
        raised([&] { SarnetService::BisectAndRebuildZOKH(pocket.id, AllMemb(UnknownPTR<OVId>()), rim, text, text); }),
        "Uninitialized UnknownPTR");
    // A loop handle without an array (a loop argument that is no array) raises the
    // handle's error, in every position of a loop.
    EXPECT_EQ(raised([&] { SarnetService::CreateBlindFeatureZOKH(pocket.id, MemberPTR<ArrayMem>()); }),
              "Uninitialized MemberPTR");
    EXPECT_EQ(raised([&] { SarnetService::CreateThroughFeatureZOKH(pocket.id, MemberPTR<ArrayMem>(), rim); }),
              "Uninitialized MemberPTR");
    EXPECT_EQ(raised([&] { SarnetService::CreateThroughFeatureZOKH(pocket.id, rim, MemberPTR<ArrayMem>()); }),
              "Uninitialized MemberPTR");
    EXPECT_EQ(raised([&] { SarnetService::BisectAndRebuildZOKH(pocket.id, floor, MemberPTR<ArrayMem>(), text, text); }),
              "Uninitialized MemberPTR");
}

}  // namespace
