#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CalculatorTestSupport.h"
#include "FillAxisHoles.h"
#include "RevolvedSolidCalculator.h"

namespace {

using calculator_test::LogSince;
using calculator_test::LogSize;
using calculator_test::MakeBox;
using calculator_test::MakeCylinder;
using calculator_test::TriangleMesh;
using P3 = Point<double, 3>;

constexpr double kWiden = 1e-6;
const char* const kErrorLine = "ERROR: failed to intersect rotation axis with input solid!\n";

// Runs steps r0 and r1 on the mesh with the z axis and the given probe step.
std::vector<double> AxisIntervals(const TriangleMesh& mesh, double step = 0.1) {
    RevolvedSolidCalculator calculator;
    mesh.AddTo(calculator);
    calculator.SetAxis(0, 0, 0, 0, 0, 1);
    calculator.SetStepSize(step);
    EXPECT_TRUE(calculator.ComputeDomainInterval());
    return calculator.IntersectAxisWithSolid();
}

void ExpectIntervals(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " #" << i;
}

TEST(RevolvedSolidCalculatorDomainTest, DomainOfTheUsedPoints) {
    RevolvedSolidCalculator calculator;
    // A triangle across the axis in z = 2, and points that nothing names far away.
    const double xyz[] = {1, 0, 2, 0, 1, 2, -1, -1, 2, 0, 0, 50, 0, 0, -50};
    const int triangle[] = {0, 1, 2};
    calculator.AddTriangles(xyz, 5, triangle, 1);
    calculator.SetAxis(0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(calculator.ComputeDomainInterval());
    const Point<double, 2> domain = calculator.GetDomainInterval();
    EXPECT_EQ(domain[0], 2.0);
    EXPECT_EQ(domain[1], 2.0);
    EXPECT_EQ(calculator.GetLocalBox().min[0], -1.0);  // frame u = (0, -1, 0): -y
    EXPECT_EQ(calculator.GetLocalBox().max[0], 1.0);
    EXPECT_EQ(calculator.GetFrameU()[1], -1.0);
    EXPECT_EQ(calculator.GetFrameV()[0], 1.0);
}

TEST(RevolvedSolidCalculatorDomainTest, AxisIntervalTable) {
    // A cylinder along z with an on-axis cavity: the cavity's surface is wound inwards.
    TriangleMesh cavity = MakeCylinder(0, 10, 2, 24);
    TriangleMesh hollow = MakeCylinder(3, 6, 1, 24);
    hollow.Flip();
    cavity.Append(hollow);
    TriangleMesh stacked = MakeBox(P3(-1, -1, 2), P3(1, 1, 5));
    stacked.Append(MakeBox(P3(-1, -1, 5 + 1e-6), P3(1, 1, 8)));
    TriangleMesh apart = MakeBox(P3(-1, -1, 2), P3(1, 1, 5));
    apart.Append(MakeBox(P3(-1, -1, 5 + 3e-6), P3(1, 1, 8)));
    struct Row {
        const char* what;
        TriangleMesh mesh;
        std::vector<double> expected;
    };
    const std::vector<Row> rows = {
        // The axis meets the cap diagonals: two triangles per cap report the same hit.
        {"box pierced once", MakeBox(P3(-1, -1, 2), P3(1, 1, 5)), {2 - kWiden, 5 + kWiden}},
        // The axis runs through the fan centres of both caps.
        {"axis through mesh vertices", MakeCylinder(-1, 4, 2, 16), {-1 - kWiden, 4 + kWiden}},
        {"cavity on the axis", cavity, {-kWiden, 3 + kWiden, 6 - kWiden, 10 + kWiden}},
        {"stretches 1e-6 apart merge", stacked, {2 - kWiden, 8 + kWiden}},
        {"stretches 3e-6 apart stay", apart, {2 - kWiden, 5 + kWiden, 5 + 3e-6 - kWiden, 8 + kWiden}},
        {"axis beside the solid", MakeBox(P3(3, 3, 0), P3(4, 4, 1)), {}},
        // Only the axis probe meets a solid thinner than the probe ring: the six others agree
        // on no hit, and they win.
        {"thin solid on the axis", MakeBox(P3(-0.01, -0.01, 0), P3(0.01, 0.01, 1)), {}},
        // Only one ring probe meets a thin solid beside the axis: the axis probe wins.
        {"thin solid beside the axis", MakeBox(P3(0.09, -0.01, 0), P3(0.11, 0.01, 1)), {}},
    };
    const std::size_t logBefore = LogSize();
    for (const Row& row : rows) ExpectIntervals(AxisIntervals(row.mesh), row.expected, row.what);
    EXPECT_EQ(LogSince(logBefore).find("ERROR"), std::string::npos);
}

TEST(RevolvedSolidCalculatorDomainTest, UndecidableIntersectionLogsAndTakesTheWholeDomain) {
    TriangleMesh inward = MakeBox(P3(-1, -1, 2), P3(1, 1, 5));
    inward.Flip();      // the first hit leaves: depth -1
    TriangleMesh open;  // one big triangle across the axis: every probe sees one hit
    open.xyz = {-10, -10, 1, 10, -10, 3, 0, 10, 2};
    open.indices = {0, 1, 2};
    struct Row {
        const char* what;
        TriangleMesh mesh;
        double a, b;
    };
    const std::vector<Row> rows = {{"inward-wound", inward, 2, 5}, {"open, odd hits", open, 1, 3}};
    for (const Row& row : rows) {
        const std::size_t before = LogSize();
        ExpectIntervals(AxisIntervals(row.mesh), {row.a - kWiden, row.b + kWiden}, row.what);
        EXPECT_EQ(LogSince(before), kErrorLine) << row.what;
    }
}

TEST(RevolvedSolidCalculatorDomainTest, OnlyPolylinesGiveNoAxisIntervals) {
    RevolvedSolidCalculator calculator;
    const double xyz[] = {0, 0, 0, 0, 0, 5, 1, 1, 5};  // even one running on the axis
    calculator.AddPolyline(xyz, 3);
    calculator.SetAxis(0, 0, 0, 0, 0, 1);
    calculator.SetStepSize(0.1);
    ASSERT_TRUE(calculator.ComputeDomainInterval());
    EXPECT_TRUE(calculator.IntersectAxisWithSolid().empty());
}

TEST(RevolvedSolidCalculatorDomainTest, FillHolesTable) {
    const Point<double, 2> domain(0, 10);
    const std::vector<double> intervals = {1, 2, 5, 7};
    struct Row {
        std::uint32_t flags;
        std::vector<double> expected;
    };
    const std::vector<Row> rows = {
        {0, {1, 2, 5, 7}}, {1, {0, 2, 5, 7}}, {4, {1, 2, 5, 10}}, {2, {1, 7}}, {7, {0, 10}}, {5, {0, 2, 5, 10}},
    };
    for (const Row& row : rows) {
        std::vector<double> filled = intervals;
        FillAxisHoles(filled, domain, row.flags);
        EXPECT_EQ(filled, row.expected) << row.flags;
        std::vector<double> empty;
        FillAxisHoles(empty, domain, row.flags);
        EXPECT_TRUE(empty.empty());
    }
}

TEST(RevolvedSolidCalculatorDomainTest, PipelineFillsHolesOfTheAxisIntervals) {
    TriangleMesh cavity = MakeCylinder(0, 10, 2, 24);
    TriangleMesh hollow = MakeCylinder(3, 6, 1, 24);
    hollow.Flip();
    cavity.Append(hollow);
    RevolvedSolidCalculator calculator;
    cavity.AddTo(calculator);
    calculator.SetAxis(0, 0, 0, 0, 0, 1);
    calculator.SetStepSize(0.1);
    calculator.SetFillHoles(kFillHoleInner);
    PolylineResult result;
    ASSERT_TRUE(calculator.CalculatePolylines(&result));
    ExpectIntervals(calculator.GetPieceSet()->axisParameters, {-kWiden, 10 + kWiden}, "filled");
    // Slices inside the filled cavity now have minimal distance 0.
    for (int i = 0; i < result.sliceCount; ++i) EXPECT_EQ(result.rmin[i], 0.0) << result.x[i];
}

}  // namespace
