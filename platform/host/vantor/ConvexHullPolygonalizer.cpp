#include "ConvexHullPolygonalizer.h"

#include <algorithm>
#include <cmath>

namespace Orvant {

namespace {

// A sample this little (relative to the lengths involved) off the line through two
// others counts as on it: sampling a straight curve rounds at about 1e-16.
constexpr double kCollinearSine = 1e-12;

// True when b lies strictly to the left of o -> a in the XY plane, beyond rounding.
bool TurnsLeft(const IwVector3d& o, const IwVector3d& a, const IwVector3d& b) {
    const double ax = a.x() - o.x(), ay = a.y() - o.y();
    const double bx = b.x() - o.x(), by = b.y() - o.y();
    const double cross = ax * by - ay * bx;
    return cross > kCollinearSine * std::hypot(ax, ay) * std::hypot(bx, by);
}

}  // namespace

ConvexHullPolygonalizer::ConvexHullPolygonalizer(const std::vector<IwCurve*>& curves) {
    for (IwCurve* curve : curves)
        if (curve != nullptr) m_curves.push_back(curve);
}

std::vector<IwVector3d> ConvexHullPolygonalizer::GetPolygon(unsigned long samplesPerCurve, IwVector3d& centroid,
                                                            IwVector3d& areaNormal) const {
    const unsigned long samples = std::max(samplesPerCurve, 2UL);
    std::vector<IwVector3d> points;
    for (const IwCurve* curve : m_curves) {
        const IwExtent1d interval = curve->GetNaturalInterval();
        for (unsigned long k = 0; k < samples; ++k) {
            const double t =
                k + 1 == samples ? interval.GetMax() : interval.Evaluate(static_cast<double>(k) / (samples - 1));
            IwVector3d p;
            if (curve->EvaluatePoint(t, p) == IW_SUCCESS) points.push_back(p);
        }
    }
    centroid.Set(0.0, 0.0, 0.0);
    areaNormal.Set(0.0, 0.0, 0.0);
    if (points.empty()) return {};

    // Andrew's monotone chain over (y, x), so that the hull starts at the lowest
    // point and runs counter-clockwise.
    std::sort(points.begin(), points.end(), [](const IwVector3d& a, const IwVector3d& b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    });
    std::vector<IwVector3d> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const size_t floor = hull.size();
        for (size_t k = 0; k < points.size(); ++k) {
            const IwVector3d& p = pass == 0 ? points[k] : points[points.size() - 1 - k];
            while (hull.size() >= floor + 2 && !TurnsLeft(hull[hull.size() - 2], hull.back(), p)) hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back();  // the last point starts the other chain
    }
    if (hull.empty()) hull.push_back(points.front());  // every sample in one point

    double area2 = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    double z = 0.0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const IwVector3d& a = hull[i];
        const IwVector3d& b = hull[(i + 1) % hull.size()];
        const double w = a.x() * b.y() - b.x() * a.y();
        area2 += w;
        cx += (a.x() + b.x()) * w;
        cy += (a.y() + b.y()) * w;
        z += a.z();
    }
    z /= static_cast<double>(hull.size());
    if (area2 > 0.0) {
        centroid.Set(cx / (3.0 * area2), cy / (3.0 * area2), z);
        areaNormal.Set(0.0, 0.0, 0.5 * area2);
    } else {
        IwVector3d mean(0.0, 0.0, 0.0);
        for (const IwVector3d& p : hull) mean += p;
        centroid = mean / static_cast<double>(hull.size());
    }
    return hull;
}

}  // namespace Orvant
