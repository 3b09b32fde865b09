/*
 * Exercises B-spline curves from construction to splitting: which data is accepted, what
 * evaluation returns, and what the editing operations keep. Expected points come from outside the
 * curve under test, such as Bernstein polynomials, a reference evaluator working on the raw
 * control points and knots, or finite differences. Operations that change a curve in place are
 * compared with an untouched copy or a twin built from the same data. Refusals matter as much as
 * results: a call that fails must hand back no new curve and leave the old one as it was.
 */
#include "IwBSplineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CurveTestSupport.h"
#include "NLib.h"

namespace {

using namespace kittest;

// The context that the tests allocate their curves in comes from the base fixture.
class IwBSplineCurveTest : public KitTest {};

// The cubic pieces of the contour handler: four control points (a + j (b - a) / 3,
// r_j, 0) without weight and the Bezier knots, built as (3, 3, 7, 3, ..., null).
TEST_F(IwBSplineCurveTest, CubicBezierIsTheGraphOfItsDistanceFunction) {
    const double a = 2.0, b = 5.0;
    const double r[4] = {1.0, 3.0, -1.0, 2.0};
    IwControlPoint cps[4];
    // Evenly spaced x values, here 2, 3, 4 and 5, make x a linear function of t, so the curve is
    // the graph of a cubic in y. The last argument is the lowest double, which has to read back as
    // kNoWeight.
    for (int j = 0; j < 4; ++j) cps[j] = N_CPtFromWxWyWz(a + (j * (b - a)) / 3, r[j], 0.0, -1.7976931348623157e308);
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    // The counts are passed as last indices: 3 for four control points and 7 for eight knots,
    // which fits 3 + degree 3 + 1.
    Owned<IwBSplineCurve> curve(new (context) IwBSplineCurve(3, 3, 7, 3, cps, knots, nullptr));
    ASSERT_TRUE(curve->IsValid());
    // Placement new with the context registers the curve there, so exactly one live object is
    // expected.
    EXPECT_EQ(context.GetLiveObjectCount(), 1u);
    EXPECT_EQ(curve->GetContext(), &context);
    EXPECT_EQ(curve->GetDegree(), 3);
    EXPECT_FALSE(curve->IsRational());
    EXPECT_EQ(curve->GetNumberControlPoints(), 4u);
    EXPECT_EQ(curve->GetControlPointsPointer()[2].x, cps[2].x);
    EXPECT_EQ(curve->GetControlPointsPointer()[2].w, IwControlPoint::kNoWeight);
    EXPECT_EQ(curve->GetNaturalInterval().GetMin(), 0.0);
    EXPECT_EQ(curve->GetNaturalInterval().GetMax(), 1.0);
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        const double s = 1 - t;
        // The cubic Bernstein weights give y without using the curve. At t = 0.5 they are 1/8,
        // 3/8, 3/8, 1/8, so y = 0.125 + 1.125 - 0.375 + 0.25 = 1.125.
        const double bern[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
        const double y = bern[0] * r[0] + bern[1] * r[1] + bern[2] * r[2] + bern[3] * r[3];
        const IwVector3d p = PointAt(*curve, t);
        EXPECT_NEAR(p.x(), a + t * (b - a), 1e-14) << "x runs linearly, t " << t;
        EXPECT_NEAR(p.y(), y, 1e-14) << t;
        EXPECT_EQ(p.z(), 0.0);
    }
    IwVector3d s, e;
    ASSERT_EQ(curve->GetEnds(s, e), IW_SUCCESS);
    // With the end knots repeated degree + 1 times the curve starts and ends on its outer control
    // points, so the comparison can be exact.
    EXPECT_EQ(s, IwVector3d(a, r[0], 0));
    EXPECT_EQ(e, IwVector3d(b, r[3], 0));
}

// The biarc form: (3, 4, 7, 2, five rational control points, knots with a double
// knot at 0.5) is two exact quarter circles.
TEST_F(IwBSplineCurveTest, RationalQuadraticWithDoubleKnotIsTwoExactArcs) {
    // sqrt(0.5) is cos 45°, the middle weight that turns a quadratic with ends (1, 0) and (0, 1)
    // and corner (1, 1) into an exact quarter of the unit circle.
    const double w = std::sqrt(0.5);
    const IwControlPoint cps[5] = {Cp(1, 0, 0), Wcp(1, 1, 0, w), Cp(0, 1, 0), Wcp(-1, 1, 0, w), Cp(-1, 0, 0)};
    const double knots[8] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    Owned<IwBSplineCurve> curve(new (context) IwBSplineCurve(3, 4, 7, 2, cps, knots, nullptr));
    ASSERT_TRUE(curve->IsValid());
    EXPECT_TRUE(curve->IsRational());
    const std::vector<IwControlPoint> cv(cps, cps + 5);
    const std::vector<double> kv(knots, knots + 8);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const IwVector3d p = PointAt(*curve, t);
        // The radius alone would accept a point at the wrong place on the circle; the reference
        // point in the next check also pins down the parameter.
        EXPECT_NEAR(p.Length(), 1.0, 1e-14) << t;
        EXPECT_LT(Distance(p, ReferencePoint(2, cv, kv, t)), 1e-14) << t;
    }
    // A knot as often repeated as the degree puts the curve on a control point, here the third
    // one, where the two arcs meet.
    EXPECT_LT(Distance(PointAt(*curve, 0.5), {0, 1, 0}), 1e-15);
}

