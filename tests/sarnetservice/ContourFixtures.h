#pragma once
// Fixtures of the rotational contour tests: solids of revolution made in code with
// Open CASCADE and turned into host entities through the kit, curve-array entities,
// calls of the service's own dispatcher, and readers of the contour it answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include "AId.h"
#include "AllMemb.h"
#include "ArrayMem.h"
#include "CADEntity.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "IwTA.h"
#include "Members.h"
#include "OcctBrepBridge.h"
#include "Punkt.h"
#include "Real.h"
#include "String.h"
#include "Utilities.h"
#include "sarnet.h"

namespace contour {

using Orvant::AllMemb;
using Orvant::CADEntity;
using Orvant::OVId;
using Orvant::UnknownPTR;
using CurveArray = IwTA<IwCurve*>;

constexpr double kPi = 3.14159265358979323846;

// A point of a profile in the plane through the axis: x along it, y away from it.
struct ProfilePoint {
    double x;
    double y;
};

// The solid swept by the closed polygon `profile` (in the XY plane, y >= 0, not
// closed explicitly) turned once about the X axis, moved by `placement`.
inline TopoDS_Shape RevolvedSolid(const std::vector<ProfilePoint>& profile, const gp_Trsf& placement = gp_Trsf()) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const ProfilePoint& p : profile) polygon.Add(gp_Pnt(p.x, p.y, 0.0));
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    const TopoDS_Shape solid = BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 2.0 * kPi).Shape();
    return BRepBuilderAPI_Transform(solid, placement, Standard_True).Shape();
}

// A cylinder from x0 to x0 + length about the X axis, outer radius R, with a coaxial
// bore of radius r (none for r = 0).
inline TopoDS_Shape Tube(double x0, double length, double r, double R, const gp_Trsf& placement = gp_Trsf()) {
    return RevolvedSolid({{x0, r}, {x0 + length, r}, {x0 + length, R}, {x0, R}}, placement);
}

// A B-rep entity of `shape`, its kit B-rep in the host's global context.
inline UnknownPTR<OVId> BrepEntity(const TopoDS_Shape& shape) {
    IwBrep* brep = OcctBrepBridge::BrepFromShape(Orvant::Utilities::m_globalContext, shape);
    EXPECT_NE(brep, nullptr);
    return CADEntity::CreateCADEntity(brep, Orvant::AbstractCADEntity::TypeBrep, nullptr);
}

inline IwCurve* Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    IwLine* line = nullptr;
    IwLine::CreateLineSegment(Orvant::Utilities::m_globalContext, 3, IwVector3d(x0, y0, z0), IwVector3d(x1, y1, z1),
                              line);
    return line;
}

// A curve-array entity owning `curves` (made in the host's global context).
inline UnknownPTR<OVId> CurvesEntity(const std::vector<IwCurve*>& curves) {
    auto* array = new (Orvant::Utilities::m_globalContext) CurveArray(Orvant::Utilities::m_globalContext);
    for (IwCurve* curve : curves) array->Add(curve);
    return CADEntity::CreateCADEntity(array, Orvant::AbstractCADEntity::TypeCurves, nullptr);
}

inline AllMemb IdValue(const UnknownPTR<OVId>& id) { return AllMemb(id); }
inline AllMemb Num(double x) { return AllMemb(new Orvant::Real(x)); }
inline AllMemb Pt(double x, double y, double z) { return AllMemb(new Orvant::Punkt(x, y, z)); }
inline AllMemb Pt(const IwVector3d& v) { return Pt(v.x(), v.y(), v.z()); }
inline AllMemb Arr(const std::vector<AllMemb>& elements) {
    auto* array = new Orvant::ArrayMem("");
    const AllMemb holder(array);
    for (const AllMemb& element : elements) array->InsertMember(element);
    return holder;
}

// The axis and the plane of a contour call: origin, direction, second vector.
struct ContourFrame {
    IwVector3d origin{0.0, 0.0, 0.0};
    IwVector3d direction{1.0, 0.0, 0.0};
    IwVector3d second{0.0, 1.0, 0.0};
};

// Arguments of "ZOKH_GetRotationalContour" in script order; fillHole and
// gapTolerance only when given (negative fillHole: leave both out).
inline std::vector<AllMemb> ContourArgs(const AllMemb& entities, const ContourFrame& frame, double step,
                                        double fitTolerance, int fillHole = -1, double gapTolerance = -1.0) {
    std::vector<AllMemb> args = {entities,         Pt(frame.origin), Pt(frame.direction),
                                 Pt(frame.second), Num(step),        Num(fitTolerance)};
    if (fillHole >= 0) args.push_back(Num(fillHole));
    if (gapTolerance >= 0.0) args.push_back(Num(gapTolerance));
    return args;
}

// Calls function `functionId` (0 or 1) through the service's dispatcher.
inline AllMemb Dispatch(std::int32_t functionId, std::vector<AllMemb> args) {
    return Orvant::DispatchServiceFunction(nullptr, functionId, args);
}

// The curves of the curve-array entity that `result` names (an id value), or null.
inline const CurveArray* ResultCurves(const AllMemb& result) {
    Orvant::Members* value = result;
    if (value == nullptr || value->GetAsAId(true) == nullptr) return nullptr;
    const CADEntity* entity = CADEntity::GetFromId(value->GetAsAId(false)->GetId(), false, true);
    if (entity == nullptr || entity->GetEntityType() != Orvant::AbstractCADEntity::TypeCurves) return nullptr;
    return dynamic_cast<const CurveArray*>(entity->GetKernelEntity());
}

inline std::int64_t ResultNumber(const AllMemb& result) {
    Orvant::Members* value = result;
    const UnknownPTR<OVId> id = value->GetAsAId(false)->GetId();
    return id->GetOVId();
}

inline IwVector3d Start(const IwCurve& curve) {
    IwVector3d start, end;
    curve.GetEnds(start, end);
    return start;
}
inline IwVector3d End(const IwCurve& curve) {
    IwVector3d start, end;
    curve.GetEnds(start, end);
    return end;
}

// The largest distance between the end of a curve and the start of the next, the
// last curve's end and the first curve's start included: 0 for a closed loop.
inline double LargestLoopGap(const CurveArray& curves) {
    double largest = 0.0;
    for (ULONG i = 0; i < curves.GetSize(); ++i)
        largest = std::max(largest, End(*curves[i]).DistanceBetween(Start(*curves[(i + 1) % curves.GetSize()])));
    return largest;
}

// Points of every curve at `perCurve` + 1 evenly spaced parameters.
inline std::vector<IwVector3d> Samples(const CurveArray& curves, int perCurve = 64) {
    std::vector<IwVector3d> points;
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        const IwExtent1d interval = curves[i]->GetNaturalInterval();
        for (int k = 0; k <= perCurve; ++k) {
            IwVector3d p;
            curves[i]->EvaluatePoint(interval.Evaluate(k / static_cast<double>(perCurve)), p);
            points.push_back(p);
        }
    }
    return points;
}

// Distance from (x, y) to the boundary of the polygon `corners` (closed).
inline double DistanceToPolygon(double x, double y, const std::vector<ProfilePoint>& corners) {
    double best = INFINITY;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ProfilePoint& a = corners[i];
        const ProfilePoint& b = corners[(i + 1) % corners.size()];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double lengthSquared = dx * dx + dy * dy;
        double t = lengthSquared > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / lengthSquared : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
    }
    return best;
}

}  // namespace contour
