// Pictures of curve arrays (CurveSvgWriter.h): the plane they are drawn in, the
// drawing's coordinates, the document's validity (checked with xmllint and by
// rendering it to PNG with rsvg-convert where those tools are installed) and the
// errors.
#include "CurveSvgWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwLine.h"
#include "VantorTestSupport.h"

using namespace vantortest;

namespace {

// Curves owned by the test, in their own context.
class Curves {
  public:
    // The destructor body runs before the members are destroyed, so the curves are deleted while
    // the context they were made in still exists. A null entry would do no harm here, because
    // deleting a null pointer does nothing.
    ~Curves() {
        for (ULONG i = 0; i < array.GetSize(); ++i) delete array[i];
    }
    // Adding a curve hands it over to this object, so a test must not delete it as well.
    void Add(IwCurve* curve) { array.Add(curve); }
    void Polygon(const std::vector<IwVector3d>& corners) {
        for (std::size_t i = 0; i < corners.size(); ++i)
            Add(MakeLine(context, corners[i], corners[(i + 1) % corners.size()]));
    }
    IwContext context;
    CurveArray array;
};

std::string Svg(const CurveArray& curves) {
    std::string svg, errorText;
    // A failure is recorded but does not stop the caller, since the ASSERT macros cannot be used
    // in a function that returns a value.
    EXPECT_EQ(Orvant::MakeCurvesSvg(curves, svg, errorText), IW_SUCCESS) << errorText;
    return svg;
}

// The points of every polyline of the document, in picture coordinates.
std::vector<std::vector<std::pair<double, double>>> Polylines(const std::string& svg) {
    std::vector<std::vector<std::pair<double, double>>> polylines;
    // The part [^>]* keeps a match inside one tag, and group 1 is the text between the quotes of
    // the points attribute. The raw string needs its own delimiter because the pattern itself
    // contains a parenthesis followed by a quote.
    const std::regex polyline(R"re(<polyline [^>]*points="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), polyline); it != std::sregex_iterator(); ++it) {
        std::vector<std::pair<double, double>> points;
        std::istringstream in((*it)[1].str());
        std::string pair;
        // Points are separated by white space and each is written x,y. For "12.5,40" the comma is
        // at index 4, so the halves read are 12.5 and 40.
        while (in >> pair) {
            const std::size_t comma = pair.find(',');
            points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
        }
        polylines.push_back(points);
    }
    return polylines;
}

bool HaveTool(const char* tool) {
    // The shell's exit status is 0 just when it finds the command. Both output streams are
    // discarded to keep the test log readable.
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

std::string TempPath(const std::string& name) {
    // The process id keeps test programs that run side by side from overwriting each other's
    // files.
    return ::testing::TempDir() + "svg-" + std::to_string(getpid()) + "-" + name;
}

TEST(CurveSvgWriter, DrawsACurveArrayOfTheXYPlaneWithXToTheRightAndYUp) {
    Curves curves;
    curves.Polygon({{0, -1, 0}, {10, -1, 0}, {10, 2, 0}, {0, 2, 0}});  // 10 wide, 3 high
    IwAxis2Placement plane;
    std::string errorText;
    ASSERT_EQ(Orvant::CurvePicturePlane(curves.array, plane, errorText), IW_SUCCESS);
    EXPECT_LT(plane.GetXAxis().DistanceBetween(IwVector3d(1, 0, 0)), 1e-9);
    EXPECT_LT(plane.GetYAxis().DistanceBetween(IwVector3d(0, 1, 0)), 1e-9);

    const std::string svg = Svg(curves.array);
    // Searching backwards from position 0 can match only at the start of the text, so a result of
    // 0 means that the document begins with this header.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0),
              0u);
    EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
    EXPECT_NE(svg.find("u = (1, 0, 0) to the right, v = (0, 1, 0) up; 4 curves"), std::string::npos);
    const auto polylines = Polylines(svg);
    ASSERT_EQ(polylines.size(), 4u);
    // The first line runs from (0, -1) to (10, -1): to the right; the second upwards
    // (picture y falls), 3 / 10 as long.
    const auto& bottom = polylines[0];
    const auto& right = polylines[1];
    // Picture units per model unit, taken from the 10 long bottom line. If that line were 500 wide
    // in the picture, the scale would be 50 and the 3 high right side would have to measure 150.
    const double scale = (bottom.back().first - bottom.front().first) / 10.0;
    EXPECT_GT(scale, 0.0);
    EXPECT_NEAR(bottom.back().second, bottom.front().second, 1e-9);
    EXPECT_NEAR(right.front().first, bottom.back().first, 0.01);
    EXPECT_NEAR(right.front().second - right.back().second, 3.0 * scale, 0.02);
    // The picture's axes cross the drawing: v = 0 one unit above the bottom line,
    // u = 0 along the left one.
    const std::regex line(R"re(<line x1="([0-9.]+)" y1="([0-9.]+)" x2="([0-9.]+)" y2="([0-9.]+)"/>)re");
    // The two searches depend on the order in which the axes are written: the first line element
    // found has to be v = 0, the second u = 0. Groups 1 to 4 are x1, y1, x2 and y2.
    std::smatch axis;
    ASSERT_TRUE(std::regex_search(svg, axis, line));
    // The bottom line lies at v = -1. Picture y grows downwards, so v = 0 is found at the bottom
    // line's y minus one scale. Both ends are compared, which also shows that the axis is level.
    EXPECT_NEAR(std::stod(axis[2]), bottom.front().second - scale, 0.02);
    EXPECT_NEAR(std::stod(axis[4]), bottom.front().second - scale, 0.02);
    // The remaining text is copied into a named string because the match keeps iterators into the
    // string it searched, and the next search overwrites the match.
    const std::string rest = axis.suffix();
    ASSERT_TRUE(std::regex_search(rest, axis, line));
    EXPECT_NEAR(std::stod(axis[1]), bottom.front().first, 0.02);
    EXPECT_NEAR(std::stod(axis[3]), bottom.front().first, 0.02);

    // Off the axes, none is drawn.
    Curves away;
    // This triangle covers u from 1 to 10 and v from 2 to 5, so neither u = 0 nor v = 0 passes
    // through it.
    away.Polygon({{1, 2, 0}, {10, 2, 0}, {10, 5, 0}});
    // The longer text includes the closing tag of the group. Both searches give the same position
    // when the first dashed group closes straight after its opening tag, with no line in between.
    EXPECT_EQ(Svg(away.array).find("stroke-dasharray=\"6 4\">\n</g>"), Svg(away.array).find("stroke-dasharray"));
}

