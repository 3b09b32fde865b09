// The plane fit behind "ZOKH_GetLcsOfPlanarCurve": sampling, the fit with its extra
// points, the on-plane test and the result points.
#include "GetLcsOfPlanarCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IwCircle.h"
#include "IwLine.h"
#include "Punkt.h"

using namespace Orvant;

namespace {

// Slack for sampled points, which repeat a plain evaluation; the fitted frames below go through a
// solver and get 1e-9 instead.
constexpr double kExact = 1e-12;

// Owns the curves of a test: whatever is put into the array is deleted in TearDown, so a test must
// neither delete a curve itself nor add the same one twice.
class PlanarFrameTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // A null entry, as one test adds, is harmless here because deleting a null pointer does
        // nothing.
        for (ULONG i = 0; i < curves.GetSize(); ++i) delete curves[i];
        // Counts what is still alive in the context, so an object that the tested code allocates
        // there and forgets fails the test too.
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
    // The line stays owned by the array; the returned pointer is only for looking at it. Without
    // an interval, null is passed on to the kit.
    IwCurve* AddLine(const IwVector3d& from, const IwVector3d& to, const IwExtent1d* interval = nullptr) {
        IwLine* line = nullptr;
        IwLine::CreateLineSegment(context, 3, from, to, line, interval);
        curves.Add(line);
        return line;
    }
    IwContext context;
    IwTA<IwCurve*> curves;
};

IwTA<IwVector3d> Points(const std::vector<IwVector3d>& list) {
    IwTA<IwVector3d> points;
    for (const IwVector3d& p : list) points.Add(p);
    return points;
}

// Checks only the plane, since a fit may put the origin anywhere on it and turn the axes within
// it; a flipped normal passes as well. The normal is taken by value because it is scaled to unit
// length here.
void ExpectFrameInPlane(const IwAxis2Placement& frame, const IwVector3d& point, IwVector3d normal) {
    normal.Unitize();
    EXPECT_NEAR((frame.GetOrigin() - point).Dot(normal), 0.0, 1e-9);
    EXPECT_NEAR(frame.GetXAxis().Dot(normal), 0.0, 1e-9);
    EXPECT_NEAR(frame.GetYAxis().Dot(normal), 0.0, 1e-9);
}

TEST_F(PlanarFrameTest, SamplesSixPointsPerCurveAtFifthsOfItsInterval) {
    const IwExtent1d interval(2.0, 12.0);
    AddLine(IwVector3d(0, 0, 0), IwVector3d(10, 0, 0), &interval);
    curves.Add(new (context) IwCircle(IwAxis2Placement(), IwExtent1d(0, 90), 2.0));
    IwTA<IwVector3d> points = Points({IwVector3d(9, 9, 9)});  // replaced, not kept
    ASSERT_EQ(SampleCurvePoints(curves, points), IW_SUCCESS);
    ASSERT_EQ(points.GetSize(), 12u);
    for (ULONG c = 0; c < 2; ++c) {
        const IwExtent1d natural = curves[c]->GetNaturalInterval();
        for (ULONG k = 0; k <= 5; ++k) {
            IwVector3d expected;
            // For the line, k = 2 gives the parameter 2 + 10 * 2 / 5 = 6, which is 4 of 10 units
            // along it, hence x = 4 below.
            curves[c]->EvaluatePoint(natural.GetMin() + (natural.GetMax() - natural.GetMin()) * k / 5.0, expected);
            EXPECT_NEAR(points[6 * c + k].DistanceBetween(expected), 0.0, kExact) << c << ", " << k;
        }
    }
    EXPECT_NEAR(points[2].x(), 4.0, kExact);                                    // the line at 2/5 of its length
    EXPECT_NEAR(points[11].DistanceBetween(IwVector3d(0, 2, 0)), 0.0, kExact);  // the arc's end
}

TEST_F(PlanarFrameTest, SamplingStopsAtANullCurve) {
    AddLine(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0));
    curves.Add(nullptr);
    IwTA<IwVector3d> points;
    // The six points of the line before the null entry stay in the array although the call fails.
    EXPECT_EQ(SampleCurvePoints(curves, points), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(points.GetSize(), 6u);
    // The line is at most 1 long and starts at the origin, so the null entry decides the answer
    // here, not a distance.
    EXPECT_FALSE(CurvesLieOnPlane(curves, IwAxis2Placement(), 1.0));
    IwTA<IwCurve*> none;
    // The six points left from the failed call must go even when there is nothing to sample.
    EXPECT_EQ(SampleCurvePoints(none, points), IW_SUCCESS);
    EXPECT_EQ(points.GetSize(), 0u);
}

