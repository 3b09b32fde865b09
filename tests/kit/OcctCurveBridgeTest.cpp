/*
 * Converts curves between Open CASCADE and the kit in both directions and compares the results
 * point by point. Two tests run tables of curves: one sends Open CASCADE curves through
 * IwCurveFromOcct, the other sends kit curves through OcctCurveFromIw and then back again. Where
 * both forms share a parametrisation, ExpectSameParametrisation compares points at equal
 * parameters; elsewhere the points are projected onto the source curve. A third test feeds in
 * input that must give null and then checks that no kit object stays alive.
 */
#include "OcctCurveBridge.h"

#include <gtest/gtest.h>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Elips.hxx>

#include <string>
#include <vector>

#include "CurveTestSupport.h"

namespace {

using namespace kittest;

class OcctCurveBridgeTest : public KitTest {};

IwVector3d ToIw(const gp_Pnt& p) { return IwVector3d(p.X(), p.Y(), p.Z()); }

// A periodic cubic needs as many poles as the sum of its multiplicities without the last knot: six
// simple knots give 5, which matches the five poles. With knots 0 to 5 the period is 5, so the
// range 0 to 5 used in the table is one full turn.
Handle(Geom_BSplineCurve) PeriodicSpline() {
    TColgp_Array1OfPnt poles(1, 5);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(2, 0, 1);
    poles(3) = gp_Pnt(3, 2, 0);
    poles(4) = gp_Pnt(1, 3, -1);
    poles(5) = gp_Pnt(-1, 1, 0);
    TColStd_Array1OfReal knots(1, 6);
    TColStd_Array1OfInteger mults(1, 6);
    for (int i = 1; i <= 6; ++i) {
        knots(i) = i - 1;
        mults(i) = 1;
    }
    return new Geom_BSplineCurve(poles, knots, mults, 3, true);
}

// Degree 2 with 4 poles needs 4 + 2 + 1 = 7 knots, which the multiplicities 3 + 1 + 3 supply. The
// domain starts at -1 and has an inner knot at 0.5, so a conversion that shifts or rescales
// parameters shows up, and the part from 0 to 1 still spans a knot.
Handle(Geom_BSplineCurve) RationalSpline() {
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 2, 0);
    poles(3) = gp_Pnt(3, 2, 1);
    poles(4) = gp_Pnt(4, 0, 0);
    TColStd_Array1OfReal weights(1, 4);
    weights(1) = 1;
    weights(2) = 2;
    weights(3) = 0.5;
    weights(4) = 1;
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = -1;
    knots(2) = 0.5;
    knots(3) = 2;
    TColStd_Array1OfInteger mults(1, 3);
    mults(1) = 3;
    mults(2) = 1;
    mults(3) = 3;
    return new Geom_BSplineCurve(poles, weights, knots, mults, 2);
}

// Kit and Open CASCADE give the same points at the same parameters.
void ExpectSameParametrisation(const IwCurve& kit, const Handle(Geom_Curve) & occt, double t0, double t1, double tol,
                               const std::string& what) {
    // The ends are compared exactly, without a tolerance: the range must be carried over and not
    // recomputed.
    EXPECT_EQ(kit.GetNaturalInterval().GetMin(), t0) << what;
    EXPECT_EQ(kit.GetNaturalInterval().GetMax(), t1) << what;
    for (int i = 0; i <= 40; ++i) {
        // 41 samples with both ends included; for the range -1 to 2 the step is 0.075.
        const double t = t0 + (t1 - t0) * i / 40.0;
        EXPECT_LT(Distance(PointAt(kit, t), ToIw(occt->Value(t))), tol) << what << " at " << t;
    }
}

