// "ZOKH_GetLcsOfPlanarCurve" from end to end: model files made here, loaded and
// framed by scripts run with `orvant run` and the built plug-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "ModelFiles.h"
#include "OrvantProcess.h"

using namespace orvanttest;

namespace {

constexpr double kExact = 1e-9;  // what the kit's frame keeps of exact input

struct Frame {
    gp_Vec origin, x, y;
};

// The frame printed by `print(ZOKH_GetLcsOfPlanarCurve(...))`: exactly three points.
Frame ParseFrame(const std::string& line) {
    const std::vector<double> n = NumbersIn(line);
    EXPECT_EQ(n.size(), 9u) << line;
    EXPECT_EQ(line.front(), '[') << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '{'), 3) << line;
    if (n.size() != 9u) return Frame();
    return Frame{gp_Vec(n[0], n[1], n[2]), gp_Vec(n[3], n[4], n[5]), gp_Vec(n[6], n[7], n[8])};
}

// The frame lies in the plane through `point` with normal `normal` (within
// `tolerance`): origin on it, X and Y unit, orthogonal and in it.
void ExpectFrameInPlane(const Frame& frame, const gp_Pnt& point, const gp_Vec& normal, double tolerance = kExact) {
    const gp_Vec unit = normal.Normalized();
    EXPECT_NEAR((frame.origin - gp_Vec(point.XYZ())).Dot(unit), 0.0, tolerance);
    EXPECT_NEAR(frame.x.Magnitude(), 1.0, kExact);
    EXPECT_NEAR(frame.y.Magnitude(), 1.0, kExact);
    EXPECT_NEAR(frame.x.Dot(frame.y), 0.0, kExact);
    EXPECT_NEAR(frame.x.Dot(unit), 0.0, tolerance);
    EXPECT_NEAR(frame.y.Dot(unit), 0.0, tolerance);
}

RunResult FrameOf(const TempFolder& folder, const std::vector<TopoDS_Edge>& edges, const std::string& call = "",
                  const std::vector<std::string>& options = {}) {
    WriteEdges(folder.Path() / "curves.brep", edges);
    return RunScript(folder, "c = load(\"curves.brep\")\nprint(ZOKH_GetLcsOfPlanarCurve(c" + call + "))\n", options);
}

std::vector<gp_Pnt> Rectangle(double z) { return {gp_Pnt(0, 0, z), gp_Pnt(4, 0, z), gp_Pnt(4, 3, z), gp_Pnt(0, 3, z)}; }

TEST(PlanarFrame, RectangleInThePlaneZ5) {
    TempFolder folder;
    const RunResult result = FrameOf(folder, PolygonEdges(Rectangle(5.0)));
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const Frame frame = ParseFrame(result.out);
    ExpectFrameInPlane(frame, gp_Pnt(0, 0, 5), gp_Vec(0, 0, 1));
    EXPECT_NEAR(frame.origin.Z(), 5.0, kExact);
}

// Moving the chain moves its plane: the frame stays in the moved plane.
TEST(PlanarFrame, FollowsTheChainIntoAnyPlane) {
    const struct {
        const char* name;
        gp_Ax1 axis;
        double angle;
        gp_Vec shift;
    } moves[] = {
        {"turned about X", gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 0.7, gp_Vec(0, 0, 0)},
        {"turned about a skew axis and shifted", gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, -2, 0.5)), 2.1, gp_Vec(-3, 8, 11)},
        {"upright (plane x = 2)", gp_Ax1(gp_Pnt(2, 0, 0), gp_Dir(0, 1, 0)), M_PI / 2, gp_Vec(0, 0, 0)},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        gp_Trsf rotation;
        rotation.SetRotation(move.axis, move.angle);
        gp_Trsf translation;
        translation.SetTranslation(move.shift);
        const gp_Trsf transform = translation * rotation;
        std::vector<gp_Pnt> corners = Rectangle(5.0);
        corners.insert(corners.begin() + 2, gp_Pnt(6, 1.5, 5.0));  // a pentagon, not symmetric
        for (gp_Pnt& corner : corners) corner.Transform(transform);
        const gp_Vec normal = gp_Vec(0, 0, 1).Transformed(transform);

        TempFolder folder;
        const RunResult result = FrameOf(folder, PolygonEdges(corners));
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        ExpectFrameInPlane(ParseFrame(result.out), corners[0], normal);
    }
}

