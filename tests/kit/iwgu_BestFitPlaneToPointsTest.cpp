/*
 * Checks how point sets are classed as point, line, plane or scattered, and how well the fitted
 * element matches them. The small builders make plain vectors, Points copies them into the kit's
 * array, and iwgu_BestFitPlaneToPoints returns a type, a point, a direction and two deviations,
 * which the tests recompute on their own. Further tests cover bad arguments, a linear sample
 * extended until it spans a plane, and IwPointSet3d working on storage that the caller keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "IwAxis2Placement.h"
#include "IwPointSet3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

IwTA<IwVector3d> Points(const std::vector<IwVector3d>& v) {
    IwTA<IwVector3d> a;
    for (const IwVector3d& p : v) a.Add(p);
    return a;
}

// The corners and side midpoints of a 2 x 2 square, in order around it, with their mean at (1, 1,
// z). Index 3 is the midpoint (2, 1, z), which the lent storage test lifts later.
std::vector<IwVector3d> Rectangle(double z) {
    return {{0, 0, z}, {1, 0, z}, {2, 0, z}, {2, 1, z}, {2, 2, z}, {1, 2, z}, {0, 2, z}, {0, 1, z}};
}

// 31 points up to an angle of 12, almost two turns of radius 1 with a total rise of 3.6, so
// neither a line nor a plane comes near all of them.
std::vector<IwVector3d> Helix() {
    std::vector<IwVector3d> v;
    for (int i = 0; i <= 30; ++i) {
        const double a = i * 0.4;
        v.emplace_back(std::cos(a), std::sin(a), 0.3 * a);
    }
    return v;
}

// Points of a tilted plane n . p = 4 with an in-plane grid.
std::vector<IwVector3d> TiltedPlane(double noise) {
    // (1, -2, 2) has length 3, so n is a unit vector, and u is perpendicular to it because 2 - 2 +
    // 0 = 0. The noise along n is therefore a true distance from the plane.
    const IwVector3d n = IwVector3d(1, -2, 2) / 3.0;
    const IwVector3d u = IwVector3d(2, 1, 0) / std::sqrt(5.0);
    const IwVector3d w = n.Cross(u);
    std::vector<IwVector3d> v;
    // The sign of the noise alternates like a chessboard, 10 points on each side of the plane, so
    // it cancels in the mean and hardly tilts the fit. A noise of 2e-4 stays within a tolerance of
    // 1e-3, while 2e-3 exceeds it.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) v.push_back(n * (4.0 + ((i + j) % 2 ? noise : -noise)) + u * i + w * (1.5 * j));
    return v;
}

TEST(iwgu_BestFitPlaneToPoints, ClassifiesAndFitsTables) {
    struct Row {
        const char* name;
        std::vector<IwVector3d> points;
        double tolerance;
        IwPointSetType type;
    };
    // The tolerance decides the type: a gap of 1e-9 under a tolerance of 1e-6 still counts as one
    // point. Two distinct points are already linear.
    const std::vector<Row> rows = {
        {"one point", {{1, 2, 3}}, 1e-6, IW_PST_POINT},
        {"coincident points", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3 + 1e-9}}, 1e-6, IW_PST_POINT},
        {"two points", {{0, 0, 0}, {1, 1, 1}}, 1e-6, IW_PST_LINEAR},
        {"collinear", {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {-1, -2, -3}}, 1e-6, IW_PST_LINEAR},
        {"rectangle at z = 5", Rectangle(5), 1e-3, IW_PST_PLANAR},
        {"tilted plane", TiltedPlane(0.0), 1e-9, IW_PST_PLANAR},
        {"plane with noise inside the tolerance", TiltedPlane(2e-4), 1e-3, IW_PST_PLANAR},
        {"plane with noise beyond the tolerance", TiltedPlane(2e-3), 1e-3, IW_PST_SCATTERED},
        {"helix", Helix(), 1e-3, IW_PST_SCATTERED},
    };
    for (const Row& r : rows) {
        const IwTA<IwVector3d> points = Points(r.points);
        IwPointSetType type = IW_PST_EMPTY;
        IwVector3d p, n;
        // No deviation can be negative, so an output that was never written fails the comparisons
        // below.
        double maxDev = -1, rmsDev = -1;
        ASSERT_EQ(iwgu_BestFitPlaneToPoints(points, r.tolerance, type, p, n, maxDev, rmsDev), IW_SUCCESS) << r.name;
        EXPECT_EQ(type, r.type) << r.name;
        // The deviations, recomputed here, of the points from the fitted element.
        double largest = 0, squares = 0;
        for (const IwVector3d& q : r.points) {
            const IwVector3d d = q - p;
            // The meaning of n depends on the type: for a line it is the direction, so its share
            // is removed from d; for a plane it is the normal, so only its share counts. Scattered
            // sets are measured against a plane too.
            const double dist = type == IW_PST_POINT    ? d.Length()
                                : type == IW_PST_LINEAR ? (d - n * d.Dot(n)).Length()
                                                        : std::fabs(d.Dot(n));
            largest = std::max(largest, dist);
            squares += dist * dist;
        }
        EXPECT_NEAR(maxDev, largest, 1e-12) << r.name;
        // The mean divides by the number of points, not by one less.
        EXPECT_NEAR(rmsDev, std::sqrt(squares / r.points.size()), 1e-12) << r.name;
        if (type == IW_PST_PLANAR) {
            EXPECT_NEAR(n.Length(), 1.0, 1e-12) << r.name;
            // Only planar and linear sets promise to stay within the tolerance; a scattered set
            // still gets a fit, but with a larger deviation.
            EXPECT_LE(maxDev, r.tolerance) << r.name;
            // The frame of the plane (n, -(n . p)) holds every point within the tolerance.
            const IwAxis2Placement frame(n, -n.Dot(p));
            for (const IwVector3d& q : r.points) {
                IwVector3d local;
                frame.InvTransformPoint(q, local);
                EXPECT_LE(std::fabs(local.z()), r.tolerance) << r.name;
            }
        }
        if (type == IW_PST_LINEAR) {
            EXPECT_NEAR(n.Length(), 1.0, 1e-12) << r.name;
            EXPECT_LE(maxDev, r.tolerance) << r.name;
        }
    }
    // The known normals.
    IwPointSetType type;
    IwVector3d p, n;
    double s1, s2;
    iwgu_BestFitPlaneToPoints(Points(Rectangle(5)), 1e-3, type, p, n, s1, s2);
    // The fit may return either of the two opposite normals, so only the absolute value is fixed.
    EXPECT_NEAR(std::fabs(n.z()), 1.0, 1e-12);
    EXPECT_NEAR(p.z(), 5.0, 1e-12);
    iwgu_BestFitPlaneToPoints(Points(TiltedPlane(0)), 1e-9, type, p, n, s1, s2);
    EXPECT_NEAR(std::fabs(n.Dot(IwVector3d(1, -2, 2) / 3.0)), 1.0, 1e-12);
    EXPECT_NEAR(p.Dot(IwVector3d(1, -2, 2) / 3.0), 4.0, 1e-12);
    // Scattered points: the least-squares plane of a flat box is its wide face.
    std::vector<IwVector3d> box;
    // The bits of i choose the signs of x, y and z: i = 5 gives (3, -2, 0.5). The spread is
    // smallest along z, so the normal lies along z and each corner is 0.5 from the middle plane.
    for (int i = 0; i < 8; ++i) box.emplace_back(i & 1 ? 3 : -3, i & 2 ? 2 : -2, i & 4 ? 0.5 : -0.5);
    iwgu_BestFitPlaneToPoints(Points(box), 1e-3, type, p, n, s1, s2);
    EXPECT_EQ(type, IW_PST_SCATTERED);
    EXPECT_NEAR(std::fabs(n.z()), 1.0, 1e-12);
    EXPECT_NEAR(s1, 0.5, 1e-12);
}

TEST(iwgu_BestFitPlaneToPoints, RefusesBadInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    IwPointSetType type;
    IwVector3d p, n;
    double s1, s2;
    EXPECT_EQ(iwgu_BestFitPlaneToPoints(IwTA<IwVector3d>(), 1e-3, type, p, n, s1, s2), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(iwgu_BestFitPlaneToPoints(Points(Rectangle(0)), -1e-3, type, p, n, s1, s2), IW_ERR_BAD_ARGUMENT);
    // A NaN is not less than zero, so a test for negative tolerances alone would accept it.
    EXPECT_EQ(iwgu_BestFitPlaneToPoints(Points(Rectangle(0)), nan, type, p, n, s1, s2), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(iwgu_BestFitPlaneToPoints(Points({{0, 0, 0}, {nan, 1, 0}, {1, 0, 0}}), 1e-3, type, p, n, s1, s2),
              IW_ERR_BAD_ARGUMENT);
    // One point is valid input, as the table's first row shows, but a default-constructed vector
    // is refused.
    EXPECT_EQ(iwgu_BestFitPlaneToPoints(Points({IwVector3d()}), 1e-3, type, p, n, s1, s2), IW_ERR_BAD_ARGUMENT);
}

// The planar-frame handler's completion of a degenerate sample: the six samples of
// one line are linear; adding the fitted point plus (1, 0, 0) keeps a line along X
// linear, adding the point plus (0, 1, 0) then makes the set planar, and the plane
// holds the line.
TEST(iwgu_BestFitPlaneToPoints, DegenerateSamplesCompletedByUnitSteps) {
    IwTA<IwVector3d> work;
    for (int k = 0; k <= 5; ++k) work.Add(IwVector3d(2 + k, 3, 4));
    const IwVector3d steps[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const IwPointSetType expected[3] = {IW_PST_LINEAR, IW_PST_LINEAR, IW_PST_PLANAR};
    // Declared outside the loop because the plane found in the last pass is used after it.
    IwVector3d p, n;
    for (int a = 0; a < 3; ++a) {
        IwPointSetType type;
        double s1, s2;
        ASSERT_EQ(iwgu_BestFitPlaneToPoints(work, 1e-3, type, p, n, s1, s2), IW_SUCCESS);
        ASSERT_EQ(type, expected[a]) << "attempt " << a;
        // Stops before a third step is added, so p and n keep the planar fit and (0, 0, 1) is not
        // needed for this line.
        if (type == IW_PST_PLANAR) break;
        // The step starts from the fitted point, which lies on the line. A step along X therefore
        // stays on it, and the next one, along Y, leaves it by 1, far more than the tolerance.
        work.Add(p + steps[a]);
    }
    const IwAxis2Placement frame(n, -n.Dot(p));
    for (int k = 0; k <= 5; ++k) {
        IwVector3d local;
        frame.InvTransformPoint(IwVector3d(2 + k, 3, 4), local);
        EXPECT_NEAR(local.z(), 0.0, 1e-12);
    }
}

TEST(IwPointSet3d, ClassifiesLentStorage) {
    std::vector<IwVector3d> storage = Rectangle(5);
    const ULONG count = static_cast<ULONG>(storage.size());
    {
        // The set works on the vector's own buffer, so the vector must neither be resized nor
        // destroyed while the set is in use. The inner scope ends the set before the storage is
        // checked.
        const IwPointSet3d set(count, storage.data(), count);
        EXPECT_TRUE(set.IsStorageLent());
        EXPECT_EQ(set.GetSize(), count);
        EXPECT_EQ(set.GetPointSetType(), IW_PST_PLANAR);
        EXPECT_EQ(set.GetPointSetType(1e-3), IW_PST_PLANAR);
    }
    EXPECT_EQ(storage[3], IwVector3d(2, 1, 5)) << "lent storage survives the set";
    // One midpoint lifted by 0.01 is too much for the default tolerance but well within 0.1, so
    // the same data changes type with the tolerance alone.
    storage[3] = IwVector3d(2, 1, 5.01);
    const IwPointSet3d bent(count, storage.data(), count);
    EXPECT_EQ(bent.GetPointSetType(), IW_PST_SCATTERED);
    EXPECT_EQ(bent.GetPointSetType(0.1), IW_PST_PLANAR);
    EXPECT_EQ(IwPointSet3d().GetPointSetType(), IW_PST_EMPTY);
    std::vector<IwVector3d> line = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    EXPECT_EQ(IwPointSet3d(3, line.data(), 3).GetPointSetType(), IW_PST_LINEAR);
    // The first argument decides how many points count: with 1 the other two points in the buffer
    // are ignored.
    EXPECT_EQ(IwPointSet3d(1, line.data(), 3).GetPointSetType(), IW_PST_POINT);
}

}  // namespace