TEST_F(OcctCurveBridgeTest, OpenCascadeCurvesBecomeKitCurvesOverTheSameRange) {
    // The tilted normal and shifted centre make sure that the placement is converted too; a circle
    // in the XY plane at the origin would hide a lost axis.
    const gp_Ax2 axes(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1), gp_Dir(1, 0, 0));
    struct Row {
        const char* name;
        Handle(Geom_Curve) curve;
        double t0, t1;
        IwTypeId type;
        bool sameParameters;  // else: same range and ends, points on the curve
    };
    TColgp_Array1OfPnt bezierPoles(1, 4);
    bezierPoles(1) = gp_Pnt(0, 0, 0);
    bezierPoles(2) = gp_Pnt(1, 1, 0);
    bezierPoles(3) = gp_Pnt(2, -1, 1);
    bezierPoles(4) = gp_Pnt(3, 0, 0);
    Handle(Geom_Circle) circle = new Geom_Circle(axes, 2.0);
    // The ranges are part of the cases. From 5 to 7 the arc passes 2 pi, about 6.283, yet is
    // shorter than a turn; 0.2 to 0.9 takes only a piece of the Bezier curve, whose own range is 0
    // to 1. The ellipse and the offset curve are expected to come out as splines.
    const std::vector<Row> rows = {
        {"line", new Geom_Line(gp_Pnt(1, 1, 1), gp_Dir(1, 2, 2)), -2.0, 5.0, IwLine_TYPE, true},
        {"trimmed line", new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1, 4), 1.0, 4.0,
         IwLine_TYPE, true},
        {"circle arc", circle, 0.5, 2.5, IwCircle_TYPE, false},
        {"full circle", circle, 0.0, 2 * kPi, IwCircle_TYPE, false},
        {"circle across the seam", circle, 5.0, 7.0, IwCircle_TYPE, false},
        {"bezier", new Geom_BezierCurve(bezierPoles), 0.2, 0.9, IwBSplineCurve_TYPE, true},
        {"rational spline", RationalSpline(), -1.0, 2.0, IwBSplineCurve_TYPE, true},
        {"part of a rational spline", RationalSpline(), 0.0, 1.0, IwBSplineCurve_TYPE, true},
        {"periodic spline", PeriodicSpline(), 0.0, 5.0, IwBSplineCurve_TYPE, true},
        {"ellipse", new Geom_Ellipse(gp_Elips(axes, 3.0, 1.0)), 0.3, 4.0, IwBSplineCurve_TYPE, false},
        {"offset of a spline", new Geom_OffsetCurve(RationalSpline(), 0.25, gp_Dir(1, -2, 9)), -1.0, 2.0,
         IwBSplineCurve_TYPE, false},
    };
    for (const Row& r : rows) {
        Owned<IwCurve> kit(IwCurveFromOcct(context, r.curve, r.t0, r.t1));
        ASSERT_NE(kit, nullptr) << r.name;
        EXPECT_EQ(kit->GetContext(), &context);
        EXPECT_TRUE(kit->IsKindOf(r.type)) << r.name;
        // A spline row must not pass as a line or circle as well, which the check of its own type
        // alone would not reveal.
        if (r.type == IwBSplineCurve_TYPE) {
            EXPECT_FALSE(kit->IsKindOf(IwLine_TYPE)) << r.name;
            EXPECT_FALSE(kit->IsKindOf(IwCircle_TYPE)) << r.name;
        }
        if (r.sameParameters) {
            ExpectSameParametrisation(*kit, r.curve, r.t0, r.t1, 1e-12, r.name);
        } else {
            EXPECT_EQ(kit->GetNaturalInterval().GetMin(), r.t0) << r.name;
            EXPECT_EQ(kit->GetNaturalInterval().GetMax(), r.t1) << r.name;
            IwVector3d s, e;
            kit->GetEnds(s, e);
            // The points between the ends may sit at other parameters, but the ends must agree,
            // which also fixes the direction and the piece of the curve that was taken.
            EXPECT_LT(Distance(s, ToIw(r.curve->Value(r.t0))), 1e-7) << r.name;
            EXPECT_LT(Distance(e, ToIw(r.curve->Value(r.t1))), 1e-7) << r.name;
            for (int i = 0; i <= 40; ++i) {
                const IwVector3d p = PointAt(*kit, kit->GetNaturalInterval().Evaluate(i / 40.0));
                // The projection goes onto the whole source curve, for the arcs the full circle.
                // It shows that a point lies on the curve but not that it lies within the range;
                // the end checks above cover that.
                GeomAPI_ProjectPointOnCurve projection(gp_Pnt(p.x(), p.y(), p.z()), r.curve);
                // This must hold before LowerDistance is asked, since that call throws when no
                // perpendicular foot was found.
                ASSERT_GT(projection.NbPoints(), 0) << r.name;
                EXPECT_LT(projection.LowerDistance(), 1e-7) << r.name;
            }
        }
    }
    // A circle keeps its exact radius.
    Owned<IwCurve> arc(IwCurveFromOcct(context, circle, 0.5, 2.5));
    // The cast is unchecked and relies on the type that the "circle arc" row tests for the same
    // curve and range.
    EXPECT_EQ(static_cast<IwCircle*>(arc.get())->GetRadius(), 2.0);
}

