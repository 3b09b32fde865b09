// IwBrep::RemoveTopologicalEdgesAndVertices: merging faces of one surface and edges
// of one curve.
#include <BRepCheck_Analyzer.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwVertex.h"
#include "OcctBrepBridge.h"
#include "OcctLineage.h"

IwStatus IwBrep::RemoveTopologicalEdgesAndVertices(const IwTA<IwEdge*>* keepEdges,
                                                   const IwTA<IwVertex*>* keepVertices) {
    if (m_faces.empty()) return IW_SUCCESS;
    try {
        std::vector<TopoDS_Face> faceShapes;
        const TopoDS_Shape shape = OcctBrepBridge::ShapeFromBrep(*this, &faceShapes);
        if (shape.IsNull()) return IW_ERR_GENERIC;
        ShapeUpgrade_UnifySameDomain unify(shape, Standard_True, Standard_True, Standard_False);
        unify.SetSafeInputMode(Standard_True);  // the input's shapes may be shared with copies
        unify.AllowInternalEdges(Standard_False);
        if (keepEdges != nullptr)
            for (ULONG i = 0; i < keepEdges->GetSize(); ++i) {
                const IwEdge* e = (*keepEdges)[i];
                if (e != nullptr && e->GetBrep() == this) unify.KeepShape(OcctBrepBridge::EdgeOf(*e));
            }
        if (keepVertices != nullptr)
            for (ULONG i = 0; i < keepVertices->GetSize(); ++i) {
                const IwVertex* v = (*keepVertices)[i];
                if (v != nullptr && v->GetBrep() == this) unify.KeepShape(OcctBrepBridge::VertexOf(*v));
            }
        unify.Build();
        const Handle(BRepTools_History)& history = unify.History();
        if (history.IsNull() || (!history->HasModified() && !history->HasRemoved())) return IW_SUCCESS;
        const TopoDS_Shape unified = unify.Shape();
        if (unified.IsNull()) return IW_ERR_GENERIC;
        // A merge must not spoil a sound shape.
        if (BRepCheck_Analyzer(shape).IsValid() && !BRepCheck_Analyzer(unified).IsValid()) return IW_ERR_GENERIC;
        OcctLineage lineage;
        lineage.SeedFrom(*this, &faceShapes);
        lineage.Apply(history);
        if (!OcctBrepBridge::RebuildInPlace(*this, unified, &lineage)) return IW_ERR_GENERIC;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}