// Points on one line or in one spot fix no plane, so the fit adds points offset along X, then Y,
// until one is determined. A point offset along the line itself adds nothing, which is why the
// line along X needs the second one.
TEST_F(PlanarFrameTest, BestFitPlaneFrameCompletesDegeneratePoints) {
    const struct {
        const char* name;
        std::vector<IwVector3d> points;
        IwVector3d planePoint;
        IwVector3d normal;
    } cases[] = {
        {"planar", {{0, 0, 5}, {4, 0, 5}, {4, 3, 5}, {1, 2, 5}}, {0, 0, 5}, {0, 0, 1}},
        {"tilted plane", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, -1}}, {1, 0, 0}, {1, 1, 1}},
        {"along X: the X point lies on the line, the Y point makes z = 3",
         {{0, 4, 3}, {5, 4, 3}, {9, 4, 3}},
         {0, 4, 3},
         {0, 0, 1}},
        {"along Z: the X point makes y = 7", {{2, 7, 0}, {2, 7, 4}, {2, 7, 8}}, {2, 7, 0}, {0, 1, 0}},
        {"one spot: X, then Y, make z = 3", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1, 2, 3}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IwTA<IwVector3d> points = Points(c.points);
        IwAxis2Placement frame;
        ASSERT_EQ(BestFitPlaneFrame(points, frame, 1e-3), IW_SUCCESS);
        ExpectFrameInPlane(frame, c.planePoint, c.normal);
        EXPECT_EQ(points.GetSize(), c.points.size());  // the extra points went into a copy
    }
}

TEST_F(PlanarFrameTest, BestFitPlaneFrameFailures) {
    const IwTA<IwVector3d> cube = Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}});
    const IwTA<IwVector3d> small = Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Differs from the canonical frame, so that both an untouched frame and one reset to canonical
    // can be told apart from it.
    const IwAxis2Placement preset(IwVector3d(7, 7, 7), IwVector3d(0, 1, 0), IwVector3d(0, 0, 1));
    const struct {
        const char* name;
        const IwTA<IwVector3d>& points;
        double tolerance;
        IwStatus status;
    } cases[] = {
        {"scattered", cube, 1e-3, IW_ERR_POINTS_SCATTERED},
        // Within a tolerance of 1e6 every set, the extra points too, is one spot.
        {"degenerate after three extra points", small, 1e6, IW_ERR_NOT_CONVERGED},
        {"the kit refuses a negative tolerance", small, -1e-3, IW_ERR_BAD_ARGUMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IwAxis2Placement frame = preset;
        EXPECT_EQ(BestFitPlaneFrame(c.points, frame, c.tolerance), c.status);
        EXPECT_EQ(frame.GetOrigin(), preset.GetOrigin());  // unchanged
    }
    // No points: the canonical frame, without a fit.
    IwAxis2Placement frame = preset;
    // The negative tolerance is refused above when there are points; success here shows that the
    // empty set returns before the tolerance matters.
    EXPECT_EQ(BestFitPlaneFrame(IwTA<IwVector3d>(), frame, -1.0), IW_SUCCESS);
    EXPECT_EQ(frame.GetOrigin(), IwVector3d(0, 0, 0));
    EXPECT_EQ(frame.GetXAxis(), IwVector3d(1, 0, 0));
    EXPECT_EQ(frame.GetYAxis(), IwVector3d(0, 1, 0));
}

TEST_F(PlanarFrameTest, CurvesLieOnThePlaneOfTheFrame) {
    // The origin lies away from the curves and the axes have length sqrt(2), so the test passes
    // only if distance is measured along the normal of z = 5.
    const IwAxis2Placement z5(IwVector3d(3, -2, 5), IwVector3d(1, 1, 0), IwVector3d(-1, 1, 0));
    AddLine(IwVector3d(0, 0, 5), IwVector3d(4, 0, 5));
    curves.Add(new (context) IwCircle(IwAxis2Placement(IwVector3d(0, 0, 5), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)),
                                      IwExtent1d(0, 180), 3.0));
    EXPECT_TRUE(CurvesLieOnPlane(curves, z5, 1e-9));
    // The end point is itself a sample (k = 5), so the full 0.01 is seen: more than 1e-3, less
    // than 0.02.
    AddLine(IwVector3d(0, 0, 5), IwVector3d(4, 0, 5.01));  // 0.01 off at its end
    EXPECT_FALSE(CurvesLieOnPlane(curves, z5, 1e-3));
    EXPECT_TRUE(CurvesLieOnPlane(curves, z5, 0.02));
    // With no curves there is no point off the plane, so the answer is true.
    EXPECT_TRUE(CurvesLieOnPlane(IwTA<IwCurve*>(), z5, 1e-3));
}

TEST(AppendPointTest, AppendsPointValues) {
    const MemberPTR<ArrayMem> array(new ArrayMem(""));
    // Works on the array it is given, so the values show up in the array itself, in call order.
    const AppendPoint append(*array);
    append(IwVector3d(1, 2, 3));
    append(IwVector3d(-0.5, 0, 1e10));
    ASSERT_EQ(array->NofElements(), 2);
    const Punkt* second = array->GetMember(1)->GetAsPoint(true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ((*second)[0], -0.5);
    EXPECT_EQ((*second)[2], 1e10);
}

}  // namespace
