// The geometric queries of kit curves, each against an independent computation:
// closed forms where the geometry has one, otherwise dense sampling or Open CASCADE.
#include <gtest/gtest.h>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CurveTestSupport.h"
#include "OcctCurveBridge.h"

namespace {

using namespace kittest;

// Owns the curves that the tests loop over. They are allocated in the test's context, so their
// lifetime has to be tied to the fixture's set-up and tear-down.
class CurveQueriesTest : public KitTest {
  protected:
    // A small library of curves of every kind, owned by the fixture.
    struct Named {
        std::string name;
        IwCurve* curve;
    };
    // Builds a new set of curves on each call and hands out raw pointers; `owned` keeps the curves
    // until TearDown, so a test must not delete them. Circle extents are in degrees. A spline
    // needs as many knots as control points plus degree plus one: the degree 5 curve has 7 + 5 + 1
    // = 13.
    std::vector<Named> Library() {
        IwAxis2Placement tilted;
        tilted.SetCanonical({1, 2, 3}, {1, 0, 1}, {0, 1, 0});
        std::vector<Named> v = {
            {"line", NewLine(context, {0, 0, 0}, {3, 4, 0})},
            {"arc", new (context) IwCircle(tilted, IwExtent1d(10, 200), 2.0)},
            {"full circle", new (context) IwCircle(IwAxis2Placement(), IwExtent1d(0, 360), 1.5)},
            {"quarter circle spline", NewQuarterCircle(context, 3.0)},
            {"S cubic",
             NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 3, 0), Cp(2, -3, 0), Cp(3, 0, 0)}, {0, 0, 0, 0, 1, 1, 1, 1})},
            {"rational 3D spline",
             NewBSpline(context, 3, {Cp(0, 0, 0), Wcp(1, 2, 1, 3.0), Cp(2, 2, -1), Wcp(3, 0, 2, 0.4), Cp(4, 1, 0)},
                        {0, 0, 0, 0, 0.6, 2, 2, 2, 2})},
            {"degree 5 wiggle",
             NewBSpline(context, 5,
                        {Cp(0, 0, 0), Cp(1, 2, 0), Cp(2, -2, 0.5), Cp(3, 2, 0), Cp(4, -2, 0), Cp(5, 2, 0), Cp(6, 0, 0)},
                        {0, 0, 0, 0, 0, 0, 0.5, 1, 1, 1, 1, 1, 1})},
        };
        for (Named& n : v) {
            owned.emplace_back(n.curve);
            EXPECT_NE(n.curve, nullptr) << n.name;
        }
        return v;
    }
    std::vector<Owned<IwCurve>> owned;
    void TearDown() override {
        // The curves go first, while what the base class tears down is still in place. Left to the
        // member's destructor, they would be deleted only after the base TearDown had run.
        owned.clear();
        KitTest::TearDown();
    }
};

// Dense samples of a curve with their parameters.
struct Samples {
    std::vector<double> t;
    std::vector<IwVector3d> p;
};
// Takes n + 1 evenly spaced parameters, both ends included. Samples can miss an extreme that lies
// between them, so the largest sampled value is a lower bound of the true one. Hence the lopsided
// tolerances in the tests: tight on the side where sampling cannot err, wider on the other.
Samples Dense(const IwCurve& c, const IwExtent1d& interval, int n = 20000) {
    Samples s;
    for (int i = 0; i <= n; ++i) {
        s.t.push_back(interval.Evaluate(static_cast<double>(i) / n));
        s.p.push_back(PointAt(c, s.t.back()));
    }
    return s;
}