// A constructor has no status to return, so bad data has to show through IsValid and through the
// refusal of later calls. Each row is built, asked whether it is valid, and then put through
// evaluation, copying, bounding and the line test.
TEST_F(IwBSplineCurveTest, BadDataMakesAnInvalidCurveThatRefusesEverything) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        ULONG dimension;
        int degree;
        std::vector<IwControlPoint> cps;
        std::vector<double> knots;
        ULONG lastKnotIndex;  // 0: from the knot vector
    };
    const std::vector<IwControlPoint> four = {Cp(0, 0, 0), Cp(1, 1, 0), Cp(2, 1, 0), Cp(3, 0, 0)};
    // The last knot index must be the last control point index + degree + 1. Four cubic control
    // points need 3 + 3 + 1 = 7, that is eight knots, so the first row is one knot short, while
    // the second has all eight but announces 6. In the last row the counts fit, 5 + 2 + 1 = 8, and
    // the fault is the knot 0.5, used three times at degree 2.
    const std::vector<Row> rows = {
        {"knot count", 3, 3, four, {0, 0, 0, 1, 1, 1, 1}, 0},
        {"last knot index disagrees", 3, 3, four, {0, 0, 0, 0, 1, 1, 1, 1}, 6},
        {"decreasing knots", 3, 3, four, {0, 0, 0, 0, 1, 1, 0.5, 1}, 0},
        {"empty natural interval", 3, 3, four, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"degree 0", 3, 0, four, {0, 1, 2, 3}, 0},
        {"degree 26", 3, 26, four, std::vector<double>(31, 0.0), 0},
        {"dimension 4", 4, 3, four, {0, 0, 0, 0, 1, 1, 1, 1}, 0},
        {"one control point", 3, 1, {Cp(0, 0, 0)}, {0, 0, 1}, 0},
        {"zero weight", 3, 2, {Cp(0, 0, 0), {1, 1, 0, 0.0}, Cp(2, 0, 0)}, {0, 0, 0, 1, 1, 1}, 0},
        {"negative weight", 3, 2, {Cp(0, 0, 0), Wcp(1, 1, 0, -0.5), Cp(2, 0, 0)}, {0, 0, 0, 1, 1, 1}, 0},
        {"nan coordinate", 3, 1, {Cp(0, nan, 0), Cp(1, 0, 0)}, {0, 0, 1, 1}, 0},
        {"nan knot", 3, 1, {Cp(0, 0, 0), Cp(1, 0, 0)}, {0, 0, nan, 1}, 0},
        {"inner knot repeated beyond the degree",
         3,
         2,
         {Cp(0, 0, 0), Cp(1, 1, 0), Cp(2, 0, 0), Cp(3, 1, 0), Cp(4, 0, 0), Cp(5, 0, 0)},
         {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1},
         0},
    };
    for (const Row& r : rows) {
        // A row with 0 takes the index from its knot vector, so just the row that sets its own
        // value can disagree with the data it passes.
        const ULONG lastKnot = r.lastKnotIndex != 0 ? r.lastKnotIndex : static_cast<ULONG>(r.knots.size() - 1);
        Owned<IwBSplineCurve> curve(new (context) IwBSplineCurve(r.dimension, static_cast<ULONG>(r.cps.size() - 1),
                                                                 lastKnot, static_cast<short>(r.degree), r.cps.data(),
                                                                 r.knots.data(), nullptr));
        EXPECT_FALSE(curve->IsValid()) << r.name;
        // Evaluating with one derivative writes two vectors, the point and the derivative, so room
        // for both is needed.
        IwVector3d p[2];
        EXPECT_EQ(curve->Evaluate(0.0, 1, false, p), IW_ERR_BAD_ARGUMENT) << r.name;
        EXPECT_NE(curve->GetEnds(p[0], p[1]), IW_SUCCESS) << r.name;
        IwCurve* copy = nullptr;
        EXPECT_NE(curve->Copy(context, copy), IW_SUCCESS) << r.name;
        // The output pointer must still be null, or a caller could take a failed copy for a curve
        // it owns.
        EXPECT_EQ(copy, nullptr);
        IwExtent3d box;
        EXPECT_NE(curve->CalculateTightBoundingBox(curve->GetNaturalInterval(), box), IW_SUCCESS) << r.name;
        EXPECT_FALSE(curve->IsLine(5, 1.0)) << r.name;
    }
    // Null storage.
    Owned<IwBSplineCurve> none(new (context) IwBSplineCurve(3, 3, 7, 3, nullptr, nullptr, nullptr));
    // The counts are those of a proper cubic, so the null arrays alone must make it invalid.
    EXPECT_FALSE(none->IsValid());
}

