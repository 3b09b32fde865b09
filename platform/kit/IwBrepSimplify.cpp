// IwBrep::RemoveTopologicalEdgesAndVertices: merging faces of one surface and edges
// of one curve.
#include <algorithm>
#include <exception>

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwVertex.h"
#include "KitTopologyTolerances.h"
#include "OcctBrepBridge.h"
#include "OcctLineage.h"

namespace {

// The largest tolerance of an edge or vertex of `shape`.
double LargestTolerance(const TopoDS_Shape& shape) {
    double largest = 0.0;
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
        largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Edge(it.Current())));
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
        largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Vertex(it.Current())));
    return largest;
}

// True when `shape` has shells and every one of them is closed.
bool ShellsClosed(const TopoDS_Shape& shape) {
    bool any = false;
    for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next()) {
        if (!BRep_Tool::IsClosed(it.Current())) return false;
        any = true;
    }
    return any;
}

// Keeps what the working copy made of `element` through the merge.
void KeepCopies(ShapeUpgrade_UnifySameDomain& unify, const OcctLineage& lineage, const IwAObject& element) {
    for (const TopoDS_Shape& shape : lineage.ShapesFrom(&element)) unify.KeepShape(shape);
}

}  // namespace

IwStatus IwBrep::RemoveTopologicalEdgesAndVertices(const IwTA<IwEdge*>* keepEdges,
                                                   const IwTA<IwVertex*>* keepVertices) {
    if (m_faces.empty()) return IW_SUCCESS;
    try {
        std::vector<TopoDS_Face> faceShapes;
        const TopoDS_Shape shape = OcctBrepBridge::ShapeFromBrep(*this, &faceShapes);
        if (shape.IsNull()) return IW_ERR_GENERIC;
        // A merge must not spoil a sound shape: a valid input stays valid, closed
        // shells stay closed (a torus patched across both seams can merge into one
        // face whose shell the analyzer passes but that has free edges), and no
        // tolerance grows past kMergeToleranceGrowth over the input's largest (merging
        // the pieces of a rim cut by a seam can give one edge whose tolerance spans
        // the rim). When merging edges spoils it, only faces are merged; when that
        // spoils it too, nothing is.
        const bool valid = BRepCheck_Analyzer(shape).IsValid();
        const bool closed = ShellsClosed(shape);
        const double tolerance = LargestTolerance(shape);
        Handle(BRepTools_History) history;
        TopoDS_Shape unified;
        OcctLineage lineage;
        for (const bool unifyEdges : {true, false}) {
            // On a copy: even in its safe input mode the merge widens the tolerances
            // of vertices that it keeps, which the B-rep's own shapes share.
            lineage = OcctLineage();
            lineage.SeedFrom(*this, &faceShapes);
            const TopoDS_Shape working = lineage.CopyFollowing(shape);
            ShapeUpgrade_UnifySameDomain unify(working, unifyEdges, Standard_True, Standard_False);
            unify.SetSafeInputMode(Standard_True);
            unify.AllowInternalEdges(Standard_False);
            if (keepEdges != nullptr)
                for (ULONG i = 0; i < keepEdges->GetSize(); ++i) {
                    const IwEdge* e = (*keepEdges)[i];
                    if (e != nullptr && e->GetBrep() == this) KeepCopies(unify, lineage, *e);
                }
            if (keepVertices != nullptr)
                for (ULONG i = 0; i < keepVertices->GetSize(); ++i) {
                    const IwVertex* v = (*keepVertices)[i];
                    if (v != nullptr && v->GetBrep() == this) KeepCopies(unify, lineage, *v);
                }
            unify.Build();
            history = unify.History();
            if (history.IsNull() || (!history->HasModified() && !history->HasRemoved())) return IW_SUCCESS;
            unified = unify.Shape();
            if (unified.IsNull()) return IW_ERR_GENERIC;
            const bool spoiled = (valid && !BRepCheck_Analyzer(unified).IsValid()) ||
                                 (closed && !ShellsClosed(unified)) ||
                                 LargestTolerance(unified) > tolerance + kit::kMergeToleranceGrowth;
            if (!spoiled) break;
            if (!unifyEdges) return IW_SUCCESS;  // no sound merge: the B-rep stays as it is
        }
        lineage.Apply(history);
        if (!OcctBrepBridge::RebuildInPlace(*this, unified, &lineage)) return IW_ERR_GENERIC;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}
