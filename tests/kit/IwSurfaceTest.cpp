// Surface queries: area over a domain, normals, planarity.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeSphere.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include "FeatureFixtures.h"

namespace {

using namespace features;

// A roof: a degree-1 spline surface over [0, 1] x [0, 1] that rises from x = 0 to
// x = 1 and falls to x = 2, with a kink at the knot u = 0.5 (the ridge).
TopoDS_Shape Roof() {
    // The poles are (0, y, 0), (1, y, 1) and (2, y, 0) for y = 0 and 1. With degree 1 the surface
    // passes through all of them.
    TColgp_Array2OfPnt poles(1, 3, 1, 2);
    const double xz[3][2] = {{0, 0}, {1, 1}, {2, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) poles(i + 1, j + 1) = gp_Pnt(xz[i][0], j, xz[i][1]);
    TColStd_Array1OfReal uKnots(1, 3);
    uKnots(1) = 0.0;
    uKnots(2) = 0.5;
    uKnots(3) = 1.0;
    // The multiplicities must add up to the pole count plus degree plus one: 2 + 1 + 2 = 5 for
    // three poles in u, and 2 + 2 = 4 for two in v. A single inner knot at degree 1 keeps the
    // surface continuous but lets its slope jump.
    TColStd_Array1OfInteger uMults(1, 3);
    uMults(1) = 2;
    uMults(2) = 1;
    uMults(3) = 2;
    TColStd_Array1OfReal vKnots(1, 2);
    vKnots(1) = 0.0;
    vKnots(2) = 1.0;
    TColStd_Array1OfInteger vMults(1, 2);
    vMults(1) = 2;
    vMults(2) = 2;
    Handle(Geom_BSplineSurface) roof = new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 1, 1);
    return BRepBuilderAPI_MakeFace(roof, 1e-7).Face();
}

TEST(IwSurfaceTest, AreaOverADomain) {
    // The holders stay in scope for the whole test because the surface pointers below belong to
    // their B-reps.
    BrepHolder box(Block());
    BrepHolder cylinder(Cylinder());  // radius 5, height 20
    IwSurface* top = PlanarFaceAtZ(*box.brep, kBlockZ)->GetSurface();
    IwSurface* side = CurvedFaceByArea(*cylinder.brep, true)->GetSurface();
    struct Row {
        const char* name;
        IwSurface* surface;
        IwExtent2d domain;
        double tolerance;
        IwStatus status;
        double area;
    };
    const IwExtent2d topDomain = top->GetNaturalUVDomain();
    // The area is that of the surface and not of the trimmed face, so a 200 x 10 domain on the
    // plane gives 2000 even beyond the face. A domain of zero width is valid and has area 0, while
    // reversed bounds are an error.
    const std::vector<Row> rows = {
        {"top over its domain", top, topDomain, 1e-4, IW_SUCCESS, kBlockX * kBlockY},
        {"cylinder over its domain", side, side->GetNaturalUVDomain(), 1e-4, IW_SUCCESS, 2 * kPi * 5.0 * 20.0},
        {"plane beyond the face", top, IwExtent2d(IwExtent1d(0, 200), IwExtent1d(0, 10)), 1e-4, IW_SUCCESS, 2000.0},
        {"zero width", top, IwExtent2d(IwExtent1d(3, 3), IwExtent1d(0, 10)), 1e-4, IW_SUCCESS, 0.0},
        {"min above max", top, IwExtent2d(IwExtent1d(5, 3), IwExtent1d(0, 10)), 1e-4, IW_ERR_BAD_ARGUMENT, 0.0},
        {"not finite", top, IwExtent2d(IwExtent1d(0, HUGE_VAL), IwExtent1d(0, 1)), 1e-4, IW_ERR_BAD_ARGUMENT, 0.0},
        {"no tolerance", top, topDomain, 0.0, IW_ERR_BAD_ARGUMENT, 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Starting at -1 shows that the area is written in every case: the refused rows expect 0,
        // not the old value.
        double area = -1.0;
        EXPECT_EQ(r.surface->Area(r.domain, r.tolerance, area), r.status);
        // The allowance is relative for large areas, 0.2 for the 2000 row, and never drops below
        // 1e-4, so that rows expecting 0 still have one.
        EXPECT_NEAR(area, r.area, 1e-4 * std::max(1.0, r.area));
    }
}

TEST(IwSurfaceTest, NormalsAndPlanarity) {
    BrepHolder box(Block());
    BrepHolder sphere(BRepPrimAPI_MakeSphere(10.0).Shape());
    BrepHolder roof(Roof());
    IwSurface* bottom = PlanarFaceAtZ(*box.brep, 0.0)->GetSurface();
    IwSurface* ball = Faces(*sphere.brep)[0]->GetSurface();
    IwSurface* ridge = Faces(*roof.brep)[0]->GetSurface();

    // The surface's own normal, whatever the face's orientation: a box's bottom plane
    // is the XY plane turned, its normal -Z... or +Z, as its parametrisation says.
    IwVector3d normal;
    ASSERT_EQ(bottom->EvaluateNormal(bottom->GetNaturalUVDomain().GetMid(), 1, 1, normal), IW_SUCCESS);
    EXPECT_NEAR(std::abs(normal.z()), 1.0, 1e-12);
    IwVector3d point;
    IwVector3d planeNormal;
    ASSERT_TRUE(bottom->IsPlanar(1e-12, &point, &planeNormal));
    // The planarity query must return the normal with the same sign as the evaluated one, so the
    // dot product is compared with +1 and without an absolute value.
    EXPECT_NEAR(planeNormal.Dot(normal), 1.0, 1e-12);
    EXPECT_NEAR(point.z(), 0.0, 1e-12);
    // A true plane passes even with zero tolerance, while a negative tolerance can never be met.
    EXPECT_TRUE(bottom->IsPlanar(0.0));
    EXPECT_FALSE(bottom->IsPlanar(-1.0));

    // The sphere: a pole has no normal; elsewhere it points along the radius.
    const IwExtent2d domain = ball->GetNaturalUVDomain();
    EXPECT_FALSE(ball->IsPlanar(1e-3));
    // At the largest v all u values meet in one point, so the u derivative vanishes and no cross
    // product can give a direction. The output is then the zero vector and not the result of the
    // earlier call.
    EXPECT_EQ(ball->EvaluateNormal(IwVector3d(1.0, domain.GetV().GetMax(), 0), 1, 1, normal), IW_ERR_GENERIC);
    EXPECT_EQ(normal, IwVector3d(0, 0, 0));
    EXPECT_EQ(ball->EvaluateNormal(IwVector3d(0.3, 0.2, 0), 1, 1, normal), IW_SUCCESS);
    IwVector3d onBall;
    ball->EvaluatePoint(IwVector3d(0.3, 0.2, 0), onBall);
    // The sphere is centred at the origin, so a point on it, divided by its length, is the radial
    // direction. Either sign is accepted.
    EXPECT_NEAR(std::abs(normal.Dot(onBall / onBall.Length())), 1.0, 1e-12);
    EXPECT_EQ(ball->EvaluateNormal(IwVector3d(NAN, 0, 0), 1, 1, normal), IW_ERR_BAD_ARGUMENT);

    // The roof's ridge: the side of the knot decides.
    const double r = std::sqrt(0.5);
    struct Side {
        int fromLeftU;
        IwVector3d expected;
    };
    // With 1 the rising half is used: its u direction (1, 0, 1) crossed with the v direction (0,
    // 1, 0) gives (-1, 0, 1), which has length sqrt(2). With 0 the falling half gives (1, 0, -1) x
    // (0, 1, 0) = (1, 0, 1).
    for (const Side& s : {Side{1, IwVector3d(-r, 0, r)}, Side{0, IwVector3d(r, 0, r)}}) {
        SCOPED_TRACE(s.fromLeftU);
        ASSERT_EQ(ridge->EvaluateNormal(IwVector3d(0.5, 0.5, 0), s.fromLeftU, 1, normal), IW_SUCCESS);
        EXPECT_NEAR(normal.DistanceBetween(s.expected), 0.0, 1e-12);
    }
    EXPECT_FALSE(ridge->IsPlanar(1e-3));
}

}  // namespace
