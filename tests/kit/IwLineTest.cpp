/*
 * Exercises straight segments made from two end points, seen both through their own type and
 * through the general curve interface. Each segment comes from a factory that reports a status and
 * hands back a pointer, which an owning wrapper then holds. The checks run from parametrisation
 * and type queries, through input that must yield no object, to a chain of edits in which every
 * step works on the result of the one before. The fixture's context stands behind all objects, and
 * its live object count shows whether a failed creation left something behind.
 */
#include "IwLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "CurveTestSupport.h"

namespace {

using namespace kittest;

class IwLineTest : public KitTest {};

TEST_F(IwLineTest, SegmentRunsFromStartToEndAtUnitSpeed) {
    const IwVector3d a(1, 2, 3), b(4, 6, 3);
    Owned<IwLine> line(NewLine(context, a, b));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetContext(), &context);
    // Without a given interval the parameter runs from 0 to the segment's length: b - a is (3, 4,
    // 0), so the range is [0, 5] and the first derivative is the unit vector (0.6, 0.8, 0).
    EXPECT_EQ(line->GetNaturalInterval().GetMin(), 0.0);
    EXPECT_EQ(line->GetNaturalInterval().GetMax(), 5.0);
    IwVector3d s, e;
    ASSERT_EQ(line->GetEnds(s, e), IW_SUCCESS);
    EXPECT_EQ(s, a);
    EXPECT_EQ(e, b);
    for (double t : {0.0, 1.0, 2.5, 5.0}) EXPECT_LT(Distance(PointAt(*line, t), a + (b - a) * (t / 5.0)), 1e-15);
    IwVector3d r[3];
    ASSERT_EQ(line->Evaluate(2.0, 2, false, r), IW_SUCCESS);
    EXPECT_LT(Distance(r[1], (b - a) / 5.0), 1e-15);
    EXPECT_LT(r[2].Length(), 1e-15);
    EXPECT_TRUE(line->IsKindOf(IwLine_TYPE));
    // A line must also answer to the B-spline type, so code that asks for a spline accepts it.
    EXPECT_TRUE(line->IsKindOf(IwBSplineCurve_TYPE));
    EXPECT_FALSE(line->IsKindOf(IwCircle_TYPE));
    EXPECT_TRUE(line->IsLine(16, 0.0));
    IwAxis2Placement placement;
    double radius = 0, from = 0, to = 0;
    EXPECT_FALSE(line->IsArc(5, 1.0, placement, radius, from, to));
    double length = 0;
    ASSERT_EQ(line->ApproximateLength(line->GetNaturalInterval(), 3, length), IW_SUCCESS);
    EXPECT_DOUBLE_EQ(length, 5.0);
}

TEST_F(IwLineTest, GivenIntervalAndTwoDimensions) {
    const IwExtent1d interval(-1.0, 3.0);
    IwLine* made = nullptr;
    // In two dimensions the z of 9 is dropped. The given interval replaces the length: t = 1 is (1
    // + 1) / 4, half way from -1 to 3, hence x = 4.
    ASSERT_EQ(IwLine::CreateLineSegment(context, 2, {0, 0, 9}, {8, 0, 9}, made, &interval), IW_SUCCESS);
    Owned<IwLine> line(made);
    EXPECT_EQ(line->GetNaturalInterval().GetMin(), -1.0);
    EXPECT_EQ(line->GetNaturalInterval().GetMax(), 3.0);
    EXPECT_LT(Distance(PointAt(*line, 1.0), {4, 0, 0}), 1e-15) << "2D: z is 0, parameter linear";
}

