/*
 * Tests the solving of square linear systems, from well-posed ones to those that must be refused.
 * Small helpers turn nested lists into a matrix and a right-hand side, so each case reads as plain
 * numbers. Regular systems are built backwards from a known solution, while the circle centre
 * problem supplies systems that become singular for a geometric reason. Two kinds of refusal are
 * kept apart: a singular matrix, and input of the wrong shape or with values that are not finite.
 */
#include "IwMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IwVector3d.h"

namespace {

// The column count comes from the first row, so no later row may be longer than it. An empty list
// gives a 0 x 0 matrix.
IwMatrix Make(const std::vector<std::vector<double>>& rows) {
    IwMatrix m(static_cast<ULONG>(rows.size()), static_cast<ULONG>(rows.empty() ? 0 : rows[0].size()));
    for (ULONG r = 0; r < rows.size(); ++r)
        for (ULONG c = 0; c < rows[r].size(); ++c) m.SetValue(r, c, rows[r][c]);
    return m;
}

IwTA<double> Vec(const std::vector<double>& v) {
    IwTA<double> a;
    for (double x : v) a.Add(x);
    return a;
}

TEST(IwMatrix, SolvesRegularSystems) {
    struct Row {
        const char* name;
        std::vector<std::vector<double>> a;
        std::vector<double> x;
    };
    // The pivoting row has 0 as its first diagonal entry, so elimination without row exchange
    // would divide by zero. In the badly scaled row the first pivot would be 1e-8 beside a 1,
    // which costs about eight digits unless rows are exchanged.
    const std::vector<Row> rows = {
        {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 2, 3}},
        {"needs pivoting", {{0, 2, 1}, {1, 0, 0}, {3, 1, 0}}, {-1, 4, 0.5}},
        {"1x1", {{4}}, {2.5}},
        {"4x4", {{4, -2, 1, 0}, {3, 6, -4, 2}, {2, 1, 8, -5}, {1, 1, 1, 9}}, {1, -1, 2, 0.25}},
        {"badly scaled", {{1e-8, 1, 0}, {1, 1, 0}, {0, 0, 1e6}}, {3, -2, 1e-6}},
    };
    for (const Row& r : rows) {
        const IwMatrix a = Make(r.a);
        std::vector<double> b(r.x.size(), 0.0);
        // Multiplying the matrix by the known solution gives the right-hand side: for the pivoting
        // row, 0 * -1 + 2 * 4 + 1 * 0.5 = 8.5 comes first.
        for (size_t i = 0; i < r.x.size(); ++i)
            for (size_t j = 0; j < r.x.size(); ++j) b[i] += r.a[i][j] * r.x[j];
        IwTA<double> x;
        ASSERT_EQ(a.SolveLinearSystem(Vec(b), x), IW_SUCCESS) << r.name;
        ASSERT_EQ(x.GetSize(), r.x.size());
        for (ULONG i = 0; i < x.GetSize(); ++i) EXPECT_NEAR(x[i], r.x[i], 1e-12 * (1 + std::fabs(r.x[i]))) << r.name;
    }
}

// The circle through three points: rows d12, d23, n = d12 x d23 and right-hand side
// (d12 . m12, d23 . m23, n . m13).
IwStatus CircleCentre(const IwVector3d& p1, const IwVector3d& p2, const IwVector3d& p3, IwTA<double>& centre) {
    // The first two rows say that the centre is equally far from the ends of each chord, the third
    // keeps it in the plane of the points. When the points are collinear n vanishes, and with it
    // the third row, so the matrix is singular.
    const IwVector3d d12 = p2 - p1, d23 = p3 - p2, n = d12.Cross(d23);
    const IwVector3d m12 = (p1 + p2) * 0.5, m23 = (p2 + p3) * 0.5, m13 = (p1 + p3) * 0.5;
    IwMatrix a(3, 3);
    for (int c = 0; c < 3; ++c) {
        a.SetValue(0, c, d12[c]);
        a.SetValue(1, c, d23[c]);
        a.SetValue(2, c, n[c]);
    }
    return a.SolveLinearSystem(Vec({d12.Dot(m12), d23.Dot(m23), n.Dot(m13)}), centre);
}

TEST(IwMatrix, CircleSystemAndItsSingularCases) {
    IwTA<double> c;
    ASSERT_EQ(CircleCentre({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, c), IW_SUCCESS);
    EXPECT_NEAR(c[0], 0.0, 1e-15);
    EXPECT_NEAR(c[1], 0.0, 1e-15);
    EXPECT_NEAR(c[2], 0.0, 1e-15);
    // A 0.2 degree arc of radius 1 is still regular.
    const double a = 0.2 * 3.14159265358979323846 / 180;
    ASSERT_EQ(CircleCentre({1, 0, 0}, {std::cos(a / 2), std::sin(a / 2), 0}, {std::cos(a), std::sin(a), 0}, c),
              IW_SUCCESS);
    // The two chords are nearly parallel here and n is only about 5e-9 long. The system must still
    // be solved, but lost digits call for 1e-6 where the half circle above allows 1e-15.
    EXPECT_NEAR(std::hypot(c[0], c[1]), 0.0, 1e-6);
    struct Row {
        const char* name;
        IwVector3d p1, p2, p3;
    };
    // The decimals of the second row have no exact binary form, so n may come out tiny instead of
    // zero and must still count as singular. With two equal points the first chord is zero as
    // well.
    const std::vector<Row> collinear = {
        {"on an axis", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
        {"rounding only", {0.1, 0.2, 0}, {0.3, 0.6, 0}, {0.7, 1.4, 0}},
        {"in space", {1, 1, 1}, {2, 3, 4}, {4, 7, 10}},
        {"two equal points", {1, 2, 3}, {1, 2, 3}, {5, 5, 5}},
    };
    for (const Row& r : collinear) {
        IwTA<double> keep = Vec({7, 8, 9});
        EXPECT_EQ(CircleCentre(r.p1, r.p2, r.p3, keep), IW_ERR_SINGULAR) << r.name;
        EXPECT_EQ(keep[0], 7) << r.name << ": solution unchanged";
    }
}

TEST(IwMatrix, RefusesBadShapesAndValues) {
    IwTA<double> x;
    // The second row is twice the first and the right-hand side agrees, so solutions exist, but
    // not a unique one. That is still reported as singular.
    EXPECT_EQ(Make({{1, 2}, {2, 4}}).SolveLinearSystem(Vec({1, 2}), x), IW_ERR_SINGULAR);
    EXPECT_EQ(Make({{0, 0}, {0, 0}}).SolveLinearSystem(Vec({0, 0}), x), IW_ERR_SINGULAR);
    EXPECT_EQ(Make({{1, 2, 3}, {4, 5, 6}}).SolveLinearSystem(Vec({1, 2}), x), IW_ERR_BAD_ARGUMENT) << "not square";
    EXPECT_EQ(Make({{1, 0}, {0, 1}}).SolveLinearSystem(Vec({1, 2, 3}), x), IW_ERR_BAD_ARGUMENT) << "rhs size";
    EXPECT_EQ(Make({{1, 0}, {0, std::nan("")}}).SolveLinearSystem(Vec({1, 2}), x), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(Make({{1, 0}, {0, 1}}).SolveLinearSystem(Vec({1, HUGE_VAL}), x), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(IwMatrix(0, 0).SolveLinearSystem(IwTA<double>(), x), IW_ERR_BAD_ARGUMENT);
}

}  // namespace