TEST_F(CurveQueriesTest, IsOnPlaneFindsTheLargestDeviationExactly) {
    // A cubic bump: z = 3 h t (1 - t) ... from control heights (0, h, h, 0), whose
    // largest height is 0.75 h at t = 0.5.
    const double h = 0.2;
    Owned<IwBSplineCurve> bump(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 0, h), Cp(2, 1, h), Cp(3, 1, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    bool onPlane = true;
    double deviation = -1;
    ASSERT_EQ(bump->IsOnPlane({0, 0, 0}, {0, 0, 1}, 0.15, onPlane, deviation), IW_SUCCESS);
    EXPECT_NEAR(deviation, 0.75 * h, 1e-15);
    EXPECT_FALSE(onPlane);
    // The reference point is off the curve but in the plane z = 0, and the normal has length 7 and
    // points down. Neither may change the distance, so the peak of 0.15 fits within 0.15001.
    ASSERT_EQ(bump->IsOnPlane({5, 5, 0}, {0, 0, -7}, 0.15001, onPlane, deviation), IW_SUCCESS);
    EXPECT_TRUE(onPlane) << "normal of any length and sign";
    const IwExtent1d firstTenth(0.0, 0.1);
    ASSERT_EQ(bump->IsOnPlane({0, 0, 0}, {0, 0, 1}, 1.0, onPlane, deviation, &firstTenth), IW_SUCCESS);
    // The height is 3 h t (1 - t), which rises up to t = 0.5, so over the first tenth the largest
    // value is at the end: 3 x 0.2 x 0.1 x 0.9 = 0.054.
    EXPECT_NEAR(deviation, 3 * h * 0.1 * 0.9, 1e-15) << "only over the interval";
    // A negative tolerance is a valid question with the answer no, whereas the zero normal below
    // is an error because it gives no plane to measure from.
    ASSERT_EQ(bump->IsOnPlane({0, 0, 0}, {0, 0, 1}, -1.0, onPlane, deviation), IW_SUCCESS);
    EXPECT_FALSE(onPlane) << "a negative tolerance holds nothing";
    EXPECT_EQ(bump->IsOnPlane({0, 0, 0}, {0, 0, 0}, 1.0, onPlane, deviation), IW_ERR_BAD_ARGUMENT);

    // Every library curve against a plane through it and a tilted plane: the
    // deviation is at least the sampled one and hardly more.
    for (const Named& n : Library()) {
        for (const IwVector3d& normal : {IwVector3d(0, 0, 1), IwVector3d(0.3, -1, 0.5)}) {
            const IwVector3d point(0.5, 0.25, -1);
            ASSERT_EQ(n.curve->IsOnPlane(point, normal, 1e-3, onPlane, deviation), IW_SUCCESS) << n.name;
            // The distance needs a unit normal. IsOnPlane gets the unscaled one and has to
            // normalise it itself.
            const IwVector3d u = normal / normal.Length();
            double sampled = 0;
            for (const IwVector3d& p : Dense(*n.curve, n.curve->GetNaturalInterval()).p)
                sampled = std::max(sampled, std::fabs(u.Dot(p - point)));
            // The exact deviation may not fall below any sample, so only rounding is allowed here.
            // The 1e-7 on the other side covers a peak between two samples, an error that shrinks
            // with the square of the step.
            EXPECT_GE(deviation, sampled - 1e-12) << n.name;
            EXPECT_LE(deviation, sampled + 1e-7) << n.name;
            EXPECT_EQ(onPlane, deviation <= 1e-3) << n.name;
        }
    }
    // A planar arc in a tilted plane lies on it.
    IwAxis2Placement tilted;
    tilted.SetCanonical({1, 2, 3}, {1, 0, 1}, {0, 1, 0});
    Owned<IwCircle> arc(new (context) IwCircle(tilted, IwExtent1d(0, 300), 4.0));
    ASSERT_EQ(arc->IsOnPlane(tilted.GetOrigin(), tilted.GetZAxis(), 1e-9, onPlane, deviation), IW_SUCCESS);
    EXPECT_TRUE(onPlane);
    EXPECT_LT(deviation, 1e-14);
}

TEST_F(CurveQueriesTest, TightBoxesMatchClosedFormsAndDenseSampling) {
    struct Row {
        const char* name;
        IwCurve* curve;
        IwVector3d min, max;
    };
    // Both ends lie at height sqrt(0.5), but the top (0,1) lies inside the arc. A box made from
    // the end points alone would miss it.
    Owned<IwCircle> top(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(45, 135), 1.0));
    Owned<IwCircle> full(new (context)
                             IwCircle(IwAxis2Placement({1, 1, 1}, {1, 0, 0}, {0, 1, 0}), IwExtent1d(0, 360), 2.0));
    Owned<IwBSplineCurve> quarter(NewQuarterCircle(context, 3.0));
    // The control points reach y = 1 while the curve reaches only 3 x 0.5 x 0.5 = 0.75, so a box
    // around the control points is not tight enough here.
    Owned<IwBSplineCurve> bump(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 1, 0), Cp(2, 1, 0), Cp(3, 0, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    Owned<IwLine> dip(NewLine(context, {0, -1e-12, 0}, {1, 1, 0}));
    Owned<IwLine> deeper(NewLine(context, {0, -2e-12, 0}, {1, 1, 0}));
    const double s = std::sqrt(0.5);
    const std::vector<Row> rows = {
        {"arc over the top", top.get(), {-s, s, 0}, {s, 1, 0}},
        {"full circle", full.get(), {-1, -1, 1}, {3, 3, 1}},
        {"quarter circle spline", quarter.get(), {0, 0, 0}, {3, 3, 0}},
        {"cubic bump", bump.get(), {0, 0, 0}, {3, 0.75, 0}},
        {"line dipping to -1e-12", dip.get(), {0, -1e-12, 0}, {1, 1, 0}},
        {"line dipping to -2e-12", deeper.get(), {0, -2e-12, 0}, {1, 1, 0}},
    };
    for (const Row& r : rows) {
        IwExtent3d box;
        box.Init();
        ASSERT_EQ(r.curve->CalculateTightBoundingBox(r.curve->GetNaturalInterval(), box), IW_SUCCESS) << r.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(box.GetMin()[k], r.min[k], 1e-15) << r.name << " min " << k;
            EXPECT_NEAR(box.GetMax()[k], r.max[k], 1e-15) << r.name << " max " << k;
        }
    }
    // The half-plane test the revolved conversion relies on.
    IwExtent3d box;
    // The comparison is strict: a line that dips to exactly -1e-12 must pass as not below it, and
    // one that dips to -2e-12 must not. Even a tiny safety margin added to the tight box would
    // turn the first answer round.
    dip->CalculateTightBoundingBox(dip->GetNaturalInterval(), box);
    EXPECT_FALSE(box.GetMin().y() < -1e-12);
    deeper->CalculateTightBoundingBox(deeper->GetNaturalInterval(), box);
    EXPECT_TRUE(box.GetMin().y() < -1e-12);

    for (const Named& n : Library()) {
        const IwExtent1d whole = n.curve->GetNaturalInterval();
        // The inner part, from 20 to 70 percent, shows that the box follows the requested interval
        // and not the whole curve.
        for (const IwExtent1d& part : {whole, IwExtent1d(whole.Evaluate(0.2), whole.Evaluate(0.7))}) {
            IwExtent3d tight, loose;
            ASSERT_EQ(n.curve->CalculateTightBoundingBox(part, tight), IW_SUCCESS) << n.name;
            ASSERT_EQ(n.curve->CalculateBoundingBox(part, loose), IW_SUCCESS) << n.name;
            IwExtent3d sampled;
            for (const IwVector3d& p : Dense(*n.curve, part).p) sampled.AddPoint3d(p);
            for (int k = 0; k < 3; ++k) {
                // Three boxes have to nest: the samples within the tight box and the tight box
                // within the quick one, each up to rounding. The tight box may exceed the samples
                // by at most 1e-7, while the quick box has no upper limit on its size.
                EXPECT_LE(tight.GetMin()[k], sampled.GetMin()[k] + 1e-12) << n.name;
                EXPECT_GE(tight.GetMin()[k], sampled.GetMin()[k] - 1e-7) << n.name;
                EXPECT_GE(tight.GetMax()[k], sampled.GetMax()[k] - 1e-12) << n.name;
                EXPECT_LE(tight.GetMax()[k], sampled.GetMax()[k] + 1e-7) << n.name;
                EXPECT_LE(loose.GetMin()[k], tight.GetMin()[k] + 1e-12) << n.name << ": the quick box holds the curve";
                EXPECT_GE(loose.GetMax()[k], tight.GetMax()[k] - 1e-12) << n.name;
            }
        }
        IwExtent3d box2;
        // An interval that starts before the curve is refused, even for the full circle, whose
        // geometry would continue there.
        EXPECT_EQ(n.curve->CalculateTightBoundingBox(IwExtent1d(whole.GetMin() - 1, whole.GetMax()), box2),
                  IW_ERR_BAD_ARGUMENT)
            << n.name;
    }
}

