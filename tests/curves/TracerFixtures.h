#pragma once
// Figures of the planar contour tracer's tests: kit curves in the XY plane made in a
// test's own context, and the filled region they bound, so that the traced chain can
// be checked against the true outline by dense sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwContext.h"
#include "IwLine.h"

namespace tracertest {

constexpr double kPi = 3.14159265358979323846;

inline IwVector3d P(double x, double y) { return IwVector3d(x, y, 0.0); }

inline IwCurve* Line(IwContext& context, const IwVector3d& a, const IwVector3d& b) {
    IwLine* line = nullptr;
    EXPECT_EQ(IwLine::CreateLineSegment(context, 3, a, b, line, nullptr), IW_SUCCESS);
    return line;
}

// The arc about `centre` from startDegrees to endDegrees, counter-clockwise.
inline IwCurve* Arc(IwContext& context, const IwVector3d& centre, double radius, double startDegrees,
                    double endDegrees) {
    const IwAxis2Placement frame(centre, P(1, 0), P(0, 1));
    return new (context) IwCircle(frame, IwExtent1d(startDegrees, endDegrees), radius, 3, nullptr);
}

inline IwCurve* CubicBezier(IwContext& context, const std::vector<IwVector3d>& poles) {
    std::vector<IwControlPoint> cps;
    for (const IwVector3d& p : poles) cps.push_back({p.x(), p.y(), p.z(), IwControlPoint::kNoWeight});
    const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
    return new (context) IwBSplineCurve(3, 3, 7, 3, cps.data(), knots.data(), nullptr);
}

// The closed polygon through `corners` as one line per side, in order.
inline std::vector<IwCurve*> Polygon(IwContext& context, const std::vector<IwVector3d>& corners) {
    std::vector<IwCurve*> sides;
    for (size_t i = 0; i < corners.size(); ++i)
        sides.push_back(Line(context, corners[i], corners[(i + 1) % corners.size()]));
    return sides;
}

// Point-in-polygon by the even-odd rule.
inline bool InPolygon(const std::vector<IwVector3d>& polygon, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const IwVector3d& a = polygon[i];
        const IwVector3d& b = polygon[j];
        if ((a.y() > y) != (b.y() > y) && x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x()) inside = !inside;
    }
    return inside;
}

inline bool InDisk(const IwVector3d& centre, double radius, double x, double y) {
    return std::hypot(x - centre.x(), y - centre.y()) < radius;
}

