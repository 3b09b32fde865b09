/*
 * Answers queries about one B-rep edge: its tolerance, its 3D curve, and the faces and edgeuses
 * that meet there. Most of them walk m_edgeuses in stored order and reach a face through its use.
 * GetFacesOrdered instead sorts the uses by angles measured at the middle of the curve, and falls
 * back on the stored order where measuring fails. The list queries empty their output first; when
 * an element cannot be added they return IW_ERR_OUT_OF_MEMORY and leave what was gathered so far.
 */
#include "IwEdge.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include "IwBrep.h"
#include "IwConstants.h"
#include "IwCurve.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "OcctBrepBridge.h"
#include "OcctCurveBridge.h"
#include "OcctTopologyData.h"

IwEdge::IwEdge(IwBrep* brep, std::unique_ptr<IwEdgeOcct> occt) : m_brep(brep), m_occt(std::move(occt)) {}

IwEdge::~IwEdge() { delete m_curve; }

double IwEdge::GetTolerance() const { return BRep_Tool::Tolerance(m_occt->edge); }

// An edge that one face uses twice, such as the seam of a cylinder, gives two edgeuses but one
// face.
IwStatus IwEdge::GetFaces(IwTA<IwFace*>& faces, IwTA<IwEdgeuse*>* edgeuses) const {
    faces.ReSet();
    if (edgeuses != nullptr) edgeuses->ReSet();
    for (IwEdgeuse* u : m_edgeuses) {
        if (edgeuses != nullptr && edgeuses->Add(u) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        IwFace* f = u->GetFace();
        ULONG index = 0;
        if (!faces.FindElement(f, index) && faces.Add(f) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

namespace {

// The direction from the edge into the face of `use` at the edge's parameter `t`,
// or a null vector where it cannot be found: the face's outward normal crossed with
// the direction in which the use runs (the face lies to the left of its boundary).
gp_Vec IntoFace(const TopoDS_Edge& edge, const IwEdgeuse& use, double t, const gp_Vec& tangent) {
    const TopoDS_Face& face = OcctBrepBridge::FaceOf(*use.GetFace());
    double f = 0.0;
    double l = 0.0;
    // On a seam the edge has two pcurves on the same face, and CurveOnSurface picks one by the
    // edge's orientation, so the sense of the use has to be applied first.
    const TopoDS_Edge oriented = TopoDS::Edge(edge.Oriented(use.IsSameSense() ? TopAbs_FORWARD : TopAbs_REVERSED));
    Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(oriented, face, f, l);
    if (pcurve.IsNull()) return gp_Vec();
    const gp_Pnt2d uv = pcurve->Value(t);
    BRepAdaptor_Surface surface(face, Standard_False);
    gp_Pnt p;
    gp_Vec du;
    gp_Vec dv;
    surface.D1(uv.X(), uv.Y(), p, du, dv);
    gp_Vec normal = du.Crossed(dv);
    // du x dv follows the parametrisation of the surface, which a reversed face points against.
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    const gp_Vec run = use.IsSameSense() ? tangent : tangent.Reversed();
    return normal.Crossed(run);
}

}  // namespace

// The faces come out counterclockwise about the curve's tangent, starting at the reference use's
// face. A face with several uses is listed once, at the first of them.
IwStatus IwEdge::GetFacesOrdered(IwTA<IwFace*>& faces) const {
    faces.ReSet();
    if (m_edgeuses.empty()) return IW_SUCCESS;
    // The reference use: the first one running along the edge.
    size_t reference = 0;
    for (size_t i = 0; i < m_edgeuses.size(); ++i)
        if (m_edgeuses[i]->IsSameSense()) {
            reference = i;
            break;
        }
    // (angle, use position) for every use; uses whose direction into the face cannot
    // be found keep their radial order after the others.
    std::vector<std::pair<double, size_t>> order;
    bool measured = false;
    try {
        const TopoDS_Edge& edge = m_occt->edge;
        double first = 0.0;
        double last = 0.0;
        Handle(Geom_Curve) curve = OcctBrepBridge::EdgeCurve(edge, first, last);
        std::vector<gp_Vec> into(m_edgeuses.size());
        gp_Vec tangent;
        if (!curve.IsNull()) {
            const double t = 0.5 * (first + last);
            gp_Pnt p;
            curve->D1(t, p, tangent);
            for (size_t i = 0; i < m_edgeuses.size(); ++i) into[i] = IntoFace(edge, *m_edgeuses[i], t, tangent);
        }
        const gp_Vec& d0 = into[reference];
        const bool measurable = tangent.Magnitude() > 0.0 && d0.Magnitude() > 0.0;
        for (size_t i = 0; i < m_edgeuses.size(); ++i) {
            double angle = IW_TWO_PI + static_cast<double>(i);  // after every measured angle
            if (i == reference) {
                // Measured angles start at 0, so -1 keeps the reference first even when another
                // face leaves the edge in the same direction.
                angle = -1.0;
            } else if (measurable && into[i].Magnitude() > 0.0) {
                // With tangent (0,0,1), d0 (1,0,0) and into[i] (0,-1,0) this is atan2(-1, 0) =
                // -pi/2, which the next step turns into 3*pi/2. Dividing by the tangent's length
                // keeps both arguments on one scale; otherwise a long tangent would skew the
                // angle.
                angle = std::atan2(d0.Crossed(into[i]).Dot(tangent) / tangent.Magnitude(), d0.Dot(into[i]));
                if (angle < 0.0) angle += IW_TWO_PI;
            }
            order.emplace_back(angle, i);
        }
        measured = true;
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {}
    if (!measured) {
        // An exception may have left a partial list, which would repeat uses if it were kept.
        order.clear();
        order.emplace_back(-1.0, reference);
        for (size_t i = 0; i < m_edgeuses.size(); ++i)
            if (i != reference) order.emplace_back(IW_TWO_PI + static_cast<double>(i), i);
    }
    std::stable_sort(order.begin(), order.end());
    for (const auto& entry : order) {
        IwFace* f = m_edgeuses[entry.second]->GetFace();
        ULONG index = 0;
        if (!faces.FindElement(f, index) && faces.Add(f) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

// The two lists run in parallel: faces[i] is the face of edgeuses[i], so a face repeats when it
// uses the edge twice. A null `face` selects every use.
IwStatus IwEdge::GetEdgeuses(IwTA<IwEdgeuse*>& edgeuses, const IwFace* face, IwTA<IwFace*>* faces) const {
    edgeuses.ReSet();
    if (faces != nullptr) faces->ReSet();
    for (IwEdgeuse* u : m_edgeuses) {
        if (face != nullptr && u->GetFace() != face) continue;
        if (edgeuses.Add(u) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        if (faces != nullptr && faces->Add(u->GetFace()) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

// Gives the first match only, so the second use of a seam has to be found through GetEdgeuses;
// null when the face does not use this edge.
IwEdgeuse* IwEdge::GetEdgeuseOfFace(const IwFace* face) const {
    for (IwEdgeuse* u : m_edgeuses)
        if (u->GetFace() == face) return u;
    return nullptr;
}

IwCurve* IwEdge::GetCurve() const {
    if (m_curveMade) return m_curve;
    // Set before the attempt so that a failure is remembered too: later calls return null without
    // trying again. The edge owns the curve and deletes it in its destructor.
    m_curveMade = true;
    IwContext* context = GetContext();
    if (context == nullptr) return nullptr;
    try {
        double first = 0.0;
        double last = 0.0;
        Handle(Geom_Curve) curve = OcctBrepBridge::EdgeCurve(m_occt->edge, first, last);
        if (!curve.IsNull()) m_curve = IwCurveFromOcct(*context, curve, first, last);
    } catch (const Standard_Failure&) {
        m_curve = nullptr;
    } catch (const std::exception&) {
        m_curve = nullptr;
    }
    return m_curve;
}
