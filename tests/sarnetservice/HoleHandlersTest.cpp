// "ZOKH_DetectHoleInBrep" and "ZOKH_RemoveHoleInBrep" through the library's
// dispatcher, on B-rep entities of the host's database.
#include "HoleHandlers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shell.hxx>

#include "DetectHole.h"
#include "FeatureHandlerFixtures.h"
#include "SarnetConstants.h"

using namespace Orvant;
using namespace handlertest;
using testvalues::Id;
using testvalues::Str;

namespace {

using HoleHandlers = HandlerTest;

constexpr std::int32_t kDetect = kFunctionDetectHoleInBrep;
constexpr std::int32_t kRemove = kFunctionRemoveHoleInBrep;
// Relative slack for volumes computed by Open CASCADE from exact solids.
constexpr double kVolumeRelTolerance = 1e-7;

AllMemb IdOf(const BrepEntity& part) { return AllMemb(part.id); }

std::set<double> AsSet(const std::vector<double>& values) { return {values.begin(), values.end()}; }

// The saved form of `part`'s B-rep, read back by Open CASCADE.
TopoDS_Shape SavedShape(const BrepEntity& part) {
    const std::string path = ::testing::TempDir() + "hole-handler-saved-" + std::to_string(getpid()) + ".brep";
    std::string errorText;
    EXPECT_EQ(IwWriteBrepFile(*part.brep, path, errorText), IW_SUCCESS) << errorText;
    TopoDS_Shape shape;
    BRep_Builder builder;
    EXPECT_TRUE(BRepTools::Read(shape, path.c_str(), builder));
    std::remove(path.c_str());
    return shape;
}

const auto& IsValidClosedSolid = solids::IsOneClosedValidSolid;

// A hole's faces, found from each of them alone and from all of them, come back
// whole; every seed is in the answer; the answer is the detector's own list, in its
// order, as element ids in reals.
TEST_F(HoleHandlers, DetectFromAnyFaceOfAHoleGivesTheWholeHole) {
    struct Row {
        const char* what;
        std::function<TopoDS_Shape()> shape;
        std::size_t holeFaces;
    };
    const std::vector<Row> rows = {
        {"square through hole: four walls", BlockWithSquareHole, 4},
        {"pocket: four walls and the floor", BlockWithBlindPocket, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const BrepEntity part = MakeBrepEntity(row.shape());
        ASSERT_NE(part.brep, nullptr);
        const std::vector<double> hole = CutFaceIds(part);
        ASSERT_EQ(hole.size(), row.holeFaces);

        std::vector<std::vector<double>> seedLists;
        for (double face : hole) seedLists.push_back({face});
        seedLists.push_back(hole);
        seedLists.push_back({hole.back(), hole.front()});
        for (const std::vector<double>& seeds : seedLists) {
            SCOPED_TRACE("first seed " + testvalues::Number(seeds.front()));
            const std::vector<AllMemb> args = {IdOf(part), Numbers(seeds)};
            std::vector<AllMemb> call = args;
            const AllMemb answer = DispatchServiceFunction(nullptr, kDetect, call);
            const std::vector<double> ids = NumbersOf(answer);
            EXPECT_EQ(AsSet(ids), AsSet(hole));
            EXPECT_EQ(ids.size(), hole.size());  // each face once
            EXPECT_EQ(ids.front(), seeds.front());

            // The same seeds handed to the detector directly: the same faces in the
            // same order.
            IwTA<IwFace*> faces;
            ASSERT_TRUE(GetFacesFromIds(MemberPTR<ArrayMem>(Numbers(seeds)), faces));
            ASSERT_EQ(DetectHole(part.brep, faces), 1000);
            std::vector<double> expected;
            for (ULONG i = 0; i < faces.GetSize(); ++i)
                expected.push_back(BrepElementIdAdministration::GetInstance().GetElementId(faces[i]));
            EXPECT_EQ(Call(kDetect, args), "returns " + RealArrayText(expected));
        }
    }
}

// Every failure answers VOID, never an error: wrong entities, ids that name no face,
// and sets that are no hole.
TEST_F(HoleHandlers, DetectAnswersVoidForEveryFailure) {
    const BrepEntity part = MakeBrepEntity(BlockWithSquareHole());
    const BrepEntity other = MakeBrepEntity(BlockWithBlindPocket());
    const BrepEntity box = MakeBrepEntity(Block());
    ASSERT_NE(part.brep, nullptr);
    ASSERT_NE(other.brep, nullptr);
    ASSERT_NE(box.brep, nullptr);
    const AllMemb curves(MakeCurvesEntity({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)}));
    const std::int64_t erased = MakeBrepEntity(BlockWithSquareHole()).Number();
    ASSERT_TRUE(CADEntity::Erase(erased));
    const double wall = CutFaceIds(part).front();
    const double top = [&] {
        for (std::size_t k = 0; k < part.faces.size(); ++k) {
            double x0, y0, z0, x1, y1, z1;
            BoxOf(part.faces[k]).Get(x0, y0, z0, x1, y1, z1);
            if (std::abs(z0 - kBlockZ) < kFlatTolerance && std::abs(z1 - kBlockZ) < kFlatTolerance)
                return part.faceIds[k];
        }
        return -1.0;
    }();
    ASSERT_GT(top, 0);
    ASSERT_EQ(Call(kDetect, {IdOf(part), Numbers({wall})}).rfind("returns Array[", 0), 0u);  // the good call works

    struct Row {
        const char* what;
        std::vector<AllMemb> args;
    };
    const std::vector<Row> rows = {
        {"a curve-array entity", {curves, Numbers({wall})}},
        {"an erased entity", {Id(erased), Numbers({wall})}},
        {"a face id as the B-rep id", {AllMemb(Id(static_cast<std::int64_t>(wall))), Numbers({wall})}},
        {"an id value without an id", {AllMemb(new AId()), Numbers({wall})}},
        {"a face and an edge", {IdOf(part), Numbers({wall, part.edgeIds.front()})}},
        {"an edge first", {IdOf(part), Numbers({part.edgeIds.back(), wall})}},
        {"a face and an id of nothing", {IdOf(part), Numbers({wall, 2147483647.0})}},
        {"a face and the entity's own id", {IdOf(part), Numbers({wall, static_cast<double>(part.Number())})}},
        {"a face and zero", {IdOf(part), Numbers({wall, 0.0})}},
        {"no faces: nothing to grow", {IdOf(part), Numbers({})}},
        {"the face around the hole: the fill covers the body", {IdOf(part), Numbers({top})}},
        {"a closed body seeded everywhere", {IdOf(box), Numbers(box.faceIds)}},
        {"faces of another B-rep", {IdOf(part), Numbers({CutFaceIds(other).front()})}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Call(kDetect, row.args), "returns VOID");
    }
}

// Face ids are rounded to the nearest integer (halves away from zero) and cut to
// their low 32 bits before the lookup; an element that is no number is the
// platform's type error.
TEST_F(HoleHandlers, FaceIdsAreRoundedAndCutBeforeTheLookup) {
    const BrepEntity part = MakeBrepEntity(BlockWithBlindPocket());
    ASSERT_NE(part.brep, nullptr);
    const double floor = CutFaceIds(part).back();
    const std::string exact = Call(kDetect, {IdOf(part), Numbers({floor})});
    ASSERT_EQ(exact.rfind("returns Array[Real " + testvalues::Number(floor), 0), 0u) << exact;
    const std::vector<double> spellings = {floor + 0.4, floor - 0.5, floor + 0.49999, floor + 4294967296.0};
    for (double spelling : spellings) {
        SCOPED_TRACE(testvalues::Number(spelling));
        EXPECT_EQ(Call(kDetect, {IdOf(part), Numbers({spelling})}), exact);
    }
    // floor + 0.5 rounds up to the next id, which is the first edge's.
    ASSERT_EQ(part.faceIds.back() + 1, part.edgeIds.front());
    EXPECT_EQ(Call(kDetect, {IdOf(part), Numbers({part.faceIds.back() + 0.5})}), "returns VOID");

    const std::string notANumber = Call(kDetect, {IdOf(part), testvalues::Arr({Str("7")})});
    EXPECT_EQ(notANumber.rfind("error: ", 0), 0u) << notANumber;
    const std::string infinite = Call(kDetect, {IdOf(part), Numbers({HUGE_VAL})});
    EXPECT_EQ(infinite.rfind("error: ", 0), 0u) << infinite;
}

// A removal deletes the hole's faces, closes the openings and tells the host once;
// the saved B-rep is a valid closed solid as large as the block.
TEST_F(HoleHandlers, RemovalClosesTheSolidAndNotifiesTheHostOnce) {
    struct Row {
        const char* what;
        std::function<TopoDS_Shape()> shape;
    };
    const std::vector<Row> rows = {
        {"square through hole", BlockWithSquareHole},
        {"pocket", BlockWithBlindPocket},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const BrepEntity part = MakeBrepEntity(row.shape());
        ASSERT_NE(part.brep, nullptr);
        std::vector<AllMemb> detect = {IdOf(part), Numbers({CutFaceIds(part).front()})};
        const AllMemb hole = DispatchServiceFunction(nullptr, kDetect, detect);
        const std::vector<double> holeIds = NumbersOf(hole);
        ASSERT_EQ(AsSet(holeIds), AsSet(CutFaceIds(part)));
        const std::uint64_t revision = part.Entity()->GetRevision();

        EXPECT_EQ(Call(kRemove, {IdOf(part), hole}), "returns VOID");
        EXPECT_EQ(part.Entity()->GetRevision(), revision + 1);
        EXPECT_EQ(part.brep->GetNumFaces(), part.faceIds.size() - holeIds.size());
        for (double id : holeIds)
            EXPECT_EQ(BrepElementIdAdministration::GetInstance().GetAttributedElement(static_cast<std::uint32_t>(id)),
                      nullptr);
        // The faces kept keep their ids.
        for (double id : part.faceIds) {
            if (AsSet(holeIds).count(id) != 0) continue;
            const auto element = static_cast<std::uint32_t>(id);
            EXPECT_NE(dynamic_cast<IwFace*>(BrepElementIdAdministration::GetInstance().GetAttributedElement(element)),
                      nullptr);
        }

        const TopoDS_Shape saved = SavedShape(part);
        EXPECT_TRUE(IsValidClosedSolid(saved));
        EXPECT_NEAR(Volume(saved), kBlockVolume, kVolumeRelTolerance * kBlockVolume);

        // The same call again names faces that are gone.
        EXPECT_EQ(Call(kRemove, {IdOf(part), hole}), "returns VOID");
        EXPECT_EQ(part.Entity()->GetRevision(), revision + 1);
    }
}

// A removal that cannot be made answers VOID, leaves the B-rep as it was and does not
// notify the host.
TEST_F(HoleHandlers, FailedRemovalChangesNothing) {
    const BrepEntity part = MakeBrepEntity(BlockWithSquareHole());
    const BrepEntity slot = MakeBrepEntity(BlockWithSlot());
    const BrepEntity box = MakeBrepEntity(Block());
    ASSERT_NE(part.brep, nullptr);
    ASSERT_NE(slot.brep, nullptr);
    ASSERT_NE(box.brep, nullptr);
    const UnknownPTR<OVId> curvesId = MakeCurvesEntity({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)});
    const std::int64_t erased = MakeBrepEntity(BlockWithSquareHole()).Number();
    ASSERT_TRUE(CADEntity::Erase(erased));
    const std::vector<double> hole = CutFaceIds(part);

