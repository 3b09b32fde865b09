/*
 * Checks curve derivatives taken with respect to arc length instead of the curve's own parameter:
 * point, unit tangent, curvature vector and the derivative of that vector, in this order in the
 * result array. A circle supplies closed formulas to compare with, and one cubic run at different
 * speeds and backwards shows that the parametrization drops out. The last test covers lines, the
 * limits on the arguments, and a point where the curve stands still and has no tangent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CurveTestSupport.h"
#include "IwCircle.h"
#include "IwCurve.h"
#include "IwLine.h"

namespace {

using namespace kittest;

class IwCurveEvaluateGeometricTest : public KitTest {};

TEST_F(IwCurveEvaluateGeometricTest, CircleGivesUnitTangentAndCurvatureTowardsTheCentre) {
    const IwVector3d centre(1, 2, 0);
    const double radius = 2.5;
    const IwAxis2Placement frame(centre, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    Owned<IwCircle> circle(new (context) IwCircle(frame, IwExtent1d(10, 300), radius));
    const IwExtent1d interval = circle->GetNaturalInterval();
    for (double f : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
        const double t = interval.Evaluate(f);
        // Order 3 fills four entries, since entry 0 is the point itself.
        IwVector3d r[4];
        ASSERT_EQ(circle->EvaluateGeometric(t, 3, false, r), IW_SUCCESS);
        const IwVector3d radial = (r[0] - centre) / radius;
        EXPECT_NEAR(r[0].DistanceBetween(centre), radius, 1e-12);
        EXPECT_NEAR(r[1].Length(), 1.0, 1e-12);
        // Counter-clockwise: the tangent is the radial direction turned by +90 degrees.
        EXPECT_LT(r[1].DistanceBetween(IwVector3d(-radial.y(), radial.x(), 0)), 1e-12);
        // The curvature vector points inwards with length 1 / radius, here 0.4. The third entry
        // has length 1 / radius squared, here 0.16, and points against the tangent.
        EXPECT_LT(r[2].DistanceBetween(radial * (-1.0 / radius)), 1e-12) << "curvature vector at " << f;
        // d(kappa N)/ds = -kappa^2 T on a circle.
        EXPECT_LT(r[3].DistanceBetween(r[1] * (-1.0 / (radius * radius))), 1e-10) << "third at " << f;
    }
}

TEST_F(IwCurveEvaluateGeometricTest, DoesNotDependOnTheParametrisation) {
    // A cubic and the same cubic run at another speed (knots scaled) and reversed.
    const std::vector<IwControlPoint> cps = {Cp(0, 0, 0), Cp(1, 3, 0), Cp(3, -1, 1), Cp(4, 2, 0)};
    Owned<IwBSplineCurve> a(NewBSpline(context, 3, cps, {0, 0, 0, 0, 1, 1, 1, 1}));
    // With the knots stretched to 7, the plain derivatives shrink by factors of 7, 49 and 343, so
    // any trace of the parameter's speed left in the results would show up against a.
    Owned<IwBSplineCurve> b(NewBSpline(context, 3, cps, {0, 0, 0, 0, 7, 7, 7, 7}));
    Owned<IwBSplineCurve> c(NewBSpline(context, 3, {cps[3], cps[2], cps[1], cps[0]}, {0, 0, 0, 0, 1, 1, 1, 1}));
    for (double t : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        IwVector3d ra[4], rb[4], rc[4], parametric[3];
        ASSERT_EQ(a->EvaluateGeometric(t, 3, false, ra), IW_SUCCESS);
        ASSERT_EQ(b->EvaluateGeometric(7 * t, 3, false, rb), IW_SUCCESS);
        ASSERT_EQ(c->EvaluateGeometric(1 - t, 3, false, rc), IW_SUCCESS);
        ASSERT_EQ(a->Evaluate(t, 2, false, parametric), IW_SUCCESS);
        const double speed = parametric[1].Length();
        // The textbook formula |C' x C''| / |C'|^3 gives a reference from the plain derivatives.
        // It needs a nonzero speed, which holds here: at t = 0 the speed is 3 * |(1, 3, 0)|, about
        // 9.5.
        const double curvature = parametric[1].Cross(parametric[2]).Length() / (speed * speed * speed);
        EXPECT_NEAR(ra[1].Length(), 1.0, 1e-12);
        EXPECT_NEAR(ra[2].Length(), curvature, 1e-9 * (1 + curvature));
        // A vector of constant length is perpendicular to its own derivative, so the curvature
        // vector has no part along the tangent.
        EXPECT_NEAR(ra[1].Dot(ra[2]), 0.0, 1e-9);
        for (int k = 0; k < 4; ++k) EXPECT_LT(ra[k].DistanceBetween(rb[k]), 1e-9 * (1 + ra[k].Length())) << k;
        // Reversed: the tangent and the third derivative flip, the curvature stays.
        EXPECT_LT(ra[0].DistanceBetween(rc[0]), 1e-12);
        // Running backwards changes the sign of arc length, which cancels in even orders and
        // remains in odd ones.
        EXPECT_LT(ra[1].DistanceBetween(-rc[1]), 1e-9);
        EXPECT_LT(ra[2].DistanceBetween(rc[2]), 1e-9 * (1 + curvature));
        EXPECT_LT(ra[3].DistanceBetween(-rc[3]), 1e-7 * (1 + ra[3].Length()));
    }
}

TEST_F(IwCurveEvaluateGeometricTest, StraightPieceHasNoCurvatureAndStandstillFails) {
    Owned<IwLine> line(NewLine(context, {0, 0, 0}, {3, 4, 0}));
    IwVector3d r[4];
    ASSERT_EQ(line->EvaluateGeometric(1.0, 3, true, r), IW_SUCCESS);
    EXPECT_LT(r[1].DistanceBetween(IwVector3d(0.6, 0.8, 0)), 1e-15);
    EXPECT_LT(r[2].Length(), 1e-15);
    EXPECT_LT(r[3].Length(), 1e-15);
    // Order 0 writes the point only, so a single vector is enough room.
    IwVector3d point;
    ASSERT_EQ(line->EvaluateGeometric(2.5, 0, false, &point), IW_SUCCESS);
    EXPECT_LT(point.DistanceBetween(IwVector3d(1.5, 2, 0)), 1e-15);
    // Refused in turn: an order above 3, a parameter past the end (the line has length 5 and is
    // measured by it, as 2.5 giving the midpoint shows), and a null result array.
    EXPECT_EQ(line->EvaluateGeometric(1.0, 4, false, r), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(line->EvaluateGeometric(6.0, 1, false, r), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(line->EvaluateGeometric(1.0, 1, false, nullptr), IW_ERR_BAD_ARGUMENT);
    // A cubic whose first three control points coincide stands still at its start.
    Owned<IwBSplineCurve> cusp(
        NewBSpline(context, 3, {Cp(0, 0, 0), Cp(0, 0, 0), Cp(0, 0, 0), Cp(1, 1, 0)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    const IwVector3d untouched(9, 9, 9);
    // A marker value, to show that the failing call leaves the tangent entry alone.
    r[1] = untouched;
    EXPECT_EQ(cusp->EvaluateGeometric(0.0, 1, false, r), IW_ERR_GENERIC);
    EXPECT_EQ(r[1], untouched);
    // The cusp is the curve t^3 * (1, 1, 0). Its speed is zero at t = 0 only, so the tangent
    // exists again at 0.5.
    EXPECT_EQ(cusp->EvaluateGeometric(0.5, 2, false, r), IW_SUCCESS);
}

}  // namespace