// An unclamped (uniform) knot vector: the natural interval is [knot[p], knot[n]]
// and the points are those of the textbook definition.
TEST_F(IwBSplineCurveTest, UnclampedKnotsAgreeWithDeBoor) {
    const std::vector<IwControlPoint> cps = {Cp(0, 0, 0), Cp(1, 2, 0), Cp(3, 3, 1), Cp(4, 0, 2), Cp(6, 1, 0)};
    const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    Owned<IwBSplineCurve> curve(NewBSpline(context, 3, cps, knots));
    ASSERT_TRUE(curve->IsValid());
    // Degree 3 with five control points gives knot[3] = 3 and knot[5] = 5. The samples run from 3
    // to 5 in steps of 0.1 and cross the inner knot 4 at i = 10.
    EXPECT_EQ(curve->GetNaturalInterval().GetMin(), 3.0);
    EXPECT_EQ(curve->GetNaturalInterval().GetMax(), 5.0);
    for (int i = 0; i <= 20; ++i) {
        const double t = 3.0 + i / 10.0;
        EXPECT_LT(Distance(PointAt(*curve, t), ReferencePoint(3, cps, knots, t)), 1e-13) << t;
    }
    IwVector3d s, e;
    // Both start at 0, so 3 and 5 can only appear if GetEnds fills in the optional parameters.
    double ts = 0, te = 0;
    ASSERT_EQ(curve->GetEnds(s, e, &ts, &te), IW_SUCCESS);
    EXPECT_EQ(ts, 3.0);
    EXPECT_EQ(te, 5.0);
    EXPECT_LT(Distance(s, ReferencePoint(3, cps, knots, 3.0)), 1e-13);
    // Unclamped ends do not lie on control points, so the end has to be computed. The reference is
    // taken a rounding step below 5 to stay in the last span of the interval, with a wider
    // tolerance for that.
    EXPECT_LT(Distance(e, ReferencePoint(3, cps, knots, 5.0 - 1e-15)), 1e-12);
}