TEST(PlanarFrame, NonPlanarCurvesCannotBeFramed) {
    std::vector<gp_Pnt> lifted = Rectangle(5.0);
    lifted[2].SetZ(5.5);
    const struct {
        const char* name;
        std::vector<TopoDS_Edge> edges;
    } cases[] = {
        {"helix", {HelixEdge()}},
        {"rectangle with a lifted corner", PolygonEdges(lifted)},
        {"two skew lines", {LineEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)), LineEdge(gp_Pnt(0, 0, 1), gp_Pnt(0, 1, 1))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const RunResult result = FrameOf(folder, c.edges);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "error: Cannot draw a plane through curves (line 2)\n");
    }
}

// The tolerance is the script's when given, else the host's modelling tolerance.
TEST(PlanarFrame, ToleranceFromTheScriptOrTheHost) {
    std::vector<gp_Pnt> corners = Rectangle(5.0);
    corners[2].SetZ(5.01);  // 0.01 off the plane of the others
    const struct {
        const char* name;
        std::string call;
        std::vector<std::string> options;
        int exitStatus;
    } cases[] = {
        {"default modelling tolerance 0.001", "", {}, 1},
        {"zero means the modelling tolerance", ", 0", {}, 1},
        {"modelling tolerance 0.1", "", {"--modeling-tolerance", "0.1"}, 0},
        {"zero with modelling tolerance 0.1", ", 0", {"--modeling-tolerance", "0.1"}, 0},
        {"script's tolerance 0.1", ", 0.1", {}, 0},
        {"script's tolerance wins over the host's", ", 0.001", {"--modeling-tolerance", "0.1"}, 1},
        {"a negative tolerance is the script's too", ", -0.1", {"--modeling-tolerance", "0.1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const RunResult result = FrameOf(folder, PolygonEdges(corners), c.call, c.options);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
        if (c.exitStatus == 0)
            ExpectFrameInPlane(ParseFrame(result.out), gp_Pnt(0, 0, 5.0), gp_Vec(0, 0, 1), 0.01);
        else
            EXPECT_EQ(result.err, "error: Cannot draw a plane through curves (line 2)\n");
    }
}

// One straight line: its samples are linear, so points are added one unit along X,
// then Y, until the fit is planar. The plane tells which point made it.
TEST(PlanarFrame, SingleLineGetsItsExtraPointsInOrder) {
    const struct {
        const char* name;
        gp_Pnt from, to;
        gp_Vec normal;  // of the plane through the line and the first extra point off it
    } cases[] = {
        {"along X: the X point lies on it, the Y point makes the plane z = 3", gp_Pnt(0, 4, 3), gp_Pnt(10, 4, 3),
         gp_Vec(0, 0, 1)},
        {"along Y: the X point makes the plane z = 3", gp_Pnt(2, 0, 3), gp_Pnt(2, 10, 3), gp_Vec(0, 0, 1)},
        {"along Z: the X point makes the plane y = 7", gp_Pnt(2, 7, -1), gp_Pnt(2, 7, 9), gp_Vec(0, 1, 0)},
        {"diagonal in z = 3", gp_Pnt(0, 0, 3), gp_Pnt(5, 5, 3), gp_Vec(0, 0, 1)},
        {"skew: the X point makes the plane", gp_Pnt(0, 0, 0), gp_Pnt(1, 2, 3),
         gp_Vec(1, 2, 3).Crossed(gp_Vec(1, 0, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const RunResult result = FrameOf(folder, {LineEdge(c.from, c.to)});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        ExpectFrameInPlane(ParseFrame(result.out), c.from, c.normal);
    }
}

TEST(PlanarFrame, OnlyCurveArraysHaveAFrame) {
    TempFolder folder;
    WriteBox(folder.Path() / "box.brep");
    const RunResult result = RunScript(folder, "b = load(\"box.brep\")\nprint(ZOKH_GetLcsOfPlanarCurve(b, 0.01))\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "error: Not a curves array (line 2)\n");
}

}  // namespace
