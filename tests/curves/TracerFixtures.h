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

inline IwCurve* Line(IwContext& context, const IwVector3d& a, const IwVector3d& b)
{
    IwLine* line = nullptr;
    EXPECT_EQ(IwLine::CreateLineSegment(context, 3, a, b, line, nullptr), IW_SUCCESS);
    return line;
}

// The arc about `centre` from startDegrees to endDegrees, counter-clockwise.
inline IwCurve* Arc(IwContext& context, const IwVector3d& centre, double radius, double startDegrees,
                    double endDegrees)
{
    const IwAxis2Placement frame(centre, P(1, 0), P(0, 1));
    return new (context) IwCircle(frame, IwExtent1d(startDegrees, endDegrees), radius, 3, nullptr);
}

inline IwCurve* CubicBezier(IwContext& context, const std::vector<IwVector3d>& poles)
{
    std::vector<IwControlPoint> cps;
    for (const IwVector3d& p : poles)
        cps.push_back({p.x(), p.y(), p.z(), IwControlPoint::kNoWeight});
    const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
    return new (context) IwBSplineCurve(3, 3, 7, 3, cps.data(), knots.data(), nullptr);
}

// The closed polygon through `corners` as one line per side, in order.
inline std::vector<IwCurve*> Polygon(IwContext& context, const std::vector<IwVector3d>& corners)
{
    std::vector<IwCurve*> sides;
    for (size_t i = 0; i < corners.size(); ++i)
        sides.push_back(Line(context, corners[i], corners[(i + 1) % corners.size()]));
    return sides;
}

