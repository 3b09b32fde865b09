/*
 * Holds the ordered edge uses of one loop, owns them, and answers questions about the loop by
 * walking them. Edges, tolerances and 3D boxes are read through the edge of each use, while the
 * B-rep and the face are reached through the loop. The box calculation also measures the parameter
 * curves on the face when asked to, and turns kernel exceptions into a status.
 */
#include "IwLoopuse.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include <BRep_Tool.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "OcctBrepBridge.h"

namespace {
// The tight box of `edge`'s curve, without any tolerance; false for an edge
// without a curve (a degenerate edge): `box` stays void then.
bool EdgeBox(const TopoDS_Edge& edge, Bnd_Box& box) {
    double first = 0.0;
    double last = 0.0;
    Handle(Geom_Curve) curve = OcctBrepBridge::EdgeCurve(edge, first, last);
    if (curve.IsNull()) return false;
    BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(curve, first, last), 0.0, box);
    return true;
}

void AddBox(const Bnd_Box& from, IwExtent3d& to) {
    // Get raises an exception on a void box, so an edge without a curve has to leave here and adds
    // no points.
    if (from.IsVoid()) return;
    double x0, y0, z0, x1, y1, z1;
    from.Get(x0, y0, z0, x1, y1, z1);
    to.AddPoint3d(IwVector3d(x0, y0, z0));
    to.AddPoint3d(IwVector3d(x1, y1, z1));
}
}  // namespace

IwLoopuse::IwLoopuse(IwLoop* loop) : m_loop(loop) {}

IwLoopuse::~IwLoopuse() {
    for (IwEdgeuse* u : m_edgeuses) delete u;
}

IwBrep* IwLoopuse::GetBrep() const { return m_loop->GetBrep(); }

IwFace* IwLoopuse::GetFace() const { return m_loop->GetFace(); }

// The largest edge tolerance counts: edges with 0.001 and 0.01 give 0.01, and a loop use without
// edge uses gives 0.0.
double IwLoopuse::GetTolerance() const {
    double tolerance = 0.0;
    for (const IwEdgeuse* u : m_edgeuses) tolerance = std::max(tolerance, u->GetEdge()->GetTolerance());
    return tolerance;
}

IwStatus IwLoopuse::GetEdges(IwTA<IwEdge*>& edges, IwTA<IwEdgeuse*>* edgeuses) const {
    edges.ReSet();
    if (edgeuses != nullptr) edgeuses->ReSet();
    std::unordered_set<const IwEdge*> seen;
    for (IwEdgeuse* u : m_edgeuses) {
        if (edgeuses != nullptr && edgeuses->Add(u) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        // A seam edge is used twice by its loop, so `seen` lets it into `edges` once while both
        // uses are listed. Uses of A, B, A, C give four uses but three edges, so the two arrays
        // must not be paired by index.
        if (seen.insert(u->GetEdge()).second && edges.Add(u->GetEdge()) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

IwStatus IwLoopuse::CalculateBoundingBox(IwExtent3d& box, IwExtent2d* uvBox, IwTA<IwExtent3d>* edgeBoxes) const {
    box.Init();
    if (edgeBoxes != nullptr) edgeBoxes->ReSet();
    try {
        Bnd_Box2d uv;
        const TopoDS_Face& face = OcctBrepBridge::FaceOf(*GetFace());
        for (const IwEdgeuse* u : m_edgeuses) {
            const TopoDS_Edge edge = TopoDS::Edge(OcctBrepBridge::EdgeOf(*u->GetEdge()));
            Bnd_Box edgeBox;
            EdgeBox(edge, edgeBox);
            IwExtent3d extent;
            AddBox(edgeBox, extent);
            box.Add(extent);
            // An entry is added even for an edge without a curve, which keeps `edgeBoxes` in step
            // with the edge uses.
            if (edgeBoxes != nullptr && edgeBoxes->Add(extent) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
            if (uvBox == nullptr) continue;
            // The use's orientation picks the right curve of a seam edge.
            const TopoDS_Edge used = TopoDS::Edge(edge.Oriented(u->IsSameSense() ? TopAbs_FORWARD : TopAbs_REVERSED));
            double first = 0.0;
            double last = 0.0;
            Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(used, face, first, last);
            if (pcurve.IsNull()) return IW_ERR_GENERIC;
            BndLib_Add2dCurve::AddOptimal(pcurve, first, last, 0.0, uv);
        }
        // `uvBox` is written only after every use has supplied its parameter curve, so an earlier
        // return leaves the caller's value alone.
        if (uvBox != nullptr) {
            if (uv.IsVoid()) {
                *uvBox = IwExtent2d();
            } else {
                double u0, v0, u1, v1;
                uv.Get(u0, v0, u1, v1);
                *uvBox = IwExtent2d(IwExtent1d(u0, u1), IwExtent1d(v0, v1));
            }
        }
    } catch (const Standard_Failure&) {
        box.Init();
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        box.Init();
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}
