/*
 * Builds circular arcs from a placement, an angle interval in degrees and a radius, and checks
 * them both as rational B-splines and as exact circles. The construction tests compare sampled
 * points with the closed formula over a range of sweeps, and expect bad input to give an object
 * that reports itself invalid. The later tests split, reverse, transform and copy arcs, and check
 * the arc data again after splits, reversals and transforms. Angles go in as degrees but the
 * natural interval comes out in radians, so the tests convert between the two.
 */
#include "IwCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CurveTestSupport.h"

namespace {

using namespace kittest;

class IwCircleTest : public KitTest {
  protected:
    // The two direction vectors are neither of unit length nor perpendicular (their dot product is
    // 0.5), and no axis of the plane lines up with the world axes, so a mix-up of coordinates
    // shows in the results.
    IwAxis2Placement Tilted() const {
        IwAxis2Placement p;
        p.SetCanonical({1, -2, 3}, {1, 1, 0}, {0, 0.5, 1});
        return p;
    }
};

TEST_F(IwCircleTest, ArcsOfEverySweepLieOnTheirCircle) {
    const IwAxis2Placement placement = Tilted();
    struct Row {
        double from, to;
        ULONG spans;
    };
    // A span covers at most 90 degrees, so the expected count is the sweep divided by 90, rounded
    // up: exactly 90 still fits in one span, 90.0000001 needs two, and 45 to 404.9 (a sweep of
    // 359.9) needs four. Negative starts and ends beyond 360 are allowed as long as the sweep
    // stays within one turn.
    const std::vector<Row> rows = {{0, 0.2, 1}, {10, 55, 1},    {0, 90, 1},  {0, 90.0000001, 2}, {-30, 150, 2},
                                   {0, 270, 3}, {45, 404.9, 4}, {0, 360, 4}, {200, 560, 4}};
    for (const Row& r : rows) {
        const std::string what = "[" + std::to_string(r.from) + ", " + std::to_string(r.to) + "]";
        Owned<IwCircle> arc(new (context) IwCircle(placement, IwExtent1d(r.from, r.to), 2.5));
        ASSERT_TRUE(arc->IsValid()) << what;
        EXPECT_EQ(arc->GetRadius(), 2.5);
        EXPECT_TRUE(arc->IsRational());
        EXPECT_EQ(arc->GetDegree(), 2);
        // Each quadratic span has three control points and shares its end point with the next
        // span, so four spans give 9 rather than 12.
        EXPECT_EQ(arc->GetNumberControlPoints(), 2 * r.spans + 1) << what;
        const IwExtent1d interval = arc->GetNaturalInterval();
        EXPECT_DOUBLE_EQ(interval.GetMin(), r.from * kPi / 180) << what;
        EXPECT_DOUBLE_EQ(interval.GetMax(), r.to * kPi / 180) << what;
        IwVector3d s, e;
        arc->GetEnds(s, e);
        EXPECT_LT(Distance(s, ArcPoint(placement, 2.5, r.from)), 1e-14) << what;
        EXPECT_LT(Distance(e, ArcPoint(placement, 2.5, r.to)), 1e-14) << what;
        if (r.to - r.from == 360) {
            EXPECT_EQ(s, e) << "a full circle closes exactly";
        }
        // At the knots the parameter is the angle.
        IwTA<double> knots;
        // The comparison with the angle is made at the knots because a rational quadratic does not
        // turn at constant speed between them. The samples further down therefore check only
        // radius, direction and plane.
        arc->GetKnots(knots);
        for (ULONG i = 0; i < knots.GetSize(); ++i)
            EXPECT_LT(Distance(PointAt(*arc, knots[i]), ArcPoint(placement, 2.5, knots[i] * 180 / kPi)), 1e-13) << what;
        // Counter-clockwise about Z: the tangent is Z x (p - centre).
        for (int i = 0; i <= 12; ++i) {
            IwVector3d d[2];
            // Order 1 fills two entries, the point in d[0] and the first derivative in d[1]. The
            // 13 samples include both ends of the interval.
            arc->Evaluate(interval.Evaluate(i / 12.0), 1, false, d);
            EXPECT_NEAR((d[0] - placement.GetOrigin()).Length(), 2.5, 1e-13) << what;
            const IwVector3d ccw = placement.GetZAxis().Cross(d[0] - placement.GetOrigin());
            // Dividing out both lengths leaves the cosine of the angle between the two directions,
            // so the check ignores how fast the parameter runs. A clockwise arc would give about
            // -1 here.
            EXPECT_GT(ccw.Dot(d[1]), 0.99 * ccw.Length() * d[1].Length()) << what;
            EXPECT_NEAR(placement.GetZAxis().Dot(d[0] - placement.GetOrigin()), 0.0, 1e-13) << what;
        }
        ExpectIsArcDescribesCurve(*arc, 0.0, what);
        double length = 0;
        ASSERT_EQ(arc->ApproximateLength(interval, 5, length), IW_SUCCESS);
        // Arc length is radius times angle in radians: 10 to 55 degrees at radius 2.5 gives 2.5 *
        // 0.7854 = 1.9635.
        EXPECT_NEAR(length, 2.5 * (r.to - r.from) * kPi / 180, 1e-12) << what;
    }
}

TEST_F(IwCircleTest, BadInputMakesAnInvalidArc) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    IwAxis2Placement tilted = Tilted();
    struct Row {
        const char* name;
        double from, to, radius;
        ULONG dimension;
    };
    // The rows with NaN matter because NaN compares false with everything, so a test such as
    // radius <= 0 alone would let it through. The "2D but tilted" row has good numbers throughout
    // and fails only because a tilted plane cannot be held in two dimensions.
    const std::vector<Row> rows = {
        {"zero sweep", 10, 10, 1, 3}, {"negative sweep", 90, 0, 1, 3},   {"beyond a full turn", 0, 361, 1, 3},
        {"zero radius", 0, 90, 0, 3}, {"negative radius", 0, 90, -1, 3}, {"nan radius", 0, 90, nan, 3},
        {"nan angle", nan, 90, 1, 3}, {"2D but tilted", 0, 90, 1, 2},    {"dimension 5", 0, 90, 1, 5},
    };
    for (const Row& r : rows) {
        Owned<IwCircle> arc(new (context) IwCircle(tilted, IwExtent1d(r.from, r.to), r.radius, r.dimension));
        // A constructor has no status to return, so the object exists even for bad input and
        // IsValid is the way to find out. The queries below must fail on such an object as well,
        // not just the flag.
        EXPECT_FALSE(arc->IsValid()) << r.name;
        IwAxis2Placement placement;
        double radius = 0, from = 0, to = 0;
        EXPECT_FALSE(arc->IsArc(5, 1.0, placement, radius, from, to)) << r.name;
        IwVector3d p;
        EXPECT_NE(arc->EvaluatePoint(0.0, p), IW_SUCCESS) << r.name;
    }
    // In the XY plane a 2D arc is fine.
    Owned<IwCircle> flat(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(0, 90), 1, 2));
    EXPECT_TRUE(flat->IsValid());
}