TEST_F(IwBSplineCurveTest, DerivativesMatchFiniteDifferencesOnBothSidesOfKnots) {
    // A rational cubic with an inner double knot at 1 (only C1 there) and a single
    // knot at 2.
    const std::vector<IwControlPoint> cps = {Cp(0, 0, 0), Wcp(1, 2, 0, 2.0), Cp(2, 2, 1), Wcp(3, 0, 1, 0.5),
                                             Cp(4, 1, 0), Wcp(5, 3, 2, 1.5), Cp(6, 0, 0)};
    const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 2, 3, 3, 3, 3};
    Owned<IwBSplineCurve> curve(NewBSpline(context, 3, cps, knots));
    ASSERT_TRUE(curve->IsValid());
    const double h = 1e-5;
    // The list covers both ends, points inside spans, the double knot 1 and the single knot 2.
    for (double t : {0.0, 0.3, 1.0, 1.5, 2.0, 2.7, 3.0}) {
        for (bool fromLeft : {false, true}) {
            // At an end of the curve just one side has a span to differentiate, so the other side
            // is skipped.
            if ((t == 0.0 && fromLeft) || (t == 3.0 && !fromLeft)) continue;
            IwVector3d r[3];
            ASSERT_EQ(curve->Evaluate(t, 2, fromLeft, r), IW_SUCCESS);
            EXPECT_LT(Distance(r[0], ReferencePoint(3, cps, knots, t == 3.0 ? t - 1e-15 : t)), 1e-12) << t;
            // One-sided differences on the requested side.
            const double sign = fromLeft ? -1.0 : 1.0;
            // Both extra points lie on the requested side, at most 2e-5 away. That is well inside
            // the neighbouring span, so no difference mixes two polynomial pieces.
            const IwVector3d p1 = ReferencePoint(3, cps, knots, t + sign * h);
            const IwVector3d p2 = ReferencePoint(3, cps, knots, t + sign * 2 * h);
            const IwVector3d p0 = ReferencePoint(3, cps, knots, t == 3.0 ? t - 1e-15 : t);
            // This is the three-point one-sided formula (4 p1 - 3 p0 - p2) / 2h, whose error
            // shrinks with h squared. From the left the step is negative, and the factor sign
            // turns the result round.
            const IwVector3d d1 = (p1 * 4.0 - p0 * 3.0 - p2) / (2 * h) * sign;
            // The step enters squared, so no sign is needed. The error shrinks only with h, and
            // dividing by 1e-10 magnifies rounding, hence the looser bound of 1e-2 below.
            const IwVector3d d2 = (p0 - p1 * 2.0 + p2) / (h * h);
            EXPECT_LT(Distance(r[1], d1), 1e-4 * (1 + r[1].Length())) << "d1 at " << t << " left " << fromLeft;
            EXPECT_LT(Distance(r[2], d2), 1e-2 * (1 + r[2].Length())) << "d2 at " << t << " left " << fromLeft;
        }
    }
    // At the double knot the second derivative jumps: the two sides differ.
    IwVector3d left[3], right[3];
    curve->Evaluate(1.0, 2, true, left);
    curve->Evaluate(1.0, 2, false, right);
    // Degree 3 minus multiplicity 2 leaves one continuous derivative. The fromLeft flag must
    // therefore make no difference to the first derivative at this knot but choose between two
    // values of the second.
    EXPECT_LT(Distance(left[1], right[1]), 1e-9) << "C1 at the double knot";
    EXPECT_GT(Distance(left[2], right[2]), 1e-3) << "second derivative jumps";
}

