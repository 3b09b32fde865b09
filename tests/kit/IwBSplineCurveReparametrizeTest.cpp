/*
 * Checks the two ways of changing a curve's parameter without touching its shape: making it equal
 * to arc length, and mapping the knot vector linearly onto a new interval. Both work in place, so
 * the tests compare the changed curve with a copy taken beforehand or with points worked out by
 * hand. Curves that cannot be changed this way must return an error and keep their old interval.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CurveTestSupport.h"
#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwLine.h"

namespace {

using namespace kittest;

class IwBSplineCurveReparametrizeTest : public KitTest {};

double LengthOver(const IwCurve& curve, double a, double b) {
    double length = 0.0;
    EXPECT_EQ(curve.ApproximateLength(IwExtent1d(a, b), 40, length), IW_SUCCESS);
    return length;
}

// Largest distance of `curve`'s samples from `shape`.
double Deviation(const IwCurve& curve, const IwCurve& shape, int samples = 200) {
    const IwExtent1d interval = curve.GetNaturalInterval();
    double worst = 0.0;
    // Both ends are included, so samples + 1 points are dropped onto shape. The measure is
    // one-sided: parts of shape that curve never reaches do not count.
    for (int i = 0; i <= samples; ++i) {
        bool found = false;
        double t = 0.0;
        double d = 0.0;
        EXPECT_EQ(shape.DropPoint(shape.GetNaturalInterval(), PointAt(curve, interval.Evaluate(1.0 * i / samples)), 1.0,
                                  found, t, d),
                  IW_SUCCESS);
        worst = std::max(worst, d);
    }
    return worst;
}

TEST_F(IwBSplineCurveReparametrizeTest, ParameterBecomesArcLengthAndShapeStays) {
    struct Case {
        std::string name;
        std::function<IwBSplineCurve*(IwContext&)> make;
        bool exact;  // degree 1: same control points, exact knots
    };
    const std::vector<Case> cases = {
        {"cubic",
         [](IwContext& c) {
             return NewBSpline(c, 3, {Cp(0, 0, 0), Cp(1, 3, 0), Cp(3, -1, 0), Cp(4, 2, 0)}, {0, 0, 0, 0, 1, 1, 1, 1});
         },
         false},
        {"rational quarter circle", [](IwContext& c) { return NewQuarterCircle(c, 2.0); }, false},
        {"two cubic spans in space",
         [](IwContext& c) {
             // Knots start at 5 and the two spans are 1 and 3 long, so the result has to shift to
             // 0 as well as even out the speed.
             return NewBSpline(c, 3, {Cp(0, 0, 0), Cp(1, 1, 1), Cp(2, 0, 2), Cp(3, 1, 0), Cp(4, 0, 1)},
                               {5, 5, 5, 5, 6, 9, 9, 9, 9});
         },
         false},
        {"kinked quadratic",
         [](IwContext& c) {
             // The double knot at 1 equals the degree, so the pieces merely join there: the curve
             // passes through (2, 0, 0) and turns from direction (1, -1) to (1, 1).
             return NewBSpline(c, 2, {Cp(0, 0, 0), Cp(1, 1, 0), Cp(2, 0, 0), Cp(3, 1, 0), Cp(4, 0, 0)},
                               {0, 0, 0, 1, 1, 2, 2, 2});
         },
         false},
        {"polyline",
         [](IwContext& c) {
             // Segment lengths are 5 and 2 over knot spans of 1 and 2, so the speed drops from 5
             // to 1 at the middle point.
             return NewBSpline(c, 1, {Cp(0, 0, 0), Cp(3, 4, 0), Cp(3, 6, 0)}, {0, 0, 1, 3, 3});
         },
         true},
        {"line over its own interval",
         [](IwContext& c) {
             IwLine* line = nullptr;
             const IwExtent1d interval(5.0, 7.0);
             IwLine::CreateLineSegment(c, 3, IwVector3d(1, 1, 0), IwVector3d(4, 5, 0), line, &interval);
             return line;
         },
         true},
    };
    for (const Case& row : cases) {
        Owned<IwBSplineCurve> original(row.make(context));
        ASSERT_NE(original, nullptr) << row.name;
        ASSERT_TRUE(original->IsValid()) << row.name;
        IwCurve* copy = nullptr;
        ASSERT_EQ(original->Copy(context, copy), IW_SUCCESS);
        Owned<IwBSplineCurve> curve(static_cast<IwBSplineCurve*>(copy));
        const double length =
            LengthOver(*original, original->GetNaturalInterval().GetMin(), original->GetNaturalInterval().GetMax());
        ASSERT_EQ(curve->ReparametrizeWithArcLength(), IW_SUCCESS) << row.name;
        const IwExtent1d interval = curve->GetNaturalInterval();
        EXPECT_EQ(interval.GetMin(), 0.0) << row.name;
        EXPECT_NEAR(interval.GetMax(), length, 1e-7) << row.name;
        IwVector3d s0, e0, s1, e1;
        ASSERT_EQ(original->GetEnds(s0, e0), IW_SUCCESS);
        ASSERT_EQ(curve->GetEnds(s1, e1), IW_SUCCESS);
        EXPECT_EQ(s0, s1) << row.name;
        EXPECT_EQ(e0, e1) << row.name;
        // Both directions are needed: the first finds points that left the old shape, the second
        // finds stretches of the old shape that the new curve no longer covers.
        EXPECT_LT(Deviation(*curve, *original), 1e-7) << row.name;
        EXPECT_LT(Deviation(*original, *curve), 1e-7) << row.name;
        for (double f : {0.1, 0.25, 0.5, 0.77, 0.95}) {
            const double s = interval.Evaluate(f);
            // The interval starts at 0, so s is itself the expected length from the start. For the
            // polyline, f = 0.5 gives s = 3.5.
            EXPECT_NEAR(LengthOver(*curve, 0.0, s), s, 1e-6) << row.name << " at " << f;
        }
        EXPECT_EQ(curve->IsKindOf(IwLine_TYPE), original->IsKindOf(IwLine_TYPE)) << row.name;
        // A straight segment already runs at constant speed, so new knots alone are enough and the
        // control points must match exactly.
        if (row.exact) {
            ASSERT_EQ(curve->GetNumberControlPoints(), original->GetNumberControlPoints());
            for (ULONG i = 0; i < curve->GetNumberControlPoints(); ++i) {
                EXPECT_EQ(curve->GetControlPointsPointer()[i].x, original->GetControlPointsPointer()[i].x);
                EXPECT_EQ(curve->GetControlPointsPointer()[i].y, original->GetControlPointsPointer()[i].y);
            }
        }
    }
}

TEST_F(IwBSplineCurveReparametrizeTest, PolylineKnotsAreRunningLengths) {
    Owned<IwBSplineCurve> polyline(NewBSpline(context, 1, {Cp(0, 0, 0), Cp(3, 4, 0), Cp(3, 6, 0)}, {0, 0, 1, 3, 3}));
    ASSERT_EQ(polyline->ReparametrizeWithArcLength(), IW_SUCCESS);
    const double* knots = polyline->GetKnotsPointer();
    // The first segment is a 3-4-5 diagonal and the second is 2 long, giving 0, 5 and 7. Parameter
    // 6 is then one unit past (3, 4), at (3, 5).
    EXPECT_EQ(knots[1], 0.0);
    EXPECT_EQ(knots[2], 5.0);
    EXPECT_EQ(knots[3], 7.0);
    EXPECT_LT(Distance(PointAt(*polyline, 6.0), IwVector3d(3, 5, 0)), 1e-15);
}

TEST_F(IwBSplineCurveReparametrizeTest, ScaleKnotVectorMapsTheParameterLinearly) {
    Owned<IwBSplineCurve> curve(NewBSpline(
        context, 3, {Cp(0, 0, 0), Cp(1, 3, 0), Cp(3, -1, 0), Cp(4, 2, 0), Cp(5, 0, 0)}, {2, 2, 2, 2, 3, 6, 6, 6, 6}));
    IwCurve* copy = nullptr;
    ASSERT_EQ(curve->Copy(context, copy), IW_SUCCESS);
    Owned<IwCurve> original(copy);
    ASSERT_EQ(curve->ScaleKnotVector(0.0, 1.0), IW_SUCCESS);
    EXPECT_EQ(curve->GetNaturalInterval().GetMin(), 0.0);
    EXPECT_EQ(curve->GetNaturalInterval().GetMax(), 1.0);
    // [2, 6] maps onto [0, 1], so f belongs to 2 + 4f; f = 0.25 falls exactly on the moved inner
    // knot 3.
    for (double f : {0.0, 0.2, 0.25, 0.6, 1.0})
        EXPECT_LT(Distance(PointAt(*curve, f), PointAt(*original, 2.0 + 4.0 * f)), 1e-12) << f;

    for (const auto& bad : std::vector<std::pair<double, double>>{{1.0, 1.0}, {2.0, 1.0}, {0.0, std::nan("")}})
        EXPECT_EQ(curve->ScaleKnotVector(bad.first, bad.second), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(curve->GetNaturalInterval().GetMax(), 1.0) << "unchanged after a refusal";

    Owned<IwLine> line(NewLine(context, {0, 0, 0}, {3, 4, 0}));
    ASSERT_EQ(line->ScaleKnotVector(-1.0, 1.0), IW_SUCCESS);
    EXPECT_LT(Distance(PointAt(*line, 0.0), IwVector3d(1.5, 2, 0)), 1e-15);
    EXPECT_TRUE(line->IsKindOf(IwLine_TYPE));
}

TEST_F(IwBSplineCurveReparametrizeTest, ArcsKeepTheirAngleParametrisation) {
    const IwAxis2Placement frame(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    // The extent is given in degrees while the natural interval is in radians: 120 becomes about
    // 2.094. Neither refused call may disturb it.
    Owned<IwCircle> arc(new (context) IwCircle(frame, IwExtent1d(0, 120), 2.0));
    EXPECT_EQ(arc->ReparametrizeWithArcLength(), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(arc->ScaleKnotVector(0.0, 1.0), IW_ERR_BAD_ARGUMENT);
    EXPECT_NEAR(arc->GetNaturalInterval().GetMax(), 120 * kPi / 180, 1e-15);
    // A polyline with a span of no length has no arc-length form.
    Owned<IwBSplineCurve> stutter(
        NewBSpline(context, 1, {Cp(0, 0, 0), Cp(1, 0, 0), Cp(1, 0, 0), Cp(2, 0, 0)}, {0, 0, 1, 2, 3, 3}));
    // The running lengths would be 0, 1, 1, 2, so the middle span would collapse. The old interval
    // end must survive the refusal.
    EXPECT_EQ(stutter->ReparametrizeWithArcLength(), IW_ERR_GENERIC);
    EXPECT_EQ(stutter->GetNaturalInterval().GetMax(), 3.0);
}

}  // namespace