TEST_F(CurveQueriesTest, ApproximateLengthAgainstClosedFormsAndOpenCascade) {
    Owned<IwBSplineCurve> quarter(NewQuarterCircle(context, 3.0));
    double length = 0;
    ASSERT_EQ(quarter->ApproximateLength(quarter->GetNaturalInterval(), 16, length), IW_SUCCESS);
    // A quarter of a circle of radius 3 has length 3 x pi / 2 = 1.5 pi, about 4.712. The second
    // argument sets the number of nodes and with it the accuracy: 16 reach 1e-9 here, 3 only 1e-2.
    EXPECT_NEAR(length, 1.5 * kPi, 1e-9);
    ASSERT_EQ(quarter->ApproximateLength(quarter->GetNaturalInterval(), 3, length), IW_SUCCESS);
    EXPECT_NEAR(length, 1.5 * kPi, 1e-2) << "3 nodes: rough but close";
    for (const Named& n : Library()) {
        const IwExtent1d whole = n.curve->GetNaturalInterval();
        const IwExtent1d part(whole.Evaluate(0.1), whole.Evaluate(0.8));
        GeomAdaptor_Curve adaptor(OcctCurveFromIw(*n.curve));
        // Both sides measure between the same parameter values, so this also relies on the Open
        // CASCADE curve having the parametrisation of the kit curve.
        const double expected = GCPnts_AbscissaPoint::Length(adaptor, part.GetMin(), part.GetMax(), 1e-12);
        ASSERT_EQ(n.curve->ApproximateLength(part, 16, length), IW_SUCCESS) << n.name;
        EXPECT_NEAR(length, expected, 1e-6 * expected) << n.name;
        // An interval of zero length is valid here and gives exactly 0, unlike in Tessellate,
        // which refuses it.
        ASSERT_EQ(n.curve->ApproximateLength(IwExtent1d(part.GetMin(), part.GetMin()), 16, length), IW_SUCCESS);
        EXPECT_EQ(length, 0.0) << n.name;
    }
}