TEST_F(OcctCurveBridgeTest, RefusesWhatHasNoKitForm) {
    Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(), 1.0);
    EXPECT_EQ(IwCurveFromOcct(context, Handle(Geom_Curve)(), 0, 1), nullptr);
    EXPECT_EQ(IwCurveFromOcct(context, circle, 1, 1), nullptr) << "empty range";
    EXPECT_EQ(IwCurveFromOcct(context, circle, 2, 1), nullptr) << "reversed range";
    // A full turn is about 6.283, so a range of length 7 would cover part of the circle twice.
    EXPECT_EQ(IwCurveFromOcct(context, circle, 0, 7), nullptr) << "more than a turn";
    // Comparisons such as t1 <= t0 are false for a NaN, so a plain test for an empty or reversed
    // range would let it through.
    EXPECT_EQ(IwCurveFromOcct(context, circle, 0, std::nan("")), nullptr);
    // A Geom_Line has unit speed, so this parameter range is also a length of 1e-13. The range
    // itself is not empty, unlike the case of equal ends above.
    EXPECT_EQ(IwCurveFromOcct(context, new Geom_Line(gp_Pnt(), gp_Dir(1, 0, 0)), 0, 1e-13), nullptr)
        << "a line too short for a direction";
    // Each refusal must also free whatever it had begun to build in the context.
    EXPECT_EQ(context.GetLiveObjectCount(), 0u);
}

TEST_F(OcctCurveBridgeTest, KitCurvesBecomeOpenCascadeCurvesWithTheSameParameters) {
    // A length of 4 over a parameter range of 1 gives speed 4: the point at t = 2.5 is (2, 0, 0).
    // Geom_Line always has unit speed, so this line cannot become a trimmed Geom_Line with the
    // same parameters.
    const IwExtent1d interval(2.0, 3.0);
    IwLine* stretched = nullptr;
    ASSERT_EQ(IwLine::CreateLineSegment(context, 3, {0, 0, 0}, {4, 0, 0}, stretched, &interval), IW_SUCCESS);
    Owned<IwLine> ownedStretched(stretched);
    Owned<IwLine> line(NewLine(context, {1, 2, 3}, {4, 6, 3}));
    Owned<IwCircle> arc(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(30, 300), 2.0));
    // Five control points of degree 3 need 5 + 3 + 1 = 9 knots; the single inner knot at 0.3 makes
    // two spans of unequal length.
    Owned<IwBSplineCurve> spline(NewBSpline(context, 3,
                                            {Cp(0, 0, 0), Wcp(1, 2, 0, 2), Cp(2, 2, 1), Cp(3, 0, 0), Cp(5, 1, 1)},
                                            {0, 0, 0, 0, 0.3, 1, 1, 1, 1}));
    struct Row {
        const char* name;
        // Not owned: the holders declared above must outlive the table.
        const IwCurve* kit;
        bool analyticLine;
    };
    const std::vector<Row> rows = {{"unit-speed line", line.get(), true},
                                   {"line with its own interval", stretched, false},
                                   {"arc", arc.get(), false},
                                   {"rational spline", spline.get(), false}};
    for (const Row& r : rows) {
        Handle(Geom_Curve) occt = OcctCurveFromIw(*r.kit);
        ASSERT_FALSE(occt.IsNull()) << r.name;
        Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(occt);
        // DownCast gives a null handle for other curve types, so the null test has to come before
        // BasisCurve. Comparing with the flag checks both ways: a line with its own interval must
        // not come back as an analytic line.
        EXPECT_EQ(!trimmed.IsNull() && trimmed->BasisCurve()->IsKind(STANDARD_TYPE(Geom_Line)), r.analyticLine)
            << r.name;
        const IwExtent1d range = r.kit->GetNaturalInterval();
        // These two checks are the ones that test the range of the converted curve. The call below
        // takes its limits from the kit curve itself and only samples the converted one.
        EXPECT_EQ(occt->FirstParameter(), range.GetMin()) << r.name;
        EXPECT_EQ(occt->LastParameter(), range.GetMax()) << r.name;
        ExpectSameParametrisation(*r.kit, occt, range.GetMin(), range.GetMax(), 1e-14, r.name);
        // And back again.
        Owned<IwCurve> again(IwCurveFromOcct(context, occt, range.GetMin(), range.GetMax()));
        ASSERT_NE(again, nullptr) << r.name;
        EXPECT_LT(SameParameterDeviation(*r.kit, *again), 1e-13) << r.name;
    }
    // The Open CASCADE curve is a copy: changing it leaves the kit curve alone.
    Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(OcctCurveFromIw(*spline));
    const IwVector3d before = PointAt(*spline, 0.5);
    // Pole 3, counted from 1, is the middle one and affects the whole range from 0 to 1. If the
    // two curves shared their poles, the point at 0.5 would move, and the exact comparison below
    // would fail.
    copy->SetPole(3, gp_Pnt(100, 100, 100));
    EXPECT_EQ(PointAt(*spline, 0.5), before);
    // An invalid curve has no geometry.
    Owned<IwBSplineCurve> invalid(new (context) IwBSplineCurve(3, 3, 7, 3, nullptr, nullptr));
    EXPECT_TRUE(OcctCurveFromIw(*invalid).IsNull());
}

}  // namespace
