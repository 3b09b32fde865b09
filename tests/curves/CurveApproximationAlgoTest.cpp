// The building blocks of the chain algorithms: settings, the XY-plane and deviation
// tests, the validator, the kit makers, the circle fit, the line intersection, the
// knot split, the control polygon, the upper half-plane test and the split at
// curvature points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AppendControlPolygon.h"
#include "CurveApproximationAlgo.h"
#include "CurveConstants.h"
#include "CurveFixtures.h"
#include "CurvesInUpperHalfPlane.h"
#include "DistanceToLineOrArc.h"
#include "FitArcThroughPoints.h"
#include "IwMatrix.h"
#include "IwSolution.h"
#include "LineLineIntersection.h"
#include "SplitAtKnots.h"

using namespace Orvant;
using namespace curvetest;

namespace {

// The base with its members for the derived classes made reachable.
class ExposedAlgo : public CurveApproximationAlgo {
  public:
    using CurveApproximationAlgo::AppendLine;
    using CurveApproximationAlgo::CopyCurve;
    using CurveApproximationAlgo::CopyWithInsertedKnots;
    using CurveApproximationAlgo::CurveApproximationAlgo;
    using CurveApproximationAlgo::CurveInXYPlane;
    using CurveApproximationAlgo::CurvesWithinTolerance;
    using CurveApproximationAlgo::DropPointWithinTolerance;
    using CurveApproximationAlgo::IsAcceptableReplacement;
    using CurveApproximationAlgo::MakeArc;
    using CurveApproximationAlgo::MakeLine;
    using CurveApproximationAlgo::PointNearCurve;
    using CurveApproximationAlgo::SplitAllAtPropertyPoints;
    using CurveApproximationAlgo::SplitAtPropertyPoints;
    using CurveApproximationAlgo::Validate;
};

class CurveApproximationAlgoTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(context.GetLiveObjectCount(), 0u) << "kit objects leaked"; }
    IwContext context;
};

void ExpectNear(const IwVector3d& actual, const IwVector3d& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

}  // namespace

TEST_F(CurveApproximationAlgoTest, SettingsAnswerThePreviousValue) {
    ExposedAlgo algo(context, 0.01);
    EXPECT_TRUE(algo.SetAllowArcs(false));
    EXPECT_FALSE(algo.SetAllowArcs(true));

    int calls = 0;
    ReplacementValidator first = [&calls](IwCurve**, unsigned long, IwBSplineCurve**, unsigned long) {
        ++calls;
        return false;
    };
    EXPECT_FALSE(static_cast<bool>(algo.SetValidator(first)));
    ReplacementValidator previous = algo.SetValidator(ReplacementValidator());
    ASSERT_TRUE(static_cast<bool>(previous));
    EXPECT_FALSE(previous(nullptr, 0, nullptr, 0));
    EXPECT_EQ(calls, 1);
}

TEST_F(CurveApproximationAlgoTest, CurveInXYPlaneAllowsEpsilonAndNoMoreAnywhereOnTheCurve) {
    const double epsilon = 1e-3;
    struct Row {
        double z;
        bool inPlane;
    };
    const std::vector<Row> rows = {
        {0.0, true}, {epsilon, true}, {-epsilon, true}, {1.5 * epsilon, false}, {-2.0 * epsilon, false}};
    ExposedAlgo algo(context, 0.01);
    algo.SetEpsilon(epsilon);
    for (const Row& row : rows) {
        CurveArray curves;
        curves.Add(Line(context, P(0, 0), P(1, 1, row.z)));  // the end is off the plane
        curves.Add(Line(context, P(0, 0, row.z), P(1, 1)));  // the start is off the plane
        // Both ends in the plane, the middle off it by z (a cubic's middle pole
        // pair at 4/3 z puts the curve's middle at z).
        curves.Add(BSpline(context, 3, {P(0, 0), P(1, 0, 4.0 * row.z / 3.0), P(2, 0, 4.0 * row.z / 3.0), P(3, 0)},
                           {0, 0, 0, 0, 1, 1, 1, 1}));
        for (ULONG i = 0; i < curves.Size(); ++i)
            EXPECT_EQ(algo.CurveInXYPlane(curves[i]), row.inPlane) << "z " << row.z << ", curve " << i;
    }
    // A half circle standing upright on its diameter: both ends at z = 0, the top
    // a whole radius off the plane.
    {
        CurveArray curves;
        const IwAxis2Placement upright(P(1, 0), P(1, 0), P(0, 0, 1));
        curves.Add(new (context) IwCircle(upright, IwExtent1d(0.0, 180.0), 1.0, 3, nullptr));
        EXPECT_FALSE(algo.CurveInXYPlane(curves[0]));
    }
    // Before SetEpsilon only rounding passes.
    ExposedAlgo fresh(context, 0.01);
    CurveArray curves;
    curves.Add(Line(context, P(0, 0), P(1, 1, 1e-12)));
    curves.Add(Line(context, P(0, 0), P(1, 1, 2e-12)));
    EXPECT_TRUE(fresh.CurveInXYPlane(curves[0]));
    EXPECT_FALSE(fresh.CurveInXYPlane(curves[1]));
}