TEST_F(IwCircleTest, SplitReverseAndTransformKeepTheExactParameters) {
    Owned<IwCircle> arc(new (context) IwCircle(Tilted(), IwExtent1d(20, 300), 3.0));
    const IwExtent1d interval = arc->GetNaturalInterval();
    // 37% of the way from 20 to 300 degrees is 123.6 degrees, well away from both ends.
    const double t = interval.Evaluate(0.37);
    // Taken before the split, because CreateBySplitCurve shortens arc itself to the first part and
    // hands back only the remainder.
    const IwVector3d splitPoint = PointAt(*arc, t);
    IwCurve* rest = nullptr;
    ASSERT_EQ(arc->CreateBySplitCurve(context, t, rest), IW_SUCCESS);
    Owned<IwCurve> after(rest);
    ASSERT_TRUE(rest->IsKindOf(IwCircle_TYPE));
    // Exact equality on purpose: both parts must carry the very same split parameter, so that
    // their intervals meet without gap or overlap.
    EXPECT_EQ(arc->GetNaturalInterval().GetMax(), t);
    EXPECT_EQ(rest->GetNaturalInterval().GetMin(), t);
    ExpectIsArcDescribesCurve(*arc, 0.0, "first part");
    ExpectIsArcDescribesCurve(*rest, 0.0, "second part");
    IwVector3d s, e;
    rest->GetEnds(s, e);
    EXPECT_LT(Distance(s, splitPoint), 1e-13);

    IwExtent1d range = rest->GetNaturalInterval();
    // GetEnds overwrites s and e after the reversal, so the old end is kept in its own variable.
    // Reversing must swap the two: the curve then starts at oldEnd and finishes at splitPoint.
    const IwVector3d oldEnd = e;
    ASSERT_EQ(rest->ReverseParameterization(range, range), IW_SUCCESS);
    rest->GetEnds(s, e);
    EXPECT_LT(Distance(s, oldEnd), 1e-13);
    EXPECT_LT(Distance(e, splitPoint), 1e-13);
    ExpectIsArcDescribesCurve(*rest, 0.0, "reversed");

    // The closed-form nearest point on arcs whose parameters are no longer their
    // angles (split, then reversed), against dense sampling.
    for (const IwCurve* piece : {static_cast<const IwCurve*>(arc.get()), static_cast<const IwCurve*>(rest)}) {
        const IwExtent1d range = piece->GetNaturalInterval();
        // The points include awkward ones: (1, -2, 3) is the centre, from which the whole arc is
        // equally far, splitPoint is an end of both pieces, and the last lies just off the far end
        // of the second piece.
        for (const IwVector3d& q : {IwVector3d(0, 0, 0), IwVector3d(4, -1, 2), IwVector3d(1, -2, 3),
                                    IwVector3d(-3, 5, 0), splitPoint, oldEnd + IwVector3d(0.1, 0.2, 0)}) {
            bool found = false;
            double at = 0, distance = 0;
            ASSERT_EQ(piece->DropPoint(range, q, 1e-6, found, at, distance), IW_SUCCESS);
            double best = HUGE_VAL;
            for (int i = 0; i <= 20000; ++i)
                best = std::min(best, Distance(PointAt(*piece, range.Evaluate(i / 20000.0)), q));
            // The sampled minimum can only be too large, so the closed form may exceed it by no
            // more than rounding. The other bound is looser because the samples are up to about
            // 5e-4 apart along the arc and can step over the true minimum.
            EXPECT_LE(distance, best + 1e-12);
            EXPECT_GE(distance, best - 1e-6);
            // The distance at the reported parameter is checked rather than the parameter itself,
            // which is not unique when q is the centre.
            EXPECT_NEAR(Distance(PointAt(*piece, at), q), distance, 1e-12);
        }
    }

    IwAxis2Placement frame;
    frame.SetCanonical({5, 5, 5}, {0, 0, 1}, {1, 0, 0});
    struct Row {
        const char* name;
        IwVector3d scale;
        double radius;
    };
    // The factors may differ in sign but not in size, and the radius grows by their absolute
    // value: 3.0 with factors of 0.5, 0.5 and -0.5 gives 1.5. Odd numbers of minus signs also turn
    // the arc into its mirror image.
    const std::vector<Row> rows = {{"rigid", {1, 1, 1}, 3.0},
                                   {"uniform", {2, 2, 2}, 6.0},
                                   {"point reflection", {-1, -1, -1}, 3.0},
                                   {"mirror", {1, -1, 1}, 3.0},
                                   {"shrink", {0.5, 0.5, -0.5}, 1.5}};
    for (const Row& r : rows) {
        IwCurve* copy = nullptr;
        // Transform changes the curve in place, so each row works on a fresh copy of the first
        // part of the split.
        ASSERT_EQ(arc->Copy(context, copy), IW_SUCCESS);
        Owned<IwCircle> moved(static_cast<IwCircle*>(copy));
        ASSERT_EQ(moved->Transform(frame, &r.scale), IW_SUCCESS) << r.name;
        EXPECT_DOUBLE_EQ(moved->GetRadius(), r.radius) << r.name;
        ExpectIsArcDescribesCurve(*moved, 0.0, r.name);
    }
    const IwVector3d stretch(1, 2, 1);
    // Half of t is 61.8 degrees, which still lies inside the shortened arc of 20 to 123.6 degrees.
    const IwVector3d before = PointAt(*arc, t * 0.5);
    EXPECT_EQ(arc->Transform(frame, &stretch), IW_ERR_BAD_ARGUMENT) << "an ellipse is no circle";
    EXPECT_EQ(PointAt(*arc, t * 0.5), before) << "unchanged after a refused transform";
}

