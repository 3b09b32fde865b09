#pragma once
// Shared helpers of the kit's curve tests: a context whose live objects are checked
// at the end of every test, a reference NURBS evaluation written from the textbook
// definition (independent of Open CASCADE), and small curve makers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwContext.h"
#include "IwLine.h"

namespace kittest {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNoWeight = IwControlPoint::kNoWeight;

// Every test gets a fresh context and must leave no kit object alive in it.
class KitTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(context.GetLiveObjectCount(), 0u) << "kit objects leaked"; }
    IwContext context;
};

// Deletes a kit object at the end of a scope.
struct Deleter {
    void operator()(IwObject* object) const { delete object; }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

inline double Distance(const IwVector3d& a, const IwVector3d& b) { return (a - b).Length(); }

// The point of a NURBS curve at t by de Boor's algorithm in homogeneous
// coordinates (kit layout: x, y, z weighted on rational curves).
inline IwVector3d ReferencePoint(int degree, const std::vector<IwControlPoint>& cps, const std::vector<double>& knots,
                                 double t) {
    const int n = static_cast<int>(cps.size());
    int k = degree;
    while (k < n - 1 && t >= knots[static_cast<size_t>(k + 1)]) ++k;
    std::vector<double> hx(static_cast<size_t>(degree + 1)), hy(hx), hz(hx), hw(hx);
    for (int j = 0; j <= degree; ++j) {
        const IwControlPoint& cp = cps[static_cast<size_t>(j + k - degree)];
        const double w = cp.w == kNoWeight ? 1.0 : cp.w;
        hx[static_cast<size_t>(j)] = cp.x;
        hy[static_cast<size_t>(j)] = cp.y;
        hz[static_cast<size_t>(j)] = cp.z;
        hw[static_cast<size_t>(j)] = w;
    }
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            const double left = knots[static_cast<size_t>(j + k - degree)];
            const double right = knots[static_cast<size_t>(j + 1 + k - r)];
            const double a = (t - left) / (right - left);
            auto mix = [&](std::vector<double>& v) {
                v[static_cast<size_t>(j)] = (1.0 - a) * v[static_cast<size_t>(j - 1)] + a * v[static_cast<size_t>(j)];
            };
            mix(hx);
            mix(hy);
            mix(hz);
            mix(hw);
        }
    }
    const size_t d = static_cast<size_t>(degree);
    return IwVector3d(hx[d] / hw[d], hy[d] / hw[d], hz[d] / hw[d]);
}

inline IwControlPoint Cp(double x, double y, double z) { return {x, y, z, kNoWeight}; }
// A rational control point from the point (x, y, z) and its weight.
inline IwControlPoint Wcp(double x, double y, double z, double w) { return {x * w, y * w, z * w, w}; }

// A new B-spline from data (the caller owns it).
inline IwBSplineCurve* NewBSpline(IwContext& context, int degree, const std::vector<IwControlPoint>& cps,
                                  const std::vector<double>& knots) {
    return new (context) IwBSplineCurve(3, static_cast<ULONG>(cps.size() - 1), static_cast<ULONG>(knots.size() - 1),
                                        static_cast<short>(degree), cps.data(), knots.data(), nullptr);
}

// A quarter circle of radius r about the origin in the XY plane, from (r, 0) to
// (0, r), as a rational quadratic Bezier curve.
inline IwBSplineCurve* NewQuarterCircle(IwContext& context, double r) {
    const double w = std::sqrt(0.5);
    return NewBSpline(context, 2, {Cp(r, 0, 0), Wcp(r, r, 0, w), Cp(0, r, 0)}, {0, 0, 0, 1, 1, 1});
}

inline IwLine* NewLine(IwContext& context, const IwVector3d& a, const IwVector3d& b) {
    IwLine* line = nullptr;
    EXPECT_EQ(IwLine::CreateLineSegment(context, 3, a, b, line), IW_SUCCESS);
    return line;
}

inline IwVector3d PointAt(const IwCurve& curve, double t) {
    IwVector3d p;
    EXPECT_EQ(curve.EvaluatePoint(t, p), IW_SUCCESS);
    return p;
}

// Largest distance between the two curves at `samples` + 1 equal parameter steps
// of each one's natural interval (for curves with the same parametrisation).
inline double SameParameterDeviation(const IwCurve& a, const IwCurve& b, int samples = 64) {
    const IwExtent1d ia = a.GetNaturalInterval();
    double worst = 0.0;
    for (int i = 0; i <= samples; ++i) {
        const double t = ia.Evaluate(static_cast<double>(i) / samples);
        worst = std::max(worst, Distance(PointAt(a, t), PointAt(b, t)));
    }
    return worst;
}

// The point at `degrees` of the arc {placement, radius}.
inline IwVector3d ArcPoint(const IwAxis2Placement& placement, double radius, double degrees) {
    const double a = degrees * kPi / 180.0;
    return placement.GetOrigin() + (placement.GetXAxis() * std::cos(a) + placement.GetYAxis() * std::sin(a)) * radius;
}

// Checks that what IsArc reports describes `curve`: its ends are the arc's ends,
// and its samples lie on the arc with angles growing from start to end.
inline void ExpectIsArcDescribesCurve(const IwCurve& curve, double tolerance, const std::string& what) {
    IwAxis2Placement placement;
    double radius = 0, from = 0, to = 0;
    ASSERT_TRUE(curve.IsArc(5, tolerance, placement, radius, from, to)) << what;
    EXPECT_GT(to, from) << what;
    EXPECT_LE(to - from, 360.0 + 1e-9) << what;
    IwVector3d s, e;
    ASSERT_EQ(curve.GetEnds(s, e), IW_SUCCESS);
    EXPECT_LT(Distance(s, ArcPoint(placement, radius, from)), tolerance + 1e-12) << what << ": start";
    EXPECT_LT(Distance(e, ArcPoint(placement, radius, to)), tolerance + 1e-12) << what << ": end";
    const IwExtent1d interval = curve.GetNaturalInterval();
    double previous = -1e300;
    for (int i = 0; i <= 32; ++i) {
        IwVector3d local;
        placement.InvTransformPoint(PointAt(curve, interval.Evaluate(i / 32.0)), local);
        EXPECT_NEAR(local.z(), 0.0, tolerance + 1e-12) << what;
        EXPECT_NEAR(std::hypot(local.x(), local.y()), radius, tolerance + 1e-12) << what;
        // The angle, unwrapped into [from, from + 360).
        double angle = std::atan2(local.y(), local.x()) * 180.0 / kPi;
        while (angle < from - 1e-7) angle += 360.0;
        while (angle >= from + 360.0 - 1e-7) angle -= 360.0;
        if (i == 32 && to - from > 359.999) angle = to;
        EXPECT_GE(angle, previous - 1e-7) << what << ": angle grows, sample " << i;
        EXPECT_LE(angle, to + 1e-7) << what << ": sample " << i;
        previous = angle;
    }
}

}  // namespace kittest