TEST_F(IwLineTest, DegenerateInputMakesNoLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        ULONG dimension;
        IwVector3d a, b;
        bool withInterval;
        IwExtent1d interval;
    };
    // Each row breaks one precondition. The 2D row has distinct points in space, but they coincide
    // once z is ignored, and an interval must have its minimum strictly below its maximum.
    const std::vector<Row> rows = {
        {"coincident points", 3, {1, 1, 1}, {1, 1, 1}, false, {}},
        {"points 1e-13 apart", 3, {1, 1, 1}, {1, 1, 1 + 1e-13}, false, {}},
        {"2D points apart only in z", 2, {1, 1, 0}, {1, 1, 5}, false, {}},
        {"nan", 3, {nan, 0, 0}, {1, 0, 0}, false, {}},
        {"unset", 3, IwVector3d(), {1, 0, 0}, false, {}},
        {"dimension 1", 1, {0, 0, 0}, {1, 0, 0}, false, {}},
        {"empty interval", 3, {0, 0, 0}, {1, 0, 0}, true, {2, 2}},
        {"reversed interval", 3, {0, 0, 0}, {1, 0, 0}, true, {2, 1}},
    };
    for (const Row& r : rows) {
        IwLine* line = nullptr;
        EXPECT_NE(
            IwLine::CreateLineSegment(context, r.dimension, r.a, r.b, line, r.withInterval ? &r.interval : nullptr),
            IW_SUCCESS)
            << r.name;
        EXPECT_EQ(line, nullptr) << r.name;
    }
    // A refused segment must not leave a half-built object in the context, so the count is taken
    // after all rows have failed.
    EXPECT_EQ(context.GetLiveObjectCount(), 0u);
}

TEST_F(IwLineTest, StaysALineThroughCopySplitReverseAndTransform) {
    Owned<IwLine> line(NewLine(context, {0, 0, 0}, {10, 0, 0}));
    IwCurve* copy = nullptr;
    ASSERT_EQ(line->Copy(context, copy), IW_SUCCESS);
    Owned<IwCurve> owned(copy);
    ASSERT_TRUE(copy->IsKindOf(IwLine_TYPE));
    IwCurve* rest = nullptr;
    // The split shortens the curve it is called on to [0, 4] and returns the remainder as a new
    // object, which needs its own owner.
    ASSERT_EQ(copy->CreateBySplitCurve(context, 4.0, rest), IW_SUCCESS);
    Owned<IwCurve> after(rest);
    EXPECT_TRUE(rest->IsKindOf(IwLine_TYPE));
    IwVector3d s, e;
    copy->GetEnds(s, e);
    EXPECT_EQ(e, IwVector3d(4, 0, 0));
    rest->GetEnds(s, e);
    EXPECT_EQ(s, IwVector3d(4, 0, 0));
    EXPECT_EQ(e, IwVector3d(10, 0, 0));
    IwExtent1d interval = rest->GetNaturalInterval();
    // Passing the same interval as both arguments keeps the range and swaps only the ends, so the
    // piece now runs from x = 10 to x = 4.
    ASSERT_EQ(rest->ReverseParameterization(interval, interval), IW_SUCCESS);
    rest->GetEnds(s, e);
    EXPECT_EQ(s, IwVector3d(10, 0, 0));
    EXPECT_EQ(e, IwVector3d(4, 0, 0));
    IwAxis2Placement frame;
    frame.SetCanonical({0, 0, 5}, {0, 1, 0}, {-1, 0, 0});
    const IwVector3d scale(2, 7, 1);
    // The scale acts first, along the curve's own axes, and the frame is applied after it: (10, 0,
    // 0) becomes (20, 0, 0), then 20 along the frame's x axis (0, 1, 0) plus the origin gives (0,
    // 20, 5). In the other order the factor 7 would have hit the length.
    ASSERT_EQ(rest->Transform(frame, &scale), IW_SUCCESS);
    rest->GetEnds(s, e);
    EXPECT_LT(Distance(s, {0, 20, 5}), 1e-14);
    EXPECT_LT(Distance(e, {0, 8, 5}), 1e-14);
    EXPECT_TRUE(rest->IsLine(2, 0.0));
}

}  // namespace
