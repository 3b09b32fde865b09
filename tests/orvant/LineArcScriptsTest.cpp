// "ZOKH_ConvertToLineAndArcs" and "ZOKH_ConvertToLineAndArcsRevolved" from end to
// end: curve files drawn here with Open CASCADE in a plane that is not the world XY
// plane, loaded, converted and saved by scripts run with `orvant run` and the built
// plug-in; the saved curves are read back with Open CASCADE, sorted into lines and
// arcs and measured against the input by dense sampling, both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "ModelFiles.h"
#include "OrvantProcess.h"
#include "PolylineDeviation.h"

using namespace orvanttest;
using linearctest::Polyline;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Samples of the deviation check: one every kSampleStepPart * fitTolerance of arc
// length, at least kMinSamples an edge.
constexpr double kSampleStepPart = 0.25;
constexpr int kMinSamples = 16;
// What the measure itself may add to the deviation, as a part of fitTolerance.
constexpr double kDeviationSlack = 1e-3;
// How closely a saved arc keeps its circle and a saved curve the plane.
constexpr double kExact = 1e-7;

// The chain's plane: origin and two orthonormal axes, and the script's lcs for it
// (XVec not a unit vector, YVec not normal to it: the function makes its own frame).
struct Plane {
    gp_Pnt origin{4.0, -3.0, 8.0};
    gp_Vec x = gp_Vec(2.0, 1.0, -2.0).Normalized();
    gp_Vec y = gp_Vec(-1.0, 2.0, 0.0).Normalized();  // normal to x

    gp_Pnt World(double u, double v) const { return origin.Translated(x * u + y * v); }
    std::string Lcs() const {
        const gp_Vec xVec = x * 3.0;
        const gp_Vec yVec = y * 0.5 + x * 0.25;
        return "[{" + Text(origin.X()) + ", " + Text(origin.Y()) + ", " + Text(origin.Z()) + "}, {" + Text(xVec.X()) +
               ", " + Text(xVec.Y()) + ", " + Text(xVec.Z()) + "}, {" + Text(yVec.X()) + ", " + Text(yVec.Y()) + ", " +
               Text(yVec.Z()) + "}]";
    }
    static std::string Text(double value) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return buffer;
    }
};

// Edges drawn in the plane's (u, v) coordinates.
class Drawing {
  public:
    explicit Drawing(const Plane& plane) : m_plane(plane) {}
    Drawing& Line(double u0, double v0, double u1, double v1) {
        m_edges.push_back(LineEdge(m_plane.World(u0, v0), m_plane.World(u1, v1)));
        return *this;
    }
    // The arc about (cu, cv) of `radius` from angle `from` to `to` (degrees; clockwise
    // when to < from).
    Drawing& Arc(double cu, double cv, double radius, double from, double to) {
        const auto at = [&](double degrees) {
            const double a = degrees * kPi / 180.0;
            return m_plane.World(cu + radius * std::cos(a), cv + radius * std::sin(a));
        };
        const Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(at(from), at(0.5 * (from + to)), at(to)).Value();
        m_edges.push_back(BRepBuilderAPI_MakeEdge(arc).Edge());
        return *this;
    }
    const std::vector<TopoDS_Edge>& Edges() const { return m_edges; }

  private:
    const Plane& m_plane;
    std::vector<TopoDS_Edge> m_edges;
};

// A turned part's half profile above the axis (closed): a small fillet and a small
// chamfer to be removed at fitTolerance 0.05, a concave arc of radius 3 to be kept.
std::vector<TopoDS_Edge> TurnedProfile(const Plane& plane) {
    return Drawing(plane)
        .Line(0, 0, 30, 0)
        .Line(30, 0, 30, 5.98)
        .Arc(29.98, 5.98, 0.02, 0, 90)
        .Line(29.98, 6, 23, 6)
        .Arc(23, 9, 3, 270, 180)
        .Line(20, 9, 0.02, 9)
        .Line(0.02, 9, 0, 8.98)
        .Line(0, 8.98, 0, 0)
        .Edges();
}

