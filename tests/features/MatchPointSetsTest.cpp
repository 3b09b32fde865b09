/*
 * Checks a yes-or-no comparison of two point lists, which holds when the sizes agree and the
 * points can be paired one to one within a tolerance. A table covers the small cases and runs each
 * in both directions, because the answer must not depend on which list comes first. Two more tests
 * cover a large input with NaN coordinates and the promise that the caller's lists keep their
 * order.
 */
#include "MatchPointSets.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

IwTA<IwVector3d> Points(const std::vector<IwVector3d>& points) {
    IwTA<IwVector3d> result;
    for (const IwVector3d& p : points) result.Add(p);
    return result;
}

struct MatchCase {
    std::string name;
    std::vector<IwVector3d> a;
    std::vector<IwVector3d> b;
    double tolerance;
    bool expected;
};

}  // namespace

TEST(MatchPointSets, TableOfCases) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The tolerance bounds the straight-line distance, not each coordinate: 0.6e-6 in both y and z
    // is about 0.85e-6 and passes, while 0.8e-6 in both is about 1.13e-6 and fails. Two empty sets
    // match under a negative tolerance too, since there is no pair to test.
    const std::vector<MatchCase> cases = {
        {"two empty sets", {}, {}, 1e-6, true},
        {"sizes differ", {{0, 0, 0}}, {}, 1e-6, false},
        {"sizes differ, common prefix", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}}, 1e-6, false},
        {"identical", {{0, 0, 0}, {1, 2, 3}}, {{0, 0, 0}, {1, 2, 3}}, 1e-6, true},
        {"order does not matter", {{3, 0, 0}, {1, 0, 0}, {2, 5, 0}}, {{2, 5, 0}, {3, 0, 0}, {1, 0, 0}}, 1e-6, true},
        {"within tolerance in y and z", {{1, 0, 0}}, {{1, 0.6e-6, 0.6e-6}}, 1e-6, true},
        {"distance just above tolerance", {{1, 0, 0}}, {{1, 0.8e-6, 0.8e-6}}, 1e-6, false},
        {"x inside window, point outside", {{1, 0, 0}}, {{1 + 0.9e-6, 0, 0.9e-6}}, 1e-6, false},
        {"x outside window", {{1, 0, 0}}, {{1 + 2e-6, 0, 0}}, 1e-6, false},
        {"same x, different y", {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {1, 0, 0}}, 1e-6, true},
        {"each point used once", {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}}, {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}}, 1e-6, false},
        {"repeated points as a multiset",
         {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}},
         {{5, 0, 0}, {0, 0, 0}, {0, 0, 0}},
         1e-6,
         true},
        {"zero tolerance, exact points", {{0.1, 0.2, 0.3}}, {{0.1, 0.2, 0.3}}, 0.0, true},
        {"zero tolerance, one ulp off", {{0.1, 0.2, 0.3}}, {{0.1, 0.2, 0.30000000000000004}}, 0.0, false},
        {"negative tolerance", {{0, 0, 0}}, {{0, 0, 0}}, -1.0, false},
        {"negative tolerance, empty sets", {}, {}, -1.0, true},
        {"NaN tolerance", {{0, 0, 0}}, {{0, 0, 0}}, nan, false},
        {"NaN coordinate in a", {{nan, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, 1e-6, false},
        {"NaN coordinate in b", {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, nan, 0}}, 1e-6, false},
        {"NaN x in both", {{nan, 0, 0}}, {{nan, 0, 0}}, 1e-6, false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(MatchPointSets(Points(c.a), Points(c.b), c.tolerance), c.expected) << c.name;
        EXPECT_EQ(MatchPointSets(Points(c.b), Points(c.a), c.tolerance), c.expected) << c.name << " (swapped)";
    }
}

// Many points with NaN x mixed into a large set: the sort must stay well defined.
TEST(MatchPointSets, ManyNaNCoordinatesAreHandledSafely) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    IwTA<IwVector3d> a;
    IwTA<IwVector3d> b;
    for (int k = 0; k < 500; ++k) {
        // NaN is neither below nor above a number, so under a plain "less than" it would seem
        // equal to both 1 and 2, which breaks the ordering that a sort relies on. Every third
        // point, 167 of 500, has it.
        a.Add(k % 3 == 0 ? IwVector3d(nan, k, 0) : IwVector3d(k, 0, 0));
        b.Add(IwVector3d(499 - k, 0, 0));
    }
    // The sizes agree, so the answer has to come from the points: one with NaN pairs with nothing.
    EXPECT_FALSE(MatchPointSets(a, b, 1e-6));
    EXPECT_TRUE(MatchPointSets(b, b, 1e-6));
}

// The inputs are left as they are.
TEST(MatchPointSets, DoesNotReorderItsInputs) {
    IwTA<IwVector3d> a = Points({{3, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    IwTA<IwVector3d> b = Points({{2, 0, 0}, {3, 0, 0}, {1, 0, 0}});
    // A match is required first, so that the lists are known to have been compared in full.
    ASSERT_TRUE(MatchPointSets(a, b, 1e-9));
    // Sorted by x, either list would begin with 1; they must still begin with 3 and 2.
    EXPECT_EQ(a[0].x(), 3.0);
    EXPECT_EQ(a[1].x(), 1.0);
    EXPECT_EQ(b[0].x(), 2.0);
    EXPECT_EQ(b[2].x(), 1.0);
}
