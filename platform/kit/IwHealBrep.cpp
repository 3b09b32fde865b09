/*
 * Repairs a B-rep by turning it into an OCCT shape, working on a deep copy of that shape and
 * rebuilding the B-rep from the result. The steps run in a fixed order, sewing, shape fixing, then
 * making solids, because sewing can close the shells that the last step wraps. Sewing and fixing
 * record in the lineage what became of each shape, and the rebuild receives that record. The
 * rebuild is skipped when nothing changed, and the report is taken from the B-rep as it stands at
 * the end.
 */
#include "IwHealBrep.h"

#include <exception>
#include <functional>
#include <unordered_map>

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeExtend_Status.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "DisjointSets.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "OcctBrepBridge.h"
#include "OcctLineage.h"

namespace {

constexpr unsigned int kKnownOperations = IW_HEAL_FIX_SHAPE | IW_HEAL_SEW | IW_HEAL_MAKE_SOLIDS;

// Wraps a single shape as a list, so that all branches of the sewing callback return the same
// type.
TopTools_ListOfShape One(const TopoDS_Shape& shape) {
    TopTools_ListOfShape list;
    list.Append(shape);
    return list;
}

// Closed shells outside solids become outward solids, solids are turned outward.
// Answers whether anything changed.
bool MakeSolids(TopoDS_Shape& shape) {
    bool changed = false;
    BRep_Builder builder;
    TopoDS_Compound pieces;
    builder.MakeCompound(pieces);
    int count = 0;
    // Walks nested compounds down to their first non-compound members and collects those in
    // `pieces`. Grouping is flattened: a compound holding a solid and another compound of two
    // solids ends as one compound of three.
    std::function<void(const TopoDS_Shape&)> visit = [&](const TopoDS_Shape& s) {
        if (s.ShapeType() == TopAbs_COMPOUND || s.ShapeType() == TopAbs_COMPSOLID) {
            for (TopoDS_Iterator it(s); it.More(); it.Next()) visit(it.Value());
            return;
        }
        if (s.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(s)) {
            TopoDS_Shell shell = TopoDS::Shell(s);
            // IsClosed looks for free boundary edges, not at the flag, so the flag is set here. It
            // lives in data shared by all handles to this shell, one reason the caller passes a
            // copy.
            shell.Closed(Standard_True);
            TopoDS_Solid solid;
            builder.MakeSolid(solid);
            builder.Add(solid, shell);
            BRepLib::OrientClosedSolid(solid);
            builder.Add(pieces, solid);
            changed = true;
        } else if (s.ShapeType() == TopAbs_SOLID) {
            TopoDS_Solid solid = TopoDS::Solid(s);
            int shells = 0;
            for (TopoDS_Iterator it(solid); it.More(); it.Next()) ++shells;
            GProp_GProps volume;
            // A negative volume means that the faces point inward. A solid with positive volume
            // passes through without counting as a change.
            BRepGProp::VolumeProperties(solid, volume);
            // Inside out: the single shell is turned (solids with voids are left alone).
            if (shells == 1 && volume.Mass() < 0.0 && BRepLib::OrientClosedSolid(solid)) changed = true;
            builder.Add(pieces, solid);
        } else {
            builder.Add(pieces, s);
        }
        ++count;
    };
    visit(shape);
    // `shape` is assigned only after a real change, so otherwise the caller keeps its own
    // grouping.
    if (!changed) return false;
    // A lone result is taken out of the compound: one closed shell comes back as a plain solid.
    if (count == 1) {
        TopoDS_Iterator only(pieces);
        shape = only.Value();
    } else {
        shape = pieces;
    }
    return true;
}

// Counts come from the B-rep's own edges and faces, while validity and solid membership come from
// `shape`, so both must describe the same state.
void Report(const IwBrep& brep, const TopoDS_Shape& shape, IwHealReport& report, IwTA<IwEdge*>* nonManifold) {
    report = IwHealReport();
    report.valid = !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    brep.GetFaces(faces);
    brep.GetEdges(edges);
    std::unordered_map<const IwFace*, size_t> position;
    for (ULONG i = 0; i < faces.GetSize(); ++i) position[faces[i]] = i;
    DisjointSets pieces(faces.GetSize());
    IwTA<IwEdgeuse*> uses;
    for (ULONG i = 0; i < edges.GetSize(); ++i) {
        IwEdge* e = edges[i];
        e->GetEdgeuses(uses);
        // Faces that share an edge fall into one set. The six faces of a box all join up and count
        // as one piece; two boxes without a common edge count as two.
        for (ULONG k = 1; k < uses.GetSize(); ++k)
            pieces.Join(position.at(uses[k]->GetFace()), position.at(uses[0]->GetFace()));
        // A degenerate edge, such as the pole of a sphere, has one use by nature and would
        // otherwise be counted as an open border. A seam is used twice by one face and so is not
        // free either.
        const bool degenerate = BRep_Tool::Degenerated(TopoDS::Edge(OcctBrepBridge::EdgeOf(*e)));
        if (uses.GetSize() > 2) {
            ++report.nonManifoldEdges;
            if (nonManifold != nullptr) nonManifold->Add(e);
        } else if (uses.GetSize() == 1 && !degenerate) {
            ++report.freeEdges;
        }
    }
    // Each set has exactly one member that is its own representative, so counting those counts the
    // sets.
    for (size_t i = 0; i < faces.GetSize(); ++i)
        if (pieces.Find(i) == i) ++report.pieces;
    // Closed: no free edge and every face in a solid.
    TopTools_IndexedMapOfShape solidFaces;
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next())
        TopExp::MapShapes(it.Current(), TopAbs_FACE, solidFaces);
    TopTools_IndexedMapOfShape allFaces;
    TopExp::MapShapes(shape, TopAbs_FACE, allFaces);
    // Both maps hold a face once. A watertight box left as a bare shell gives 0 solid faces
    // against 6 and is not closed.
    report.closed = faces.GetSize() > 0 && report.freeEdges == 0 && solidFaces.Extent() == allFaces.Extent();
}

}  // namespace