TEST_F(CurveQueriesTest, TessellationStaysWithinTheChordTolerance) {
    for (const Named& n : Library()) {
        for (double tolerance : {1e-1, 1e-3, 1e-5}) {
            // A minimum of 1 cannot be taken literally, since a chord needs two ends; the check
            // below therefore expects at least 2 points. The minimum of 57 asks for more points
            // than a loose tolerance would need by itself.
            for (ULONG minPoints : {1ul, 10ul, 57ul}) {
                const std::string what =
                    n.name + " tol " + std::to_string(tolerance) + " min " + std::to_string(minPoints);
                const IwExtent1d interval = n.curve->GetNaturalInterval();
                IwTA<double> ts;
                IwTA<IwVector3d> ps, ds;
                ASSERT_EQ(n.curve->Tessellate(interval, tolerance, 0.0, minPoints, &ts, &ps, &ds), IW_SUCCESS) << what;
                ASSERT_EQ(ts.GetSize(), ps.GetSize());
                ASSERT_EQ(ts.GetSize(), ds.GetSize());
                EXPECT_GE(ps.GetSize(), std::max<ULONG>(minPoints, 2)) << what;
                // The end parameters must be equal to the interval's bounds, not merely close, so
                // that no piece of the curve is left without a chord.
                EXPECT_EQ(ts[0], interval.GetMin()) << what;
                EXPECT_EQ(ts.GetLast(), interval.GetMax()) << what;
                IwVector3d s, e;
                n.curve->GetEnds(s, e);
                EXPECT_LT(Distance(ps[0], s), 1e-14) << what;
                EXPECT_LT(Distance(ps.GetLast(), e), 1e-14) << what;
                for (ULONG i = 0; i < ts.GetSize(); ++i) {
                    if (i > 0) {
                        EXPECT_GT(ts[i], ts[i - 1]) << what;
                    }
                    // The third array holds unit tangents, not raw derivatives, whose length would
                    // depend on the parametrisation.
                    EXPECT_NEAR(ds[i].Length(), 1.0, 1e-12) << what;
                    EXPECT_LT(Distance(ps[i], PointAt(*n.curve, ts[i])), 1e-14) << what;
                }
                // Every dense sample within the tolerance of its chord.
                const Samples dense = Dense(*n.curve, interval, 4000);
                // Samples and tessellation points both ascend in parameter, so one index moving
                // forward finds the chord that spans each sample. The index stops at the last
                // chord, which keeps chord + 1 a valid point: with 5 points it ends at 3.
                ULONG chord = 0;
                double worst = 0;
                for (size_t k = 0; k < dense.t.size(); ++k) {
                    while (chord + 2 < ts.GetSize() && dense.t[k] > ts[chord + 1]) ++chord;
                    const IwVector3d a = ps[chord], b = ps[chord + 1], q = dense.p[k];
                    const IwVector3d d = b - a;
                    // The foot point is clamped to the chord. Measured to the endless line
                    // instead, a sample beyond a chord's end could seem closer than it is.
                    const double f = std::min(1.0, std::max(0.0, (q - a).Dot(d) / d.LengthSquared()));
                    worst = std::max(worst, Distance(q, a + d * f));
                }
                EXPECT_LE(worst, tolerance * (1 + 1e-9)) << what;
            }
        }
    }
}