TEST_F(IwBSplineCurveTest, ParametersOutsideTheIntervalFailUnlessExtrapolationIsAsked) {
    Owned<IwBSplineCurve> curve(NewBSpline(context, 1, {Cp(0, 0, 0), Cp(2, 0, 0)}, {0, 0, 1, 1}));
    IwVector3d p;
    // Without a fifth argument the range is enforced. A NaN parameter and a null result pointer
    // are refused with the same code.
    EXPECT_EQ(curve->Evaluate(1.5, 0, false, &p), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(curve->Evaluate(-0.5, 0, false, &p), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(curve->Evaluate(std::nan(""), 0, false, &p), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(curve->Evaluate(0.5, 0, false, nullptr), IW_ERR_BAD_ARGUMENT);
    // Passing false asks for extrapolation. The line is x = 2t, so t = 1.5 continues it to x = 3.
    ASSERT_EQ(curve->Evaluate(1.5, 0, false, &p, false), IW_SUCCESS);
    EXPECT_NEAR(p.x(), 3.0, 1e-15);
    // Rounding at the ends of an interval is tolerated.
    EXPECT_EQ(curve->EvaluatePoint(1.0 + 1e-15, p), IW_SUCCESS);
    // The parameter is moved back to the end of the interval, not extrapolated: the result is
    // exactly 2.0, not 2.000000000000002.
    EXPECT_EQ(p.x(), 2.0);
}

TEST_F(IwBSplineCurveTest, GetKnotsListsDistinctValuesWithinTheInterval) {
    Owned<IwBSplineCurve> curve(
        NewBSpline(context, 2, {Cp(0, 0, 0), Cp(1, 1, 0), Cp(2, 0, 0), Cp(3, 1, 0), Cp(4, 0, 0), Cp(5, 2, 0)},
                   {0, 0, 0, 0.25, 0.5, 0.5, 1, 1, 1}));
    IwTA<double> knots;
    IwTA<ULONG> mults;
    ASSERT_EQ(curve->GetKnots(knots, &mults), IW_SUCCESS);
    ASSERT_EQ(knots.GetSize(), 4u);
    const double expected[4] = {0, 0.25, 0.5, 1};
    // The clamped ends count degree + 1 = 3 times, and 0.5 is listed once with multiplicity 2.
    const ULONG expectedMults[4] = {3, 1, 2, 3};
    for (ULONG i = 0; i < 4; ++i) {
        EXPECT_EQ(knots[i], expected[i]);
        EXPECT_EQ(mults[i], expectedMults[i]);
    }
    // The ends of a requested part are listed even where no knot lies: 0.1 comes back with
    // multiplicity 0. The end 0.5 is also a knot and must still appear once, which makes three
    // values.
    const IwExtent1d part(0.1, 0.5);
    ASSERT_EQ(curve->GetKnots(knots, &mults, &part), IW_SUCCESS);
    ASSERT_EQ(knots.GetSize(), 3u);
    EXPECT_EQ(knots[0], 0.1);
    EXPECT_EQ(mults[0], 0u);
    EXPECT_EQ(knots[1], 0.25);
    EXPECT_EQ(knots[2], 0.5);
    // The part reaches past the end of the curve at 1, so it is refused, not cut down to fit.
    const IwExtent1d outside(0.5, 2.0);
    EXPECT_EQ(curve->GetKnots(knots, nullptr, &outside), IW_ERR_BAD_ARGUMENT);
}

TEST_F(IwBSplineCurveTest, InsertKnotsRefinesWithoutChangingTheShape) {
    Owned<IwBSplineCurve> original(NewQuarterCircle(context, 2.0));
    IwCurve* copy = nullptr;
    ASSERT_EQ(original->Copy(context, copy), IW_SUCCESS);
    Owned<IwBSplineCurve> refined(static_cast<IwBSplineCurve*>(copy));
    ASSERT_EQ(refined->InsertKnots(12), IW_SUCCESS);
    // Each single new knot adds one control point. The curve has one span, so 12 knots give 15
    // points, and 14 distinct values at a spacing of 1/13.
    EXPECT_EQ(refined->GetNumberControlPoints(), 3u + 12u);
    IwTA<double> knots;
    refined->GetKnots(knots);
    EXPECT_EQ(knots.GetSize(), 14u);
    EXPECT_NEAR(knots[1], 1.0 / 13.0, 1e-15);
    EXPECT_LT(SameParameterDeviation(*original, *refined), 1e-14);
    // The refined control polygon hugs the arc: every control point within the
    // sagitta of a 1/13 step of a quarter turn.
    const IwControlPoint* cps = refined->GetControlPointsPointer();
    for (ULONG i = 0; i < refined->GetNumberControlPoints(); ++i) {
        // Stored coordinates of a rational curve are already multiplied by the weight, so dividing
        // by w gives the position in space.
        const IwVector3d p(cps[i].x / cps[i].w, cps[i].y / cps[i].w, cps[i].z / cps[i].w);
        // The bound is 2 (1 - cos 6.92°), about 0.0146. Before refinement the corner control point
        // lay about 0.83 outside the arc, so the check would fail if the polygon had not moved in.
        EXPECT_LT(std::fabs(p.Length() - 2.0), 2.0 * (1 - std::cos(kPi / 2 / 13))) << i;
    }
    // Only in a part of the curve, and 0 knots.
    IwExtent1d half(0.5, 1.0);
    ASSERT_EQ(refined->InsertKnots(0), IW_SUCCESS);
    EXPECT_EQ(refined->GetNumberControlPoints(), 15u);
    Owned<IwBSplineCurve> partly(NewQuarterCircle(context, 2.0));
    // Three knots cut [0.5, 1] into four steps of 0.125: 0.625, 0.75 and 0.875. With the ends 0
    // and 1 that makes five values; 0.5 itself is not added, as it only bounds the part.
    ASSERT_EQ(partly->InsertKnots(3, &half), IW_SUCCESS);
    partly->GetKnots(knots);
    ASSERT_EQ(knots.GetSize(), 5u);
    EXPECT_DOUBLE_EQ(knots[1], 0.625);
}

// A span a few ulps long gets no new knot (piled onto one knot, the values would
// exceed the degree in Open CASCADE's insertion); the other spans are refined, the
// shape stays. A count beyond the kit's limit is refused.
TEST_F(IwBSplineCurveTest, InsertKnotsLeavesSpansTooShortForDistinctValues) {
    const double a = 0.5;
    // Twelve new knots would need 13 steps above the tolerance, at least 2.6e-11 in all, but the
    // span offers 3e-12, or about 2.3e-13 a step.
    const double b = 0.5 + 3e-12;  // above the knot tolerance (2e-12 here), below 13 distinct values
    Owned<IwBSplineCurve> original(NewBSpline(
        context, 3, {Cp(0, 0, 0), Cp(1, 2, 0), Cp(2, -1, 0), Cp(3, 1, 0), Cp(4, 0, 0)}, {0, 0, 0, 0, a, 1, 1, 1, 1}));
    IwCurve* copy = nullptr;
    ASSERT_EQ(original->Copy(context, copy), IW_SUCCESS);
    Owned<IwBSplineCurve> refined(static_cast<IwBSplineCurve*>(copy));
    Owned<IwBSplineCurve> tiny(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 2, 0), Cp(2, -1, 0), Cp(2.5, 0, 0), Cp(3, 1, 0), Cp(4, 0, 0)},
                   {0, 0, 0, 0, a, b, 1, 1, 1, 1}));
    ASSERT_TRUE(tiny->IsValid());
    const IwBSplineCurve* before[] = {original.get(), tiny.get()};
    IwCurve* tinyCopy = nullptr;
    ASSERT_EQ(tiny->Copy(context, tinyCopy), IW_SUCCESS);
    Owned<IwBSplineCurve> tinyRefined(static_cast<IwBSplineCurve*>(tinyCopy));
    ASSERT_EQ(refined->InsertKnots(12), IW_SUCCESS);
    ASSERT_EQ(tinyRefined->InsertKnots(12), IW_SUCCESS);
    // Two normal spans with 12 knots each give 24 more control points. The second curve has three
    // spans and must grow by the same 24.
    EXPECT_EQ(refined->GetNumberControlPoints(), 5u + 24u);
    EXPECT_EQ(tinyRefined->GetNumberControlPoints(), 6u + 24u);  // the short span got none
    IwTA<double> knots;
    tinyRefined->GetKnots(knots);
    for (ULONG i = 0; i < knots.GetSize(); ++i) EXPECT_FALSE(knots[i] > a && knots[i] < b) << knots[i];
    EXPECT_LT(SameParameterDeviation(*before[0], *refined), 1e-14);
    EXPECT_LT(SameParameterDeviation(*before[1], *tinyRefined), 1e-14);
    EXPECT_EQ(tinyRefined->InsertKnots(4000000000UL), IW_ERR_BAD_ARGUMENT);
    // Five of the checks above depend on this curve staying usable, so the refused count must
    // leave its 30 control points in place.
    EXPECT_EQ(tinyRefined->GetNumberControlPoints(), 30u);
}