inline std::vector<IwVector3d> Rectangle(double x0, double y0, double x1, double y1) {
    return {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
}

// Dense samples of `curve` (for regions bounded by free-form curves).
inline std::vector<IwVector3d> Samples(const IwCurve& curve, int count) {
    std::vector<IwVector3d> points;
    const IwExtent1d interval = curve.GetNaturalInterval();
    for (int i = 0; i <= count; ++i) {
        IwVector3d p;
        EXPECT_EQ(curve.EvaluatePoint(interval.Evaluate(static_cast<double>(i) / count), p), IW_SUCCESS);
        points.push_back(p);
    }
    return points;
}

// 8-point Gauss-Legendre rule on [-1, 1]: exact for polynomials up to degree 15.
constexpr double kGaussNodes[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                                   0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
constexpr double kGaussWeights[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                                     0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

// The area between the cubic Bezier curve with these poles and its chord, by
// Green's theorem on its own polynomial: 1/2 of the integral of x y' - y x' (exact
// for the degree-5 integrand).
inline double BezierArea(const std::vector<IwVector3d>& q) {
    const auto point = [&](double t, int k) {  // coordinate k of B(t) and of B'(t)
        const double u = 1.0 - t;
        const double b = u * u * u * q[0][k] + 3 * u * u * t * q[1][k] + 3 * u * t * t * q[2][k] + t * t * t * q[3][k];
        const double d =
            3 * (u * u * (q[1][k] - q[0][k]) + 2 * u * t * (q[2][k] - q[1][k]) + t * t * (q[3][k] - q[2][k]));
        return std::make_pair(b, d);
    };
    double twice = 0.0;
    for (int i = 0; i < 8; ++i) {
        const double t = 0.5 * (kGaussNodes[i] + 1.0);
        const auto x = point(t, 0);
        const auto y = point(t, 1);
        twice += 0.5 * kGaussWeights[i] * (x.first * y.second - y.first * x.second);
    }
    // The chord back from the end to the start closes the loop.
    twice += q[3][0] * q[0][1] - q[0][0] * q[3][1];
    return std::fabs(0.5 * twice);
}

// A figure: its curves (made in the given context, owned by the caller) and the
// union of the regions they fill, as an inside test; the exact length of its outer
// boundary and the area it encloses (0: not given). `joinTolerance` is how far apart
// the traced pieces may end and still count as joined (the modelling tolerance for
// figures drawn with gaps below it).
struct Figure {
    std::string name;
    std::vector<IwCurve*> curves;
    std::function<bool(double, double)> inside;
    double outlineLength;
    double area = 0.0;
    double joinTolerance = 1e-4;
};

using FigureMaker = std::function<Figure(IwContext&)>;

inline std::vector<FigureMaker> AllFigures() {
    std::vector<FigureMaker> figures;
    // Four lines, shuffled and partly reversed.
    figures.push_back([](IwContext& c) {
        return Figure{"square of shuffled lines",
                      {Line(c, P(1, 1), P(0, 1)), Line(c, P(0, 0), P(0, 1)), Line(c, P(1, 1), P(1, 0)),
                       Line(c, P(0, 0), P(1, 0))},
                      [](double x, double y) { return x > 0 && x < 1 && y > 0 && y < 1; },
                      4.0,
                      1.0};
    });
    // A rectangle with a circle over its right side: the trace follows the circle
    // outside the rectangle and leaves out the side inside the circle.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 4, 2));
        curves.push_back(Arc(c, P(4, 1), 0.8, 0, 360));
        return Figure{
            "rectangle with a circle over a side", curves,
            [](double x, double y) { return (x > 0 && x < 4 && y > 0 && y < 2) || InDisk(P(4, 1), 0.8, x, y); },
            12.0 - 1.6 + kPi * 0.8, 8.0 + kPi * 0.32};
    });
    // An island inside: neither the inner square nor the inner circle is outline.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 3, 3));
        for (IwCurve* side : Polygon(c, Rectangle(0.5, 0.5, 1.5, 1.5))) curves.push_back(side);
        curves.push_back(Arc(c, P(2.2, 2.2), 0.4, 30, 390));
        return Figure{"square with islands", curves,
                      [](double x, double y) { return x > 0 && x < 3 && y > 0 && y < 3; }, 12.0, 9.0};
    });
    // Two squares touching at one corner: the outline passes the corner twice.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 1, 1));
        for (IwCurve* side : Polygon(c, Rectangle(1, 1, 2, 2))) curves.push_back(side);
        return Figure{
            "squares touching at a corner", curves,
            [](double x, double y) { return (x > 0 && x < 1 && y > 0 && y < 1) || (x > 1 && x < 2 && y > 1 && y < 2); },
            8.0, 2.0};
    });
    // A small square against the middle of a big one's side: the shared stretch
    // lies inside the union.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 2, 2));
        for (IwCurve* side : Polygon(c, Rectangle(2, 0.5, 3, 1.5))) curves.push_back(side);
        return Figure{"squares sharing part of a side", curves,
                      [](double x, double y) {
                          return (x > 0 && x < 2 && y > 0 && y < 2) || (x > 2 && x < 3 && y > 0.5 && y < 1.5);
                      },
                      10.0, 5.0};
    });
    // An inner stroke that meets the bottom side in a T.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 2, 2));
        curves.push_back(Line(c, P(1, 1.2), P(1, 0)));
        return Figure{"square with an inner T", curves,
                      [](double x, double y) { return x > 0 && x < 2 && y > 0 && y < 2; }, 8.0, 4.0};
    });
    // A triangle whose tip touches the middle of a square's side (a T at the tip).
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 2, 2));
        for (IwCurve* side : Polygon(c, {P(2, 1), P(3, 0.4), P(3, 1.6)})) curves.push_back(side);
        const std::vector<IwVector3d> triangle = {P(2, 1), P(3, 0.4), P(3, 1.6)};
        return Figure{
            "triangle touching a side", curves,
            [triangle](double x, double y) { return (x > 0 && x < 2 && y > 0 && y < 2) || InPolygon(triangle, x, y); },
            8.0 + 2.0 * std::hypot(1.0, 0.6) + 1.2, 4.6};
    });
    // Two triangles whose lowest corners touch: the trace starts at the corner that
    // the outline passes twice.
    figures.push_back([](IwContext& c) {
        const std::vector<IwVector3d> left = {P(0, 0), P(-2, 1), P(-1, 2)};
        const std::vector<IwVector3d> right = {P(0, 0), P(1, 2), P(2, 1)};
        std::vector<IwCurve*> curves = Polygon(c, left);
        for (IwCurve* side : Polygon(c, right)) curves.push_back(side);
        return Figure{"triangles touching at their lowest corners", curves,
                      [left, right](double x, double y) { return InPolygon(left, x, y) || InPolygon(right, x, y); },
                      2.0 * (std::hypot(2.0, 1.0) + std::hypot(1.0, 1.0) + std::hypot(1.0, 2.0)), 3.0};
    });
    // One closed circle around an island circle: nothing meets the outline.
    figures.push_back([](IwContext& c) {
        return Figure{"circle around an island",
                      {Arc(c, P(0, 0), 2.0, -60, 300), Arc(c, P(0.3, 0.2), 0.5, 0, 360)},
                      [](double x, double y) { return InDisk(P(0, 0), 2.0, x, y); },
                      2.0 * kPi * 2.0,
                      kPi * 4.0};
    });
    // A free-form bulge on a straight back: the B-spline piece is traced after its
    // arc-length reparametrisation.
    figures.push_back([](IwContext& c) {
        IwCurve* bulge = CubicBezier(c, {P(0, 0), P(2, 0.2), P(2, 1.8), P(0, 2)});
        const std::vector<IwVector3d> region = Samples(*bulge, 4000);
        double bulgeLength = 0.0;
        EXPECT_EQ(bulge->ApproximateLength(bulge->GetNaturalInterval(), 40, bulgeLength), IW_SUCCESS);
        return Figure{"free-form bulge",
                      {Line(c, P(0, 2), P(0, 0)), bulge},
                      [region](double x, double y) { return InPolygon(region, x, y); },
                      2.0 + bulgeLength,
                      BezierArea({P(0, 0), P(2, 0.2), P(2, 1.8), P(0, 2)})};
    });
    return figures;
}

