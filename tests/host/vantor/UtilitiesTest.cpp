/*
 * Checks the modelling tolerance, the global context and the test for straight curves, which falls
 * back on that tolerance when it is given none of its own. The tolerance outlives a single test,
 * so the fixture restores the default before the base class empties the database. Curves made in
 * the fixture's context must be deleted by the test that made them, because the base class then
 * expects no live object there.
 */
#include "Utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "VantorConstants.h"
#include "VantorTestSupport.h"

using namespace Orvant;
using namespace vantortest;

namespace {

// Restores the modelling tolerance that a test changed.
class UtilitiesTest : public EntityTest {
  protected:
    void TearDown() override {
        Utilities::SetModelingBrepTolerance(kDefaultModelingTolerance);
        EntityTest::TearDown();
    }
};

TEST_F(UtilitiesTest, ModelingToleranceIsTheHostsSetting) {
    EXPECT_EQ(Utilities::GetModelingBrepTolerance(kQueryModelingTolerance), 0.001);
    Utilities::SetModelingBrepTolerance(0.25);
    EXPECT_EQ(Utilities::GetModelingBrepTolerance(2), 0.25);
    // Each refused value has to leave the 0.25 set above untouched.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(ThrownText([&] { Utilities::SetModelingBrepTolerance(bad); }),
                  "The modelling tolerance must be a positive number");
        EXPECT_EQ(Utilities::GetModelingBrepTolerance(2), 0.25);
    }
    for (int query : {0, 1, 3, -2})
        EXPECT_EQ(ThrownText([&] { Utilities::GetModelingBrepTolerance(query); }),
                  "GetModelingBrepTolerance: unknown query " + std::to_string(query));
}

TEST_F(UtilitiesTest, GlobalContextIsOneObject) {
    IwContext& context = Utilities::m_globalContext;
    EXPECT_EQ(&context, &Utilities::m_globalContext);
    // The context is shared by the whole program, so only the change in its count is compared, not
    // the count itself.
    const std::size_t before = context.GetLiveObjectCount();
    IwLine* line = MakeLine(Utilities::m_globalContext, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0));
    EXPECT_EQ(context.GetLiveObjectCount(), before + 1);
    delete line;
    EXPECT_EQ(context.GetLiveObjectCount(), before);
}

// A cubic B-spline from (0, 0, 0) to (3, 0, 0) whose inner control points lie
// `bulge` off that segment.
IwBSplineCurve* Cubic(IwContext& context, double bulge) {
    constexpr double w = IwControlPoint::kNoWeight;
    // In the middle of the curve the inner points weigh 3/8 each, so it leaves the segment by at
    // most 0.75 * bulge. A bulge of 0.01 gives 0.0075: too much for the default tolerance of
    // 0.001, but within 0.1.
    const IwControlPoint points[4] = {{0, 0, 0, w}, {1, bulge, 0, w}, {2, bulge, 0, w}, {3, 0, 0, w}};
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    return new (context) IwBSplineCurve(3, 3, 7, 3, points, knots);
}

TEST_F(UtilitiesTest, CurveIsLine) {
    IwCircle* arc = new (context) IwCircle(IwAxis2Placement(), IwExtent1d(0, 90), 2.0);
    const struct {
        const char* name;
        IwCurve* curve;
        double tolerance;
        bool line;
    } cases[] = {
        {"kit line", MakeLine(context, IwVector3d(0, 0, 0), IwVector3d(5, 1, 2)), 0.0, true},
        {"kit line shorter than the tolerance", MakeLine(context, IwVector3d(0, 0, 0), IwVector3d(1e-4, 0, 0)), 0.0,
         true},
        {"straight cubic", Cubic(context, 0.0), 0.0, true},
        {"cubic bulging 0.01, modelling tolerance", Cubic(context, 0.01), 0.0, false},
        {"cubic bulging 0.01, tolerance 0.1", Cubic(context, 0.01), 0.1, true},
        {"cubic bulging 0.01, negative tolerance", Cubic(context, 0.01), -1.0, false},
        {"arc", arc, 0.0, false},
        {"null", nullptr, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tolerance of zero or less means the modelling tolerance in force, which is why the
        // bulging cubic fails with 0.0 and with -1.0.
        EXPECT_EQ(Utilities::CurveIsLine(c.curve, c.tolerance), c.line);
    }
    Utilities::SetModelingBrepTolerance(0.1);
    // Index 3 is the cubic bulging by 0.01, so rows must not be moved without changing it.
    EXPECT_TRUE(Utilities::CurveIsLine(cases[3].curve, 0.0));  // the same bulge within the new tolerance
    // Each row has a curve of its own, so nothing is deleted twice, and the null row is harmless.
    // The check above still needs its curve, so this comes last.
    for (const auto& c : cases) delete c.curve;
}

}  // namespace