IwStatus IwHealBrep(IwBrep& brep, unsigned int operations, double tolerance, IwHealReport& report,
                    IwTA<IwEdge*>* nonManifoldEdges) {
    report = IwHealReport();
    if (nonManifoldEdges != nullptr) nonManifoldEdges->ReSet();
    // Written as a negated comparison so that a NaN tolerance is refused too. An `operations`
    // value of 0 is accepted and only produces the report.
    if (!(tolerance > 0.0) || (operations & ~kKnownOperations) != 0) return IW_ERR_BAD_ARGUMENT;
    try {
        std::vector<TopoDS_Face> faceShapes;
        const TopoDS_Shape original = OcctBrepBridge::ShapeFromBrep(brep, &faceShapes);
        if (original.IsNull()) return IW_ERR_GENERIC;
        OcctLineage lineage;
        // The lineage is seeded with the original face shapes before the copy is made, so that it
        // can follow them through the copy and each later step.
        lineage.SeedFrom(brep, &faceShapes);
        // A deep copy: the fixes change shapes in place, and the B-rep's shapes may be
        // shared with its copies.
        TopoDS_Shape shape = lineage.CopyFollowing(original);
        bool changed = false;
        if ((operations & IW_HEAL_SEW) != 0) {
            BRepBuilderAPI_Sewing sewing(tolerance);
            sewing.Add(shape);
            sewing.Perform();
            const TopoDS_Shape sewn = sewing.SewedShape();
            if (sewn.IsNull()) return IW_ERR_GENERIC;
            bool sewedSomething = false;
            // The lineage must take in the sewing result while `sewing` still exists; the callback
            // also notes whether any followed shape was altered.
            lineage.Apply(
                [&](const TopoDS_Shape& s) {
                    if (sewing.IsModified(s)) {
                        sewedSomething = true;
                        return One(sewing.Modified(s));
                    }
                    if (sewing.IsModifiedSubShape(s)) {
                        sewedSomething = true;
                        return One(sewing.ModifiedSubShape(s));
                    }
                    return TopTools_ListOfShape();
                },
                [](const TopoDS_Shape&) { return false; });
            // Sewing also regroups faces into shells.
            changed = changed || sewedSomething || !sewn.IsSame(shape);
            shape = sewn;
        }
        // Shape healing only where the analyzer finds a fault: on a sound shape it
        // would still rebuild what it touches (tolerances, parameters).
        if ((operations & IW_HEAL_FIX_SHAPE) != 0 && !BRepCheck_Analyzer(shape).IsValid()) {
            ShapeFix_Shape fix(shape);
            fix.SetMaxTolerance(tolerance);
            fix.Perform();
            if (fix.Status(ShapeExtend_DONE)) {
                // The fixer's history is applied before its result replaces `shape`, which keeps
                // the lineage in step with the shape used for the rebuild.
                lineage.Apply(fix.Context()->History());
                shape = fix.Shape();
                changed = true;
            }
            // A fix that fails in part does not end the run; `report.valid` shows whether faults
            // remain.
            if (fix.Status(ShapeExtend_FAIL) && shape.IsNull()) return IW_ERR_GENERIC;
        }
        if ((operations & IW_HEAL_MAKE_SOLIDS) != 0 && MakeSolids(shape)) changed = true;
        if (changed && !OcctBrepBridge::RebuildInPlace(brep, shape, &lineage)) return IW_ERR_GENERIC;
        // Without a change the B-rep was not rebuilt and still corresponds to `original`, not to
        // the working copy.
        Report(brep, changed ? shape : original, report, nonManifoldEdges);
    } catch (const Standard_Failure&) {
        // Clears counts that may have been filled in before the exception.
        report = IwHealReport();
        return IW_ERR_GENERIC;
    } catch (const std::exception&) {
        report = IwHealReport();
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}