// A closed polyline of `chords` chords of the circle about (0, 20) of radius 10.
std::vector<TopoDS_Edge> CirclePolyline(const Plane& plane, int chords) {
    Drawing drawing(plane);
    std::vector<double> u(static_cast<std::size_t>(chords) + 1);
    std::vector<double> v(u.size());
    for (int i = 0; i <= chords; ++i) {
        const double a = 2.0 * kPi * (i % chords) / chords;
        u[static_cast<std::size_t>(i)] = 10.0 * std::cos(a);
        v[static_cast<std::size_t>(i)] = 20.0 + 10.0 * std::sin(a);
    }
    for (std::size_t i = 0; i + 1 < u.size(); ++i) drawing.Line(u[i], v[i], u[i + 1], v[i + 1]);
    return drawing.Edges();
}

Polyline Sample(const TopoDS_Edge& edge, double step) {
    const BRepAdaptor_Curve curve(edge);
    const double t0 = curve.FirstParameter();
    const double t1 = curve.LastParameter();
    const double length = GCPnts_AbscissaPoint::Length(curve, t0, t1);
    const int count = std::clamp(static_cast<int>(std::ceil(length / step)), kMinSamples, 200000);
    Polyline line;
    for (int k = 0; k <= count; ++k) {
        const gp_Pnt p = curve.Value(t0 + (t1 - t0) * k / count);
        line.push_back({p.X(), p.Y(), p.Z()});
    }
    return line;
}

std::vector<Polyline> SampleAll(const std::vector<TopoDS_Edge>& edges, double step) {
    std::vector<Polyline> lines;
    for (const TopoDS_Edge& edge : edges) lines.push_back(Sample(edge, step));
    return lines;
}

// The edges of a saved curve file, in file order.
std::vector<TopoDS_Edge> ReadEdges(const std::filesystem::path& path) {
    TopoDS_Shape shape;
    BRep_Builder builder;
    EXPECT_TRUE(BRepTools::Read(shape, path.string().c_str(), builder)) << path;
    std::vector<TopoDS_Edge> edges;
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_EDGE) edges.push_back(TopoDS::Edge(it.Value()));
    return edges;
}

// What a saved edge is: a straight line, a circular arc (a saved arc is the rational
// B-spline of its circle: every sample lies on the circle through three of them), or
// something else.
struct Kinds {
    int lines = 0;
    int arcs = 0;
    int others = 0;
    std::vector<double> radii;
};

Kinds Classify(const std::vector<TopoDS_Edge>& edges) {
    Kinds kinds;
    for (const TopoDS_Edge& edge : edges) {
        const BRepAdaptor_Curve curve(edge);
        if (curve.GetType() == GeomAbs_Line) {
            ++kinds.lines;
            continue;
        }
        const double t0 = curve.FirstParameter();
        const double t1 = curve.LastParameter();
        const GC_MakeCircle through(curve.Value(t0), curve.Value(0.5 * (t0 + t1)), curve.Value(t1));
        bool onCircle = through.IsDone();
        double radius = 0.0;
        if (onCircle) {
            const gp_Circ circle = through.Value()->Circ();
            radius = circle.Radius();
            for (int k = 0; k <= 64 && onCircle; ++k)
                onCircle = circle.Distance(curve.Value(t0 + (t1 - t0) * k / 64)) <= kExact * std::max(1.0, radius);
        }
        if (onCircle) {
            ++kinds.arcs;
            kinds.radii.push_back(radius);
        } else {
            ++kinds.others;
        }
    }
    return kinds;
}

// Largest distance of any sample from the chain's plane.
double OffPlane(const Plane& plane, const std::vector<Polyline>& lines) {
    const gp_Vec normal = plane.x.Crossed(plane.y);
    double worst = 0.0;
    for (const Polyline& line : lines)
        for (const linearctest::Point3& p : line)
            worst = std::max(worst, std::fabs(gp_Vec(plane.origin, gp_Pnt(p[0], p[1], p[2])).Dot(normal)));
    return worst;
}

