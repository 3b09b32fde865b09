#include "FindStartEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CurveBoxes.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "TracerFixtures.h"
#include "UnitTangent.h"
#include "Utilities.h"

namespace {

using namespace tracertest;
using namespace Orvant::tracer;

class FindStartEndTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (IwCurve* c : curves) delete c;
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
        EXPECT_EQ(Orvant::Utilities::m_globalContext.GetLiveObjectCount(), globalBefore) << "probes left alive";
    }
    IwCurve* Keep(IwCurve* c) {
        curves.push_back(c);
        return c;
    }
    void KeepAll(const std::vector<IwCurve*>& list) {
        for (IwCurve* c : list) Keep(c);
    }
    IwContext context;
    std::vector<IwCurve*> curves;
    size_t globalBefore = Orvant::Utilities::m_globalContext.GetLiveObjectCount();
};

// Whether `inside` lies to the right of the curve's parametric direction at t.
bool OnTheRight(const IwCurve* curve, double t, const IwVector3d& inside) {
    IwVector3d r[2];
    EXPECT_EQ(curve->Evaluate(t, 1, false, r), IW_SUCCESS);
    return r[1].Cross(inside - r[0]).z() < 0.0;
}

// A start is sound when it lies at an end of its piece and its orientation puts the
// figure's inside (`inside`, a point of the figure near that piece) on the correct
// side.
void ExpectSoundStart(const ContourEnd& start, const IwVector3d& inside, const std::string& what) {
    ASSERT_NE(start.curve, nullptr) << what;
    const IwExtent1d interval = start.curve->GetNaturalInterval();
    EXPECT_TRUE(start.param == interval.GetMin() || start.param == interval.GetMax()) << what;
    IwVector3d p;
    ASSERT_EQ(start.curve->EvaluatePoint(start.param, p), IW_SUCCESS);
    EXPECT_LT(p.DistanceBetween(start.point), 1e-12) << what;
    EXPECT_EQ(start.regionOnRight, OnTheRight(start.curve, interval.GetMid(), inside)) << what;
}

ProbeHit Hit(double lineParam, int tag) {
    ProbeHit hit;
    hit.lineParam = lineParam;
    hit.curveParam = tag;
    return hit;
}

TEST_F(FindStartEndTest, PickExtremeHitRefusesNearRunnersUp) {
    struct Row {
        std::string name;
        std::vector<ProbeHit> hits;
        bool pickMin;
        double tolerance;
        double expectedTag;  // curveParam of the answer; -1: the empty hit
    };
    const std::vector<Row> rows = {
        {"no hits", {}, true, 0.0, -1},
        {"tolerance 0: earliest smallest", {Hit(2, 0), Hit(1, 1), Hit(1, 2)}, true, 0.0, 1},
        {"tolerance 0: earliest largest", {Hit(3, 0), Hit(1, 1), Hit(3, 2)}, false, 0.0, 0},
        {"one hit whatever the tolerance", {Hit(5, 7)}, true, 1e9, 7},
        {"runner-up far enough", {Hit(2, 0), Hit(1, 1)}, true, 0.5, 1},
        {"runner-up too near", {Hit(1.2, 0), Hit(1, 1), Hit(9, 2)}, true, 0.5, -1},
        {"runner-up exactly at the tolerance", {Hit(1.5, 0), Hit(1, 1)}, true, 0.5, 1},
        {"negative tolerance is its size", {Hit(1.2, 0), Hit(1, 1)}, true, -0.5, -1},
        {"largest refused", {Hit(9, 0), Hit(8.9, 1), Hit(1, 2)}, false, 0.5, -1},
        {"largest kept", {Hit(9, 0), Hit(8, 1), Hit(1, 2)}, false, 0.5, 0},
    };
    IwCurve* marker = Keep(Line(context, P(0, 0), P(1, 0)));
    for (Row row : rows) {
        for (ProbeHit& h : row.hits) h.curve = marker;
        const ProbeHit picked = PickExtremeHit(row.hits, row.pickMin, row.tolerance);
        if (row.expectedTag < 0) {
            EXPECT_EQ(picked.curve, nullptr) << row.name;
        } else {
            EXPECT_EQ(picked.curve, marker) << row.name;
            EXPECT_EQ(picked.curveParam, row.expectedTag) << row.name;
        }
    }
}