// A split a hair (well below the knot tolerance) from one of the circle's knots, as
// an intersection point lands there: both parts can still be moved and reversed
// (before, the part beyond it began with a span too thin to rebuild its data from),
// and they meet where the circle has its knot.
TEST_F(IwCircleTest, SplitNextToAKnotLeavesPartsThatCanBeMovedAndReversed) {
    IwAxis2Placement turn;
    turn.RotateAboutAxis(1.5707963267948966, IwVector3d(0, 0, 1));
    for (const double hair : {-2e-14, 0.0, 2e-14, 5e-13}) {
        Owned<IwCircle> circle(new (context) IwCircle(Tilted(), IwExtent1d(0, 360), 2.0));
        IwTA<double> knots;
        ASSERT_EQ(circle->GetKnots(knots), IW_SUCCESS);
        ASSERT_GE(knots.GetSize(), 4u);
        // This index relies on GetKnots listing each knot once. With repeated end knots it would
        // pick the end of the circle instead.
        const double knot = knots[knots.GetSize() - 2];  // an inner knot
        IwCurve* rest = nullptr;
        ASSERT_EQ(circle->CreateBySplitCurve(context, knot + hair, rest), IW_SUCCESS) << hair;
        Owned<IwCurve> after(rest);
        // The second part starts on the knot itself and not at knot + hair, whichever side the
        // split fell on, so no sliver of a span is left at its start.
        EXPECT_EQ(rest->GetNaturalInterval().GetMin(), knot) << hair;
        for (IwCurve* part : {static_cast<IwCurve*>(circle.get()), rest}) {
            IwVector3d s, e, s2, e2;
            part->GetEnds(s, e);
            ASSERT_EQ(part->Transform(turn, nullptr), IW_SUCCESS) << hair;
            part->GetEnds(s2, e2);
            // A quarter turn about Z takes (x, y, z) to (-y, x, z), so the expected ends follow
            // from the ones read before the move.
            EXPECT_LT(Distance(s2, IwVector3d(-s.y(), s.x(), s.z())), 1e-12) << hair;
            EXPECT_LT(Distance(e2, IwVector3d(-e.y(), e.x(), e.z())), 1e-12) << hair;
            IwExtent1d range = part->GetNaturalInterval();
            EXPECT_EQ(part->ReverseParameterization(range, range), IW_SUCCESS) << hair;
            ExpectIsArcDescribesCurve(*part, 0.0, "moved and reversed part");
        }
    }
}

TEST_F(IwCircleTest, CopyIsACircleInTheTargetContext) {
    Owned<IwCircle> arc(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(0, 180), 1.0));
    IwContext other;
    IwCurve* copy = nullptr;
    ASSERT_EQ(arc->Copy(other, copy), IW_SUCCESS);
    EXPECT_TRUE(copy->IsKindOf(IwCircle_TYPE));
    EXPECT_TRUE(copy->IsKindOf(IwBSplineCurve_TYPE));
    EXPECT_EQ(static_cast<IwCircle*>(copy)->GetRadius(), 1.0);
    // The original lives in the fixture's context, so this count covers the copy alone. The copy
    // is held by a plain pointer and deleted by hand so that the count can be read again while
    // other still exists.
    EXPECT_EQ(other.GetLiveObjectCount(), 1u);
    delete copy;
    EXPECT_EQ(other.GetLiveObjectCount(), 0u);
}

}  // namespace