TEST(CurveSvgWriter, FindsThePlaneOfATiltedContour) {
    // A closed contour in the plane through (1, 2, 3) spanned by (1, 1, 0) and (0, 0, 1):
    // lines, a cubic and an arc.
    Curves curves;
    const IwVector3d origin(1, 2, 3);
    IwVector3d e1(1, 1, 0);
    // With e1 at unit length, u and v are both true lengths, so P(8, 0) is 8 away from the origin,
    // at about (6.657, 7.657, 3).
    e1.Unitize();
    const IwVector3d e2(0, 0, 1);
    const auto P = [&](double u, double v) { return origin + e1 * u + e2 * v; };
    curves.Add(MakeLine(curves.context, P(0, 0), P(8, 0)));
    const IwControlPoint points[4] = {{P(8, 0).x(), P(8, 0).y(), P(8, 0).z(), IwControlPoint::kNoWeight},
                                      {P(9, 1).x(), P(9, 1).y(), P(9, 1).z(), IwControlPoint::kNoWeight},
                                      {P(9, 2).x(), P(9, 2).y(), P(9, 2).z(), IwControlPoint::kNoWeight},
                                      {P(8, 3).x(), P(8, 3).y(), P(8, 3).z(), IwControlPoint::kNoWeight}};
    // A cubic with four control points needs 4 + 3 + 1 = 8 knots. The constructor below takes the
    // last indices, 3 and 7, not the counts. The fourfold end knots make the curve start at P(8,
    // 0) and end at P(8, 3), where it meets its neighbours.
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    curves.Add(new (curves.context) IwBSplineCurve(3, 3, 7, 3, points, knots));
    curves.Add(MakeLine(curves.context, P(8, 3), P(0, 3)));
    IwAxis2Placement arcPlane;
    // The angle is measured from e2 towards -e1 about the centre P(0, 1.5): 0 degrees is P(0, 3),
    // 90 degrees is P(-1.5, 1.5) and 180 degrees is P(0, 0), which closes the contour.
    arcPlane.SetCanonical(P(0, 1.5), e2, e1 * -1.0);  // from P(0, 3) round by -u to P(0, 0)
    curves.Add(new (curves.context) IwCircle(arcPlane, IwExtent1d(0, 180), 1.5));

    IwAxis2Placement plane;
    std::string errorText;
    ASSERT_EQ(Orvant::CurvePicturePlane(curves.array, plane, errorText), IW_SUCCESS) << errorText;
    const IwVector3d normal = e1.Cross(e2);
    // The absolute value accepts a plane seen from either side; the two axis checks below then
    // settle the directions.
    EXPECT_NEAR(std::fabs(plane.GetXAxis().Cross(plane.GetYAxis()).Dot(normal)), 1.0, 1e-9);
    EXPECT_NEAR(plane.GetXAxis().Dot(plane.GetYAxis()), 0.0, 1e-12);
    // u is the projection of the world X axis, v the vertical of the plane.
    EXPECT_LT(plane.GetXAxis().DistanceBetween(e1), 1e-9);
    EXPECT_LT(plane.GetYAxis().DistanceBetween(e2), 1e-9);
    // Each curve gives one polyline, the cubic and the arc included, however many points they
    // need.
    EXPECT_EQ(Polylines(Svg(curves.array)).size(), 4u);
}