    struct Row {
        const char* what;
        std::vector<AllMemb> args;
    };
    const std::vector<Row> rows = {
        {"slot: its rim lies on outer loops", {IdOf(slot), Numbers(CutFaceIds(slot))}},
        {"a whole closed body", {IdOf(box), Numbers(box.faceIds)}},
        {"a curve-array entity", {AllMemb(curvesId), Numbers(hole)}},
        {"an erased entity", {Id(erased), Numbers(hole)}},
        {"a face id as the B-rep id", {Id(static_cast<std::int64_t>(hole.front())), Numbers(hole)}},
        {"the hole and an edge", {IdOf(part), Numbers({hole[0], hole[1], part.edgeIds.front(), hole[2], hole[3]})}},
        {"the hole and an id of nothing", {IdOf(part), Numbers({hole[0], hole[1], hole[2], hole[3], 2147483647.0})}},
        {"the hole's faces for another B-rep", {IdOf(box), Numbers(hole)}},
    };
    const std::vector<const BrepEntity*> bodies = {&part, &slot, &box};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::uint64_t> revisions;
        std::vector<ULONG> faceCounts;
        for (const BrepEntity* body : bodies) {
            revisions.push_back(body->Entity()->GetRevision());
            faceCounts.push_back(body->brep->GetNumFaces());
        }
        const std::uint64_t curvesRevision = CADEntity::GetFromId(curvesId, false, true)->GetRevision();

