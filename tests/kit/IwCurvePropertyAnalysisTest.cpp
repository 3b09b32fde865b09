/*
 * Checks the kit's curve analysis: the curvature points that GlobalPropertyAnalysis reports, its
 * empty and refused calls, and the IsDegenerate and IsLinear predicates. In the first test each
 * row goes down two paths from the same control points and knots, into a kit B-spline that is
 * analysed and into a brute-force scan that yields the expected parameters, and the two ascending
 * lists are compared entry by entry. The other two tests keep the expected answer in the row
 * itself. Their rows hold raw pointers, so the Owned curves must outlive the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "CurveTestSupport.h"
#include "IwCurve.h"

namespace {
using namespace kittest;

class IwCurvePropertyAnalysisTest : public KitTest {};

// A plane curve given in its plane's coordinates (x, y, weight), placed into 3D by the
// frame {origin, u, v}; its normal is u x v.
struct PlaneCurve {
    std::string name;
    int degree;
    std::vector<std::array<double, 3>> poles;  // x, y, weight (1: none)
    std::vector<double> knots;
    std::optional<IwExtent1d> interval;  // the natural one when empty
    bool tilted;                         // in a tilted, moved plane instead of XY

    IwVector3d origin() const { return tilted ? IwVector3d(3, -2, 5) : IwVector3d(0, 0, 0); }
    // Both axes have length 1 (4 + 1 + 4 = 9) and their dot product is (-4 + 2 + 2) / 9 = 0. The
    // placement is thus a rigid motion: a tilted row has the same curvature points as its flat
    // twin, and u x v is a unit normal for the scan.
    IwVector3d u() const { return tilted ? IwVector3d(2, 1, 2) / 3.0 : IwVector3d(1, 0, 0); }
    IwVector3d v() const { return tilted ? IwVector3d(-2, 2, 1) / 3.0 : IwVector3d(0, 1, 0); }
    std::vector<IwControlPoint> ControlPoints() const {
        std::vector<IwControlPoint> cps;
        for (const auto& p : poles) {
            const IwVector3d q = origin() + u() * p[0] + v() * p[1];
            cps.push_back(p[2] == 1.0 ? Cp(q.x(), q.y(), q.z()) : Wcp(q.x(), q.y(), q.z(), p[2]));
        }
        return cps;
    }
};

// The curvature extrema and inflection points of a plane curve, found independently of Open
// CASCADE: the signed curvature of the circle through three neighbouring points of the
// textbook NURBS evaluation at `samples` steps, its sign changes (inflections) and the sign
// changes of its differences (extrema); places closer than a few steps are one.
std::vector<double> ScanCurvaturePoints(const PlaneCurve& curve, const IwExtent1d& interval, int samples) {
    const std::vector<IwControlPoint> cps = curve.ControlPoints();
    const IwVector3d normal = curve.u().Cross(curve.v());
    const double step = interval.GetLength() / samples;
    // The two end entries of kappa lack a neighbour and stay 0. The search below reads only
    // kappa[1] to kappa[samples - 1]; widening it could take those zeros for extrema.
    std::vector<double> t(samples + 1), kappa(samples + 1, 0.0);
    for (int i = 0; i <= samples; ++i) t[i] = interval.GetMin() + step * i;
    for (int i = 1; i < samples; ++i) {
        const IwVector3d a = ReferencePoint(curve.degree, cps, curve.knots, t[i - 1]);
        const IwVector3d b = ReferencePoint(curve.degree, cps, curve.knots, t[i]);
        const IwVector3d c = ReferencePoint(curve.degree, cps, curve.knots, t[i + 1]);
        // The cross product is twice the triangle's area, and 4 * area / (product of the sides) is
        // 1 / radius. For (0,0), (1,0), (1,1) that is 2 / 1.414 = 1.414, a radius of 0.707. A left
        // turn about the normal counts as positive. The three points must be distinct, or this is
        // 0 / 0.
        kappa[i] = 2.0 * (b - a).Cross(c - b).Dot(normal) / ((b - a).Length() * (c - b).Length() * (c - a).Length());
    }
    std::vector<double> found;
    const auto add = [&](double x) {
        // Keeps the first of a cluster. On [0, 1] with 4000 samples a step is 0.00025, so a
        // candidate within 0.001 of the last kept one is dropped. This relies on the loop going up
        // in t.
        if (found.empty() || x - found.back() > 4 * step) found.push_back(x);
    };
    for (int i = 2; i < samples - 1; ++i) {
        if ((kappa[i] < 0) != (kappa[i + 1] < 0)) add(0.5 * (t[i] + t[i + 1]));
        // The product must be strictly negative, so equal neighbouring values are no extremum.
        if ((kappa[i] - kappa[i - 1]) * (kappa[i + 1] - kappa[i]) < 0) add(t[i]);
    }
    return found;
}

TEST_F(IwCurvePropertyAnalysisTest, CurvaturePointsOfPlaneCurvesMatchAnIndependentScan) {
    const std::vector<double> bezier3 = {0, 0, 0, 0, 1, 1, 1, 1};
    // Here x = 3t and y = 3t(1 - t)(1 - 2t): the inflection is at t = 0.5, the curvature extrema
    // near 0.149 and 0.851. The row cut to [0.2, 0.9] therefore has two points, 0.5 and 0.851.
    const std::vector<std::array<double, 3>> sPoles = {{0, 0, 1}, {1, 1, 1}, {2, -1, 1}, {3, 0, 1}};
    const std::vector<PlaneCurve> rows = {
        {"S-curve: an inflection between two extrema", 3, sPoles, bezier3, {}, false},
        {"the same S-curve in a tilted, moved plane", 3, sPoles, bezier3, {}, true},
        {"part of the S-curve: only the points inside", 3, sPoles, bezier3, IwExtent1d(0.2, 0.9), false},
        {"wave of degree 5",
         5,
         {{0, 0, 1}, {1, 2, 1}, {2, -1, 1}, {3, 2, 1}, {4, -1, 1}, {5, 1, 1}},
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
         {},
         true},
        {"cubic wave of four spans",
         3,
         {{0, 0, 1}, {1, 2, 1}, {2, -1, 1}, {3, 2, 1}, {4, -1, 1}, {5, 1, 1}, {6, 0, 1}},
         {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
         {},
         false},
        {"rational conic: one extremum in the middle",
         2,
         {{2, 0, 1}, {2, 2, 0.4}, {0, 2, 1}},
         {0, 0, 0, 1, 1, 1},
         {},
         true},
    };
    for (const PlaneCurve& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<IwControlPoint> cps = row.ControlPoints();
        Owned<IwBSplineCurve> curve(NewBSpline(context, row.degree, cps, row.knots));
        const IwExtent1d interval = row.interval ? *row.interval : curve->GetNaturalInterval();
        IwSolutionArray solutions;
        ASSERT_EQ(curve->GlobalPropertyAnalysis(interval, IW_CURVE_PROPERTY_CURVATURE_POINTS, nullptr, nullptr, 1e-5,
                                                solutions),
                  IW_SUCCESS);
        const std::vector<double> expected = ScanCurvaturePoints(row, interval, 4000);
        // Otherwise a scan and an analysis that both found nothing would agree, and the row would
        // prove nothing.
        ASSERT_FALSE(expected.empty());
        for (double e : expected) std::printf("exp %.9g\n", e);
        ASSERT_EQ(solutions.GetSize(), expected.size());
        for (ULONG i = 0; i < solutions.GetSize(); ++i) {
            const IwSolution& s = solutions[i];
            EXPECT_EQ(s.propertyType, IW_CURVE_PROPERTY_CURVATURE_POINTS);
            // The allowance is 5e-3 * 4000 = 20 steps of the scan, which itself places a point
            // only to about a step.
            EXPECT_NEAR(s.parameters[0], expected[i], 5e-3 * interval.GetLength()) << i;
            EXPECT_GT(s.parameters[0], interval.GetMin());
            EXPECT_LT(s.parameters[0], interval.GetMax());
            if (i > 0) {
                EXPECT_GT(s.parameters[0], solutions[i - 1].parameters[0]);
            }
            // Tests that point and parameter belong together, not where the extremum lies, so the
            // limit can be far tighter than the one above.
            EXPECT_LT(Distance(s.points[0], ReferencePoint(row.degree, cps, row.knots, s.parameters[0])), 1e-12);
        }
    }
}

TEST_F(IwCurvePropertyAnalysisTest, CurvesWithoutCurvaturePointsAndBadArguments) {
    Owned<IwCurve> sCurve(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 1, 0), Cp(2, -1, 0), Cp(3, 0, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    Owned<IwCurve> arc(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(10, 300), 2.0));
    Owned<IwCurve> quarter(NewQuarterCircle(context, 3.0));
    Owned<IwCurve> line(NewLine(context, IwVector3d(0, 0, 0), IwVector3d(1, 2, 3)));
    // All poles lie on y = x. The curve runs to x = 2.25 at t = 1/2, back to 2.222 at t = 2/3,
    // then on to 3, so its direction flips although it never leaves the line.
    Owned<IwCurve> backAndForth(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(4, 4, 0), Cp(1, 1, 0), Cp(3, 3, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    // The four poles are not coplanar, so no plane holds the curve and its curvature has no sign.
    Owned<IwCurve> spatial(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 0, 1), Cp(1, 1, 2), Cp(0, 1, 3)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    const double parameter = 0.5;
    const IwVector3d vector(1, 0, 0);
    struct Row {
        const char* what;
        const IwCurve* curve;
        IwExtent1d interval;
        unsigned long type;
        const double* parameter;
        const IwVector3d* vector;
        double tolerance;
        IwStatus status;
    };
    // The part [0.2, 0.45] lies between the S-curve's extremum near 0.149 and its inflection at
    // 0.5, so an empty success is right. Each row expecting IW_ERR_BAD_ARGUMENT departs from a
    // valid call in one argument only.
    const std::vector<Row> rows = {
        {"an arc: constant curvature", arc.get(), arc->GetNaturalInterval(), 1, nullptr, nullptr, 1e-5, IW_SUCCESS},
        {"a quarter circle", quarter.get(), quarter->GetNaturalInterval(), 1, nullptr, nullptr, 1e-5, IW_SUCCESS},
        {"a line", line.get(), line->GetNaturalInterval(), 1, nullptr, nullptr, 1e-5, IW_SUCCESS},
        {"a straight curve running back", backAndForth.get(), IwExtent1d(0, 1), 1, nullptr, nullptr, 1e-5, IW_SUCCESS},
        {"a part without points", sCurve.get(), IwExtent1d(0.2, 0.45), 1, nullptr, nullptr, 1e-5, IW_SUCCESS},
        {"a curve in no plane", spatial.get(), IwExtent1d(0, 1), 1, nullptr, nullptr, 1e-5, IW_ERR_POINTS_SCATTERED},
        {"another property type", sCurve.get(), IwExtent1d(0, 1), 2, nullptr, nullptr, 1e-5, IW_ERR_BAD_ARGUMENT},
        {"a parameter", sCurve.get(), IwExtent1d(0, 1), 1, &parameter, nullptr, 1e-5, IW_ERR_BAD_ARGUMENT},
        {"a vector", sCurve.get(), IwExtent1d(0, 1), 1, nullptr, &vector, 1e-5, IW_ERR_BAD_ARGUMENT},
        {"tolerance 0", sCurve.get(), IwExtent1d(0, 1), 1, nullptr, nullptr, 0.0, IW_ERR_BAD_ARGUMENT},
        {"tolerance NaN", sCurve.get(), IwExtent1d(0, 1), 1, nullptr, nullptr, NAN, IW_ERR_BAD_ARGUMENT},
        {"interval beyond the curve", sCurve.get(), IwExtent1d(0.5, 1.5), 1, nullptr, nullptr, 1e-5,
         IW_ERR_BAD_ARGUMENT},
    };
    for (const Row& row : rows) {
        IwSolutionArray solutions;
        IwSolution stale;
        // A marker that tells the two outcomes apart: success must clear the array even when it
        // finds no points, failure must leave this entry in place.
        stale.parameters[0] = -42.0;
        solutions.Add(stale);
        EXPECT_EQ(row.curve->GlobalPropertyAnalysis(row.interval, row.type, row.parameter, row.vector, row.tolerance,
                                                    solutions),
                  row.status)
            << row.what;
        if (row.status == IW_SUCCESS) {
            EXPECT_EQ(solutions.GetSize(), 0u) << row.what;
        } else {
            ASSERT_EQ(solutions.GetSize(), 1u) << row.what << ": left as it was";
            EXPECT_EQ(solutions[0].parameters[0], -42.0) << row.what;
        }
    }
}

TEST_F(IwCurvePropertyAnalysisTest, DegenerateAndLinearTable) {
    Owned<IwCurve> tiny(NewLine(context, IwVector3d(1, 1, 0), IwVector3d(1 + 6e-6, 1 + 8e-6, 0)));  // 1e-5 long
    // Start and end coincide, so the distance between the ends is 0 at any tolerance. The loop
    // still reaches x = 0.75e-6, which makes it degenerate at 1e-5 but not at 1e-7.
    Owned<IwCurve> tinyLoop(NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1e-6, 0, 0), Cp(1e-6, 1e-6, 0), Cp(0, 0, 0)},
                                       {0, 0, 0, 0, 1, 1, 1, 1}));
    Owned<IwCurve> line(NewLine(context, IwVector3d(0, 0, 0), IwVector3d(1, 2, 3)));
    Owned<IwCurve> backAndForth(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(4, 4, 0), Cp(1, 1, 0), Cp(3, 3, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    // Goes out to x = 1 at t = 0.5 and returns. The chord has no length and gives no direction,
    // yet the curve is straight and not degenerate.
    Owned<IwCurve> outAndBack(NewBSpline(context, 2, {Cp(0, 0, 1), Cp(2, 0, 1), Cp(0, 0, 1)}, {0, 0, 0, 1, 1, 1}));
    // Control points 1e-4 off the chord; the curve's middle 0.75e-4 off it.
    Owned<IwCurve> bent(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 1e-4, 0), Cp(2, 1e-4, 0), Cp(3, 0, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    // A quarter circle of radius 1 stands 1 - cos 45° = 0.293 off its chord, more than the row's
    // tolerance of 0.1.
    Owned<IwCurve> quarter(NewQuarterCircle(context, 1.0));
    struct Row {
        const char* what;
        const IwCurve* curve;
        double tolerance;
        bool degenerate, linear;
    };
    const std::vector<Row> rows = {
        {"segment 1e-5 long, at 1e-5", tiny.get(), 1e-5, true, true},
        {"segment 1e-5 long, at 0.9e-5", tiny.get(), 0.9e-5, false, true},
        {"tiny loop", tinyLoop.get(), 1e-5, true, true},
        {"tiny loop at 1e-7", tinyLoop.get(), 1e-7, false, false},
        {"line", line.get(), 1e-9, false, true},
        {"straight, running back", backAndForth.get(), 1e-9, false, true},
        {"closed, out and back", outAndBack.get(), 1e-9, false, true},
        {"bent by 1e-4, at 1e-5", bent.get(), 1e-5, false, false},
        {"bent by 1e-4, at 1e-4", bent.get(), 1e-4, false, true},
        {"quarter circle", quarter.get(), 0.1, false, false},
        {"negative tolerance", line.get(), -1.0, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.curve->IsDegenerate(row.tolerance), row.degenerate) << row.what;
        EXPECT_EQ(row.curve->IsLinear(row.tolerance), row.linear) << row.what;
    }
    // Over a part of a curve: the first hundredth of the line is 0.0374 long.
    const IwExtent1d natural = line->GetNaturalInterval();
    const IwExtent1d part(natural.GetMin(), natural.Evaluate(0.01));
    EXPECT_TRUE(line->IsDegenerate(0.04, &part));
    EXPECT_FALSE(line->IsDegenerate(0.035, &part));
    // An interval past the curve's end answers false however large the tolerance.
    const IwExtent1d beyond(natural.GetMin(), natural.GetMax() + 1.0);
    EXPECT_FALSE(line->IsDegenerate(1e9, &beyond));
}

}  // namespace