struct Converted {
    RunResult run;
    std::vector<TopoDS_Edge> edges;
    Kinds kinds;
    double deviation = 0.0;
    std::string Summary() const {
        return std::to_string(kinds.lines) + " lines, " + std::to_string(kinds.arcs) + " arcs, " +
               std::to_string(kinds.others) + " others, deviation " + Plane::Text(deviation);
    }
};

// Writes `input` to "in.brep", runs `function` on it with the lcs and `options`
// (", KeepId, MinRadius, MaxRadius" or nothing) and saves the result to "out.brep";
// prints the input's id and the result's.
Converted Convert(const TempFolder& folder, const Plane& plane, const std::vector<TopoDS_Edge>& input,
                  const std::string& function, double fitTolerance, const std::string& options = "") {
    Converted converted;
    WriteEdges(folder.Path() / "in.brep", input);
    const std::string script =
        "c = load(\"in.brep\")\n"
        "r = " +
        function + "(c, " + Plane::Text(fitTolerance) + ", " + plane.Lcs() + options +
        ")\n"
        "save(r, \"out.brep\")\n"
        "print(c)\n"
        "print(r)\n";
    converted.run = RunScript(folder, script);
    EXPECT_EQ(converted.run.exitStatus, 0) << converted.run.err;
    EXPECT_EQ(converted.run.err, "");
    if (converted.run.exitStatus != 0) return converted;
    converted.edges = ReadEdges(folder.Path() / "out.brep");
    converted.kinds = Classify(converted.edges);
    const double step = kSampleStepPart * fitTolerance;
    const std::vector<Polyline> output = SampleAll(converted.edges, step);
    converted.deviation = linearctest::TwoSidedDeviation(SampleAll(input, step), output, 2.0 * fitTolerance);
    EXPECT_LE(converted.deviation, fitTolerance * (1.0 + kDeviationSlack)) << converted.Summary();
    EXPECT_LE(OffPlane(plane, output), kExact);
    EXPECT_EQ(converted.kinds.others, 0) << converted.Summary();
    return converted;
}

// Both functions on a profile with fillets and arcs and on a 2000-chord polyline of
// a circle: within the tolerance both ways, and few primitives.
TEST(LineArcScripts, ConvertCurveFilesToLinesAndArcs) {
    const Plane plane;
    struct Row {
        const char* what;
        std::function<std::vector<TopoDS_Edge>(const Plane&)> input;
        double fitTolerance;
        int minLines, maxLines;
        int minArcs, maxArcs;
        double arcRadius;  // every arc's, when not 0
    };
    const std::vector<Row> rows = {
        // The fillet and the chamfer become sharp corners; the arc of radius 3 stays.
        {"turned profile", TurnedProfile, 0.05, 5, 5, 1, 1, 3.0},
        // 2000 chords: an arc of nearly a full turn and at most one chord (a full
        // circle is no arc of the kit's), or a few arcs.
        {"2000-chord polyline of a circle", [](const Plane& p) { return CirclePolyline(p, 2000); }, 0.01, 0, 1, 1, 3,
         0.0},
    };
    for (const Row& row : rows) {
        for (const std::string function : {"ZOKH_ConvertToLineAndArcs", "ZOKH_ConvertToLineAndArcsRevolved"}) {
            SCOPED_TRACE(std::string(row.what) + ", " + function);
            TempFolder folder;
            const Converted c = Convert(folder, plane, row.input(plane), function, row.fitTolerance);
            EXPECT_GE(c.kinds.lines, row.minLines) << c.Summary();
            EXPECT_LE(c.kinds.lines, row.maxLines) << c.Summary();
            EXPECT_GE(c.kinds.arcs, row.minArcs) << c.Summary();
            EXPECT_LE(c.kinds.arcs, row.maxArcs) << c.Summary();
            for (const double radius : c.kinds.radii) {
                if (row.arcRadius > 0.0) {
                    EXPECT_NEAR(radius, row.arcRadius, kExact) << c.Summary();
                }
            }
            // A new entity: the result's id is not the input's.
            const std::vector<double> ids = NumbersIn(c.run.out);
            ASSERT_EQ(ids.size(), 2u) << c.run.out;
            EXPECT_NE(ids[0], ids[1]);
        }
    }
}