TEST_F(IwBSplineCurveTest, CopyAndTypeTests) {
    Owned<IwBSplineCurve> curve(NewQuarterCircle(context, 1.0));
    IwContext other;
    IwCurve* copy = nullptr;
    ASSERT_EQ(curve->Copy(other, copy), IW_SUCCESS);
    // The copy belongs to the context passed to Copy, not to that of its source, and is counted
    // there.
    EXPECT_EQ(copy->GetContext(), &other);
    EXPECT_EQ(other.GetLiveObjectCount(), 1u);
    EXPECT_TRUE(copy->IsKindOf(IwBSplineCurve_TYPE));
    EXPECT_TRUE(copy->IsKindOf(14033));
    EXPECT_TRUE(copy->IsKindOf(IwCurve_TYPE));
    EXPECT_FALSE(copy->IsKindOf(IwLine_TYPE));
    EXPECT_FALSE(copy->IsKindOf(IwCircle_TYPE));
    // EXPECT_LT is strict and needs a bound above 0; this one is so small that in practice the
    // copy must match exactly.
    EXPECT_LT(SameParameterDeviation(*curve, *copy), 0.0 + 1e-300);
    // Deleted by hand so that the count can be checked while the other context still exists.
    delete copy;
    EXPECT_EQ(other.GetLiveObjectCount(), 0u);
}