TEST_F(CurveQueriesTest, TessellationAngleLimitAndBadInput) {
    Owned<IwCircle> circle(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(0, 360), 1.0));
    const IwExtent1d interval = circle->GetNaturalInterval();
    IwTA<IwVector3d> ps;
    // The chord tolerance of 0.5 would allow three chords on a unit circle, so the turn limit of
    // 0.1 decides. It needs 63 chords, or 64 points, and the check for 60 leaves a little room.
    // Outputs that are not wanted may be null.
    ASSERT_EQ(circle->Tessellate(interval, 0.5, 0.1, 2, nullptr, &ps, nullptr), IW_SUCCESS);
    // A turn of at most 0.1 radians between chords needs about 2 pi / 0.1 chords.
    EXPECT_GE(ps.GetSize(), 60u);
    IwTA<double> ts;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(circle->Tessellate(interval, 0.0, 0.0, 2, &ts, nullptr, nullptr), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(circle->Tessellate(interval, -1.0, 0.0, 2, &ts, nullptr, nullptr), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(circle->Tessellate(interval, nan, 0.0, 2, &ts, nullptr, nullptr), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(circle->Tessellate(interval, 1e-3, 0.0, 5000000, &ts, nullptr, nullptr), IW_ERR_BAD_ARGUMENT);
    // On a unit circle a chord of angle a has a sagitta of about a * a / 8. For 1e-13 that makes a
    // about 9e-7, or some 7 million chords. Only failure is required, not a certain status.
    EXPECT_NE(circle->Tessellate(interval, 1e-13, 0.0, 2, &ts, nullptr, nullptr), IW_SUCCESS)
        << "a tolerance tiny against the size would need millions of points";
    // The empty interval and the one that begins before the curve's start are both refused.
    EXPECT_EQ(circle->Tessellate(IwExtent1d(1, 1), 1e-3, 0.0, 2, &ts, nullptr, nullptr), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(circle->Tessellate(IwExtent1d(-1, 1), 1e-3, 0.0, 2, &ts, nullptr, nullptr), IW_ERR_BAD_ARGUMENT);
    // A line: its two ends.
    Owned<IwLine> line(NewLine(context, {0, 0, 0}, {10, 0, 0}));
    // `ps` still holds the circle's points from the first call. A size of 2 thus shows that the
    // output is replaced, not appended to, and that the minimum of 1 was raised to 2.
    ASSERT_EQ(line->Tessellate(line->GetNaturalInterval(), 1e-3, 0.0, 1, nullptr, &ps, nullptr), IW_SUCCESS);
    EXPECT_EQ(ps.GetSize(), 2u);
}

TEST_F(CurveQueriesTest, DropPointFindsTheNearestPointOfTheCurve) {
    const std::vector<IwVector3d> points = {{0, 0, 0}, {1, 1, 1}, {-3, 0.5, 2}, {10, -4, 0}, {2, 2, 0}, {1.5, 0, 0.1}};
    for (const Named& n : Library()) {
        const IwExtent1d whole = n.curve->GetNaturalInterval();
        for (const IwExtent1d& part : {whole, IwExtent1d(whole.Evaluate(0.3), whole.Evaluate(0.6))}) {
            const Samples dense = Dense(*n.curve, part, 20000);
            for (const IwVector3d& q : points) {
                bool found = false;
                double t = 0, distance = 0;
                ASSERT_EQ(n.curve->DropPoint(part, q, 1e-3, found, t, distance), IW_SUCCESS) << n.name;
                double best = HUGE_VAL;
                for (const IwVector3d& p : dense.p) best = std::min(best, Distance(p, q));
                // The result has to be at least as near as the best of 20001 samples, which
                // catches a search that settles in a merely local minimum.
                EXPECT_LE(distance, best + 1e-12) << n.name;
                // The samples may straddle the nearest point, so their best distance can be
                // somewhat too large. The allowance grows with the interval's length, as the
                // sample spacing does.
                EXPECT_GE(distance, best - 1e-3 * (part.GetLength() + 1)) << n.name;
                EXPECT_GE(t, part.GetMin());
                EXPECT_LE(t, part.GetMax());
                // The returned parameter and distance must describe the same point. They are
                // filled in even when `found` is false, which says only that the distance exceeds
                // the tolerance.
                EXPECT_NEAR(Distance(PointAt(*n.curve, t), q), distance, 1e-12) << n.name;
                EXPECT_EQ(found, distance <= 1e-3);
            }
        }
    }
    // A point on the curve is found at distance 0; a point past the end drops onto
    // the end; the centre of a circle is at the radius from everywhere.
    Owned<IwLine> line(NewLine(context, {0, 0, 0}, {10, 0, 0}));
    bool found = false;
    double t = 0, distance = 0;
    ASSERT_EQ(line->DropPoint(line->GetNaturalInterval(), {4, 0, 0}, 1e-9, found, t, distance), IW_SUCCESS);
    EXPECT_TRUE(found);
    // The parameter of this line is the length from its start, so (4,0,0) is at 4.
    EXPECT_NEAR(t, 4.0, 1e-12);
    EXPECT_LT(distance, 1e-12);
    // The foot on the endless line would be (13,0,0), past the end. The answer is clamped to
    // (10,0,0), at parameter exactly 10 and distance sqrt(9 + 16) = 5.
    ASSERT_EQ(line->DropPoint(line->GetNaturalInterval(), {13, 4, 0}, 1e-9, found, t, distance), IW_SUCCESS);
    EXPECT_FALSE(found);
    EXPECT_EQ(t, 10.0);
    EXPECT_NEAR(distance, 5.0, 1e-12);
    Owned<IwCircle> circle(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(0, 360), 2.0));
    // At the centre all parameters are equally good, so only the distance is checked.
    ASSERT_EQ(circle->DropPoint(circle->GetNaturalInterval(), {0, 0, 0}, 1e-3, found, t, distance), IW_SUCCESS);
    EXPECT_NEAR(distance, 2.0, 1e-12);
    EXPECT_EQ(line->DropPoint(line->GetNaturalInterval(), IwVector3d(std::nan(""), 0, 0), 1e-3, found, t, distance),
              IW_ERR_BAD_ARGUMENT);
}

TEST_F(CurveQueriesTest, LineTest) {
    struct Row {
        const char* name;
        IwCurve* curve;
        double tolerance;
        bool line;
    };
    // An arc of radius 100 over 2 degrees has a sagitta of 100 (1 - cos 1 deg) = 0.0152.
    Owned<IwCircle> flatArc(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(89, 91), 100.0));
    // The control points are multiples of (1,2,3) with uneven factors 0, 0.1, 2 and 3. The curve
    // is straight although equal parameter steps cover unequal lengths, so a test must not expect
    // evenly spaced points.
    Owned<IwBSplineCurve> straightCubic(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(0.1, 0.2, 0.3), Cp(2, 4, 6), Cp(3, 6, 9)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    // The curve stays on the X axis but runs past x = 1, back to about 0.42 and then to its end at
    // 1. Distance from the line alone cannot tell it from a segment; the direction of travel
    // matters too.
    Owned<IwBSplineCurve> backtrack(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(3, 0, 0), Cp(-1, 0, 0), Cp(1, 0, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    // Here x = 4t - 3t * t, which peaks at 4/3 for t = 2/3 before coming back to the end at 1.
    Owned<IwBSplineCurve> overshoot(
        NewBSpline(context, 2, {Cp(0, 0, 0), Cp(2, 0, 0), Cp(1, 0, 0)}, {0, 0, 0, 1, 1, 1}));
    // Both control points coincide, so the curve has no direction and must not count as a line.
    Owned<IwBSplineCurve> point(NewBSpline(context, 1, {Cp(1, 1, 1), Cp(1, 1, 1)}, {0, 0, 1, 1}));
    Owned<IwCircle> circle(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(0, 360), 1.0));
    Owned<IwBSplineCurve> wiggle(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 1e-4, 0), Cp(2, -1e-4, 0), Cp(3, 0, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    Owned<IwLine> segment(NewLine(context, {0, 0, 0}, {1, 2, 3}));
    const std::vector<Row> rows = {
        {"IwLine", segment.get(), 0.0, true},
        {"straight cubic at uneven speed, tolerance 0", straightCubic.get(), 0.0, true},
        {"flat arc, sagitta below the tolerance", flatArc.get(), 0.02, true},
        {"flat arc, sagitta above the tolerance", flatArc.get(), 0.01, false},
        {"straight but turning back", backtrack.get(), 1e-3, false},
        {"straight but overshooting its end", overshoot.get(), 1e-3, false},
        {"a point", point.get(), 1e-3, false},
        {"closed circle", circle.get(), 1e-3, false},
        {"wiggle of 3.8e-5 within 1e-4", wiggle.get(), 1e-4, true},
        {"wiggle of 3.8e-5 beyond 1e-5", wiggle.get(), 1e-5, false},
    };
    for (const Row& r : rows) {
        IwVector3d s, e;
        // The answer has to be the same for 16 and for 5 sample points, so no row may depend on
        // where the samples happen to fall.
        EXPECT_EQ(r.curve->IsLine(16, r.tolerance, s, e), r.line) << r.name;
        EXPECT_EQ(r.curve->IsLine(5, r.tolerance), r.line) << r.name;
        if (r.line) {
            IwVector3d s0, e0;
            r.curve->GetEnds(s0, e0);
            // The ends must equal those of GetEnds exactly, not a fitted line's ends, so that a
            // segment built from them still meets its neighbours.
            EXPECT_EQ(s, s0) << r.name;
            EXPECT_EQ(e, e0) << r.name;
        }
    }
}

TEST_F(CurveQueriesTest, ArcTestRecognisesArcsInAnyForm) {
    IwAxis2Placement tilted;
    tilted.SetCanonical({1, 2, 3}, {1, 0, 1}, {0, 1, 0});
    Owned<IwCircle> exact(new (context) IwCircle(tilted, IwExtent1d(10, 250), 2.0));
    // The same arc as a plain B-spline, and the full circle as one.
    IwBSplineCurve* image = nullptr;
    IwTA<double> range;
    range.Add(exact->GetNaturalInterval().GetMin());
    range.Add(exact->GetNaturalInterval().GetMax());
    double error = -1;
    ASSERT_EQ(exact->ApproximateCurve(context, range, 1e-6, error, image), IW_SUCCESS);
    // Ownership is taken at once because `image` is used again for the full circle below, and the
    // pointer to the first spline would be lost.
    Owned<IwBSplineCurve> asSpline(image);
    Owned<IwCircle> fullExact(new (context) IwCircle(tilted, IwExtent1d(0, 360), 2.0));
    range[0] = fullExact->GetNaturalInterval().GetMin();
    range[1] = fullExact->GetNaturalInterval().GetMax();
    ASSERT_EQ(fullExact->ApproximateCurve(context, range, 1e-6, error, image), IW_SUCCESS);
    Owned<IwBSplineCurve> fullSpline(image);
    // A cubic close to a quarter circle of radius 1 (within about 2.7e-4).
    const double k = 0.5522847498;
    Owned<IwBSplineCurve> cubic(
        NewBSpline(context, 3, {Cp(1, 0, 0), Cp(1, k, 0), Cp(k, 1, 0), Cp(0, 1, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    Owned<IwLine> line(NewLine(context, {0, 0, 0}, {1, 1, 0}));
    Owned<IwBSplineCurve> sCurve(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(1, 3, 0), Cp(2, -3, 0), Cp(3, 0, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    IwAxis2Placement placement;
    double radius = 0, from = 0, to = 0;
    struct Row {
        const char* name;
        const IwCurve* curve;
        double tolerance;
        bool arc;
        double radius, sweep;
    };
    // Sweeps are in degrees: the arc from 10 to 250 gives 240. The full circle has coinciding ends
    // and must come back as 360, not as 0. The line is refused even at tolerance 1.0, which is
    // close to its whole length of 1.41.
    const std::vector<Row> rows = {
        {"IwCircle", exact.get(), 0.0, true, 2.0, 240},
        {"the arc as a B-spline", asSpline.get(), 1e-9, true, 2.0, 240},
        {"full circle as a B-spline", fullSpline.get(), 1e-9, true, 2.0, 360},
        {"cubic near a quarter circle, loose", cubic.get(), 1e-3, true, 1.0, 90},
        {"cubic near a quarter circle, tight", cubic.get(), 1e-5, false, 0, 0},
        {"line", line.get(), 1.0, false, 0, 0},
        {"S curve", sCurve.get(), 1e-2, false, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.curve->IsArc(5, r.tolerance, placement, radius, from, to), r.arc) << r.name;
        // For a refused curve only the answer counts; placement, radius and angles are not looked
        // at.
        if (!r.arc) continue;
        // These limits are wide because the cubic is only near a circle. The helper below then
        // checks the reported arc against the curve itself, with the row's own tolerance.
        EXPECT_NEAR(radius, r.radius, 1e-3) << r.name;
        EXPECT_NEAR(to - from, r.sweep, 0.1) << r.name;
        ExpectIsArcDescribesCurve(*r.curve, r.tolerance, r.name);
    }
}

TEST_F(CurveQueriesTest, ApproximateCurveIsAnExactBSplineImage) {
    for (const Named& n : Library()) {
        const IwExtent1d whole = n.curve->GetNaturalInterval();
        IwTA<double> params;
        // The first and last parameters bound the image, and those between are places where it
        // must have a knot.
        params.Add(whole.GetMin());
        params.Add(whole.Evaluate(0.3));
        params.Add(whole.Evaluate(0.65));
        params.Add(whole.GetMax());
        IwBSplineCurve* image = nullptr;
        double error = -1.0;
        ASSERT_EQ(n.curve->ApproximateCurve(context, params, 1e-3, error, image), IW_SUCCESS) << n.name;
        Owned<IwBSplineCurve> owner(image);
        // The tolerance would allow 1e-3, but these curves can all be written as B-splines,
        // rational ones where needed, so the reported error has to be exactly 0.
        EXPECT_EQ(error, 0.0);
        EXPECT_EQ(image->GetContext(), &context);
        EXPECT_TRUE(image->IsKindOf(IwBSplineCurve_TYPE));
        EXPECT_FALSE(image->IsKindOf(IwLine_TYPE)) << n.name << ": a plain B-spline";
        EXPECT_FALSE(image->IsKindOf(IwCircle_TYPE)) << n.name;
        // Points are compared at equal parameters. An image with the right shape but another
        // parametrisation would fail, as would one that is only approximately right.
        EXPECT_LT(SameParameterDeviation(*n.curve, *image, 200), 1e-13) << n.name;
        IwTA<double> knots;
        image->GetKnots(knots);
        // Skips the first and last parameters, which are the ends of the image. Writing i + 1 <
        // size avoids subtracting from an unsigned size.
        for (ULONG i = 1; i + 1 < params.GetSize(); ++i) {
            bool has = false;
            for (ULONG j = 0; j < knots.GetSize(); ++j) has = has || std::fabs(knots[j] - params[i]) < 1e-12;
            EXPECT_TRUE(has) << n.name << ": inner parameter " << params[i] << " is a knot";
        }
        // A part of the curve.
        IwTA<double> part;
        // Two parameters inside the curve ask for a trimmed image, which keeps the original
        // parameter values instead of starting again from 0.
        part.Add(whole.Evaluate(0.2));
        part.Add(whole.Evaluate(0.9));
        ASSERT_EQ(n.curve->ApproximateCurve(context, part, 1e-3, error, image), IW_SUCCESS) << n.name;
        Owned<IwBSplineCurve> piece(image);
        EXPECT_NEAR(image->GetNaturalInterval().GetMin(), part[0], 1e-15);
        EXPECT_NEAR(image->GetNaturalInterval().GetMax(), part[1], 1e-15);
        EXPECT_LT(Distance(PointAt(*image, whole.Evaluate(0.5)), PointAt(*n.curve, whole.Evaluate(0.5))), 1e-13);
        // Bad parameter lists make nothing.
        for (const std::vector<double>& bad :
             {std::vector<double>{whole.GetMin()}, std::vector<double>{whole.GetMax(), whole.GetMin()},
              std::vector<double>{whole.GetMin() - 1.0, whole.GetMax()}}) {
            IwTA<double> list;
            for (double v : bad) list.Add(v);
            IwBSplineCurve* none = nullptr;
            EXPECT_EQ(n.curve->ApproximateCurve(context, list, 1e-3, error, none), IW_ERR_BAD_ARGUMENT) << n.name;
            EXPECT_EQ(none, nullptr);
        }
    }
}

}  // namespace
