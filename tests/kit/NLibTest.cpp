/*
 * Tests low-level spline helpers: the packing of weighted control points, and the fitting of two
 * tangent arcs to end points and end directions. The fit yields control points only, so each test
 * adds a fixed knot vector, builds a B-spline in the fixture's context and judges the curve by
 * evaluation. The joint lies at parameter 0.5, where the curve is split so that each half can be
 * recognised as an arc by itself. Degenerate input has to give a nonzero code and leave the
 * outputs alone.
 */
#include "NLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CurveTestSupport.h"

namespace {

using namespace kittest;

class NLibTest : public KitTest {};

TEST_F(NLibTest, ControlPointPackingKeepsTheFourValues) {
    const IwControlPoint weighted = N_CPtFromWxWyWz(2, 4, 9, 2);
    // The values are stored as given: x stays 2 and is not divided by the weight 2.
    EXPECT_EQ(weighted.x, 2);
    EXPECT_EQ(weighted.y, 4);
    EXPECT_EQ(weighted.z, 9);
    EXPECT_EQ(weighted.w, 2);
    EXPECT_TRUE(weighted.HasWeight());
    // This most negative double marks a point without a weight, which then counts as weight 1.
    const IwControlPoint plain = N_CPtFromWxWyWz(1, 2, 3, -1.7976931348623157e308);
    EXPECT_FALSE(plain.HasWeight());
    EXPECT_EQ(plain.Weight(), 1.0);
}

// The biarc through end points and end tangents: two exact arcs meeting with a
// common tangent, as the B-spline (3, 4, 7, 2, five points, 0 0 0 .5 .5 1 1 1).
TEST_F(NLibTest, BiarcMeetsEndPointsAndTangentsWithTwoArcs) {
    struct Row {
        const char* name;
        IwVector3d p0, t0, p1, t1;
        bool straight;
    };
    // The rows cover bends to one side and to both, tangents of unequal length, a turn out of the
    // plane, and a straight run in which no arc exists.
    const std::vector<Row> rows = {
        {"quarter circle data", {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, false},
        {"S bend", {0, 0, 0}, {1, 0, 0}, {4, 1, 0}, {1, 0, 0}, false},
        {"one-sided turn", {0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {1, -0.2, 0}, false},
        {"tangents not unit", {0, 0, 0}, {0, 3, 0}, {2, 2, 0}, {7, 0, 0}, false},
        {"wide turn", {0, 0, 0}, {-0.5, 1, 0}, {1, 0, 0}, {-0.5, -1, 0}, false},
        {"space curve", {0, 0, 0}, {1, 0, 0}, {2, 1, 1}, {0, 0, 1}, false},
        {"straight", {1, 1, 0}, {1, 1, 0}, {3, 3, 0}, {2, 2, 0}, true},
    };
    // At degree 2 the double knot at 0.5 makes the curve pass through the middle control point but
    // does not by itself guarantee a common tangent there, so the joint is checked separately.
    const double knots[8] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    for (const Row& r : rows) {
        IwControlPoint cps[5];
        int last = -1;
        ASSERT_EQ(N_FitArcToEndPtsAndTangents(r.p0, r.t0, r.p1, r.t1, cps, last), 0) << r.name;
        // The returned number is the index of the last control point, so five points give 4. The
        // constructor below takes last indices in the same way, 4 for the points and 7 for the
        // knots.
        ASSERT_EQ(last, 4) << r.name;
        Owned<IwBSplineCurve> biarc(new (context) IwBSplineCurve(3, 4, 7, 2, cps, knots, nullptr));
        ASSERT_TRUE(biarc->IsValid()) << r.name;
        IwVector3d s, e;
        biarc->GetEnds(s, e);
        EXPECT_LT(Distance(s, r.p0), 1e-14) << r.name;
        EXPECT_LT(Distance(e, r.p1), 1e-14) << r.name;
        IwVector3d d[2];
        biarc->Evaluate(0.0, 1, false, d);
        // The quotient is the cosine of the angle between derivative and given tangent. A value of
        // 1 means the same direction and sense, whatever the two lengths are.
        EXPECT_NEAR(d[1].Dot(r.t0) / (d[1].Length() * r.t0.Length()), 1.0, 1e-12) << r.name << ": start tangent";
        biarc->Evaluate(1.0, 1, true, d);
        EXPECT_NEAR(d[1].Dot(r.t1) / (d[1].Length() * r.t1.Length()), 1.0, 1e-12) << r.name << ": end tangent";
        IwVector3d left[2], right[2];
        // The flag chooses the side from which the derivative is taken. At the double knot the two
        // sides may differ in length, so only their directions are compared.
        biarc->Evaluate(0.5, 1, true, left);
        biarc->Evaluate(0.5, 1, false, right);
        EXPECT_NEAR(left[1].Dot(right[1]) / (left[1].Length() * right[1].Length()), 1.0, 1e-12)
            << r.name << ": one tangent at the joint";
        if (r.straight) {
            EXPECT_TRUE(biarc->IsLine(16, 1e-12)) << r.name;
            continue;
        }
        IwCurve* second = nullptr;
        // After the split the original curve holds just the first half, which is why it is tested
        // as the first arc below.
        ASSERT_EQ(biarc->CreateBySplitCurve(context, 0.5, second), IW_SUCCESS) << r.name;
        Owned<IwCurve> owned(second);
        ExpectIsArcDescribesCurve(*biarc, 1e-12, std::string(r.name) + ": first arc");
        ExpectIsArcDescribesCurve(*second, 1e-12, std::string(r.name) + ": second arc");
    }
    // The biarc's halves, recognised as arcs, rebuilt as kit circles, are the halves.
    {
        IwControlPoint cps[5];
        int last = -1;
        ASSERT_EQ(N_FitArcToEndPtsAndTangents({0, 0, 0}, {1, 0, 0}, {4, 1, 0}, {1, 0.5, 0}, cps, last), 0);
        Owned<IwBSplineCurve> biarc(new (context) IwBSplineCurve(3, 4, 7, 2, cps, knots, nullptr));
        IwCurve* second = nullptr;
        ASSERT_EQ(biarc->CreateBySplitCurve(context, 0.5, second), IW_SUCCESS);
        Owned<IwCurve> secondOwner(second);
        for (const IwCurve* half : {static_cast<const IwCurve*>(biarc.get()), static_cast<const IwCurve*>(second)}) {
            IwAxis2Placement placement;
            double radius = 0, from = 0, to = 0;
            ASSERT_TRUE(half->IsArc(5, 1e-9, placement, radius, from, to));
            Owned<IwCircle> arc(new (context) IwCircle(placement, IwExtent1d(from, to), radius));
            ASSERT_TRUE(arc->IsValid());
            // Both ways: every sample of each within 1e-9 of the other.
            for (const auto& pair : {std::make_pair(half, static_cast<const IwCurve*>(arc.get())),
                                     std::make_pair(static_cast<const IwCurve*>(arc.get()), half)}) {
                const IwExtent1d range = pair.first->GetNaturalInterval();
                for (int i = 0; i <= 50; ++i) {
                    bool found = false;
                    double t = 0, d = 0;
                    ASSERT_EQ(pair.second->DropPoint(pair.second->GetNaturalInterval(),
                                                     PointAt(*pair.first, range.Evaluate(i / 50.0)), 1e-9, found, t, d),
                              IW_SUCCESS);
                    EXPECT_TRUE(found) << "distance " << d;
                }
            }
        }
    }
    // Points on one circle give that circle.
    IwControlPoint cps[5];
    int last = -1;
    ASSERT_EQ(N_FitArcToEndPtsAndTangents({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, cps, last), 0);
    Owned<IwBSplineCurve> half(new (context) IwBSplineCurve(3, 4, 7, 2, cps, knots, nullptr));
    // The data describe the upper half of the unit circle about the origin, so every sample must
    // have length 1.
    for (int i = 0; i <= 20; ++i) EXPECT_NEAR(PointAt(*half, i / 20.0).Length(), 1.0, 1e-14);
}

TEST_F(NLibTest, BiarcRefusesDegenerateInput) {
    struct Row {
        const char* name;
        IwVector3d p0, t0, p1, t1;
        int code;
    };
    const std::vector<Row> rows = {
        {"zero start tangent", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, N_FIT_ARC_BAD_INPUT},
        {"zero end tangent", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, N_FIT_ARC_BAD_INPUT},
        {"coincident ends", {1, 1, 1}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}, N_FIT_ARC_BAD_INPUT},
        {"not finite", {std::nan(""), 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, N_FIT_ARC_BAD_INPUT},
        {"both tangents point back", {0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, N_FIT_ARC_NO_BIARC},
    };
    // The last row has usable points and tangents and still no solution, so it gets its own code.
    // The index keeps its -1 in all rows, which shows that nothing was written to it.
    for (const Row& r : rows) {
        IwControlPoint cps[5] = {};
        int last = -1;
        EXPECT_EQ(N_FitArcToEndPtsAndTangents(r.p0, r.t0, r.p1, r.t1, cps, last), r.code) << r.name;
        EXPECT_EQ(last, -1) << r.name << ": nothing written";
    }
    int last = -1;
    EXPECT_NE(N_FitArcToEndPtsAndTangents({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, nullptr, last), 0);
}

}  // namespace