        EXPECT_EQ(Call(kRemove, row.args), "returns VOID");

        for (std::size_t k = 0; k < bodies.size(); ++k) {
            EXPECT_EQ(bodies[k]->Entity()->GetRevision(), revisions[k]) << k;
            EXPECT_EQ(bodies[k]->brep->GetNumFaces(), faceCounts[k]) << k;
        }
        EXPECT_EQ(CADEntity::GetFromId(curvesId, false, true)->GetRevision(), curvesRevision);
    }
    // The square hole is still there and still removable.
    EXPECT_EQ(Call(kDetect, {IdOf(part), Numbers({hole.front()})}).rfind("returns Array[", 0), 0u);
    EXPECT_TRUE(IsValidClosedSolid(SavedShape(part)));
}

// An empty face list removes nothing.
TEST_F(HoleHandlers, RemovingNoFacesLeavesTheBrep) {
    const BrepEntity part = MakeBrepEntity(BlockWithSquareHole());
    ASSERT_NE(part.brep, nullptr);
    EXPECT_EQ(Call(kRemove, {IdOf(part), Numbers({})}), "returns VOID");
    EXPECT_EQ(part.brep->GetNumFaces(), part.faceIds.size());
    const TopoDS_Shape saved = SavedShape(part);
    EXPECT_TRUE(IsValidClosedSolid(saved));
    EXPECT_NEAR(Volume(saved), kBlockVolume - 20.0 * 20.0 * kBlockZ, kVolumeRelTolerance * kBlockVolume);
}

}  // namespace
