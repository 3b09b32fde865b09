/*
 * Checks an unbounded plane given by an origin and a normal of any nonzero length, mainly through
 * the round trip from a point in space to plane parameters and back. The point that returns must
 * be the foot of the perpendicular. Further cases cover coordinates too large for the parameter
 * domain, and planes whose data define no geometry: those can be constructed, and it is the later
 * queries that fail.
 */
#include "IwPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CurveTestSupport.h"

namespace {

using namespace kittest;

class IwPlaneTest : public KitTest {};

TEST_F(IwPlaneTest, ProjectsPointsOntoThePlane) {
    struct Row {
        IwVector3d origin;
        IwVector3d normal;
    };
    const std::vector<Row> rows = {
        {{0, 0, 0}, {0, 0, 1}},
        {{1, 2, 3}, {0, 0, -5}},
        {{-4, 0.5, 2}, {1, 1, 0}},
        {{1e3, -2e3, 7}, {0.3, -0.2, 0.9}},
    };
    const std::vector<IwVector3d> points = {{0, 0, 0}, {3, -1, 4}, {-10, 20, -30}, {1e3, -2e3, 7}};
    for (const Row& row : rows) {
        Owned<IwPlane> plane(new (context) IwPlane(row.origin, row.normal, &context));
        EXPECT_EQ(plane->GetContext(), &context);
        IwVector3d n = row.normal;
        ASSERT_EQ(n.Unitize(), IW_SUCCESS);
        IwVector3d origin;
        // Parameters (0, 0) must map to the origin given at construction, not to some other point
        // of the plane.
        ASSERT_EQ(plane->EvaluatePoint(IwVector3d(0, 0, 0), origin), IW_SUCCESS);
        EXPECT_LT(origin.DistanceBetween(row.origin), 1e-12);
        for (const IwVector3d& q : points) {
            IwVector3d uv;
            ASSERT_EQ(plane->ProjectPointToUVDomain(q, uv), IW_SUCCESS);
            EXPECT_EQ(uv.z(), 0.0);
            IwVector3d foot;
            ASSERT_EQ(plane->EvaluatePoint(uv, foot), IW_SUCCESS);
            // Rounding error grows with the coordinates, so the tolerance grows with the distances
            // involved.
            const double scale = 1.0 + q.Length() + row.origin.Length();
            // The foot lies on the plane and straight below (or above) the point.
            EXPECT_NEAR((foot - row.origin).Dot(n), 0.0, 1e-12 * scale);
            EXPECT_LT((q - foot).Cross(n).Length(), 1e-12 * scale);
            // The signed height is preserved. For origin (1, 2, 3) and normal (0, 0, -5), the
            // point (3, -1, 4) has its foot at (3, -1, 3), and both sides give -1.
            EXPECT_NEAR((q - foot).Dot(n), (q - row.origin).Dot(n), 1e-12 * scale);
        }
    }
}

TEST_F(IwPlaneTest, DomainIsUnboundedAndProjectionsStayInIt) {
    Owned<IwPlane> plane(new (context) IwPlane(IwVector3d(0, 0, 0), IwVector3d(0, 0, 1)));
    const IwExtent2d domain = plane->GetNaturalUVDomain();
    EXPECT_EQ(domain.GetU().GetMax(), 3.4028234663852885e36);
    EXPECT_EQ(domain.GetV().GetMin(), -3.4028234663852885e36);
    IwVector3d uv;
    ASSERT_EQ(plane->ProjectPointToUVDomain(IwVector3d(1e300, -1e300, 1), uv), IW_SUCCESS);
    // A coordinate of 1e300 is clamped to the domain bound. The absolute value leaves open which
    // way the u and v axes point.
    EXPECT_EQ(std::fabs(uv.x()), 3.4028234663852885e36);
    EXPECT_EQ(std::fabs(uv.y()), 3.4028234663852885e36);
}

TEST_F(IwPlaneTest, PlaneWithoutNormalHasNoGeometry) {
    Owned<IwPlane> plane(new (context) IwPlane(IwVector3d(1, 1, 1), IwVector3d(0, 0, 0)));
    Owned<IwPlane> notFinite(new (context) IwPlane(IwVector3d(std::nan(""), 0, 0), IwVector3d(0, 0, 1)));
    const IwVector3d untouched(7, 7, 7);
    for (IwPlane* p : {plane.get(), notFinite.get()}) {
        // The output starts from a recognisable value, which shows that a refused projection
        // writes nothing.
        IwVector3d uv = untouched;
        EXPECT_EQ(p->ProjectPointToUVDomain(IwVector3d(1, 2, 3), uv), IW_ERR_BAD_ARGUMENT);
        EXPECT_EQ(uv, untouched);
        IwVector3d point;
        EXPECT_NE(p->EvaluatePoint(IwVector3d(0, 0, 0), point), IW_SUCCESS);
    }
    Owned<IwPlane> good(new (context) IwPlane(IwVector3d(0, 0, 0), IwVector3d(0, 0, 1)));
    IwVector3d uv;
    EXPECT_EQ(good->ProjectPointToUVDomain(IwVector3d(std::numeric_limits<double>::infinity(), 0, 0), uv),
              IW_ERR_BAD_ARGUMENT);
}

}  // namespace