// KeepId: the result carries the input's id and saving the input saves the new
// curves; without it the input keeps its curves.
TEST(LineArcScripts, KeepIdReplacesTheInputsCurves) {
    const Plane plane;
    for (const int keepId : {0, 1}) {
        SCOPED_TRACE(keepId ? "KeepId" : "new entity");
        TempFolder folder;
        const std::vector<TopoDS_Edge> input = CirclePolyline(plane, 200);
        const Converted c =
            Convert(folder, plane, input, "ZOKH_ConvertToLineAndArcs", 0.01, ", " + std::to_string(keepId));
        const std::vector<double> ids = NumbersIn(c.run.out);
        ASSERT_EQ(ids.size(), 2u) << c.run.out;
        EXPECT_EQ(ids[0] == ids[1], keepId == 1);
        const RunResult again = RunScript(folder,
                                          "c = load(\"in.brep\")\n"
                                          "r = ZOKH_ConvertToLineAndArcs(c, 0.01, " +
                                              plane.Lcs() + ", " + std::to_string(keepId) +
                                              ")\n"
                                              "save(c, \"input-after.brep\")\n");
        ASSERT_EQ(again.exitStatus, 0) << again.err;
        const std::vector<TopoDS_Edge> after = ReadEdges(folder.Path() / "input-after.brep");
        EXPECT_EQ(after.size(), keepId ? c.edges.size() : input.size());
        const double step = kSampleStepPart * 0.01;
        EXPECT_LE(
            linearctest::TwoSidedDeviation(SampleAll(after, step), SampleAll(keepId ? c.edges : input, step), 0.1),
            kExact);
    }
}

// The function's refusals reach the script as errors with their messages.
TEST(LineArcScripts, RefusalsReachTheScript) {
    const Plane plane;
    struct Row {
        const char* what;
        std::vector<TopoDS_Edge> input;
        std::string arguments;
        std::string error;
    };
    const std::vector<Row> rows = {
        {"one line shorter than fitTolerance", Drawing(plane).Line(1, 1, 1.4, 1).Edges(), "0.5, " + plane.Lcs(),
         "Single short line smaller than fitTolerance is not allowed."},
        {"the world XY plane for a chain that is not in it", TurnedProfile(plane),
         "0.05, [{0, 0, 0}, {1, 0, 0}, {0, 1, 0}]", "Input curves are not in plane"},
        {"parallel axes", TurnedProfile(plane), "0.05, [{0, 0, 0}, {1, 0, 0}, {2, 0, 0}]",
         "Bad pair of X and Y axes given"},
        // Once a crash in the subdivision, a fault in the kit's knot insertion or a
        // run of minutes: refused at once.
        {"a fitTolerance of 1e-320", TurnedProfile(plane), "1e-320, " + plane.Lcs(),
         "fitTolerance is below what double precision resolves at the size of the curves"},
        {"the smallest double as fitTolerance", TurnedProfile(plane), "4.9e-324, " + plane.Lcs(),
         "fitTolerance is below what double precision resolves at the size of the curves"},
        {"a fitTolerance of 1e-15", TurnedProfile(plane), "1e-15, " + plane.Lcs(),
         "fitTolerance is below what double precision resolves at the size of the curves"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        WriteEdges(folder.Path() / "in.brep", row.input);
        const RunResult result = RunScript(folder,
                                           "c = load(\"in.brep\")\n"
                                           "r = ZOKH_ConvertToLineAndArcs(c, " +
                                               row.arguments + ")\n");
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err, "error: " + row.error + " (line 2)\n");
    }
}

}  // namespace
