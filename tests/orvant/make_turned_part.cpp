// Writes the demo's turned part, a shaft turned about the X axis, as a .brep file:
//
//     make_turned_part examples/turned-part.brep
//
// Its profile (x along the axis, y the radius, millimetres), revolved once about the
// X axis: a bore of radius 6 and depth 18 from the left end, a chamfer, a collar of
// radius 14.5, a shoulder down to 10 with a groove 4 wide and 2 deep, a cone up to
// radius 18, and a rounded end (fillet radius 5) at x = 75. The solid reaches the
// axis from the bore's bottom to the right end, so the contour's inner profile runs
// at radius 6 along the bore and on the axis after it.
//
// Built with the tests (tests/orvant); the demo test checks that the bundled
// examples/turned-part.brep is what it makes.
#include <cmath>
#include <cstdio>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>

namespace {

constexpr double kPi = 3.14159265358979323846;

gp_Pnt P(double x, double y) { return gp_Pnt(x, y, 0.0); }

TopoDS_Shape TurnedPart() {
    // Counter-clockwise round the profile, starting at the bore's mouth.
    const std::vector<gp_Pnt> before = {P(0, 6),  P(0, 13), P(1.5, 14.5), P(20, 14.5), P(20, 10), P(30, 10),
                                        P(30, 8), P(34, 8), P(34, 10),    P(45, 10),   P(55, 18), P(70, 18)};
    const std::vector<gp_Pnt> after = {P(75, 13), P(75, 0), P(18, 0), P(18, 6), P(0, 6)};
    BRepBuilderAPI_MakeWire wire;
    for (std::size_t i = 0; i + 1 < before.size(); ++i)
        wire.Add(BRepBuilderAPI_MakeEdge(before[i], before[i + 1]).Edge());
    // The rounded end: a quarter circle about (70, 13) from (70, 18) to (75, 13).
    const double c = 5.0 * std::cos(kPi / 4);
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(P(70, 18), P(70 + c, 13 + c), P(75, 13)).Value()).Edge());
    for (std::size_t i = 0; i + 1 < after.size(); ++i) wire.Add(BRepBuilderAPI_MakeEdge(after[i], after[i + 1]).Edge());
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
    return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 2.0 * kPi).Shape();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_turned_part OUTPUT.brep\n");
        return 2;
    }
    try {
        const TopoDS_Shape part = TurnedPart();
        if (!BRepCheck_Analyzer(part).IsValid()) {
            std::fprintf(stderr, "make_turned_part: the solid is not valid\n");
            return 1;
        }
        if (!BRepTools::Write(part, argv[1])) {
            std::fprintf(stderr, "make_turned_part: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const Standard_Failure& failure) {
        std::fprintf(stderr, "make_turned_part: %s\n", failure.GetMessageString());
        return 1;
    }
    std::printf("wrote %s\n", argv[1]);
    return 0;
}
