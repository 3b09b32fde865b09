// "ZOKH_DetectRevolveDuplicate" from end to end: copies of a B-rep and of a curve
// array turned about a tilted axis that misses the world origin, written here with
// Open CASCADE, loaded and classified by scripts run with `orvant run` and the built
// plug-in.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include "ModelFiles.h"
#include "OrvantProcess.h"

using namespace orvanttest;

namespace {

constexpr double kPi = 3.14159265358979323846;
// A rotation must turn its entity onto the head this closely (radians).
constexpr double kAngleTolerance = 1e-9;

// The axis: through (10, -5, 3), along a direction that is no coordinate axis; the
// script gives it as a vector that is not a unit vector.
const gp_Pnt kAxisPoint(10.0, -5.0, 3.0);
const gp_Vec kAxisVector(1.0, 2.0, -2.0);
const std::string kScriptAxis = "[{10, -5, 3}, {1, 2, -2}]";

const std::vector<double> kAngles = {0.0, 2.1, -1.3, 0.5, kPi / 3.0};

gp_Trsf Rotation(double angle) {
    gp_Trsf trsf;
    trsf.SetRotation(gp_Ax1(kAxisPoint, gp_Dir(kAxisVector)), angle);
    return trsf;
}

// An L-shaped prism with a round boss, away from the axis: no turn about the axis
// maps it onto itself.
TopoDS_Shape Part() {
    BRepBuilderAPI_MakePolygon polygon;
    const double corners[6][2] = {{20, 0}, {32, 0}, {32, 4}, {24, 4}, {24, 11}, {20, 11}};
    for (const auto& c : corners) polygon.Add(gp_Pnt(c[0], c[1], 1.0));
    polygon.Close();
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    const TopoDS_Shape prism = BRepPrimAPI_MakePrism(base, gp_Vec(0, 1.5, 6)).Shape();
    const TopoDS_Shape boss = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(28, 2, -3), gp::DZ()), 1.5, 4.5).Shape();
    return BRepAlgoAPI_Fuse(prism, boss).Shape();
}

std::vector<gp_Pnt> Chain() {
    return {gp_Pnt(20, 0, 0), gp_Pnt(26, 1, 0), gp_Pnt(27, 5, 2), gp_Pnt(22, 9, 3), gp_Pnt(21, 9, 7)};
}

// Writes copy k of the B-rep ("brep<k>.brep") and of the curve chain
// ("curves<k>.brep"), turned by kAngles[k].
void WriteCopies(const TempFolder& folder) {
    const TopoDS_Shape part = Part();
    for (std::size_t k = 0; k < kAngles.size(); ++k) {
        const gp_Trsf turn = Rotation(kAngles[k]);
        const TopoDS_Shape turned = BRepBuilderAPI_Transform(part, turn, Standard_True).Shape();
        const std::string brepPath = (folder.Path() / ("brep" + std::to_string(k) + ".brep")).string();
        ASSERT_TRUE(BRepTools::Write(turned, brepPath.c_str()));
        std::vector<gp_Pnt> chain;
        for (const gp_Pnt& p : Chain()) chain.push_back(p.Transformed(turn));
        std::vector<TopoDS_Edge> edges;
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) edges.push_back(LineEdge(chain[i], chain[i + 1]));
        WriteEdges(folder.Path() / ("curves" + std::to_string(k) + ".brep"), edges);
    }
}

// A script that loads the copies of `kind` ("brep" or "curves") and prints their
// classes about `axis`.
std::string ClassifyScript(const std::string& kind, const std::string& axis = kScriptAxis) {
    std::ostringstream script;
    std::string list;
    for (std::size_t k = 0; k < kAngles.size(); ++k) {
        script << "e" << k << " = load(\"" << kind << k << ".brep\")\n";
        list += (k ? ", e" : "e") + std::to_string(k);
    }
    script << "print(ZOKH_DetectRevolveDuplicate([" << list << "], " << axis << "))\n";
    return script.str();
}

double Wrapped(double angle) {
    while (angle > kPi) angle -= 2.0 * kPi;
    while (angle < -kPi) angle += 2.0 * kPi;
    return angle;
}

