#pragma once
// Fixtures of the curve approximation tests and benchmark: an owner of kit curve
// arrays and makers of kit lines, arcs and B-splines (some through Open CASCADE) in
// the XY plane.
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <cmath>
#include <functional>
#include <vector>

#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwContext.h"
#include "IwLine.h"
#include "IwTA.h"

namespace curvetest {

constexpr double kPi = 3.14159265358979323846;

inline IwVector3d P(double x, double y, double z = 0.0) { return IwVector3d(x, y, z); }

// Deletes every curve of an array on destruction, then the array's storage goes with
// it: a working array of a test.
struct CurveArray {
    IwTA<IwCurve*> curves;
    CurveArray() = default;
    CurveArray(const CurveArray&) = delete;
    CurveArray& operator=(const CurveArray&) = delete;
    ~CurveArray() { Clear(); }
    void Clear() {
        for (ULONG i = 0; i < curves.GetSize(); ++i) delete curves[i];
        curves.RemoveAll();
    }
    void Add(IwCurve* curve) { curves.Add(curve); }
    ULONG Size() const { return curves.GetSize(); }
    IwCurve* operator[](ULONG i) const { return curves[i]; }
};

// A straight segment from a to b (null when the kit makes none).
inline IwCurve* Line(IwContext& context, const IwVector3d& a, const IwVector3d& b) {
    IwLine* line = nullptr;
    IwLine::CreateLineSegment(context, 3, a, b, line, nullptr);
    return line;
}

// An arc of the circle about `centre` with `radius` from the polar angle
// startDegrees to endDegrees (degrees in the XY plane); counter-clockwise when
// endDegrees > startDegrees, clockwise otherwise.
inline IwCurve* Arc(IwContext& context, const IwVector3d& centre, double radius, double startDegrees,
                    double endDegrees) {
    if (endDegrees >= startDegrees) {
        IwAxis2Placement frame(centre, P(1, 0), P(0, 1));
        return new (context) IwCircle(frame, IwExtent1d(startDegrees, endDegrees), radius, 3, nullptr);
    }
    // About -Z: the angle a of the frame is the polar angle -a.
    IwAxis2Placement frame(centre, P(1, 0), P(0, -1));
    return new (context) IwCircle(frame, IwExtent1d(-startDegrees, -endDegrees), radius, 3, nullptr);
}

// The point at polar angle `degrees` of the circle about `centre` with `radius`.
inline IwVector3d OnCircle(const IwVector3d& centre, double radius, double degrees) {
    const double a = degrees * kPi / 180.0;
    return centre + P(radius * std::cos(a), radius * std::sin(a));
}

// A non-rational B-spline with the given poles and full knot vector.
inline IwBSplineCurve* BSpline(IwContext& context, int degree, const std::vector<IwVector3d>& poles,
                               const std::vector<double>& knots) {
    std::vector<IwControlPoint> cps;
    for (const IwVector3d& p : poles) cps.push_back({p.x(), p.y(), p.z(), IwControlPoint::kNoWeight});
    return new (context) IwBSplineCurve(3, static_cast<ULONG>(cps.size() - 1), static_cast<ULONG>(knots.size() - 1),
                                        static_cast<short>(degree), cps.data(), knots.data(), nullptr);
}

// The kit image of an Open CASCADE B-spline (made non-periodic first).
inline IwBSplineCurve* FromOcct(IwContext& context, Handle(Geom_BSplineCurve) curve) {
    curve = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
    if (curve->IsPeriodic()) curve->SetNotPeriodic();
    const int n = curve->NbPoles();
    std::vector<IwControlPoint> cps;
    for (int i = 1; i <= n; ++i) {
        const gp_Pnt p = curve->Pole(i);
        if (curve->IsRational()) {
            const double w = curve->Weight(i);
            cps.push_back({p.X() * w, p.Y() * w, p.Z() * w, w});
        } else {
            cps.push_back({p.X(), p.Y(), p.Z(), IwControlPoint::kNoWeight});
        }
    }
    TColStd_Array1OfReal flat(1, curve->NbPoles() + curve->Degree() + 1);
    curve->KnotSequence(flat);
    std::vector<double> knots(flat.begin(), flat.end());
    return new (context) IwBSplineCurve(3, static_cast<ULONG>(n - 1), static_cast<ULONG>(knots.size() - 1),
                                        static_cast<short>(curve->Degree()), cps.data(), knots.data(), nullptr);
}

// A cubic B-spline interpolating `points` (closed: a periodic curve through them).
inline IwBSplineCurve* Interpolate(IwContext& context, const std::vector<IwVector3d>& points, bool closed) {
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        pts->SetValue(static_cast<int>(i) + 1, gp_Pnt(points[i].x(), points[i].y(), points[i].z()));
    GeomAPI_Interpolate interpolation(pts, closed, 1e-9);
    interpolation.Perform();
    return FromOcct(context, interpolation.Curve());
}

// A polyline through `points` as one segment per pair (closed: back to the first).
inline void AppendPolyline(IwContext& context, const std::vector<IwVector3d>& points, bool closed,
                           IwTA<IwCurve*>& out) {
    for (size_t i = 0; i + 1 < points.size(); ++i) out.Add(Line(context, points[i], points[i + 1]));
    if (closed) out.Add(Line(context, points.back(), points.front()));
}

}  // namespace curvetest