TEST_F(FindStartEndTest, BoxesAndEndsOfACurveSet) {
    EXPECT_EQ(MinCorner({}), IwVector3d(1.7976931348623157e308, 1.7976931348623157e308, 1.7976931348623157e308));
    EXPECT_EQ(MaxCorner({}), IwVector3d(-1.7976931348623157e308, -1.7976931348623157e308, -1.7976931348623157e308));
    EXPECT_EQ(MinCorner({P(1, 5), IwVector3d(3, -2, 4)}), IwVector3d(1, -2, 0));
    EXPECT_EQ(MaxCorner({P(1, 5), IwVector3d(3, -2, 4)}), IwVector3d(3, 5, 4));
    KeepAll({Line(context, P(2, 1), P(-1, 3)), Arc(context, P(5, 5), 1.0, 0, 90)});
    const std::vector<IwExtent3d> boxes = CurveBoxes({curves[0], nullptr, curves[1]});
    ASSERT_EQ(boxes.size(), 2u);
    const IwExtent3d united = UniteBoxes({boxes[0], IwExtent3d(), boxes[1]});
    EXPECT_EQ(united.GetMin(), P(-1, 1));
    EXPECT_LT(united.GetMax().DistanceBetween(P(6, 6)), 1e-12);
    const std::vector<IwVector3d> ends = CollectEndPoints(curves);
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends[0], P(2, 1));
    EXPECT_EQ(ends[1], P(-1, 3));
    EXPECT_EQ(LowestEnd(curves[0]).param, curves[0]->GetNaturalInterval().GetMax());
    EXPECT_EQ(LowestEndPoint(curves[0]), P(-1, 3));
    const auto lowest = LowestCurve({nullptr, curves[1], curves[0]});
    EXPECT_EQ(lowest.first, curves[0]);
    EXPECT_EQ(LowestCurve({}).first, nullptr);
    // The unbounded probe spans every model.
    IwLine* probe = MakeUnboundedProbe(2.5);
    ASSERT_NE(probe, nullptr);
    IwVector3d s, e;
    ASSERT_EQ(probe->GetEnds(s, e), IW_SUCCESS);
    EXPECT_EQ(s, P(-3.4028234663852885e36, 2.5));
    EXPECT_EQ(e, P(3.4028234663852885e36, 2.5));
    delete probe;
    EXPECT_EQ(MakeHorizontalProbe(1.0, 2.0, 2.0), nullptr);
}

TEST_F(FindStartEndTest, EveryModeFindsASoundStartOnASquare) {
    // The square in both orientations of its sides.
    for (bool reversed : {false, true}) {
        for (IwCurve* c : curves) delete c;
        curves.clear();
        std::vector<IwVector3d> corners = Rectangle(0, 0, 2, 2);
        if (reversed) corners = {corners[0], corners[3], corners[2], corners[1]};
        KeepAll(Polygon(context, corners));
        const std::string what = reversed ? "clockwise" : "counter-clockwise";
        for (int mode : {kStartLowestEnd, kStartMedianProbe, kStartUpwardSweep}) {
            const ContourEnd start = FindStartEnd(curves, mode, 1e-4);
            ExpectSoundStart(start, P(1, 1), what + " mode " + std::to_string(mode));
        }
        // The sweep starts on the left side at its lower end: the probe at the
        // lowest y passes the corner and is refused.
        const ContourEnd sweep = FindStartEnd(curves, kStartUpwardSweep, 1e-4);
        EXPECT_EQ(sweep.point, P(0, 0)) << what;
        IwVector3d s, e;
        ASSERT_EQ(sweep.curve->GetEnds(s, e), IW_SUCCESS);
        EXPECT_EQ(s.x() + e.x(), 0.0) << what << ": the left side";
        EXPECT_EQ(FindStartEnd(curves, 3, 1e-4).curve, nullptr);
        EXPECT_EQ(FindStartEnd(curves, -1, 1e-4).curve, nullptr);
    }
    EXPECT_EQ(FindStartEnd({}, kStartUpwardSweep, 1e-4).curve, nullptr);
    EXPECT_EQ(FindStartEnd({nullptr}, kStartMedianProbe, 1e-4).curve, nullptr);
    EXPECT_EQ(FindStartEnd({nullptr}, kStartLowestEnd, 1e-4).curve, nullptr);
}

TEST_F(FindStartEndTest, SweepOnCurvesAndDegenerateFigures) {
    // A circle counter-clockwise runs along +X at its lowest point: the first probe
    // touches it there and takes it with the figure on its left. Clockwise it runs
    // back along the probe there: a later probe takes it.
    IwCurve* ccw = Keep(Arc(context, P(0, 0), 1.0, 0, 360));
    ContourEnd start = FindStartEnd({ccw}, kStartUpwardSweep, 1e-4);
    ExpectSoundStart(start, P(0, 0), "counter-clockwise circle");
    EXPECT_FALSE(start.regionOnRight);
    IwCurve* cw = Keep(Arc(context, P(0, 0), 1.0, 0, 360));
    IwExtent1d interval = cw->GetNaturalInterval();
    ASSERT_EQ(cw->ReverseParameterization(interval, interval), IW_SUCCESS);
    start = FindStartEnd({cw}, kStartUpwardSweep, 1e-4);
    ExpectSoundStart(start, P(0, 0), "clockwise circle");
    EXPECT_TRUE(start.regionOnRight);

    // A figure of no height gets one probe: along +X the line is taken, against it
    // refused; a figure of no width gets no probe the kit accepts. None hangs.
    IwCurve* flat = Keep(Line(context, P(0, 1), P(3, 1)));
    IwCurve* flatBack = Keep(Line(context, P(3, 1), P(0, 1)));
    IwCurve* upright = Keep(Line(context, P(0, 0), P(0, 3)));
    start = FindStartEnd({flat}, kStartUpwardSweep, 1e-4);
    EXPECT_EQ(start.curve, flat);
    EXPECT_FALSE(start.regionOnRight);
    EXPECT_EQ(FindStartEnd({flatBack}, kStartUpwardSweep, 1e-4).curve, nullptr);
    EXPECT_EQ(FindStartEnd({upright}, kStartUpwardSweep, 1e-4).curve, nullptr);
}

