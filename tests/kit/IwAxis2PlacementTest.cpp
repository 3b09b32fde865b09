/*
 * Checks an orthonormal frame type: how it is built from two axes or from a plane, how it maps
 * points to and from world space, and how it inverts and rotates. Expected values come from
 * hand-worked rows, from the sum of the origin and the scaled axes, and from Open CASCADE
 * transformations of the same frame. The tests share helpers and constants but no state. Input
 * that spans no frame must be refused with the old frame intact, whereas the constructors, which
 * return no status, fall back to canonical axes.
 */
#include "IwAxis2Placement.h"

#include <gtest/gtest.h>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTight = 1e-12;

// Compares component by component, so `tol` bounds each coordinate and not the distance. A
// tolerance of 0.0 demands equal values, and a NaN component fails at any tolerance.
void ExpectNear(const IwVector3d& a, const IwVector3d& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.x(), b.x(), tol) << what;
    EXPECT_NEAR(a.y(), b.y(), tol) << what;
    EXPECT_NEAR(a.z(), b.z(), tol) << what;
}

// Unit lengths and a zero dot product alone would also pass for a left-handed frame; comparing Z
// with X x Y settles the handedness.
void ExpectOrthonormalRightHanded(const IwAxis2Placement& f, const std::string& what) {
    EXPECT_NEAR(f.GetXAxis().Length(), 1.0, kTight) << what;
    EXPECT_NEAR(f.GetYAxis().Length(), 1.0, kTight) << what;
    EXPECT_NEAR(f.GetXAxis().Dot(f.GetYAxis()), 0.0, kTight) << what;
    ExpectNear(f.GetZAxis(), f.GetXAxis().Cross(f.GetYAxis()), kTight, what + " Z = X x Y");
}

// The same frame in Open CASCADE: a point's world image through gp_Trsf.
IwVector3d OcctWorld(const IwAxis2Placement& f, const IwVector3d& local) {
    // gp_Ax3 takes the main direction (Z) first and then X, and derives Y itself, so the frame's
    // own Y axis is left out of this independent result.
    const IwVector3d &o = f.GetOrigin(), &x = f.GetXAxis(), &z = f.GetZAxis();
    gp_Ax3 ax(gp_Pnt(o.x(), o.y(), o.z()), gp_Dir(z.x(), z.y(), z.z()), gp_Dir(x.x(), x.y(), x.z()));
    gp_Trsf toLocal;
    toLocal.SetTransformation(ax);  // world -> local
    gp_Pnt p(local.x(), local.y(), local.z());
    // The transformation set above leads from world to local, so its inverse is needed to carry a
    // local point out to the world.
    p.Transform(toLocal.Inverted());
    return IwVector3d(p.X(), p.Y(), p.Z());
}

TEST(IwAxis2Placement, DefaultIsCanonical) {
    const IwAxis2Placement f;
    ExpectNear(f.GetOrigin(), IwVector3d(0, 0, 0), 0.0, "origin");
    ExpectNear(f.GetXAxis(), IwVector3d(1, 0, 0), 0.0, "x");
    ExpectNear(f.GetYAxis(), IwVector3d(0, 1, 0), 0.0, "y");
    ExpectNear(f.GetZAxis(), IwVector3d(0, 0, 1), 0.0, "z");
}

