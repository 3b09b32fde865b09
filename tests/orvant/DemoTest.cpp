// The bundled demo (`make demo`: examples/run-demo.sh with the build folder) computes
// the rotational contour of the example's turned part and writes it as .brep and .svg.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TopoDS_Shape ReadShape(const std::string& path) {
    TopoDS_Shape shape;
    BRep_Builder builder;
    EXPECT_TRUE(BRepTools::Read(shape, path.c_str(), builder)) << path;
    return shape;
}

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
    int n = 0;
    for (TopExp_Explorer e(shape, kind); e.More(); e.Next()) ++n;
    return n;
}

// The bundled part is what its generator makes: the same faces and the same volume.
TEST(Demo, TheBundledPartIsWhatItsGeneratorMakes) {
    const std::filesystem::path made = std::filesystem::temp_directory_path() / "orvant-demo-turned-part.brep";
    const std::string command = std::string("'") + MAKE_TURNED_PART + "' '" + made.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const TopoDS_Shape bundled = ReadShape(DEMO_PART);
    const TopoDS_Shape fresh = ReadShape(made.string());
    std::filesystem::remove(made);
    EXPECT_EQ(Count(fresh, TopAbs_FACE), Count(bundled, TopAbs_FACE));
    EXPECT_EQ(Count(fresh, TopAbs_EDGE), Count(bundled, TopAbs_EDGE));
    GProp_GProps a, b;
    BRepGProp::VolumeProperties(bundled, a);
    BRepGProp::VolumeProperties(fresh, b);
    EXPECT_GT(a.Mass(), 0.0);
    EXPECT_NEAR(a.Mass(), b.Mass(), 1e-9 * a.Mass());
}

TEST(Demo, WritesTheContourOfTheTurnedPart) {
    const std::filesystem::path out = std::filesystem::path(BUILD_DIR) / "demo";
    std::filesystem::remove_all(out);
    const std::string command = std::string("sh '") + DEMO_SCRIPT + "' '" + BUILD_DIR + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    // Three results, each the id of a new curve array.
    const std::string marker = "prints:\n";
    const std::size_t printed = output.find(marker);
    ASSERT_NE(printed, std::string::npos) << output;
    const std::string results =
        output.substr(printed + marker.size(), output.find("== The contour and") - printed - marker.size());
    EXPECT_EQ(std::count(results.begin(), results.end(), '#'), 3) << output;

    // The contour spans the part: x from 0 to 75 along the axis, y from 0 to the cone's
    // largest radius of 18.
    TopoDS_Shape contour;
    BRep_Builder builder;
    ASSERT_TRUE(BRepTools::Read(contour, (out / "turned-part-contour.brep").string().c_str(), builder));
    int edges = 0;
    for (TopExp_Explorer e(contour, TopAbs_EDGE); e.More(); e.Next()) ++edges;
    EXPECT_GT(edges, 10);
    Bnd_Box box;
    BRepBndLib::AddOptimal(contour, box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, 0.0, 0.05);
    EXPECT_NEAR(x1, 75.0, 0.05);
    EXPECT_NEAR(y0, 0.0, 0.05);
    EXPECT_NEAR(y1, 18.0, 0.05);
    EXPECT_NEAR(z0, 0.0, 1e-6);  // the box keeps the edges' tolerance
    EXPECT_NEAR(z1, 0.0, 1e-6);

    for (const char* picture : {"turned-part-contour.svg", "turned-part-lines-arcs.svg"}) {
        std::ifstream in(out / picture);
        const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << picture;
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << picture;
    }

    // The lines and arcs: the rounded end (radius 5) has become an arc, and the whole
    // stays within the fit tolerance 0.01 of the contour.
    const TopoDS_Shape converted = ReadShape((out / "turned-part-lines-arcs.brep").string());
    int lines = 0, others = 0;
    for (TopExp_Explorer e(converted, TopAbs_EDGE); e.More(); e.Next()) {
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(e.Current()), first, last);
        ASSERT_FALSE(curve.IsNull());
        (curve->DynamicType() == STANDARD_TYPE(Geom_Line) ? lines : others) += 1;
    }
    EXPECT_GE(lines, 10);
    EXPECT_GE(others, 1);
    Bnd_Box convertedBox;
    BRepBndLib::AddOptimal(converted, convertedBox, false, false);
    double cx0, cy0, cz0, cx1, cy1, cz1;
    convertedBox.Get(cx0, cy0, cz0, cx1, cy1, cz1);
    EXPECT_NEAR(cx0, x0, 0.01);
    EXPECT_NEAR(cx1, x1, 0.01);
    EXPECT_GE(cy0, -1e-6);  // the revolved variant keeps y >= 0
    EXPECT_NEAR(cy1, y1, 0.01);
}

}  // namespace