TEST(CurveSvgWriter, WritesAValidDocumentThatRendersToAPicture) {
    Curves curves;
    curves.Polygon({{0, 2, 0}, {10, 2, 0}, {10, 5, 0}, {0, 5, 0}});
    const std::string path = TempPath("contour.svg");
    std::string errorText;
    ASSERT_EQ(Orvant::WriteCurvesSvg(curves.array, path, errorText), IW_SUCCESS) << errorText;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The file has to hold exactly the text that MakeCurvesSvg returns for the same curves, so the
    // checks of that text apply to the file too.
    EXPECT_EQ(text.str(), Svg(curves.array));

    if (HaveTool("xmllint")) {
        EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
    }
    // GTEST_SKIP leaves the test at once, so the file has to be removed before it.
    if (!HaveTool("rsvg-convert")) {
        std::remove(path.c_str());
        GTEST_SKIP() << "rsvg-convert (Debian: librsvg2-bin) is not installed; the document was not rendered";
    }
    const std::string png = TempPath("contour.png");
    ASSERT_EQ(std::system(("rsvg-convert -o " + png + " " + path).c_str()), 0);
    std::ifstream image(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
    // The signature takes 8 bytes and the header chunk's length and type another 8, so the width
    // starts at byte 16 and the height at byte 20. Big(20) reads up to byte 23, which must exist.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The PNG's size is the document's.
    const auto Big = [&](std::size_t at) {
        // Reads four bytes, the most significant first: 0, 0, 1, 244 gives 256 + 244 = 500. The
        // casts matter where char is signed, since a byte such as 244 would otherwise be negative
        // and spoil the higher bits.
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    std::smatch size;
    // The match refers into the string it searched, so the text needs a name that lives as long as
    // size is read.
    const std::string svg = text.str();
    ASSERT_TRUE(std::regex_search(svg, size, std::regex(R"re(width="(\d+)" height="(\d+)")re")));
    EXPECT_EQ(Big(16), static_cast<unsigned>(std::stoi(size[1])));
    EXPECT_EQ(Big(20), static_cast<unsigned>(std::stoi(size[2])));
    std::remove(path.c_str());
    std::remove(png.c_str());
}

TEST(CurveSvgWriter, ReportsCurvesItCannotDrawAndFilesItCannotWrite) {
    Curves curves;
    curves.Add(MakeLine(curves.context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)));
    std::string svg, errorText;
    // The curves are fine here; it is the missing folder that makes the call fail. Only the
    // beginning of the message is compared.
    EXPECT_EQ(Orvant::WriteCurvesSvg(curves.array, "/nonexistent-folder/x.svg", errorText), IW_ERR_GENERIC);
    EXPECT_EQ(errorText.rfind("Cannot write \"/nonexistent-folder/x.svg\": ", 0), 0u) << errorText;

    // Error texts count curves from 0: the line is curve 0 and the null entry curve 1. Setting the
    // size back to 1 drops the null, so the spline added next is curve 1 again.
    curves.array.Add(nullptr);
    EXPECT_EQ(Orvant::MakeCurvesSvg(curves.array, svg, errorText), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(errorText, "curve 1 of the curve array is null");
    curves.array.SetSize(1);

    const IwControlPoint points[4] = {{0, 1, 0, IwControlPoint::kNoWeight},
                                      {1, 1, 0, IwControlPoint::kNoWeight},
                                      {2, 1, 0, IwControlPoint::kNoWeight},
                                      {3, 1, 0, IwControlPoint::kNoWeight}};
    // The knots fall from 1 to 0. The curve can still be constructed and is owned by the array
    // like the others; it is drawing it that fails, with another code than a null entry.
    const double backwards[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    curves.Add(new (curves.context) IwBSplineCurve(3, 3, 7, 3, points, backwards));
    EXPECT_EQ(Orvant::MakeCurvesSvg(curves.array, svg, errorText), IW_ERR_GENERIC);
    EXPECT_EQ(errorText, "curve 1 of the curve array cannot be drawn");

    // An empty array is no error. It gives a complete document whose caption counts 0 curves.
    const CurveArray none;
    EXPECT_EQ(Orvant::MakeCurvesSvg(none, svg, errorText), IW_SUCCESS);
    EXPECT_NE(svg.find("0 curves"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
