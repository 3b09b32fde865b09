/*
 * Drives the calculator as a client would: add meshes and polylines, set axis, step, tolerance and
 * minimal step, then ask for curves or polylines. Result records point into storage that the
 * calculator keeps, so the tests copy values out before comparing them across calls. One group
 * spoils a ready calculator and checks which calculation refuses and what it leaves in the
 * caller's record. Another checks that reused or inherited storage, failed calls in between and
 * degenerate triangles do not change a result. The last tests look at the recorded timings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CalculatorTestSupport.h"
#include "RevolvedSolidCalculator.h"
#include "TimingRegistry.h"

namespace {

using calculator_test::MakeCylinder;
using calculator_test::MakeTube;
using calculator_test::SetUpZAxis;
using calculator_test::TriangleMesh;

// NaN doubles as the unset state: the getters return it before any setter has run and after Reset,
// so passing it to a setter takes that one setting back.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A calculator fed with a tube and set up so that both calculations succeed.
std::unique_ptr<RevolvedSolidCalculator> ReadyCalculator() {
    auto calculator = std::make_unique<RevolvedSolidCalculator>();
    MakeTube(0.0, 2.0, 0.5, 1.0, 16).AddTo(*calculator);
    // The numbers are grid step, tolerance and minimal step, in this order. Tests that spoil and
    // later repair a setting must restore these same values.
    SetUpZAxis(*calculator, 0.1, 0.001, 0.0005);
    return calculator;
}

TEST(RevolvedSolidCalculatorTest, InputIsAppendedWithIndicesOfItsOwnCall) {
    RevolvedSolidCalculator calculator;
    const double xyz[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int triangle[] = {0, 1, 2};
    calculator.AddTriangles(xyz, 3, triangle, 1);
    // The same index array is passed again, yet it must name the three new points: the second
    // triangle is stored as 3, 4, 5 because three points were there before.
    calculator.AddTriangles(xyz, 3, triangle, 1);
    // The lone point is still stored and takes index 6, so the next polyline starts at 7 and its
    // segments are 7-8 and 8-9. The point total is 3 + 3 + 1 + 3 = 10.
    calculator.AddPolyline(xyz, 1);  // one point, no segment
    calculator.AddPolyline(xyz, 3);
    ASSERT_EQ(calculator.GetPoints().size(), 10u);
    ASSERT_EQ(calculator.GetTriangles().size(), 2u);
    EXPECT_EQ(calculator.GetTriangles()[1][0], 3);
    EXPECT_EQ(calculator.GetTriangles()[1][2], 5);
    EXPECT_EQ(calculator.GetSegments(), (std::vector<std::pair<int, int>>{{7, 8}, {8, 9}}));
    EXPECT_EQ(calculator.GetPoints()[4][0], 1.0);
    EXPECT_FALSE(calculator.IsInputRejected());
}

TEST(RevolvedSolidCalculatorTest, SettersStoreValuesUnchangedAndResetUnsetsThem) {
    RevolvedSolidCalculator calculator;
    EXPECT_TRUE(std::isnan(calculator.GetOrigin()[0]));
    EXPECT_TRUE(std::isnan(calculator.GetDirection()[2]));
    EXPECT_TRUE(std::isnan(calculator.GetStepSize()));
    // The length is slightly off 1 on purpose: the setter must keep it as given, and it is left to
    // the calculation to accept or refuse it.
    calculator.SetAxis(1, 2, 3, 0, 0, 1.0000005);
    calculator.SetStepSize(0.5);
    calculator.SetTolerance(0.01);
    calculator.SetMinStep(0.001);
    calculator.SetFillHoles(5);
    EXPECT_EQ(calculator.GetDirection()[2], 1.0000005);  // not normalised
    EXPECT_EQ(calculator.GetOrigin()[1], 2.0);
    EXPECT_EQ(calculator.GetFillHoles(), 5u);
    calculator.Reset();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isnan(calculator.GetOrigin()[i]));
        EXPECT_TRUE(std::isnan(calculator.GetDirection()[i]));
    }
    EXPECT_TRUE(std::isnan(calculator.GetStepSize()));
    EXPECT_TRUE(std::isnan(calculator.GetTolerance()));
    EXPECT_TRUE(std::isnan(calculator.GetMinStep()));
    EXPECT_EQ(calculator.GetFillHoles(), 0u);
}

TEST(RevolvedSolidCalculatorTest, FailureConditionsTable) {
    struct Row {
        const char* what;
        // Applied to a calculator that would otherwise succeed, so a refusal can be put down to
        // this one change. The lambdas that capture by reference use the arrays below, which
        // outlive the loop.
        std::function<void(RevolvedSolidCalculator&)> spoil;
        // The two expectations differ because tolerance and minimal step matter to the curve fit
        // but not to the polyline grid.
        bool curvesFail;
        bool polylinesFail;
    };
    const double xyz[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // With three points in the call the valid indices are 0 to 2, so 3 is the first one outside.
    const int outside[] = {0, 1, 3};
    const int negative[] = {0, -1, 2};
    const std::vector<Row> rows = {
        {"nothing spoiled", [](RevolvedSolidCalculator&) {}, false, false},
        {"reset", [](RevolvedSolidCalculator& c) { c.Reset(); }, true, true},
        {"tolerance unset", [](RevolvedSolidCalculator& c) { c.SetTolerance(kNaN); }, true, false},
        {"minStep unset", [](RevolvedSolidCalculator& c) { c.SetMinStep(kNaN); }, true, false},
        {"axis unset", [](RevolvedSolidCalculator& c) { c.SetAxis(kNaN, 0, 0, 0, 0, 1); }, true, true},
        {"step unset", [](RevolvedSolidCalculator& c) { c.SetStepSize(kNaN); }, true, true},
        {"direction length 1.00001", [](RevolvedSolidCalculator& c) { c.SetAxis(0, 0, 0, 0, 0, 1.00001); }, true, true},
        {"direction length 1.0000005", [](RevolvedSolidCalculator& c) { c.SetAxis(0, 0, 0, 0, 0, 1.0000005); }, false,
         false},
        // Values that would hang or break the calculation are refused as well.
        {"step 0", [](RevolvedSolidCalculator& c) { c.SetStepSize(0.0); }, true, true},
        {"negative step", [](RevolvedSolidCalculator& c) { c.SetStepSize(-0.1); }, true, true},
        {"infinite step", [](RevolvedSolidCalculator& c) { c.SetStepSize(kInf); }, true, true},
        {"minStep 0", [](RevolvedSolidCalculator& c) { c.SetMinStep(0.0); }, true, false},
        {"negative minStep", [](RevolvedSolidCalculator& c) { c.SetMinStep(-1e-3); }, true, false},
        // Axial positions near 1e15 are resolved to about 0.1; the fit needs steps above
        // 1e15 * 2^-40 (about 909), the grid does not.
        {"minStep below the position resolution",
         [](RevolvedSolidCalculator& c) {
             // Moving the origin to -1e15 puts the tube at axial positions of about 1e15. The step
             // of 1000 lies above the limit of about 909 and the minimal step of 100 below it, so
             // the minimal step alone causes the refusal.
             c.SetAxis(0, 0, -1e15, 0, 0, 1);
             c.SetStepSize(1000);
             c.SetMinStep(100);
         },
         true, false},
        {"step below the position resolution",
         [](RevolvedSolidCalculator& c) {
             // The reverse of the row before: now the minimal step of 1000 passes the limit of
             // about 909 and the grid step of 100 does not. The polylines still succeed, as the
             // grid has no such limit.
             c.SetAxis(0, 0, -1e15, 0, 0, 1);
             c.SetStepSize(100);
             c.SetMinStep(1000);
         },
         true, false},
        {"NaN direction component", [](RevolvedSolidCalculator& c) { c.SetAxis(0, 0, 0, kNaN, 0, 1); }, true, true},
        {"infinite origin component", [](RevolvedSolidCalculator& c) { c.SetAxis(0, kInf, 0, 0, 0, 1); }, true, true},
        {"triangle index outside its call", [&](RevolvedSolidCalculator& c) { c.AddTriangles(xyz, 3, outside, 1); },
         true, true},
        {"negative triangle index", [&](RevolvedSolidCalculator& c) { c.AddTriangles(xyz, 3, negative, 1); }, true,
         true},
        {"triangles without points", [&](RevolvedSolidCalculator& c) { c.AddTriangles(xyz, -3, outside, 1); }, true,
         true},
        {"null point array", [](RevolvedSolidCalculator& c) { c.AddPolyline(nullptr, 2); }, true, true},
        {"null index array", [&](RevolvedSolidCalculator& c) { c.AddTriangles(xyz, 3, nullptr, 1); }, true, true},
        {"non-finite used point",
         [](RevolvedSolidCalculator& c) {
             // One bad coordinate in the second point is enough, because the segment between the
             // two points uses it.
             const double p[] = {0, 0, 0, 1, kNaN, 1};
             c.AddPolyline(p, 2);
         },
         true, true},
        {"non-finite unused point is ignored",
         [](RevolvedSolidCalculator& c) {
             // A polyline of one point makes no segment, so nothing refers to the infinite
             // coordinate and both calculations go on with the tube alone.
             const double p[] = {0, kInf, 0};
             c.AddPolyline(p, 1);
         },
         false, false},
        {"a slice count beyond int",
         [](RevolvedSolidCalculator& c) {
             // The tube is 2 long, so this step asks for about 3e9 slices, more than the
             // 2147483647 a 32-bit int can hold. Both calculations need the grid, so both must
             // refuse.
             c.SetStepSize(2.0 / 3e9);
             c.SetMinStep(0.1);
         },
         true, true},
    };
    for (const Row& row : rows) {
        // Each row starts from a new calculator, so a rejected input or a spoiled setting cannot
        // leak into the next row.
        std::unique_ptr<RevolvedSolidCalculator> calculator = ReadyCalculator();
        row.spoil(*calculator);
        // The count of -7 is a marker that no calculation produces, so a record that still holds
        // it was not written.
        CurveResult minProfile{-7, nullptr, nullptr}, maxProfile{-7, nullptr, nullptr};
        EXPECT_EQ(calculator->CalculateCurves(&minProfile, &maxProfile), !row.curvesFail) << row.what;
        if (row.curvesFail) {
            EXPECT_EQ(minProfile.pieceCount, -7) << row.what;  // records untouched
            EXPECT_EQ(maxProfile.pieceCount, -7) << row.what;
            // This holds even for rows that fail only once the pieces have been built: a failed
            // curve calculation must not leave a piece set behind for callers to read.
            EXPECT_EQ(calculator->GetPieceSet(), nullptr) << row.what;
        }
        PolylineResult polylines{-7, nullptr, nullptr, nullptr};
        // Runs on the same calculator right after the curves, so where only the curves fail it
        // also shows that their failure does not block the polylines.
        EXPECT_EQ(calculator->CalculatePolylines(&polylines), !row.polylinesFail) << row.what;
        if (row.polylinesFail) {
            // Unlike the curve records, this one is cleared on failure, so a caller who ignores
            // the return value sees zero slices and null arrays instead of old contents.
            EXPECT_EQ(polylines.sliceCount, 0) << row.what;  // record zeroed
            EXPECT_EQ(polylines.x, nullptr) << row.what;
            EXPECT_EQ(polylines.rmin, nullptr) << row.what;
            EXPECT_EQ(polylines.rmax, nullptr) << row.what;
        } else {
            EXPECT_GT(polylines.sliceCount, 0) << row.what;
        }
    }
}

TEST(RevolvedSolidCalculatorTest, FreshCalculatorFailsAndSinglePointPolylineIsNoInput) {
    // The factory hands over a raw pointer that the caller has to delete; the unique_ptr does so
    // through the interface type.
    std::unique_ptr<RevolvedSolidCalculatorInterface> calculator(CreateRevolvedSolidCalculator());
    CurveResult a{}, b{};
    EXPECT_FALSE(calculator->CalculateCurves(&a, &b));
    PolylineResult polylines{5, nullptr, nullptr, nullptr};
    EXPECT_FALSE(calculator->CalculatePolylines(&polylines));
    EXPECT_EQ(polylines.sliceCount, 0);
    SetUpZAxis(*calculator, 0.1, 0.001, 0.001);
    const double point[] = {1, 0, 0};
    calculator->AddPolyline(point, 1);
    // The settings are complete by now, so the refusal comes from the input: a point without a
    // segment gives nothing to revolve.
    EXPECT_FALSE(calculator->CalculateCurves(&a, &b));
    // Null records must lead to a plain false, without a write through the pointer.
    EXPECT_FALSE(calculator->CalculateCurves(nullptr, &b));
    EXPECT_FALSE(calculator->CalculatePolylines(nullptr));
}

TEST(RevolvedSolidCalculatorTest, RefusedCallAppendsNothingUntilReset) {
    RevolvedSolidCalculator calculator;
    const double xyz[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int bad[] = {0, 1, 3};
    calculator.AddTriangles(xyz, 3, bad, 1);
    EXPECT_TRUE(calculator.IsInputRejected());
    // The three points themselves are valid, but they are not kept either: a call is taken whole
    // or not at all, so no stray points shift the indices of later calls.
    EXPECT_TRUE(calculator.GetPoints().empty());
    EXPECT_TRUE(calculator.GetTriangles().empty());
    // Reset lifts the rejection but also unsets axis, step, tolerance and minimal step, so the
    // mesh and the settings have to be given again below.
    calculator.Reset();
    EXPECT_FALSE(calculator.IsInputRejected());
    MakeTube(0.0, 2.0, 0.5, 1.0, 16).AddTo(calculator);
    SetUpZAxis(calculator, 0.1, 0.001, 0.0005);
    CurveResult a, b;
    EXPECT_TRUE(calculator.CalculateCurves(&a, &b));
}

TEST(RevolvedSolidCalculatorTest, ResultsLiveUntilTheNextSuccessOfTheirKind) {
    std::unique_ptr<RevolvedSolidCalculator> calculator = ReadyCalculator();
    CurveResult minProfile, maxProfile;
    ASSERT_TRUE(calculator->CalculateCurves(&minProfile, &maxProfile));
    ASSERT_GT(minProfile.pieceCount, 0);
    // Copies the four control values of the first piece by value. Comparing through the record's
    // pointer alone would compare the storage with itself.
    const std::vector<double> firstControls(minProfile.controls[0], minProfile.controls[0] + 4);
    const Point<double, 2> firstInterval = minProfile.intervals[0];

    PolylineResult polylines;
    ASSERT_TRUE(calculator->CalculatePolylines(&polylines));
    const std::vector<double> slices(polylines.rmax, polylines.rmax + polylines.sliceCount);
    // A polyline calculation leaves the curves, a failed curve calculation leaves both.
    EXPECT_EQ(minProfile.intervals[0][0], firstInterval[0]);
    calculator->SetTolerance(kNaN);
    CurveResult ignored;
    // One record serves for both profiles, which does no harm because a failed calculation does
    // not write to it.
    EXPECT_FALSE(calculator->CalculateCurves(&ignored, &ignored));
    // The unset tolerance does not stop the polylines, so the step has to be unset as well to make
    // them fail.
    calculator->SetStepSize(kNaN);
    PolylineResult zeroed;
    EXPECT_FALSE(calculator->CalculatePolylines(&zeroed));
    EXPECT_EQ(std::vector<double>(minProfile.controls[0], minProfile.controls[0] + 4), firstControls);
    EXPECT_EQ(std::vector<double>(polylines.rmax, polylines.rmax + polylines.sliceCount), slices);
    // A curve calculation leaves the grid; its own result is new.
    calculator->SetStepSize(0.1);
    // A different tolerance from the first run. Once this calculation succeeds, the pointers in
    // minProfile and maxProfile must not be read any more; the grid record may be.
    calculator->SetTolerance(0.002);
    CurveResult second, secondMax;
    ASSERT_TRUE(calculator->CalculateCurves(&second, &secondMax));
    EXPECT_EQ(std::vector<double>(polylines.rmax, polylines.rmax + polylines.sliceCount), slices);
    EXPECT_GT(second.pieceCount, 0);
}

// The values of result records, for exact comparison.
std::vector<double> Values(const CurveResult& profile) {
    // The count comes first, followed by six numbers per piece: two interval ends and four
    // controls. Two pieces give 1 + 2 * 6 = 13 values, so profiles with different piece counts
    // never compare equal.
    std::vector<double> values = {static_cast<double>(profile.pieceCount)};
    for (int i = 0; i < profile.pieceCount; ++i) {
        values.insert(values.end(), {profile.intervals[i][0], profile.intervals[i][1]});
        values.insert(values.end(), profile.controls[i], profile.controls[i] + 4);
    }
    return values;
}

std::vector<double> Values(const PolylineResult& result) {
    // The three arrays follow the count one after another, each sliceCount long, so 20 slices give
    // 1 + 3 * 20 = 61 values.
    std::vector<double> values = {static_cast<double>(result.sliceCount)};
    values.insert(values.end(), result.x, result.x + result.sliceCount);
    values.insert(values.end(), result.rmin, result.rmin + result.sliceCount);
    values.insert(values.end(), result.rmax, result.rmax + result.sliceCount);
    return values;
}

// Both calculations of one calculator as values, with its pieces.
struct Calculated {
    // Owned copies, which stay valid after the calculator has calculated again or been destroyed.
    std::vector<double> minProfile, maxProfile, polylines, pieces;
};

Calculated Calculate(RevolvedSolidCalculator& calculator) {
    Calculated out;
    CurveResult minProfile, maxProfile;
    PolylineResult polylines;
    EXPECT_TRUE(calculator.CalculateCurves(&minProfile, &maxProfile));
    EXPECT_TRUE(calculator.CalculatePolylines(&polylines));
    out.minProfile = Values(minProfile);
    out.maxProfile = Values(maxProfile);
    out.polylines = Values(polylines);
    // The piece set is null after a failed calculation, so this loop relies on the two successes
    // expected above. Each piece adds five numbers.
    for (const HyperbolicPiece& p : calculator.GetPieceSet()->pieces)
        out.pieces.insert(out.pieces.end(), {p.t0, p.t1, p.d, p.x0, p.k});
    return out;
}

void ExpectSame(const Calculated& actual, const Calculated& expected, const std::string& what) {
    // Vectors are compared element by element with ==, without a tolerance. A NaN equals nothing,
    // itself included, so it would fail the test even if both sides held it.
    EXPECT_EQ(actual.minProfile, expected.minProfile) << what;
    EXPECT_EQ(actual.maxProfile, expected.maxProfile) << what;
    EXPECT_EQ(actual.polylines, expected.polylines) << what;
    EXPECT_EQ(actual.pieces, expected.pieces) << what;
}

TEST(RevolvedSolidCalculatorTest, ReusedCalculatorGivesTheResultsOfANewOne) {
    // One calculator through a sequence of inputs (Reset between them, the same input twice, a
    // larger and a smaller one, so that the kept storage both grows and holds more than needed):
    // every calculation equals that of a new calculator on the same input, bit for bit.
    struct Input {
        const char* what;
        TriangleMesh mesh;
        double step;
    };
    TriangleMesh stepped = MakeTube(0.0, 2.0, 0.5, 1.0, 64);
    // The cylinder sits on the end of the tube from 2 to 3 with the larger radius 1.5, which puts
    // a step in the outer profile and more triangles in the mesh.
    stepped.Append(MakeCylinder(2.0, 3.0, 1.5, 48));
    const std::vector<Input> inputs = {
        {"tube", MakeTube(0.0, 2.0, 0.5, 1.0, 16), 0.1},
        {"larger stepped part", stepped, 0.05},
        {"small cylinder", MakeCylinder(-1.0, 1.0, 0.25, 6), 0.2},
        {"larger stepped part again", stepped, 0.05},
    };
    RevolvedSolidCalculator reused;
    for (const Input& input : inputs) {
        RevolvedSolidCalculator fresh;
        for (RevolvedSolidCalculator* calculator : {&reused, &fresh}) {
            // Needed for the reused calculator, because added meshes pile up: without it the
            // second input would be calculated together with the first. For the new one it changes
            // nothing, but both then go through the same calls.
            calculator->Reset();
            input.mesh.AddTo(*calculator);
            SetUpZAxis(*calculator, input.step, 0.001, 0.0005);
        }
        const Calculated expected = Calculate(fresh);
        // Guards against an empty success: two profiles without pieces would compare equal and
        // prove nothing.
        ASSERT_GT(expected.minProfile[0], 0.0) << input.what;
        ExpectSame(Calculate(reused), expected, input.what);
        // Calculates again with no Reset and no new input, so leftovers of the calculation just
        // before must not show in the result.
        ExpectSame(Calculate(reused), expected, std::string(input.what) + ", repeated");
    }
}

TEST(RevolvedSolidCalculatorTest, NewCalculatorTakesTheStorageOfADestroyedOneAndCalculatesAsANewOne) {
    // A destroyed calculator leaves its storage to the next new one. Through a sequence of
    // inputs (larger and smaller than the one before), a calculator made after the one before
    // was destroyed gives bit for bit the results of one made while that storage is taken
    // (which therefore starts from nothing), and it starts with no input and no results.
    TriangleMesh stepped = MakeTube(0.0, 2.0, 0.5, 1.0, 64);
    stepped.Append(MakeCylinder(2.0, 3.0, 1.5, 48));
    const std::vector<std::pair<const char*, TriangleMesh>> inputs = {
        {"larger stepped part", stepped},
        {"small cylinder", MakeCylinder(-1.0, 1.0, 0.25, 6)},
        {"tube", MakeTube(0.0, 2.0, 0.5, 1.0, 16)},
        {"larger stepped part again", stepped},
    };
    auto previous = std::make_unique<RevolvedSolidCalculator>();
    // The first calculator gets the largest input, so the first one to inherit its storage holds
    // more than its own mesh needs or just enough.
    inputs.back().second.AddTo(*previous);
    SetUpZAxis(*previous, 0.05, 0.001, 0.0005);
    ASSERT_GT(Calculate(*previous).minProfile[0], 0.0);
    for (const auto& [what, mesh] : inputs) {
        // The old calculator has to go before the new one is made, or there is no storage to
        // inherit. From the second round on, the last round's fresh one is gone too, yet the
        // capacity check on the new fresh one expects no second storage to be waiting.
        previous.reset();
        auto taking = std::make_unique<RevolvedSolidCalculator>();
        // Capacity survives clearing while size does not, so a non-zero capacity in an empty
        // vector is the trace of inherited storage.
        EXPECT_GT(taking->GetPoints().capacity(), 0u) << what << ": the storage was not taken";
        EXPECT_TRUE(taking->GetPoints().empty()) << what;
        EXPECT_EQ(taking->GetPieceSet(), nullptr) << what;
        // Must be made after the taking calculator and while that one is alive; made earlier, it
        // would get the storage itself and no longer serve as the reference.
        RevolvedSolidCalculator fresh;
        EXPECT_EQ(fresh.GetPoints().capacity(), 0u) << what;
        for (RevolvedSolidCalculator* calculator : {taking.get(), &fresh}) {
            mesh.AddTo(*calculator);
            SetUpZAxis(*calculator, 0.05, 0.001, 0.0005);
        }
        const Calculated expected = Calculate(fresh);
        ASSERT_GT(expected.minProfile[0], 0.0) << what;
        ExpectSame(Calculate(*taking), expected, what);
        // Keeps this calculator alive until the next round, where its destruction releases the
        // storage for the next input.
        previous = std::move(taking);
    }
}

TEST(RevolvedSolidCalculatorTest, DegenerateTrianglesAddTheirEdgesAndNothingElse) {
    // Zero-area triangles, triangles with repeated points and triangles on the axis, beside a
    // tube: the answers are bit for bit those of the tube with the triangles' edges alone (as
    // two-point polylines, smaller index first as the edge set keeps them), and all finite.
    // So nothing that the vector lanes compute for such triangles reaches an answer.
    const std::vector<std::array<double, 9>> degenerate = {
        {0.7, 0, 0.3, 0.8, 0, 0.3, 0.9, 0, 0.3},        // collinear, across the axis
        {0.7, 0, 0.2, 0.7, 0, 0.9, 0.7, 0, 1.4},        // collinear, along the axis
        {0.6, 0.2, 1, 0.6, 0.2, 1, 0.3, 0.8, 1.5},      // two points repeated
        {0.5, 0.5, 1.7, 0.5, 0.5, 1.7, 0.5, 0.5, 1.7},  // all points repeated
        {0, 0, -0.5, 0, 0, 0.5, 0, 0, 2.5},             // on the axis, beyond the tube
        {0, 0, 1, 0, 0, 1, 0, 0, 1},                    // one point on the axis
    };
    const TriangleMesh tube = MakeTube(0.0, 2.0, 0.5, 1.0, 32);
    RevolvedSolidCalculator withTriangles, withEdges;
    tube.AddTo(withTriangles);
    tube.AddTo(withEdges);
    for (const auto& t : degenerate) {
        // Indices count from the start of each call, so the same three serve for every triangle
        // although the points pile up.
        const int indices[3] = {0, 1, 2};
        withTriangles.AddTriangles(t.data(), 3, indices, 1);
        // The third edge is written 0-2, not 2-0, to match the order of the edge set. The first
        // pair spells out its type so that the type of the whole list can be deduced.
        for (const auto& [i, j] : {std::pair<int, int>{0, 1}, {1, 2}, {0, 2}}) {
            // Point i starts at element 3 * i, so edge 0-2 takes elements 0 to 2 and 6 to 8. The
            // array ends with each pass while the calculation comes later, so the test relies on
            // AddPolyline copying the coordinates.
            const double ends[6] = {t[3 * i], t[3 * i + 1], t[3 * i + 2], t[3 * j], t[3 * j + 1], t[3 * j + 2]};
            withEdges.AddPolyline(ends, 2);
        }
    }
    for (RevolvedSolidCalculator* calculator : {&withTriangles, &withEdges})
        SetUpZAxis(*calculator, 0.05, 0.001, 0.0005);
    const Calculated expected = Calculate(withEdges);
    const Calculated actual = Calculate(withTriangles);
    ASSERT_GT(expected.minProfile[0], 0.0);
    EXPECT_EQ(actual.minProfile, expected.minProfile);
    EXPECT_EQ(actual.maxProfile, expected.maxProfile);
    EXPECT_EQ(actual.polylines, expected.polylines);
    // The pieces are included here because their values, unlike the three results above, are not
    // compared with those of the other calculator.
    for (const std::vector<double>* values :
         {&actual.minProfile, &actual.maxProfile, &actual.polylines, &actual.pieces})
        for (const double v : *values) ASSERT_TRUE(std::isfinite(v));
    // The tube's triangles have pieces, the degenerate ones none: the same number of pieces.
    EXPECT_EQ(actual.pieces.size(), expected.pieces.size());
}

TEST(RevolvedSolidCalculatorTest, FailedCalculationBetweenSuccessesLeavesTheResults) {
    // Failures before the pieces (unset tolerance or step) and after them (a minimal step below
    // the resolution of the axial positions), each between two successful calculations: the
    // records of the first stay valid and unchanged, and the second gives the same values.
    struct Row {
        const char* what;
        std::function<void(RevolvedSolidCalculator&)> spoil;
        // Has to undo the spoiling completely, back to the settings of ReadyCalculator, since the
        // last calculation is expected to repeat the first one's values exactly.
        std::function<void(RevolvedSolidCalculator&)> repair;
        bool polylinesFail;
    };
    const std::vector<Row> rows = {
        {"tolerance unset", [](RevolvedSolidCalculator& c) { c.SetTolerance(kNaN); },
         [](RevolvedSolidCalculator& c) { c.SetTolerance(0.001); }, false},
        {"step unset", [](RevolvedSolidCalculator& c) { c.SetStepSize(kNaN); },
         [](RevolvedSolidCalculator& c) { c.SetStepSize(0.1); }, true},
        {"minStep below the position resolution after the pieces",
         [](RevolvedSolidCalculator& c) {
             // The axis has to move as well: near position 0 a minimal step of 100 would not fall
             // below the resolution. The repair below therefore restores all three settings.
             c.SetAxis(0, 0, -1e15, 0, 0, 1);
             c.SetStepSize(1000);
             c.SetMinStep(100);
         },
         [](RevolvedSolidCalculator& c) {
             c.SetAxis(0, 0, 0, 0, 0, 1);
             c.SetStepSize(0.1);
             c.SetMinStep(0.0005);
         },
         false},
    };
    for (const Row& row : rows) {
        std::unique_ptr<RevolvedSolidCalculator> calculator = ReadyCalculator();
        CurveResult minProfile, maxProfile;
        PolylineResult polylines;
        ASSERT_TRUE(calculator->CalculateCurves(&minProfile, &maxProfile)) << row.what;
        ASSERT_TRUE(calculator->CalculatePolylines(&polylines)) << row.what;
        // Taken before anything is spoiled. The records are read again later through the same
        // pointers, and these copies show whether the storage behind them has changed.
        const std::vector<double> minValues = Values(minProfile), maxValues = Values(maxProfile),
                                  polylineValues = Values(polylines);

        row.spoil(*calculator);
        CurveResult failedMin{-7, nullptr, nullptr}, failedMax{-7, nullptr, nullptr};
        EXPECT_FALSE(calculator->CalculateCurves(&failedMin, &failedMax)) << row.what;
        EXPECT_EQ(failedMin.pieceCount, -7) << row.what;
        PolylineResult other;
        // Where this succeeds, it replaces the earlier grid, so the old polyline record is
        // compared below only for rows where it fails. The curve records must hold in either case.
        EXPECT_EQ(calculator->CalculatePolylines(&other), !row.polylinesFail) << row.what;
        // The records of the first calculation still hold its values.
        EXPECT_EQ(Values(minProfile), minValues) << row.what;
        EXPECT_EQ(Values(maxProfile), maxValues) << row.what;
        if (row.polylinesFail) {
            EXPECT_EQ(Values(polylines), polylineValues) << row.what;
        }

        row.repair(*calculator);
        CurveResult secondMin, secondMax;
        PolylineResult secondPolylines;
        ASSERT_TRUE(calculator->CalculateCurves(&secondMin, &secondMax)) << row.what;
        ASSERT_TRUE(calculator->CalculatePolylines(&secondPolylines)) << row.what;
        // The curves are compared with the values from before the failure, so neither the failed
        // attempt nor a grid calculated at the shifted axis may leave a trace.
        EXPECT_EQ(Values(secondMin), minValues) << row.what;
        EXPECT_EQ(Values(secondMax), maxValues) << row.what;
        EXPECT_EQ(Values(secondPolylines), polylineValues) << row.what;
    }
}

TEST(RevolvedSolidCalculatorTest, FailedCalculationsStillRecordTheirTime) {
    // The registry is shared by the whole process, so entries of earlier tests would still be
    // there and could satisfy the counts below without this test recording anything.
    GetTimingRegistry().Clear();
    RevolvedSolidCalculator calculator;
    CurveResult a, b;
    PolylineResult p;
    EXPECT_FALSE(calculator.CalculateCurves(&a, &b));
    EXPECT_FALSE(calculator.CalculatePolylines(&p));
    const auto& entries = GetTimingRegistry().GetEntries();
    EXPECT_EQ(entries.count("RevolvedSolidCalculateCurves"), 1u);
    EXPECT_EQ(entries.count("RevolvedSolidCalculatePolylines"), 1u);
    // The total time is recorded although the call is refused, but the first step has no entry: an
    // unset calculator is turned away before the domain is computed.
    EXPECT_EQ(entries.count("r0_DomainIntervalComputation"), 0u);
}

TEST(RevolvedSolidCalculatorTest, SuccessfulCurveCalculationRecordsEveryStep) {
    GetTimingRegistry().Clear();
    std::unique_ptr<RevolvedSolidCalculator> calculator = ReadyCalculator();
    CurveResult a, b;
    ASSERT_TRUE(calculator->CalculateCurves(&a, &b));
    // Besides the numbered steps the list names the grid calculation and its three parts, so the
    // curve calculation goes through the grid as well. Renaming a timer breaks this test.
    for (const char* name : {"RevolvedSolidCalculateCurves", "r0_DomainIntervalComputation", "r1_AxisSolidIntersection",
                             "r2_ConstructHyperbolicPieces", "r3_ProfileCalculateCurves", "CalculateGrid",
                             "r3a_InitGrid", "r3b_ProcessPieces", "r3c_DistanceSqrt"})
        EXPECT_EQ(GetTimingRegistry().GetEntries().count(name), 1u) << name;
}

}  // namespace