TEST_F(CurveApproximationAlgoTest, DeviationTestIsTwoSidedAndSampled) {
    const double tol = 0.01;
    ExposedAlgo algo(context, tol);
    CurveArray curves;
    curves.Add(Line(context, P(0, 0), P(10, 0)));
    curves.Add(Line(context, P(0, 0.9 * tol), P(10, 0.9 * tol)));  // within the tolerance
    curves.Add(Line(context, P(0, 1.1 * tol), P(10, 1.1 * tol)));  // just outside
    curves.Add(Line(context, P(0, 0), P(5, 0)));                   // half of the first
    IwCurve* base = curves[0];
    IwCurve* near = curves[1];
    IwCurve* far = curves[2];
    IwCurve* half = curves[3];

    EXPECT_TRUE(algo.PointNearCurve(P(3, 0.5 * tol), base));
    EXPECT_FALSE(algo.PointNearCurve(P(3, 2 * tol), base));
    EXPECT_FALSE(algo.PointNearCurve(P(10 + 2 * tol, 0), base));

    EXPECT_TRUE(algo.CurvesWithinTolerance(nullptr, 0, nullptr, 0));
    EXPECT_TRUE(algo.CurvesWithinTolerance(nullptr, 0, &base, 1));
    EXPECT_FALSE(algo.CurvesWithinTolerance(&base, 1, nullptr, 0));
    EXPECT_TRUE(algo.CurvesWithinTolerance(&near, 1, &base, 1));
    EXPECT_FALSE(algo.CurvesWithinTolerance(&far, 1, &base, 1));
    // One direction holds, the other not: the half lies on the whole, not vice versa.
    EXPECT_TRUE(algo.CurvesWithinTolerance(&half, 1, &base, 1));
    EXPECT_FALSE(algo.CurvesWithinTolerance(&base, 1, &half, 1));
    // A sample may be near any of the others.
    IwCurve* pair[2] = {far, base};
    EXPECT_TRUE(algo.CurvesWithinTolerance(&near, 1, pair, 2));

    IwBSplineCurve* replaced = dynamic_cast<IwBSplineCurve*>(base);
    EXPECT_TRUE(algo.IsAcceptableReplacement(&replaced, 1, &near, 1));
    EXPECT_FALSE(algo.IsAcceptableReplacement(&replaced, 1, &half, 1));
}

TEST_F(CurveApproximationAlgoTest, ValidatorDecidesEvenAnExactCandidate) {
    ExposedAlgo algo(context, 0.01);
    CurveArray curves;
    curves.Add(Line(context, P(0, 0), P(10, 0)));
    curves.Add(Line(context, P(0, 0), P(10, 0)));
    IwBSplineCurve* replaced = dynamic_cast<IwBSplineCurve*>(curves[0]);
    IwCurve* candidate = curves[1];

    EXPECT_TRUE(algo.Validate(&candidate, 1, &replaced, 1));
    EXPECT_TRUE(algo.IsAcceptableReplacement(&replaced, 1, &candidate, 1));

    IwCurve* seenReplacement = nullptr;
    IwBSplineCurve* seenReplaced = nullptr;
    unsigned long seenCounts[2] = {0, 0};
    algo.SetValidator([&](IwCurve** r, unsigned long rc, IwBSplineCurve** d, unsigned long dc) {
        seenReplacement = r[0];
        seenReplaced = d[0];
        seenCounts[0] = rc;
        seenCounts[1] = dc;
        return false;
    });
    EXPECT_FALSE(algo.Validate(&candidate, 1, &replaced, 1));
    EXPECT_FALSE(algo.IsAcceptableReplacement(&replaced, 1, &candidate, 1));
    EXPECT_EQ(seenReplacement, candidate);
    EXPECT_EQ(seenReplaced, replaced);
    EXPECT_EQ(seenCounts[0], 1u);
    EXPECT_EQ(seenCounts[1], 1u);
}