TEST_F(IwBSplineCurveTest, TransformCarriesLocalIntoWorldCoordinates) {
    IwAxis2Placement frame;
    ASSERT_EQ(frame.SetCanonical({10, -3, 2}, {0, 1, 0}, {0, 0, 1}), IW_SUCCESS);
    struct Row {
        const char* name;
        bool withScale;
        IwVector3d scale;
    };
    const std::vector<Row> rows = {
        {"no scale", false, {1, 1, 1}}, {"uniform", true, {2, 2, 2}}, {"non-uniform", true, {1, -3, 0.5}}};
    for (const Row& r : rows) {
        // One control point carries weight 2. Its stored coordinates include the weight, so the
        // frame's origin has to be added in proportion to it; a plain shift would bend the curve.
        Owned<IwBSplineCurve> curve(NewBSpline(context, 3, {Cp(0, 0, 0), Wcp(1, 2, 0, 2.0), Cp(2, -1, 1), Cp(3, 0, 0)},
                                               {0, 0, 0, 0, 1, 1, 1, 1}));
        IwCurve* copy = nullptr;
        ASSERT_EQ(curve->Copy(context, copy), IW_SUCCESS);
        Owned<IwCurve> moved(copy);
        ASSERT_EQ(moved->Transform(frame, r.withScale ? &r.scale : nullptr), IW_SUCCESS) << r.name;
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            const IwVector3d p = PointAt(*curve, t);
            // Scaling comes first, along the local axes, and the frame is applied afterwards. The
            // axes are turned, so with the non-uniform row the other order would give different
            // points; its factor -3 also mirrors.
            const IwVector3d local(p.x() * r.scale.x(), p.y() * r.scale.y(), p.z() * r.scale.z());
            const IwVector3d expected = frame.GetOrigin() + frame.GetXAxis() * local.x() +
                                        frame.GetYAxis() * local.y() + frame.GetZAxis() * local.z();
            EXPECT_LT(Distance(PointAt(*moved, t), expected), 1e-13) << r.name << " t " << t;
        }
        // And back with the inverse frame (no scale).
        if (!r.withScale) {
            IwAxis2Placement inverse;
            frame.Invert(inverse);
            ASSERT_EQ(moved->Transform(inverse), IW_SUCCESS);
            EXPECT_LT(SameParameterDeviation(*curve, *moved), 1e-13);
        }
    }
    Owned<IwBSplineCurve> curve(NewQuarterCircle(context, 1.0));
    // A single zero factor is enough for refusal, since it would flatten the curve.
    const IwVector3d zero(1, 0, 1);
    EXPECT_EQ(curve->Transform(frame, &zero), IW_ERR_BAD_ARGUMENT);
    EXPECT_LT(Distance(PointAt(*curve, 0), {1, 0, 0}), 1e-15) << "unchanged after a refused transform";
}

TEST_F(IwBSplineCurveTest, ReverseParameterizationMirrorsTheParameter) {
    const std::vector<IwControlPoint> cps = {Cp(0, 0, 0), Wcp(1, 2, 0, 0.7), Cp(2, 2, 1), Cp(3, 0, 1), Cp(5, 1, 0)};
    const std::vector<double> knots = {0.5, 0.5, 0.5, 0.5, 1.25, 2, 2, 2, 2};
    Owned<IwBSplineCurve> original(NewBSpline(context, 3, cps, knots));
    Owned<IwBSplineCurve> reversed(NewBSpline(context, 3, cps, knots));
    IwExtent1d interval = reversed->GetNaturalInterval();
    // The same object is passed as input and output, so the call has to cope with writing over its
    // own argument. The interval itself stays [0.5, 2].
    ASSERT_EQ(reversed->ReverseParameterization(interval, interval), IW_SUCCESS);
    EXPECT_EQ(interval.GetMin(), 0.5);
    EXPECT_EQ(interval.GetMax(), 2.0);
    EXPECT_EQ(reversed->GetNaturalInterval().GetMin(), 0.5);
    EXPECT_EQ(reversed->GetNaturalInterval().GetMax(), 2.0);
    for (int i = 0; i <= 30; ++i) {
        const double t = 0.5 + 1.5 * i / 30.0;
        // The parameter is mirrored about the middle of the interval: t moves to 0.5 + 2 - t = 2.5
        // - t, so the start 0.5 is found at 2.
        EXPECT_LT(Distance(PointAt(*reversed, 2.5 - t), PointAt(*original, t)), 1e-13) << t;
    }
    IwVector3d s, e, s0, e0;
    reversed->GetEnds(s, e);
    original->GetEnds(s0, e0);
    EXPECT_EQ(s, e0);
    EXPECT_EQ(e, s0);
    // Twice gives the curve back.
    reversed->ReverseParameterization(interval, interval);
    EXPECT_LT(SameParameterDeviation(*original, *reversed), 1e-13);
}