// Point-in-polygon by the even-odd rule.
inline bool InPolygon(const std::vector<IwVector3d>& polygon, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const IwVector3d& a = polygon[i];
        const IwVector3d& b = polygon[j];
        if ((a.y() > y) != (b.y() > y) && x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

inline bool InDisk(const IwVector3d& centre, double radius, double x, double y)
{
    return std::hypot(x - centre.x(), y - centre.y()) < radius;
}

inline std::vector<IwVector3d> Rectangle(double x0, double y0, double x1, double y1)
{
    return {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
}

// Dense samples of `curve` (for regions bounded by free-form curves).
inline std::vector<IwVector3d> Samples(const IwCurve& curve, int count)
{
    std::vector<IwVector3d> points;
    const IwExtent1d interval = curve.GetNaturalInterval();
    for (int i = 0; i <= count; ++i) {
        IwVector3d p;
        EXPECT_EQ(curve.EvaluatePoint(interval.Evaluate(static_cast<double>(i) / count), p), IW_SUCCESS);
        points.push_back(p);
    }
    return points;
}

// A figure: its curves (made in the given context, owned by the caller) and the
// union of the regions they fill, as an inside test.
struct Figure {
    std::string name;
    std::vector<IwCurve*> curves;
    std::function<bool(double, double)> inside;
    double outlineLength;
};

using FigureMaker = std::function<Figure(IwContext&)>;

inline std::vector<FigureMaker> AllFigures()
{
    std::vector<FigureMaker> figures;
    // Four lines, shuffled and partly reversed.
    figures.push_back([](IwContext& c) {
        return Figure{"square of shuffled lines",
                      {Line(c, P(1, 1), P(0, 1)), Line(c, P(0, 0), P(0, 1)), Line(c, P(1, 1), P(1, 0)),
                       Line(c, P(0, 0), P(1, 0))},
                      [](double x, double y) { return x > 0 && x < 1 && y > 0 && y < 1; }, 4.0};
    });
    // A rectangle with a circle over its right side: the trace follows the circle
    // outside the rectangle and leaves out the side inside the circle.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 4, 2));
        curves.push_back(Arc(c, P(4, 1), 0.8, 0, 360));
        return Figure{"rectangle with a circle over a side", curves,
                      [](double x, double y) {
                          return (x > 0 && x < 4 && y > 0 && y < 2) || InDisk(P(4, 1), 0.8, x, y);
                      },
                      12.0 - 1.6 + kPi * 0.8};
    });
    // An island inside: neither the inner square nor the inner circle is outline.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 3, 3));
        for (IwCurve* side : Polygon(c, Rectangle(0.5, 0.5, 1.5, 1.5)))
            curves.push_back(side);
        curves.push_back(Arc(c, P(2.2, 2.2), 0.4, 30, 390));
        return Figure{"square with islands", curves,
                      [](double x, double y) { return x > 0 && x < 3 && y > 0 && y < 3; }, 12.0};
    });
    // Two squares touching at one corner: the outline passes the corner twice.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 1, 1));
        for (IwCurve* side : Polygon(c, Rectangle(1, 1, 2, 2)))
            curves.push_back(side);
        return Figure{"squares touching at a corner", curves,
                      [](double x, double y) {
                          return (x > 0 && x < 1 && y > 0 && y < 1) || (x > 1 && x < 2 && y > 1 && y < 2);
                      },
                      8.0};
    });
    // A small square against the middle of a big one's side: the shared stretch
    // lies inside the union.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 2, 2));
        for (IwCurve* side : Polygon(c, Rectangle(2, 0.5, 3, 1.5)))
            curves.push_back(side);
        return Figure{"squares sharing part of a side", curves,
                      [](double x, double y) {
                          return (x > 0 && x < 2 && y > 0 && y < 2) || (x > 2 && x < 3 && y > 0.5 && y < 1.5);
                      },
                      10.0};
    });
    // An inner stroke that meets the bottom side in a T.
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 2, 2));
        curves.push_back(Line(c, P(1, 1.2), P(1, 0)));
        return Figure{"square with an inner T", curves,
                      [](double x, double y) { return x > 0 && x < 2 && y > 0 && y < 2; }, 8.0};
    });
    // A triangle whose tip touches the middle of a square's side (a T at the tip).
    figures.push_back([](IwContext& c) {
        std::vector<IwCurve*> curves = Polygon(c, Rectangle(0, 0, 2, 2));
        for (IwCurve* side : Polygon(c, {P(2, 1), P(3, 0.4), P(3, 1.6)}))
            curves.push_back(side);
        const std::vector<IwVector3d> triangle = {P(2, 1), P(3, 0.4), P(3, 1.6)};
        return Figure{"triangle touching a side", curves,
                      [triangle](double x, double y) {
                          return (x > 0 && x < 2 && y > 0 && y < 2) || InPolygon(triangle, x, y);
                      },
                      8.0 + 2.0 * std::hypot(1.0, 0.6) + 1.2};
    });
    // Two triangles whose lowest corners touch: the trace starts at the corner that
    // the outline passes twice.
    figures.push_back([](IwContext& c) {
        const std::vector<IwVector3d> left = {P(0, 0), P(-2, 1), P(-1, 2)};
        const std::vector<IwVector3d> right = {P(0, 0), P(1, 2), P(2, 1)};
        std::vector<IwCurve*> curves = Polygon(c, left);
        for (IwCurve* side : Polygon(c, right))
            curves.push_back(side);
        return Figure{"triangles touching at their lowest corners", curves,
                      [left, right](double x, double y) { return InPolygon(left, x, y) || InPolygon(right, x, y); },
                      2.0 * (std::hypot(2.0, 1.0) + std::hypot(1.0, 1.0) + std::hypot(1.0, 2.0))};
    });
    // One closed circle around an island circle: nothing meets the outline.
    figures.push_back([](IwContext& c) {
        return Figure{"circle around an island", {Arc(c, P(0, 0), 2.0, -60, 300), Arc(c, P(0.3, 0.2), 0.5, 0, 360)},
                      [](double x, double y) { return InDisk(P(0, 0), 2.0, x, y); }, 2.0 * kPi * 2.0};
    });
    // A free-form bulge on a straight back: the B-spline piece is traced after its
    // arc-length reparametrisation.
    figures.push_back([](IwContext& c) {
        IwCurve* bulge = CubicBezier(c, {P(0, 0), P(2, 0.2), P(2, 1.8), P(0, 2)});
        const std::vector<IwVector3d> region = Samples(*bulge, 4000);
        double bulgeLength = 0.0;
        EXPECT_EQ(bulge->ApproximateLength(bulge->GetNaturalInterval(), 40, bulgeLength), IW_SUCCESS);
        return Figure{"free-form bulge", {Line(c, P(0, 2), P(0, 0)), bulge},
                      [region](double x, double y) { return InPolygon(region, x, y); }, 2.0 + bulgeLength};
    });
    return figures;
}

}  // namespace tracertest