TEST_F(CurveApproximationAlgoTest, MakersAnswerNullForDegenerateInput) {
    ExposedAlgo algo(context, 0.01);
    struct Row {
        double start;
        double end;
        bool arc;
    };
    // Sweeps within about 0.1146 degrees of a multiple of 360 make no arc.
    const std::vector<Row> rows = {{0, 360, false},  {0, 0, false},      {0, 0.1, false}, {0, 0.2, true},
                                   {30, 390, false}, {10, 369.9, false}, {0, 90, true},   {-45, 200, true},
                                   {0, 359.8, true}, {0, 359.9, false}};
    for (const Row& row : rows) {
        IwCircle* arc = algo.MakeArc(IwAxis2Placement(P(1, 2), P(1, 0), P(0, 1)), 3.0, row.start, row.end);
        EXPECT_EQ(arc != nullptr, row.arc) << row.start << " .. " << row.end;
        if (arc != nullptr) {
            EXPECT_EQ(arc->GetContext(), &context);
            EXPECT_DOUBLE_EQ(arc->GetRadius(), 3.0);
            IwVector3d s, e;
            ASSERT_EQ(arc->GetEnds(s, e), IW_SUCCESS);
            ExpectNear(s, OnCircle(P(1, 2), 3.0, row.start), 1e-9);
            ExpectNear(e, OnCircle(P(1, 2), 3.0, row.end), 1e-9);
        }
        delete arc;
    }

    IwLine* line = algo.MakeLine(P(0, 0), P(3, 4));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetContext(), &context);
    delete line;
    EXPECT_EQ(algo.MakeLine(P(1, 1), P(1, 1)), nullptr);

    // No empty entry: a segment the kit cannot make is not appended.
    CurveArray out;
    EXPECT_TRUE(algo.AppendLine(out.curves, P(0, 0), P(1, 0)));
    EXPECT_FALSE(algo.AppendLine(out.curves, P(1, 0), P(1, 0)));
    EXPECT_EQ(out.Size(), 1u);
}