TEST_F(IwBSplineCurveTest, SplitKeepsParametersAndGeometry) {
    const std::vector<IwControlPoint> cps = {Cp(0, 0, 0), Cp(1, 2, 0), Wcp(2, 2, 1, 1.5), Cp(3, 0, 1), Cp(5, 1, 0)};
    const std::vector<double> knots = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    Owned<IwBSplineCurve> original(NewBSpline(context, 3, cps, knots));
    Owned<IwBSplineCurve> before(NewBSpline(context, 3, cps, knots));
    IwCurve* rest = nullptr;
    // The curve is cut down in place to the part before 0.7, and the part after it comes back as a
    // new curve that the caller owns. Neither part is rescaled to start at 0.
    ASSERT_EQ(before->CreateBySplitCurve(context, 0.7, rest), IW_SUCCESS);
    Owned<IwCurve> after(rest);
    EXPECT_TRUE(after->IsKindOf(IwBSplineCurve_TYPE));
    EXPECT_EQ(before->GetNaturalInterval().GetMin(), 0.0);
    EXPECT_DOUBLE_EQ(before->GetNaturalInterval().GetMax(), 0.7);
    EXPECT_DOUBLE_EQ(after->GetNaturalInterval().GetMin(), 0.7);
    EXPECT_EQ(after->GetNaturalInterval().GetMax(), 1.0);
    for (int i = 0; i <= 10; ++i) {
        const double t1 = 0.07 * i;
        const double t2 = 0.7 + 0.03 * i;
        EXPECT_LT(Distance(PointAt(*before, t1), PointAt(*original, t1)), 1e-13);
        EXPECT_LT(Distance(PointAt(*after, t2), PointAt(*original, t2)), 1e-13);
    }
    IwVector3d e, s, dummy;
    before->GetEnds(dummy, e);
    after->GetEnds(s, dummy);
    EXPECT_LT(Distance(e, s), 1e-15) << "the pieces meet";
    // Splitting at an end or outside makes nothing.
    for (double t : {0.0, 0.7, 1.5, std::nan("")}) {
        IwCurve* none = nullptr;
        EXPECT_EQ(before->CreateBySplitCurve(context, t, none), IW_ERR_BAD_ARGUMENT) << t;
        EXPECT_EQ(none, nullptr);
    }
}

// Walking the inner knots, each split trims the current piece to the part before
// the knot and hands back the part after it: single-span pieces in chain order.
TEST_F(IwBSplineCurveTest, SplittingAtEveryInnerKnotGivesOneSpanPieces) {
    const std::vector<IwControlPoint> cps = {Cp(0, 0, 0), Cp(1, 1, 0), Wcp(2, 0, 0, 2.0), Cp(3, 1, 0), Cp(4, 0, 0)};
    const std::vector<double> knots = {0, 0, 0, 0.25, 0.5, 1, 1, 1};
    Owned<IwBSplineCurve> original(NewBSpline(context, 2, cps, knots));
    IwTA<double> values;
    ASSERT_EQ(original->GetKnots(values), IW_SUCCESS);
    ASSERT_EQ(values.GetSize(), 4u);
    IwCurve* copy = nullptr;
    ASSERT_EQ(original->Copy(context, copy), IW_SUCCESS);
    std::vector<Owned<IwCurve>> pieces;
    IwCurve* current = copy;
    // The first and last values are the ends of the curve, where a split is refused, so the loop
    // visits just 0.25 and 0.5.
    for (ULONG i = 1; i + 1 < values.GetSize(); ++i) {
        IwCurve* rest = nullptr;
        ASSERT_EQ(current->CreateBySplitCurve(context, values[i], rest), IW_SUCCESS);
        // After the split, current is a finished piece and goes into the owning list before rest
        // takes its place. The piece left over after the last split is added behind the loop.
        pieces.emplace_back(current);
        current = rest;
    }
    pieces.emplace_back(current);
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t k = 0; k < pieces.size(); ++k) {
        const IwExtent1d range = pieces[k]->GetNaturalInterval();
        EXPECT_EQ(range.GetMin(), values[static_cast<ULONG>(k)]);
        EXPECT_EQ(range.GetMax(), values[static_cast<ULONG>(k + 1)]);
        IwTA<double> own;
        pieces[k]->GetKnots(own);
        EXPECT_EQ(own.GetSize(), 2u) << "one span";
        for (int i = 0; i <= 10; ++i) {
            const double t = range.Evaluate(i / 10.0);
            // Splitting keeps the parameters, so the pieces can be checked against the control
            // points and knots of the whole curve without any conversion.
            EXPECT_LT(Distance(PointAt(*pieces[k], t), ReferencePoint(2, cps, knots, t)), 1e-14);
        }
    }
}

TEST_F(IwBSplineCurveTest, TwoDimensionalCurvesLieAtZeroHeight) {
    // The z values 7 and -3 would average to 2 at the middle, so a result of 0 proves that they
    // are ignored in two dimensions.
    const IwControlPoint cps[2] = {Cp(0, 0, 7), Cp(1, 1, -3)};
    const double knots[4] = {0, 0, 1, 1};
    Owned<IwBSplineCurve> curve(new (context) IwBSplineCurve(2, 1, 3, 1, cps, knots));
    ASSERT_TRUE(curve->IsValid());
    EXPECT_EQ(curve->GetDimension(), 2u);
    EXPECT_EQ(PointAt(*curve, 0.5).z(), 0.0);
}

}  // namespace