TEST(IwAxis2Placement, SetCanonicalOrthonormalisesGoodPairs) {
    struct Row {
        const char* name;
        IwVector3d origin, x, y;
        IwVector3d expectX, expectY;
    };
    const double s = std::sqrt(0.5);
    // X keeps its direction and Y gives way: in "oblique y", (1,1,0) loses its part along X and
    // becomes (0,1,0). The left-handed pair is accepted as it stands, because Z follows from it:
    // (0,1,0) x (1,0,0) = (0,0,-1).
    const std::vector<Row> rows = {
        {"canonical", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"not unit", {1, 2, 3}, {5, 0, 0}, {0, 0.2, 0}, {1, 0, 0}, {0, 1, 0}},
        {"oblique y", {0, 0, 5}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"tilted", {-4, 0, 2}, {1, 1, 0}, {0, 0, 3}, {s, s, 0}, {0, 0, 1}},
        {"left-handed input", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {"nearly parallel but valid", {0, 0, 0}, {1, 0, 0}, {1, 1e-8, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Row& r : rows) {
        IwAxis2Placement f;
        ASSERT_EQ(f.SetCanonical(r.origin, r.x, r.y), IW_SUCCESS) << r.name;
        ExpectNear(f.GetOrigin(), r.origin, 0.0, r.name);
        ExpectNear(f.GetXAxis(), r.expectX, 1e-15, r.name);
        // Y gets a wider tolerance than X because of the nearly parallel row: only 1e-8 of its
        // length remains after the part along X is removed, so rounding near 1e-16 can turn the
        // direction by about 1e-8.
        ExpectNear(f.GetYAxis(), r.expectY, 1e-7, r.name);
        ExpectOrthonormalRightHanded(f, r.name);
    }
}

TEST(IwAxis2Placement, SetCanonicalRefusesBadPairsAndKeepsTheFrame) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        IwVector3d x, y;
    };
    // The row at 1e-12 and the accepted row at 1e-8 in the test above bracket the limit for
    // parallel axes. A change of that limit has to stay between the two.
    const std::vector<Row> rows = {
        {"zero x", {0, 0, 0}, {0, 1, 0}},
        {"zero y", {1, 0, 0}, {0, 0, 0}},
        {"both zero", {0, 0, 0}, {0, 0, 0}},
        {"parallel", {1, 2, 3}, {2, 4, 6}},
        {"anti-parallel", {1, 0, 0}, {-3, 0, 0}},
        {"parallel up to 1e-12", {1, 0, 0}, {1, 1e-12, 0}},
        {"nan", {nan, 0, 0}, {0, 1, 0}},
        {"infinite", {1, 0, 0}, {0, inf, 0}},
        {"unset vectors", IwVector3d(), IwVector3d()},
    };
    for (const Row& r : rows) {
        IwAxis2Placement f;
        // The starting frame differs from the canonical one, so a refusal that reset the frame
        // would be noticed just like one that stored part of the new input.
        ASSERT_EQ(f.SetCanonical({7, 8, 9}, {0, 0, 1}, {1, 0, 0}), IW_SUCCESS);
        // The new origin (1,1,1) is valid by itself. It must still not be stored when the axes are
        // refused.
        const IwStatus status = f.SetCanonical({1, 1, 1}, r.x, r.y);
        EXPECT_NE(status, IW_SUCCESS) << r.name;
        ExpectNear(f.GetOrigin(), {7, 8, 9}, 0.0, std::string(r.name) + ": frame kept");
        ExpectNear(f.GetXAxis(), {0, 0, 1}, 0.0, std::string(r.name) + ": frame kept");
        ExpectNear(f.GetYAxis(), {1, 0, 0}, 0.0, std::string(r.name) + ": frame kept");
    }
}

TEST(IwAxis2Placement, TransformsMatchOpenCascadeAndInvertRoundTrips) {
    IwAxis2Placement f;
    // The axes are neither unit nor perpendicular: X has length 3 and the dot product with Y is -2
    // + 2 + 1 = 1. The frame is thus a general one, with no zero entries to hide swapped axes.
    ASSERT_EQ(f.SetCanonical({3, -2, 7}, {1, 2, 2}, {-2, 1, 0.5}), IW_SUCCESS);
    IwAxis2Placement inverse;
    ASSERT_EQ(f.Invert(inverse), IW_SUCCESS);
    ExpectOrthonormalRightHanded(inverse, "inverse");
    const std::vector<IwVector3d> points = {{0, 0, 0}, {1, 0, 0},        {0, 1, 0},
                                            {0, 0, 1}, {-3.5, 2.25, 10}, {1e3, -1e3, 5}};
    for (const IwVector3d& local : points) {
        IwVector3d world;
        f.TransformPoint(local, world);
        const IwVector3d expected =
            f.GetOrigin() + f.GetXAxis() * local.x() + f.GetYAxis() * local.y() + f.GetZAxis() * local.z();
        // The closed form uses the frame's own axes and so tests the mapping alone; the Open
        // CASCADE result below rebuilds the frame and would also expose a wrong Y axis.
        ExpectNear(world, expected, 1e-12, "closed form");
        ExpectNear(world, OcctWorld(f, local), 1e-9, "Open CASCADE");
        IwVector3d back;
        f.InvTransformPoint(world, back);
        ExpectNear(back, local, 1e-9, "InvTransformPoint");
        // The inverse frame as a transformation: world into local.
        inverse.TransformPoint(world, back);
        ExpectNear(back, local, 1e-9, "Invert");
    }
    // The inverse of the inverse is the frame again.
    IwAxis2Placement again;
    inverse.Invert(again);
    ExpectNear(again.GetOrigin(), f.GetOrigin(), 1e-12, "origin");
    ExpectNear(again.GetXAxis(), f.GetXAxis(), 1e-15, "x");
    ExpectNear(again.GetYAxis(), f.GetYAxis(), 1e-15, "y");
}

TEST(IwAxis2Placement, FrameOfPlaneFromNormalAndConstant) {
    struct Row {
        IwVector3d normal;
        double d;
    };
    // The plane is the set of points p with normal.p + d = 0. For (0,0,-2) and 10 that is z = 5,
    // with frame origin (0,0,5) and Z axis (0,0,-1). For (3,-4,12) and -130 the normal has length
    // 13, so the origin lies 10 from the world origin.
    const std::vector<Row> rows = {
        {{0, 0, 1}, -5}, {{0, 0, -2}, 10},    {{1, 0, 0}, 0},       {{0, 3, 0}, 1.5},
        {{1, 1, 1}, -3}, {{-0.2, 5, 0.1}, 7}, {{1e-6, 0, 0}, 1e-6}, {{3, -4, 12}, -130},
    };
    for (const Row& r : rows) {
        const IwAxis2Placement f(r.normal, r.d);
        const std::string what = "n = (" + std::to_string(r.normal.x()) + ", " + std::to_string(r.normal.y()) + ", " +
                                 std::to_string(r.normal.z()) + "), d = " + std::to_string(r.d);
        ExpectOrthonormalRightHanded(f, what);
        const double len = r.normal.Length();
        // Origin on the plane, axes in it, Z the unit normal.
        EXPECT_NEAR(r.normal.Dot(f.GetOrigin()) + r.d, 0.0, 1e-12 * (1 + std::fabs(r.d))) << what;
        // Dividing by the normal's length turns the dot product into a cosine, so the row with a
        // normal of length 1e-6 is held to the same angular accuracy as the others.
        EXPECT_NEAR(r.normal.Dot(f.GetXAxis()) / len, 0.0, 1e-15) << what;
        EXPECT_NEAR(r.normal.Dot(f.GetYAxis()) / len, 0.0, 1e-15) << what;
        ExpectNear(f.GetZAxis(), r.normal / len, 1e-15, what);
        // The origin is the plane's point nearest the world origin.
        ExpectNear(f.GetOrigin().Cross(r.normal), IwVector3d(0, 0, 0), 1e-12, what);
    }
    // A zero normal defines no plane, so d = 4 has no effect and the origin stays at zero.
    const IwAxis2Placement zero(IwVector3d(0, 0, 0), 4.0);
    ExpectNear(zero.GetOrigin(), {0, 0, 0}, 0.0, "zero normal: canonical");
    ExpectNear(zero.GetZAxis(), {0, 0, 1}, 0.0, "zero normal: canonical");
}

TEST(IwAxis2Placement, RotateAboutAxisTurnsCounterClockwise) {
    IwAxis2Placement quarter;
    ASSERT_EQ(quarter.RotateAboutAxis(kPi / 2, {0, 0, 1}), IW_SUCCESS);
    ExpectNear(quarter.GetXAxis(), {0, 1, 0}, 1e-15, "x after +90 about z");
    ExpectNear(quarter.GetYAxis(), {-1, 0, 0}, 1e-15, "y after +90 about z");
    IwVector3d p;
    quarter.TransformPoint({1, 0, 0}, p);
    ExpectNear(p, {0, 1, 0}, 1e-15, "(1,0,0) turned by +90 about z");

    // A general frame turned about a general axis, against Open CASCADE's rotation.
    IwAxis2Placement f;
    f.SetCanonical({1, 2, 3}, {0, 1, 1}, {1, 0, 0});
    // The axis is not of unit length. It goes to the frame as it is, while gp_Dir normalises it
    // for the expected rotation.
    const IwVector3d axis(1, -2, 0.5);
    const double angle = 0.7;
    IwAxis2Placement turned = f;
    ASSERT_EQ(turned.RotateAboutAxis(angle, axis), IW_SUCCESS);
    gp_Trsf rotation;
    rotation.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(axis.x(), axis.y(), axis.z())), angle);
    // The local origin is among the points because the rotation is about a line through the world
    // origin: the frame's origin (1,2,3) must move as well, not just its axes.
    for (const IwVector3d& local : {IwVector3d(0, 0, 0), IwVector3d(2, -1, 4)}) {
        IwVector3d before;
        IwVector3d after;
        f.TransformPoint(local, before);
        turned.TransformPoint(local, after);
        gp_Pnt expected(before.x(), before.y(), before.z());
        expected.Transform(rotation);
        ExpectNear(after, IwVector3d(expected.X(), expected.Y(), expected.Z()), 1e-12, "rotation");
    }
    ExpectOrthonormalRightHanded(turned, "turned");

    IwAxis2Placement kept = f;
    EXPECT_NE(kept.RotateAboutAxis(1.0, {0, 0, 0}), IW_SUCCESS);
    ExpectNear(kept.GetXAxis(), f.GetXAxis(), 0.0, "zero axis: frame kept");
}

