// "ZOKH_DetectRevolveDuplicate" through the library's dispatcher, on B-rep and
// curve-array entities of the host's database.
#include <gtest/gtest.h>

#include <functional>

#include "FeatureHandlerFixtures.h"
#include "SarnetConstants.h"

using namespace Orvant;
using namespace handlertest;
using testvalues::Arr;
using testvalues::Id;
using testvalues::Num;
using testvalues::Pt;

namespace {

using RevolveDuplicateHandler = HandlerTest;

constexpr std::int32_t kDuplicates = kFunctionDetectRevolveDuplicate;
// A rotation must turn its entity onto the head this closely (radians).
constexpr double kAngleTolerance = 1e-9;

// The tilted axis that does not pass through the world origin.
const gp_Pnt kAxisPoint(10.0, -5.0, 3.0);
const gp_Dir kAxisDirection(1.0, 2.0, 2.0);

AllMemb Axis(const gp_Pnt& p, const gp_Vec& d) { return Arr({Pt(p.X(), p.Y(), p.Z()), Pt(d.X(), d.Y(), d.Z())}); }
AllMemb TiltedAxis() { return Axis(kAxisPoint, gp_Vec(kAxisDirection) * 3.0); }  // not a unit vector

struct Classes {
    std::vector<double> colors;
    std::vector<double> rotations;
};

Classes Classify(const std::vector<AllMemb>& entities, const AllMemb& axis) {
    auto* list = new ArrayMem("");
    const AllMemb holder(list);
    for (const AllMemb& entity : entities) list->InsertMember(entity);
    std::vector<AllMemb> args = {holder, axis};
    const AllMemb answer = DispatchServiceFunction(nullptr, kDuplicates, args);
    Classes classes;
    ArrayMem* pair = static_cast<Members*>(answer)->GetAsArray(false);
    EXPECT_EQ(pair->NofElements(), 2);
    classes.colors = NumbersOf(pair->GetMember(0));
    classes.rotations = NumbersOf(pair->GetMember(1));
    return classes;
}

// Copies turned by `angles` about an axis form one class; each rotation turns its
// copy onto the head: angle(head) - angle(copy), brought into [-pi, pi].
void ExpectOneClass(const Classes& classes, const std::vector<double>& angles) {
    ASSERT_EQ(classes.colors.size(), angles.size());
    ASSERT_EQ(classes.rotations.size(), angles.size());
    const double head = classes.colors.front();
    ASSERT_GE(head, 0.0);
    ASSERT_LT(head, static_cast<double>(angles.size()));
    const std::size_t h = static_cast<std::size_t>(head);
    for (std::size_t k = 0; k < angles.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(classes.colors[k], head);
        EXPECT_NEAR(classes.rotations[k], Wrapped(angles[h] - angles[k]), kAngleTolerance);
    }
    EXPECT_EQ(classes.rotations[h], 0.0);
}

const std::vector<double> kAngles = {0.0, 2.1, -1.3, 0.5};

// B-reps read from files and curve arrays, turned about a tilted axis through
// (10, -5, 3): one class each, exact angles, the same answer on every call. About the
// parallel axis through the world origin the copies are no rotations of each other.
TEST_F(RevolveDuplicateHandler, CopiesTurnedAboutAnOffAxisFormOneClass) {
    const gp_Ax1 axis(kAxisPoint, kAxisDirection);
    std::vector<AllMemb> breps;
    std::vector<AllMemb> curves;
    const std::vector<gp_Pnt> chain = {gp_Pnt(20, 0, 0), gp_Pnt(26, 1, 0), gp_Pnt(27, 5, 2), gp_Pnt(22, 9, 3)};
    for (double angle : kAngles) {
        breps.push_back(AllMemb(MakeBrepEntity(Turned(LPrism(), axis, angle)).id));
        std::vector<gp_Pnt> turned;
        for (const gp_Pnt& p : chain) turned.push_back(p.Transformed(Rotation(axis, angle)));
        curves.push_back(AllMemb(MakeCurvesEntity(turned)));
    }
    struct Row {
        const char* what;
        std::vector<AllMemb> entities;
    };
    const std::vector<Row> rows = {{"B-reps", breps}, {"curve arrays", curves}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Classes first = Classify(row.entities, TiltedAxis());
        ExpectOneClass(first, kAngles);
        const Classes again = Classify(row.entities, TiltedAxis());
        EXPECT_EQ(again.colors, first.colors);
        EXPECT_EQ(again.rotations, first.rotations);  // bit for bit

        // The same direction through the world origin: another axis, no class.
        const Classes elsewhere = Classify(row.entities, Axis(gp_Pnt(0, 0, 0), gp_Vec(kAxisDirection)));
        EXPECT_EQ(elsewhere.colors, std::vector<double>({0, 1, 2, 3}));
        EXPECT_EQ(elsewhere.rotations, std::vector<double>(4, 0.0));
    }
}

// An axis through the world origin, and a B-rep of another shape among the copies:
// that one stays in a class of its own with rotation 0.
TEST_F(RevolveDuplicateHandler, OtherShapesStayApart) {
    const gp_Ax1 axis(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    std::vector<AllMemb> entities;
    entities.push_back(AllMemb(MakeBrepEntity(BRepPrimAPI_MakeBox(gp_Pnt(20, 0, 0), 3, 4, 5).Shape()).id));
    for (double angle : {0.25, -2.5}) entities.push_back(AllMemb(MakeBrepEntity(Turned(LPrism(), axis, angle)).id));
    const Classes classes = Classify(entities, Axis(gp_Pnt(0, 0, 0), gp_Vec(0, 0, 1)));
    ASSERT_EQ(classes.colors.size(), 3u);
    EXPECT_EQ(classes.colors[0], 0.0);
    EXPECT_EQ(classes.rotations[0], 0.0);
    EXPECT_EQ(classes.colors[1], classes.colors[2]);
    const std::size_t h = static_cast<std::size_t>(classes.colors[1]);
    ASSERT_TRUE(h == 1 || h == 2);
    const double angles[3] = {0.0, 0.25, -2.5};
    EXPECT_NEAR(classes.rotations[1], Wrapped(angles[h] - 0.25), kAngleTolerance);
    EXPECT_NEAR(classes.rotations[2], Wrapped(angles[h] + 2.5), kAngleTolerance);
}

// The result's shape, the kinds of entities and the script errors.
TEST_F(RevolveDuplicateHandler, AnswersAndErrors) {
    const AllMemb brep(MakeBrepEntity(LPrism()).id);
    const AllMemb curves(MakeCurvesEntity({gp_Pnt(20, 0, 0), gp_Pnt(21, 0, 0)}));
    const AllMemb turnedCurves(MakeCurvesEntity({gp_Pnt(0, 20, 0), gp_Pnt(0, 21, 0)}));
    const std::int64_t erased = MakeBrepEntity(LPrism()).Number();
    ASSERT_TRUE(CADEntity::Erase(erased));
    const AllMemb zAxis = Axis(gp_Pnt(0, 0, 0), gp_Vec(0, 0, 1));
    const auto axisWith = [](double dx, double dy, double dz) { return Arr({Pt(0, 0, 0), Pt(dx, dy, dz)}); };
    const std::string nanText = "service: Rotation axis direction is zero or not finite [sarnet]";

    struct Row {
        const char* what;
        AllMemb entities;
        AllMemb axis;
        std::string outcome;
    };
    const std::vector<Row> rows = {
        {"no entities", Arr({}), zAxis, "returns Array[Array[], Array[]]"},
        {"one entity", Arr({brep}), zAxis, "returns Array[Array[Real 0], Array[Real 0]]"},
        {"the same entity twice", Arr({brep, brep}), zAxis,
         "returns Array[Array[Real 0, Real 0], Array[Real 0, Real 0]]"},
        {"a B-rep and a curve array", Arr({brep, curves}), zAxis,
         "service: Entities of different types passed [sarnet]"},
        {"a curve array and a B-rep", Arr({curves, curves, brep}), zAxis,
         "service: Entities of different types passed [sarnet]"},
        {"an id of no entity", Arr({brep, Id(987654321)}), zAxis, "service: Entity not found at index 1 [sarnet]"},
        {"an erased entity", Arr({Id(erased), brep}), zAxis, "service: Entity not found at index 0 [sarnet]"},
        {"an id value without an id", Arr({brep, brep, AllMemb(new AId())}), zAxis,
         "service: Entity not found at index 2 [sarnet]"},
        {"a number among the ids", Arr({brep, Num(1)}), zAxis, "error: Type error: Id expected but Real given"},
        {"entities that are no array", Num(3), zAxis, "error: Uninitialized MemberPTR"},
        {"a zero direction", Arr({brep}), axisWith(0, 0, 0), nanText},
        {"a zero direction, no entities", Arr({}), axisWith(0, 0, 0), nanText},
        {"an infinite direction", Arr({brep}), axisWith(0, HUGE_VAL, 1), nanText},
        {"a NaN direction", Arr({brep}), axisWith(NAN, 0, 1), nanText},
        {"a direction too short for a frame", Arr({brep}), axisWith(1e-200, 0, 0),
         "service: Cannot build a frame for the rotation axis [sarnet]"},
        {"an infinite origin", Arr({brep}), Arr({Pt(0, -HUGE_VAL, 0), Pt(0, 0, 1)}),
         "service: Rotation axis origin is not finite [sarnet]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Call(kDuplicates, {row.entities, row.axis}), row.outcome);
    }
    // Two curve arrays are classified by their points: one class, a quarter turn.
    ExpectOneClass(Classify({curves, turnedCurves}, zAxis), {0.0, kPi / 2.0});
    // A tiny direction that the frame can still use is a direction.
    EXPECT_EQ(Call(kDuplicates, {Arr({brep}), axisWith(0, 0, 1e-200)}), "returns Array[Array[Real 0], Array[Real 0]]");
}

}  // namespace