TEST_F(FindStartEndTest, ProbesRefuseJunctionsAndBackRunners) {
    // A wedge whose lowest corner (0, 0) joins two sides.
    KeepAll({Line(context, P(0, 0), P(-1, 2)), Line(context, P(0, 0), P(1, 2)), Line(context, P(-1, 2), P(1, 2))});
    IwLine* throughCorner = MakeHorizontalProbe(0.0, -3.0, 3.0);
    IwLine* above = MakeHorizontalProbe(1.0, -3.0, 3.0);
    ASSERT_NE(throughCorner, nullptr);
    EXPECT_EQ(ProbeCurves(throughCorner, curves, kProbeLeftmostClean, 1e-4).curve, nullptr) << "a junction";
    EXPECT_NE(ProbeCurves(throughCorner, curves, kProbeLeftmostAny, 1e-4).curve, nullptr) << "mode 0 refuses nothing";
    const ContourEnd clean = ProbeCurves(above, curves, kProbeLeftmostClean, 1e-4);
    EXPECT_EQ(clean.curve, curves[0]);
    EXPECT_NEAR(clean.point.x(), -0.5, 1e-12);
    EXPECT_TRUE(clean.regionOnRight) << "the wedge lies to the right of (0, 0) -> (-1, 2)";
    // The vertex probe through the corner chooses one of the two sides there.
    const ContourEnd vertex = ProbeCurves(throughCorner, curves, kProbeLeftmostVertex, 1e-4);
    ASSERT_NE(vertex.curve, nullptr);
    EXPECT_TRUE(vertex.curve == curves[0] || vertex.curve == curves[1]);
    ExpectSoundStart(vertex, P(0, 1), "vertex probe");
    // Away from every vertex the vertex probe finds none.
    EXPECT_EQ(ProbeCurves(above, curves, kProbeLeftmostVertex, 1e-4).curve, nullptr);
    EXPECT_EQ(ProbeCurves(above, curves, 7, 1e-4).curve, nullptr);
    EXPECT_EQ(ProbeCurves(nullptr, curves, kProbeLeftmostClean, 1e-4).curve, nullptr);
    EXPECT_EQ(ChooseAtVertex(throughCorner, 3.0, {}).curve, nullptr);

    // A side running back along the probe (within a degree of -X) is no clean
    // crossing; a curved piece is never dropped by the vertex probe.
    IwCurve* backRunner = Keep(Line(context, P(5, 10.01), P(-5, 9.99)));
    IwLine* level = MakeHorizontalProbe(10.0, -6.0, 6.0);
    EXPECT_EQ(ProbeCurves(level, {backRunner}, kProbeLeftmostClean, 1e-4).curve, nullptr);
    EXPECT_NE(ProbeCurves(level, {backRunner}, kProbeLeftmostAny, 1e-4).curve, nullptr);
    IwCurve* flatEnd = Keep(Line(context, P(-2, 10), P(2, 10)));
    EXPECT_EQ(ProbeCurves(level, {flatEnd}, kProbeLeftmostVertex, 1e-4).curve, nullptr) << "straight, parallel";
    IwCurve* arcEnd = Keep(Arc(context, P(0, 11), 1.0, 200, 270));  // ends at (0, 10) running along +X
    const ContourEnd onArc = ProbeCurves(level, {arcEnd}, kProbeLeftmostVertex, 1e-4);
    EXPECT_EQ(onArc.curve, arcEnd);
    delete throughCorner;
    delete above;
    delete level;
}

TEST_F(FindStartEndTest, HullSideTellsTheSideOfTheFigure) {
    KeepAll(Polygon(context, Rectangle(0, 0, 2, 1)));
    IwCurve* reversedBottom = Keep(Line(context, P(2, 0), P(0, 0)));
    EXPECT_FALSE(HullSideFlag(curves[0], curves)) << "the figure lies left of the counter-clockwise bottom";
    EXPECT_TRUE(HullSideFlag(reversedBottom, curves));
    EXPECT_FALSE(HullSideFlag(nullptr, curves));
}

}  // namespace