// A point at local angle t, turned by delta about the frame's Z axis, is at local
// angle t + delta: InvTransformPoint and RotatePtAboutLine agree in sense.
TEST(IwAxis2Placement, LocalAnglesAddUnderRotationAboutZ) {
    IwAxis2Placement f;
    f.SetCanonical({5, -1, 2}, {1, 1, 0}, {0, 0, 1});
    for (double t : {0.0, 0.5, 2.0, -2.5}) {
        for (double delta : {0.3, -1.2, kPi / 2}) {
            IwVector3d p;
            f.TransformPoint({2.0 * std::cos(t), 2.0 * std::sin(t), 0.75}, p);
            const IwVector3d q = p.RotatePtAboutLine(f.GetOrigin(), f.GetZAxis(), delta);
            IwVector3d local;
            f.InvTransformPoint(q, local);
            double angle = std::atan2(local.y(), local.x()) - (t + delta);
            // atan2 answers within -pi to pi, but t + delta can leave that range: for t = -2.5 and
            // delta = -1.2 the sum is -3.7 while atan2 gives about 2.58. The remainder removes the
            // full turn between them.
            angle = std::remainder(angle, 2 * kPi);
            EXPECT_NEAR(angle, 0.0, 1e-12) << "t " << t << " delta " << delta;
            EXPECT_NEAR(local.z(), 0.75, 1e-12);
        }
    }
}

TEST(IwAxis2Placement, ConstructorFromAxesFallsBackToCanonicalAxes) {
    // The given axes are (0,2,0) and (0,0,5), so Z is their normalised cross product (1,0,0).
    const IwAxis2Placement good({1, 2, 3}, {0, 2, 0}, {0, 0, 5});
    ExpectNear(good.GetXAxis(), {0, 1, 0}, 0.0, "x");
    ExpectNear(good.GetZAxis(), {1, 0, 0}, 1e-15, "z");
    // The second axis is twice the first. Unlike a refused SetCanonical, which leaves the origin
    // alone too, the constructor takes the new origin and replaces only the axes.
    const IwAxis2Placement bad({1, 2, 3}, {1, 0, 0}, {2, 0, 0});
    ExpectNear(bad.GetOrigin(), {1, 2, 3}, 0.0, "origin kept");
    ExpectNear(bad.GetXAxis(), {1, 0, 0}, 0.0, "canonical x");
    ExpectNear(bad.GetYAxis(), {0, 1, 0}, 0.0, "canonical y");
}

}  // namespace
