#include "ChooseNextCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IwCurve.h"
#include "TracerFixtures.h"
#include "Utilities.h"

namespace {

using namespace tracertest;
using namespace Orvant::tracer;

class ChooseNextCurveTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (IwCurve* c : curves) delete c;
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
        EXPECT_EQ(Orvant::Utilities::m_globalContext.GetLiveObjectCount(), globalBefore) << "planes left alive";
    }
    IwCurve* Keep(IwCurve* c) {
        curves.push_back(c);
        return c;
    }
    IwContext context;
    std::vector<IwCurve*> curves;
    size_t globalBefore = Orvant::Utilities::m_globalContext.GetLiveObjectCount();
};

IwVector3d Times(const Matrix3& m, const IwVector3d& v) {
    return IwVector3d(m[0][0] * v.x() + m[0][1] * v.y() + m[0][2] * v.z(),
                      m[1][0] * v.x() + m[1][1] * v.y() + m[1][2] * v.z(),
                      m[2][0] * v.x() + m[2][1] * v.y() + m[2][2] * v.z());
}

TEST_F(ChooseNextCurveTest, AxisAngleMatrixTurnsCounterClockwise) {
    EXPECT_LT(Times(AxisAngleMatrix(IwVector3d(0, 0, 1), kPi / 2), IwVector3d(1, 0, 0)).DistanceBetween(P(0, 1)),
              1e-15);
    IwVector3d axis(1, -2, 3);
    axis.Unitize();
    for (double angle : {0.3, -1.2, 2.9}) {
        const Matrix3 m = AxisAngleMatrix(axis, angle);
        for (const IwVector3d& v : {IwVector3d(1, 0, 0), IwVector3d(0.2, 5, -1), axis}) {
            EXPECT_LT(Times(m, v).DistanceBetween(v.RotateVecAboutAxis(axis, angle)), 1e-14);
        }
    }
}

TEST_F(ChooseNextCurveTest, EndTangentPointsOutOfThePieceAndSignsTheBend) {
    IwCurve* line = Keep(Line(context, P(0, 0), P(3, 0)));
    EndTangent atStart = EvaluateEndTangent(line, 0.0, true, 1e-4);
    EXPECT_DOUBLE_EQ(atStart.param, 1e-4);
    EXPECT_LT(atStart.tangent.DistanceBetween(P(-1, 0)), 1e-15);
    EXPECT_LT(atStart.point.DistanceBetween(P(1e-4, 0)), 1e-15);
    EXPECT_EQ(atStart.signedCurvature, 0.0);
    const EndTangent atEnd = EvaluateEndTangent(line, 3.0, false, 1e-4);
    EXPECT_DOUBLE_EQ(atEnd.param, 3.0 - 1e-4);
    EXPECT_LT(atEnd.tangent.DistanceBetween(P(1, 0)), 1e-15);
    EXPECT_LT(LeftNormal(line, 1.0, 1e-4).DistanceBetween(P(0, 1)), 1e-15);

    // A counter-clockwise arc of radius 2: with the figure inside the circle (on its
    // left) it bends inwards, with the figure outside (on its right) outwards.
    IwCurve* arc = Keep(Arc(context, P(0, 0), 2.0, 0, 90));
    const double b = arc->GetNaturalInterval().GetMax();
    for (double t : {0.0, b}) {
        EXPECT_NEAR(EvaluateEndTangent(arc, t, false, 1e-4).signedCurvature, 0.5, 1e-9) << t;
        EXPECT_NEAR(EvaluateEndTangent(arc, t, true, 1e-4).signedCurvature, -0.5, 1e-9) << t;
    }
    // A piece shorter than the side test's reach is still judged.
    IwCurve* shortArc = Keep(Arc(context, P(0, 0), 2.0, 0, 0.2));
    EXPECT_NEAR(EvaluateEndTangent(shortArc, 0.0, true, 1e-4).signedCurvature, -0.5, 1e-9);
    const EndTangent none = EvaluateEndTangent(nullptr, 0.0, true, 1e-4);
    EXPECT_EQ(none.tangent, IwVector3d(0, 0, 0));
}

TEST_F(ChooseNextCurveTest, TakesTheOutermostContinuation) {
    // The walk arrives at the origin along +X; four pieces leave it.
    IwCurve* incoming = Keep(Line(context, P(-1, 0), P(0, 0)));
    IwCurve* ahead = Keep(Line(context, P(0, 0), P(1, 0)));
    IwCurve* up = Keep(Line(context, P(0, 1), P(0, 0)));  // touches with its end
    IwCurve* down = Keep(Line(context, P(0, 0), P(0, -1)));
    IwCurve* diagonal = Keep(Arc(context, P(0, 1), 1.0, -90, -30));  // leaves along +X, bending up
    const std::vector<JunctionCandidate> candidates = {
        {ahead, 0.0}, {up, 1.0}, {down, 0.0}, {diagonal, diagonal->GetNaturalInterval().GetMin()}};
    struct Row {
        std::string name;
        JunctionCandidate arrival;
        bool regionOnRight;
        IwCurve* expected;
        bool expectedRegionOnRight;
    };
    const std::vector<Row> rows = {
        // Figure above the walk (on its left): the sharpest turn to the right.
        {"figure on the left", {incoming, 1.0}, false, down, false},
        // Figure below (on its right): the sharpest turn to the left; `up` is walked
        // against its parametrisation, so the figure lies on its left.
        {"figure on the right", {incoming, 1.0}, true, up, false},
    };
    for (const Row& row : rows) {
        const JunctionChoice choice = ChooseNextCurve(row.arrival, row.regionOnRight, candidates);
        EXPECT_EQ(choice.curve, row.expected) << row.name;
        EXPECT_EQ(choice.regionOnRight, row.expectedRegionOnRight) << row.name;
        EXPECT_EQ(choice.param, row.expected == up ? 1.0 : 0.0) << row.name;
    }
    // The same junction reached along a piece walked against its parametrisation.
    IwCurve* backwards = Keep(Line(context, P(0, 0), P(-1, 0)));
    EXPECT_EQ(ChooseNextCurve({backwards, 0.0}, true, candidates).curve, down);
    EXPECT_EQ(ChooseNextCurve({backwards, 0.0}, false, candidates).curve, up);
    EXPECT_EQ(ChooseNextCurve({incoming, 1.0}, true, {}).curve, nullptr);
}

TEST_F(ChooseNextCurveTest, SameDirectionGoesToTheOneBendingOutwards) {
    const EndTangent incoming{0.0, 0.0, P(1, 0), P(0, 0)};
    // Three candidates leaving along +X (their outward tangents point back along -X).
    const std::vector<EndTangent> records = {
        {0.0, 0.5, P(-1, 0), P(0, 0)},   // bends inwards
        {0.0, 0.0, P(-1, 0), P(0, 0)},   // straight
        {0.0, -0.5, P(-1, 0), P(0, 0)},  // bends outwards
        {0.0, -9.0, P(0, 1), P(0, 0)},   // leaves along -Y
    };
    for (bool figureOnLeft : {true, false}) {
        const JunctionAngleLess less{records, incoming, figureOnLeft};
        EXPECT_TRUE(less(2, 1));
        EXPECT_TRUE(less(1, 0));
        EXPECT_FALSE(less(0, 1));
        EXPECT_FALSE(less(1, 1));
    }
    // Leaving along -Y is a right turn: first with the figure on the left only.
    EXPECT_TRUE((JunctionAngleLess{records, incoming, true}(3, 1)));
    EXPECT_FALSE((JunctionAngleLess{records, incoming, false}(3, 1)));
}

}  // namespace