// [[colors], [rotations]] of n entities.
void Parse(const std::string& out, std::size_t n, std::vector<double>& colors, std::vector<double>& rotations) {
    ASSERT_EQ(out.rfind("[[", 0), 0u) << out;
    const std::vector<double> numbers = NumbersIn(out);
    ASSERT_EQ(numbers.size(), 2 * n) << out;
    colors.assign(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(n));
    rotations.assign(numbers.begin() + static_cast<std::ptrdiff_t>(n), numbers.end());
}

// The copies form one class, and each rotation turns its copy onto the head within
// kAngleTolerance of the exact angle; a second run prints the very same text.
TEST(RevolveDuplicateScripts, CopiesTurnedAboutATiltedAxisFormOneClass) {
    TempFolder folder;
    WriteCopies(folder);
    for (const std::string kind : {"brep", "curves"}) {
        SCOPED_TRACE(kind);
        const RunResult result = RunScript(folder, ClassifyScript(kind));
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        std::vector<double> colors;
        std::vector<double> rotations;
        Parse(result.out, kAngles.size(), colors, rotations);
        ASSERT_FALSE(colors.empty());
        const double head = colors.front();
        ASSERT_GE(head, 0.0);
        ASSERT_LT(head, static_cast<double>(kAngles.size()));
        const std::size_t h = static_cast<std::size_t>(head);
        for (std::size_t k = 0; k < kAngles.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(colors[k], head);
            EXPECT_NEAR(rotations[k], Wrapped(kAngles[h] - kAngles[k]), kAngleTolerance);
        }
        EXPECT_EQ(rotations[h], 0.0);

        for (int run = 0; run < 2; ++run) {
            const RunResult again = RunScript(folder, ClassifyScript(kind));
            EXPECT_EQ(again.exitStatus, 0);
            EXPECT_EQ(again.out, result.out);
        }
    }
}

// The same direction through another point is another axis: no copy is a turn of
// another about it. The reverse direction is the same axis with the opposite sense.
TEST(RevolveDuplicateScripts, TheAxisIsWhereTheScriptPutsIt) {
    TempFolder folder;
    WriteCopies(folder);
    const std::size_t n = kAngles.size();
    for (const std::string kind : {"brep", "curves"}) {
        SCOPED_TRACE(kind);
        const RunResult moved = RunScript(folder, ClassifyScript(kind, "[{0, 0, 0}, {1, 2, -2}]"));
        ASSERT_EQ(moved.exitStatus, 0) << moved.err;
        std::vector<double> colors;
        std::vector<double> rotations;
        Parse(moved.out, n, colors, rotations);
        for (std::size_t k = 0; k < colors.size(); ++k) {
            EXPECT_EQ(colors[k], static_cast<double>(k));
            EXPECT_EQ(rotations[k], 0.0);
        }

        // Another point on the same axis, and the direction reversed: the angles
        // change sign.
        const RunResult reversed = RunScript(folder, ClassifyScript(kind, "[{12, -1, -1}, {-0.5, -1, 1}]"));
        ASSERT_EQ(reversed.exitStatus, 0) << reversed.err;
        Parse(reversed.out, n, colors, rotations);
        ASSERT_EQ(colors.size(), n);
        const std::size_t h = static_cast<std::size_t>(colors.front());
        ASSERT_LT(h, n);
        for (std::size_t k = 0; k < n; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(colors[k], static_cast<double>(h));
            EXPECT_NEAR(rotations[k], Wrapped(kAngles[k] - kAngles[h]), kAngleTolerance);
        }
    }
}

// Script errors of the function reach the script with their messages.
TEST(RevolveDuplicateScripts, ScriptErrors) {
    TempFolder folder;
    WriteCopies(folder);
    struct Row {
        const char* what;
        std::string call;
        std::string error;
    };
    const std::vector<Row> rows = {
        {"a B-rep and a curve array", "ZOKH_DetectRevolveDuplicate([b, c], " + kScriptAxis + ")",
         "Entities of different types passed"},
        {"a zero direction", "ZOKH_DetectRevolveDuplicate([b], [{10, -5, 3}, {0, 0, 0}])",
         "Rotation axis direction is zero or not finite"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const RunResult result =
            RunScript(folder, "b = load(\"brep0.brep\")\nc = load(\"curves0.brep\")\nprint(" + row.call + ")\n");
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "error: " + row.error + " (line 3)\n");
    }
}

}  // namespace
