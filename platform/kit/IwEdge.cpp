#include "IwEdge.h"

#include <algorithm>

#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdgeuse.h"
#include "OcctBrepBridge.h"
#include "OcctCurveBridge.h"
#include "OcctTopologyData.h"

IwEdge::IwEdge(IwBrep* brep, std::unique_ptr<IwEdgeOcct> occt) : m_brep(brep), m_occt(std::move(occt)) {}

IwEdge::~IwEdge() { delete m_curve; }

double IwEdge::GetTolerance() const { return BRep_Tool::Tolerance(m_occt->edge); }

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

IwEdgeuse* IwEdge::GetEdgeuseOfFace(const IwFace* face) const {
    for (IwEdgeuse* u : m_edgeuses)
        if (u->GetFace() == face) return u;
    return nullptr;
}

IwCurve* IwEdge::GetCurve() const {
    if (m_curveMade) return m_curve;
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
    }
    return m_curve;
}
