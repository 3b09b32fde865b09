/*
 * Checks the segment in which a plane cuts a triangle: a table covers cuts, misses, touching and
 * parallel planes with either end order accepted, and a second test fixes which end comes first.
 * Both use the same right triangle in z = 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CutTriangleByPlane.h"

namespace {

using P3 = Point<double, 3>;

void ExpectNear(const P3& actual, const P3& expected, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " [" << i << "]";
}

TEST(CutTriangleByPlaneTest, CutTable) {
    // Triangle in z = 0.
    const P3 A(0, 0, 0), B(4, 0, 0), C(0, 4, 0);
    struct Row {
        const char* what;
        P3 planePoint, normal;
        bool cut;
        P3 p, q;  // the cut, either order accepted
    };
    const std::vector<Row> rows = {
        {"through two edges", {1, 0, 0}, {1, 0, 0}, true, {1, 0, 0}, {1, 3, 0}},
        {"through corner A and the opposite edge", {0, 0, 0}, {1, -1, 0}, true, {0, 0, 0}, {2, 2, 0}},
        {"touching corner B only", {4, 0, 0}, {1, 0, 0}, false, {}, {}},
        {"missing the triangle", {5, 0, 0}, {1, 0, 0}, false, {}, {}},
        {"parallel to the triangle", {0, 0, 1}, {0, 0, 1}, false, {}, {}},
        {"along edge AB", {0, 0, 0}, {0, 1, 0}, false, {}, {}},
    };
    for (const Row& row : rows) {
        P3 P(-9.0), Q(-9.0);
        ASSERT_EQ(CutTriangleByPlane(A, B, C, row.planePoint, row.normal, 1e-6, P, Q), row.cut) << row.what;
        if (!row.cut) continue;
        // The row for the plane x = 1 lists (1, 0, 0) first, but P comes out as (1, 3, 0), so the
        // ends are swapped before comparing.
        if (SquaredDistance(P, row.p) > SquaredDistance(P, row.q)) std::swap(P, Q);
        ExpectNear(P, row.p, row.what);
        ExpectNear(Q, row.q, row.what);
    }
}

TEST(CutTriangleByPlaneTest, PComesBeforeQAlongTheCommonLine) {
    const P3 A(0, 0, 0), B(4, 0, 0), C(0, 4, 0);
    const P3 m(1, 0, 0), n(0, 0, 1);
    const P3 L = Cross(m, n);  // direction of the common line: (0, -1, 0)
    P3 P, Q;
    ASSERT_TRUE(CutTriangleByPlane(A, B, C, P3(1, 0, 0), m, 1e-6, P, Q));
    // Dot with L = (0, -1, 0) negates y, so P = (1, 3, 0) gives -3 and Q = (1, 0, 0) gives 0.
    EXPECT_LT(Dot(P, L), Dot(Q, L));
}

}  // namespace