TEST_F(CurveApproximationAlgoTest, CopiesGoIntoTheAlgorithmsContext) {
    IwContext other;
    ExposedAlgo algo(other, 0.01);
    CurveArray curves;
    curves.Add(BSpline(context, 2, {P(0, 0), P(1, 2), P(3, 0)}, {0, 0, 0, 1, 1, 1}));

    IwCurve* copy = algo.CopyCurve(curves[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetContext(), &other);
    EXPECT_EQ(algo.CopyCurve(nullptr), nullptr);

    EXPECT_EQ(algo.CopyWithInsertedKnots(curves[0], 0), nullptr);
    IwBSplineCurve* refined = algo.CopyWithInsertedKnots(curves[0], 12);
    ASSERT_NE(refined, nullptr);
    EXPECT_EQ(refined->GetContext(), &other);
    EXPECT_EQ(refined->GetNumberControlPoints(), 3u + 12u);
    for (double t : {0.0, 0.3, 0.77, 1.0}) {
        IwVector3d a, b;
        curves[0]->EvaluatePoint(t, a);
        refined->EvaluatePoint(t, b);
        ExpectNear(a, b, 1e-12);
    }
    delete copy;
    delete refined;
    EXPECT_EQ(other.GetLiveObjectCount(), 0u);
}

TEST_F(CurveApproximationAlgoTest, CircleThroughThreePoints) {
    IwVector3d centre, xAxis, yAxis;
    IwExtent1d angles;
    double radius = 0;

    // Half circle counter-clockwise.
    ASSERT_EQ(FitArcThroughPoints(P(1, 0), P(0, 1), P(-1, 0), centre, xAxis, yAxis, angles, radius, 3, 0),
              kStatusSuccess);
    ExpectNear(centre, P(0, 0));
    ExpectNear(xAxis, P(1, 0));
    ExpectNear(yAxis, P(0, 1));
    EXPECT_NEAR(radius, 1.0, 1e-12);
    EXPECT_NEAR(angles.GetMin(), 0.0, 1e-12);
    EXPECT_NEAR(angles.GetMax(), 180.0, 1e-9);

    // The same points backwards: 180 degrees about the opposite normal from p3.
    ASSERT_EQ(FitArcThroughPoints(P(-1, 0), P(0, 1), P(1, 0), centre, xAxis, yAxis, angles, radius, 3, 0),
              kStatusSuccess);
    ExpectNear(centre, P(0, 0));
    ExpectNear(xAxis, P(-1, 0));
    ExpectNear(yAxis, P(0, 1));  // n = -Z, Y = n x X
    EXPECT_NEAR(angles.GetMax(), 180.0, 1e-9);

    struct Row {
        IwVector3d p1, p2, p3;
    };
    // Any three points: the described arc starts at p1, passes p2 and ends at p3.
    const std::vector<Row> rows = {{P(3, 1), P(5, 4), P(2, 6)},
                                   {P(2, 6), P(5, 4), P(3, 1)},
                                   {P(10, 0), P(0, 10), P(0, -10)},
                                   {P(0, 0), P(1, 0.01), P(2, 0)},
                                   {P(5, 5), P(-3, 1), P(5, 4.9)}};
    for (const Row& row : rows) {
        ASSERT_EQ(FitArcThroughPoints(row.p1, row.p2, row.p3, centre, xAxis, yAxis, angles, radius, 3, 0),
                  kStatusSuccess);
        auto at = [&](double degrees) {
            const double a = degrees * kPi / 180.0;
            return centre + xAxis * (radius * std::cos(a)) + yAxis * (radius * std::sin(a));
        };
        ExpectNear(at(0.0), row.p1, 1e-9);
        ExpectNear(at(angles.GetMax()), row.p3, 1e-9);
        // p2 lies on the circle and inside the sweep.
        EXPECT_NEAR((row.p2 - centre).Length(), radius, 1e-9);
        const IwVector3d d = row.p2 - centre;
        double a2 = std::atan2(d.Dot(yAxis), d.Dot(xAxis)) * 180.0 / kPi;
        if (a2 < 0) a2 += 360.0;
        EXPECT_LT(a2, angles.GetMax());
    }

    // Full circle.
    ASSERT_EQ(FitArcThroughPoints(P(1, 0), P(0, 1), P(-1, 0), centre, xAxis, yAxis, angles, radius, 3, 1),
              kStatusSuccess);
    EXPECT_EQ(angles.GetMax(), 360.0);

    // Dimension 2 ignores z; dimension 4 is refused and sets nothing.
    ASSERT_EQ(FitArcThroughPoints(P(1, 0, 5), P(0, 1, -2), P(-1, 0, 7), centre, xAxis, yAxis, angles, radius, 2, 0),
              kStatusSuccess);
    ExpectNear(centre, P(0, 0));
    EXPECT_NEAR(radius, 1.0, 1e-12);
    radius = -7;
    EXPECT_EQ(FitArcThroughPoints(P(1, 0), P(0, 1), P(-1, 0), centre, xAxis, yAxis, angles, radius, 4, 0),
              kStatusFailure);
    EXPECT_EQ(radius, -7);

    // Collinear and coinciding points: the linear solver's status, nothing set.
    const std::vector<Row> singular = {{P(0, 0), P(1, 1), P(2, 2)},
                                       {P(0, 0), P(3, 0), P(1, 0)},
                                       {P(1, 1), P(1, 1), P(4, 2)},
                                       {P(2, 2), P(5, 1), P(2, 2)}};
    for (const Row& row : singular) {
        EXPECT_EQ(FitArcThroughPoints(row.p1, row.p2, row.p3, centre, xAxis, yAxis, angles, radius, 3, 0),
                  IW_ERR_SINGULAR);
        EXPECT_EQ(radius, -7);
    }
}

TEST_F(CurveApproximationAlgoTest, LineIntersectionInTheXYPlane) {
    struct Row {
        double degrees;  // direction of the second line
        bool found;
    };
    // sin 5 deg = 0.087 is below the limit 0.1, sin 6 deg = 0.105 above it.
    const std::vector<Row> rows = {{5.0, false}, {-5.0, false},  {6.0, true},   {-6.0, true},
                                   {90.0, true}, {180.0, false}, {174.0, true}, {0.0, false}};
    for (const Row& row : rows) {
        const double a = row.degrees * kPi / 180.0;
        const IwVector3d q1 = P(2, 0);
        const IwVector3d q2 = q1 + P(std::cos(a), std::sin(a));
        const LineIntersection x = LineLineIntersection(P(0, 0), P(1, 0), q1, q2, 0.1);
        EXPECT_EQ(x.found, row.found) << row.degrees;
        if (x.found) {
            EXPECT_NEAR(x.s, 2.0, 1e-12);
            EXPECT_NEAR(x.t, 0.0, 1e-12);
            ExpectNear(x.point, P(2, 0));
        } else {
            EXPECT_TRUE(std::isnan(x.s));
            EXPECT_TRUE(std::isnan(x.t));
        }
    }

    // Parameters along both lines; z is ignored and the point is the midpoint of the
    // two lines' points.
    const LineIntersection x = LineLineIntersection(P(0, 0, 1), P(4, 0, 1), P(1, -1, 3), P(1, 3, 3), 0.1);
    ASSERT_TRUE(x.found);
    EXPECT_NEAR(x.s, 0.25, 1e-12);
    EXPECT_NEAR(x.t, 0.25, 1e-12);
    ExpectNear(x.point, P(1, 0, 2));

    // Parallel lines are never intersected, not even under a negative limit; nor is a
    // line without length.
    EXPECT_FALSE(LineLineIntersection(P(0, 0), P(1, 0), P(0, 1), P(1, 1), -1.0).found);
    EXPECT_FALSE(LineLineIntersection(P(0, 0), P(0, 0), P(0, 1), P(1, 1), 0.1).found);
}

TEST_F(CurveApproximationAlgoTest, SplitAtKnotsGivesPiecesInChainOrder) {
    // Interior knots 0.25 and 0.5 (0.5 of multiplicity 2).
    CurveArray curves;
    curves.Add(BSpline(context, 2, {P(0, 0), P(1, 2), P(2, -1), P(3, 2), P(4, 0), P(5, 1)},
                       {0, 0, 0, 0.25, 0.5, 0.5, 1, 1, 1}));
    curves.Add(BSpline(context, 3, {P(0, 0), P(1, 2), P(2, -1), P(3, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));

    struct Row {
        ULONG curve;
        std::vector<double> breaks;
    };
    const std::vector<Row> rows = {{0, {0.0, 0.25, 0.5, 1.0}}, {1, {0.0, 1.0}}};
    for (const Row& row : rows) {
        auto* curve = dynamic_cast<IwBSplineCurve*>(curves[row.curve]);
        IwTA<IwBSplineCurve*> pieces;
        ASSERT_EQ(SplitAtKnots(curve, pieces), kStatusSuccess);
        ASSERT_EQ(pieces.GetSize(), row.breaks.size() - 1);
        for (ULONG k = 0; k < pieces.GetSize(); ++k) {
            EXPECT_NE(pieces[k], curve);
            EXPECT_EQ(pieces[k]->GetContext(), &context);
            const IwExtent1d interval = pieces[k]->GetNaturalInterval();
            EXPECT_NEAR(interval.GetMin(), row.breaks[k], 1e-12);
            EXPECT_NEAR(interval.GetMax(), row.breaks[k + 1], 1e-12);
            for (double f : {0.0, 0.4, 1.0}) {
                IwVector3d a, b;
                pieces[k]->EvaluatePoint(interval.Evaluate(f), a);
                curve->EvaluatePoint(interval.Evaluate(f), b);
                ExpectNear(a, b, 1e-12);
            }
            delete pieces[k];
        }
        // The curve itself is unchanged.
        EXPECT_NEAR(curve->GetNaturalInterval().GetMax(), 1.0, 0.0);
    }

    // A curve outside any context has none for its pieces.
    std::vector<IwControlPoint> cps = {{0, 0, 0, IwControlPoint::kNoWeight}, {1, 0, 0, IwControlPoint::kNoWeight}};
    const double knots[] = {0, 0, 1, 1};
    IwBSplineCurve loose(3, 1, 3, 1, cps.data(), knots, nullptr);
    IwTA<IwBSplineCurve*> pieces;
    EXPECT_EQ(SplitAtKnots(&loose, pieces), kStatusFailure);
    EXPECT_EQ(SplitAtKnots(nullptr, pieces), kStatusFailure);
    EXPECT_EQ(pieces.GetSize(), 0u);
}

TEST_F(CurveApproximationAlgoTest, ControlPolygonIsDividedByItsWeights) {
    const double none = IwControlPoint::kNoWeight;
    // The z coordinates are never read.
    const std::vector<IwControlPoint> cps = {{2, 4, 9, 2}, {3, -1, 5, 1}, {6, 3, 1, none}, {1.5, 3, 0, 0.5}};
    const double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
    CurveArray curves;
    curves.Add(new (context) IwBSplineCurve(3, 3, 6, 2, cps.data(), knots, nullptr));
    IwTA<IwVector3d> points;
    points.Add(P(7, 7, 7));  // appended after what is there
    AppendControlPolygon(dynamic_cast<IwBSplineCurve*>(curves[0]), points);
    ASSERT_EQ(points.GetSize(), 5u);
    ExpectNear(points[0], P(7, 7, 7));
    ExpectNear(points[1], P(1, 2, 0));
    ExpectNear(points[2], P(3, -1, 0));
    ExpectNear(points[3], P(6, 3, 0));
    ExpectNear(points[4], P(3, 6, 0));
}

TEST_F(CurveApproximationAlgoTest, UpperHalfPlaneToleratesRoundingOnly) {
    struct Row {
        double lowest;
        bool accepted;
    };
    // The line's lowest point is exactly its start; the arc's is found by the kit
    // with rounding of about 1e-16, so its rows keep clear of the exact bound.
    const std::vector<Row> lineRows = {{0.0, true}, {-1e-12, true}, {-2e-12, false}, {0.5, true}, {-0.01, false}};
    const std::vector<Row> arcRows = {{0.0, true}, {-0.9e-12, true}, {-1.1e-12, false}, {-2e-12, false}, {0.5, true}};
    for (const Row& row : lineRows) {
        CurveArray curves;
        curves.Add(Line(context, P(0, row.lowest), P(3, 2)));
        curves.Add(Line(context, P(0, 1), P(3, 2)));
        IwCurve* line = curves[0];
        EXPECT_EQ(CurvesInUpperHalfPlane(&line, 1), row.accepted) << row.lowest;
        EXPECT_EQ(CurvesInUpperHalfPlane(curves.curves.GetData(), 2), row.accepted) << row.lowest;
        EXPECT_TRUE(CurvesInUpperHalfPlane(curves.curves.GetData() + 1, 1));
    }
    for (const Row& row : arcRows) {
        CurveArray curves;
        // A lower arc whose lowest point lies between its ends, at `lowest`.
        curves.Add(Arc(context, P(0, 1), 1.0, 200.0, 340.0));
        IwAxis2Placement shift(P(0, row.lowest), P(1, 0), P(0, 1));
        ASSERT_EQ(curves[0]->Transform(shift), IW_SUCCESS);
        IwCurve* arc = curves[0];
        EXPECT_EQ(CurvesInUpperHalfPlane(&arc, 1), row.accepted) << row.lowest;
    }
    EXPECT_TRUE(CurvesInUpperHalfPlane(nullptr, 0));
}

TEST_F(CurveApproximationAlgoTest, ExactDistancesAgreeWithTheKitsNearestPoint) {
    // The shortcut of the deviation test must give the kit's own answer: the exact
    // distance from lines and arcs equals the distance of the kit's nearest point.
    CurveArray curves;
    curves.Add(Line(context, P(-2, 1), P(3, 4)));
    curves.Add(Arc(context, P(1, -1), 2.5, 30.0, 250.0));
    curves.Add(Arc(context, P(1, -1), 2.5, 200.0, -60.0));  // clockwise, across 180 degrees
    curves.Add(Arc(context, P(0, 0), 1.0, -170.0, 170.0));
    const std::vector<IwVector3d> points = {P(0, 0),    P(1, -1),  P(5, 5),      P(-3, -4),  P(1, 1.5, 0.3),
                                            P(3.5, -1), P(-2, -2), P(0.9, -1.2), P(-1.5, 0), P(-1.5, 0.05)};
    for (ULONG c = 0; c < curves.Size(); ++c) {
        for (const IwVector3d& p : points) {
            double exact = -1.0;
            ASSERT_TRUE(DistanceToLineOrArc(curves[c], p, exact));
            bool found = false;
            double t = 0, kit = 0;
            ASSERT_EQ(curves[c]->DropPoint(curves[c]->GetNaturalInterval(), p, 0.01, found, t, kit), IW_SUCCESS);
            EXPECT_NEAR(exact, kit, 1e-9) << "curve " << c << " point " << p.x() << ", " << p.y();
        }
    }
    CurveArray spline;
    spline.Add(BSpline(context, 2, {P(0, 0), P(1, 2), P(3, 0)}, {0, 0, 0, 1, 1, 1}));
    double distance = -1.0;
    EXPECT_FALSE(DistanceToLineOrArc(spline[0], P(0, 0), distance));
    EXPECT_EQ(distance, -1.0);

    IwExtent3d box;
    box.SetMinMax(P(0, 0, 0), P(2, 1, 0));
    EXPECT_DOUBLE_EQ(DistanceToBox(P(1, 0.5), box), 0.0);
    EXPECT_DOUBLE_EQ(DistanceToBox(P(5, 5), box), 5.0);
    EXPECT_DOUBLE_EQ(DistanceToBox(P(1, -2, 0), box), 2.0);
    EXPECT_DOUBLE_EQ(DistanceToBox(P(1, 0.5, -3), box), 3.0);
}

TEST_F(CurveApproximationAlgoTest, ShortcutsGiveTheAnswerOfTheKitsSearch) {
    // PointNearCurve against the plain nearest-point search, around the tolerance.
    const double tol = 0.01;
    ExposedAlgo algo(context, tol);
    CurveArray curves;
    curves.Add(Line(context, P(0, 0), P(10, 0)));
    curves.Add(Arc(context, P(0, 0), 5.0, 0.0, 90.0));
    curves.Add(BSpline(context, 3, {P(0, 0), P(3, 4), P(6, -4), P(10, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    for (ULONG c = 0; c < curves.Size(); ++c) {
        for (double offset : {0.0, 0.5 * tol, 0.999 * tol, 1.001 * tol, 3 * tol, 1.0}) {
            for (double f : {0.0, 0.3, 0.5, 1.0}) {
                IwVector3d p;
                IwVector3d d[2];
                const IwExtent1d interval = curves[c]->GetNaturalInterval();
                ASSERT_EQ(curves[c]->Evaluate(interval.Evaluate(f), 1, false, d), IW_SUCCESS);
                const IwVector3d normal = IwVector3d(-d[1].y(), d[1].x(), 0) / std::hypot(d[1].x(), d[1].y());
                p = d[0] + normal * offset;
                const bool inner = f > 0.0 && f < 1.0;  // the ends: the offset point may be nearer elsewhere
                if (!inner && offset > 0) continue;
                EXPECT_EQ(algo.PointNearCurve(p, curves[c]), algo.DropPointWithinTolerance(p, curves[c]))
                    << "curve " << c << " offset " << offset << " at " << f;
                EXPECT_EQ(algo.PointNearCurve(p, curves[c]), offset <= tol) << "curve " << c << " offset " << offset;
            }
        }
    }
}

namespace {

IwVector3d At(const IwCurve& curve, double t) {
    IwVector3d p;
    EXPECT_EQ(curve.EvaluatePoint(t, p), kStatusSuccess);
    return p;
}

// Length of the curve over [a, b] as a polyline of 2000 chords.
double PolylineLength(const IwCurve& curve, double a, double b) {
    double length = 0.0;
    IwVector3d previous = At(curve, a);
    for (int i = 1; i <= 2000; ++i) {
        const IwVector3d p = At(curve, a + (b - a) * i / 2000.0);
        length += (p - previous).Length();
        previous = p;
    }
    return length;
}

// The splits the walk must take: the kit's curvature points, each one farther than the
// tolerance from the previous split (at first the start), then the last ones dropped
// while no more than the tolerance follows them.
std::vector<double> ExpectedSplits(const IwCurve& curve, double tolerance) {
    const IwExtent1d natural = curve.GetNaturalInterval();
    IwSolutionArray solutions;
    EXPECT_EQ(curve.GlobalPropertyAnalysis(natural, 1, nullptr, nullptr, 1e-5, solutions), kStatusSuccess);
    std::vector<double> splits;
    double previous = natural.GetMin();
    for (ULONG i = 0; i < solutions.GetSize(); ++i) {
        const double t = solutions[i].parameters[0];
        if (PolylineLength(curve, previous, t) > tolerance) {
            splits.push_back(t);
            previous = t;
        }
    }
    while (!splits.empty() && PolylineLength(curve, splits.back(), natural.GetMax()) <= tolerance) splits.pop_back();
    return splits;
}

}  // namespace

TEST_F(CurveApproximationAlgoTest, SplitAtPropertyPointsGivesPiecesAtTheCurvaturePoints) {
    const std::vector<double> bezier = {0, 0, 0, 0, 1, 1, 1, 1};
    CurveArray curves;
    curves.Add(BSpline(context, 3, {P(0, 0), P(1, 3), P(2, -3), P(3, 0)}, bezier));
    curves.Add(BSpline(context, 3, {P(0, 0), P(1, 6), P(2, -3), P(3, 6), P(4, -3), P(5, 3), P(6, 0)},
                       {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}));
    curves.Add(Line(context, P(0, 0), P(3, 4)));
    curves.Add(BSpline(context, 3, {P(0, 0), P(4, 4), P(1, 1), P(3, 3)}, bezier));  // straight, runs back
    curves.Add(BSpline(context, 3, {P(1, 1), P(1 + 1e-4, 1), P(1 + 1e-4, 1 + 1e-4), P(1, 1)}, bezier));  // tiny loop
    curves.Add(Arc(context, P(1, 2), 3.0, 20.0, 250.0));
    struct Row {
        const char* what;
        ULONG curve;
        double tolerance;
        size_t splits;  // as the walk must find them (checked against ExpectedSplits)
    };
    const std::vector<Row> rows = {
        {"S-curve: two extrema and an inflection", 0, 0.01, 3},
        {"cubic wave, extrema at knots included", 1, 0.01, 9},
        {"cubic wave, a point close to the previous split passed over", 1, 0.7, 8},
        // The point at 3.666 is 1.77 after the split at 3 and 1.65 before the end.
        {"cubic wave, and the last split dropped: too close to the end", 1, 1.7, 4},
        {"line", 2, 0.01, 0},
        {"straight curve running back", 3, 0.01, 0},
        {"degenerate loop", 4, 0.01, 0},
        {"arc: constant curvature", 5, 0.01, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const IwCurve& curve = *curves[row.curve];
        const std::vector<double> splits =
            row.curve <= 1 ? ExpectedSplits(curve, row.tolerance) : std::vector<double>();
        ASSERT_EQ(splits.size(), row.splits);
        ExposedAlgo algo(context, row.tolerance);
        IwTA<IwBSplineCurve*> out;
        const long status = algo.SplitAtPropertyPoints(curves[row.curve], out);
        CurveArray pieces;  // deletes them whatever happens below
        for (ULONG i = 0; i < out.GetSize(); ++i) pieces.Add(out[i]);
        ASSERT_EQ(status, kStatusSuccess);
        ASSERT_EQ(out.GetSize(), splits.size() + 1);
        // Piece i runs from split i - 1 to split i with the curve's own parameters.
        const IwExtent1d natural = curve.GetNaturalInterval();
        for (ULONG i = 0; i < out.GetSize(); ++i) {
            const IwExtent1d piece = out[i]->GetNaturalInterval();
            EXPECT_NEAR(piece.GetMin(), i == 0 ? natural.GetMin() : splits[i - 1], 1e-12) << i;
            EXPECT_NEAR(piece.GetMax(), i == splits.size() ? natural.GetMax() : splits[i], 1e-12) << i;
            for (int k = 0; k <= 8; ++k) {
                const double t = piece.Evaluate(k / 8.0);
                EXPECT_LT((At(*out[i], t) - At(curve, t)).Length(), 1e-9) << i << " at " << t;
            }
            EXPECT_EQ(out[i]->GetContext(), &context);
            EXPECT_EQ(out[i]->IsKindOf(IwLine_TYPE), curve.IsKindOf(IwLine_TYPE));
            EXPECT_EQ(out[i]->IsKindOf(IwCircle_TYPE), curve.IsKindOf(IwCircle_TYPE));
        }
    }
}

TEST_F(CurveApproximationAlgoTest, SplitAllAtPropertyPointsTriesEveryCurveAndReportsTheFirstFailure) {
    CurveArray curves;
    curves.Add(BSpline(context, 3, {P(0, 0), P(1, 1), P(2, -1), P(3, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    curves.Add(BSpline(context, 3, {P(0, 0), P(1, 0, 1), P(1, 1, 2), P(0, 1, 3)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    curves.Add(nullptr);
    curves.Add(Line(context, P(0, 0), P(3, 4)));
    ExposedAlgo algo(context, 0.01);

    IwTA<IwBSplineCurve*> out;
    IwBSplineCurve* mine = BSpline(context, 1, {P(0, 0), P(1, 0)}, {0, 0, 1, 1});
    out.Add(mine);  // emptied from out, not deleted
    EXPECT_EQ(algo.SplitAllAtPropertyPoints(curves.curves, out), IW_ERR_POINTS_SCATTERED);
    ASSERT_EQ(out.GetSize(), 5u);  // four pieces of the S-curve, the line's copy
    EXPECT_TRUE(out[4]->IsKindOf(IwLine_TYPE));
    for (ULONG i = 0; i < out.GetSize(); ++i) delete out[i];
    delete mine;

    // Alone, the curve in no plane appends nothing and answers the kit's status.
    IwTA<IwBSplineCurve*> none;
    EXPECT_EQ(algo.SplitAtPropertyPoints(curves[1], none), IW_ERR_POINTS_SCATTERED);
    EXPECT_EQ(none.GetSize(), 0u);
    EXPECT_EQ(algo.SplitAtPropertyPoints(nullptr, none), kStatusFailure);
    EXPECT_EQ(none.GetSize(), 0u);
}