// Figures as drawn sketches bring them: curves given twice, sides that overlap,
// overshoot their corners or stop short of them, and circles whose crossings with
// a probe near their lowest point lie close together. Each has the same outer
// boundary as its clean figure. The modelling tolerance is the host's default, 1e-3.
inline std::vector<FigureMaker> DrawnFigures() {
    constexpr double modelling = 1e-3;
    std::vector<FigureMaker> figures;
    const auto inRectangle = [](double w, double h) {
        return [w, h](double x, double y) { return x > 0 && x < w && y > 0 && y < h; };
    };
    // Two circles of radius 2 whose centres lie 2 apart: the outline is two arcs of
    // 240 degrees; the union is two disks less their lens.
    figures.push_back([](IwContext& c) {
        return Figure{"two overlapping circles",
                      {Arc(c, P(0, 0), 2.0, 0, 360), Arc(c, P(2, 0), 2.0, 0, 360)},
                      [](double x, double y) { return InDisk(P(0, 0), 2.0, x, y) || InDisk(P(2, 0), 2.0, x, y); },
                      16.0 * kPi / 3.0,
                      16.0 * kPi / 3.0 + 2.0 * std::sqrt(3.0)};
    });
    // A circle of radius 1.5 over one of radius 2 (centres 2.5 apart): arcs of
    // different radii.
    figures.push_back([](IwContext& c) {
        const double a1 = std::acos((4.0 + 6.25 - 2.25) / (2 * 2.0 * 2.5));  // at the centre of the big one
        const double a2 = std::acos((2.25 + 6.25 - 4.0) / (2 * 1.5 * 2.5));  // at the centre of the small one
        const double lens = 4.0 * a1 + 2.25 * a2 -
                            0.5 * std::sqrt((-2.5 + 2 + 1.5) * (2.5 + 2 - 1.5) * (2.5 - 2 + 1.5) * (2.5 + 2 + 1.5));
        return Figure{"two overlapping circles of different radii",
                      {Arc(c, P(0, 0), 2.0, 90, 450), Arc(c, P(2.5, 0), 1.5, 200, 560)},
                      [](double x, double y) { return InDisk(P(0, 0), 2.0, x, y) || InDisk(P(2.5, 0), 1.5, x, y); },
                      2.0 * (2 * kPi - 2 * a1) + 1.5 * (2 * kPi - 2 * a2),
                      kPi * (4.0 + 2.25) - lens};
    });
    // Every side of a square twice, the copy reversed.
    figures.push_back([inRectangle](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 5, 5));
        for (IwCurve* side : Polygon(c, {P(0, 5), P(5, 5), P(5, 0), P(0, 0)})) curves.push_back(side);
        return Figure{"square with every side twice", curves, inRectangle(5, 5), 20.0, 25.0};
    });
    // The bottom side as two segments that overlap from x = 3 to 5.
    figures.push_back([inRectangle](IwContext& c) {
        return Figure{"rectangle with one side as two overlapping segments",
                      {Line(c, P(0, 0), P(5, 0)), Line(c, P(3, 0), P(8, 0)), Line(c, P(8, 0), P(8, 5)),
                       Line(c, P(8, 5), P(0, 5)), Line(c, P(0, 5), P(0, 0))},
                      inRectangle(8, 5),
                      26.0,
                      40.0};
    });
    // Every side as two overlapping segments, one of them reversed, and one side
    // also holding a third segment inside the overlap.
    figures.push_back([inRectangle](IwContext& c) {
        return Figure{"rectangle with every side as overlapping segments",
                      {Line(c, P(0, 0), P(5, 0)), Line(c, P(8, 0), P(3, 0)), Line(c, P(8, 0), P(8, 3)),
                       Line(c, P(8, 5), P(8, 1)), Line(c, P(8, 5), P(2, 5)), Line(c, P(6, 5), P(0, 5)),
                       Line(c, P(0, 5), P(0, 1.5)), Line(c, P(0, 0), P(0, 4)), Line(c, P(0, 2), P(0, 3))},
                      inRectangle(8, 5),
                      26.0,
                      40.0};
    });
    // Sides that run on beyond their corners by `over` at both ends: the tails lead
    // nowhere.
    for (const double over : {0.2, 0.0015}) {
        figures.push_back([inRectangle, over](IwContext& c) {
            return Figure{"rectangle whose sides overshoot by " + std::to_string(over),
                          {Line(c, P(-over, 0), P(10 + over, 0)), Line(c, P(10, -over), P(10, 6 + over)),
                           Line(c, P(10 + over, 6), P(-over, 6)), Line(c, P(0, 6 + over), P(0, -over))},
                          inRectangle(10, 6),
                          32.0,
                          60.0};
        });
    }
    // Sides that stop 4e-4 short of their corners in both directions (gaps of 5.7e-4,
    // below the modelling tolerance), around an island: the outline closes across
    // the gaps and leaves the island alone. Its length is that of the four sides,
    // its area that of the polygon through their ends.
    figures.push_back([modelling](IwContext& c) {
        const double d = 4e-4;
        std::vector<IwCurve*> curves = {Line(c, P(d, 0), P(10 - d, 0)), Line(c, P(10, d), P(10, 6 - d)),
                                        Line(c, P(10 - d, 6), P(d, 6)), Line(c, P(0, 6 - d), P(0, d))};
        for (IwCurve* side : Polygon(c, Rectangle(3, 1.5, 7, 4.5))) curves.push_back(side);
        Figure figure{"rectangle with gaps at its corners around an island", curves,
                      [](double x, double y) { return x > 0 && x < 10 && y > 0 && y < 6; }, 32.0 - 8 * d,
                      60.0 - 2 * d * d};
        figure.joinTolerance = modelling;
        return figure;
    });
    return figures;
}

}  // namespace tracertest
