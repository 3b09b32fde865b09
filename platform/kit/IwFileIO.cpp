/*
 * Reads a model file into either a B-rep or a list of curves, and writes either of them back out,
 * using OCCT shapes as the form in between. On reading, one face in the file is enough to choose
 * the B-rep; the edges become curves only when there is none. The format is settled from the path
 * before any geometry is converted. Failures, OCCT exceptions during reading included, come back
 * as a status together with a message in `errorText`, which is cleared at the start of each call.
 */
#include "IwFileIO.h"

#include <exception>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "IwBrep.h"
#include "IwCurve.h"
#include "OcctBrepBridge.h"
#include "OcctCurveBridge.h"
#include "OcctShapeIO.h"

namespace {
// The format of a file to write: BRep or STEP; Unknown (with `errorText`) else.
OcctFileFormat WritableFormat(const std::string& path, std::string& errorText) {
    const OcctFileFormat format = OcctFormatOfPath(path);
    // IGES can be read but not written: a path ending in .igs passes the check in IwReadModelFile
    // and is refused here.
    if (format == OcctFileFormat::Brep || format == OcctFileFormat::Step) return format;
    errorText = OcctWriteError(path, "unknown file type (expected .brep, .step or .stp)");
    return OcctFileFormat::Unknown;
}

// Kit curves of the edges of `shape` in file order; false (nothing made) when an
// edge's curve cannot be converted.
bool CurvesFromEdges(IwContext& context, const TopoDS_Shape& shape, IwTA<IwCurve*>& made) {
    // The map holds an edge once however many wires share it, so a shared edge gives one curve.
    // Its indices run from 1 to Extent().
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge edge = TopoDS::Edge(edges(i));
        // A degenerated edge is collapsed to a point and has no 3D curve to convert; it is
        // skipped, not treated as a failure.
        if (BRep_Tool::Degenerated(edge)) continue;
        double first = 0.0;
        double last = 0.0;
        Handle(Geom_Curve) curve = OcctBrepBridge::EdgeCurve(edge, first, last);
        if (curve.IsNull()) continue;
        IwCurve* converted = IwCurveFromOcct(context, curve, first, last);
        // When Add fails, the new curve is in no list yet and has to be deleted here; deleting
        // null is harmless. Curves added earlier stay in `made`, and the caller frees them.
        if (converted == nullptr || made.Add(converted) == IW_TA_FAILURE) {
            delete converted;
            return false;
        }
    }
    return true;
}

void DeleteCurves(IwTA<IwCurve*>& curves) {
    for (ULONG i = 0; i < curves.GetSize(); ++i) delete curves[i];
    curves.RemoveAll();
}
}  // namespace

// On success either `brep` is set and `curves` is untouched, or `brep` is null and the new curves
// are appended behind the entries already in `curves`.
IwStatus IwReadModelFile(IwContext& context, const std::string& path, IwBrep*& brep, IwTA<IwCurve*>& curves,
                         std::string& errorText) {
    brep = nullptr;
    errorText.clear();
    const OcctFileFormat format = OcctFormatOfPath(path);
    if (format == OcctFileFormat::Unknown) {
        errorText = OcctReadError(path, "unknown file type (expected .brep, .step, .stp, .iges or .igs)");
        return IW_ERR_BAD_ARGUMENT;
    }
    TopoDS_Shape shape;
    if (!OcctReadShape(path, format, shape, errorText)) return IW_ERR_GENERIC;
    try {
        if (TopExp_Explorer(shape, TopAbs_FACE).More()) {
            brep = OcctBrepBridge::BrepFromShape(context, shape);
            if (brep != nullptr) return IW_SUCCESS;
            errorText = OcctReadError(path, "the faces cannot be converted");
            return IW_ERR_GENERIC;
        }
        // Curves are gathered in a list of their own, so a failed conversion halfway leaves the
        // caller's list as it was.
        IwTA<IwCurve*> made;
        if (!CurvesFromEdges(context, shape, made)) {
            DeleteCurves(made);
            errorText = OcctReadError(path, "a curve cannot be converted");
            return IW_ERR_GENERIC;
        }
        if (made.GetSize() == 0) {
            errorText = OcctReadError(path, "the file holds no faces and no curves");
            return IW_ERR_GENERIC;
        }
        for (ULONG i = 0; i < made.GetSize(); ++i) {
            if (curves.Add(made[i]) == IW_TA_FAILURE) {
                // Takes back the i curves already appended, since the next line deletes them. With
                // 2 entries before the call and a failure at i = 2, the size goes from 4 back to
                // 2.
                curves.SetSize(curves.GetSize() - i);
                DeleteCurves(made);
                errorText = OcctReadError(path, "out of memory");
                return IW_ERR_OUT_OF_MEMORY;
            }
        }
        return IW_SUCCESS;
    } catch (const Standard_Failure& failure) {
        errorText = OcctReadError(path, failure.DynamicType()->Name());
        return IW_ERR_GENERIC;
    } catch (const std::exception& failure) {
        errorText = OcctReadError(path, failure.what());
        return IW_ERR_GENERIC;
    }
}

IwStatus IwWriteBrepFile(const IwBrep& brep, const std::string& path, std::string& errorText) {
    errorText.clear();
    const OcctFileFormat format = WritableFormat(path, errorText);
    if (format == OcctFileFormat::Unknown) return IW_ERR_BAD_ARGUMENT;
    const TopoDS_Shape shape = OcctBrepBridge::ShapeFromBrep(brep);
    if (shape.IsNull()) {
        errorText = OcctWriteError(path, "the B-rep cannot be turned into a shape");
        return IW_ERR_GENERIC;
    }
    return OcctWriteShape(shape, path, format, OcctWriteOptions(), errorText) ? IW_SUCCESS : IW_ERR_GENERIC;
}

IwStatus IwWriteCurvesFile(const IwTA<IwCurve*>& curves, const std::string& path, std::string& errorText) {
    errorText.clear();
    const OcctFileFormat format = WritableFormat(path, errorText);
    if (format == OcctFileFormat::Unknown) return IW_ERR_BAD_ARGUMENT;
    try {
        BRep_Builder builder;
        // The compound is completed before anything is handed to OcctWriteShape, so one bad curve
        // means that nothing is written. Indices in the messages count from 0.
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (ULONG i = 0; i < curves.GetSize(); ++i) {
            Handle(Geom_Curve) curve = curves[i] != nullptr ? OcctCurveFromIw(*curves[i]) : Handle(Geom_Curve)();
            if (curve.IsNull()) {
                errorText = OcctWriteError(path, "curve " + std::to_string(i) + " has no geometry");
                return IW_ERR_BAD_ARGUMENT;
            }
            BRepBuilderAPI_MakeEdge edge(curve, curve->FirstParameter(), curve->LastParameter());
            // Edge() throws when the construction failed, so IsDone() is asked first and the
            // message can name the curve.
            if (!edge.IsDone()) {
                errorText = OcctWriteError(path, "curve " + std::to_string(i) + " cannot be made an edge");
                return IW_ERR_GENERIC;
            }
            builder.Add(compound, edge.Edge());
        }
        return OcctWriteShape(compound, path, format, OcctWriteOptions(), errorText) ? IW_SUCCESS : IW_ERR_GENERIC;
    } catch (const Standard_Failure& failure) {
        errorText = OcctWriteError(path, failure.DynamicType()->Name());
        return IW_ERR_GENERIC;
    } catch (const std::exception& failure) {
        errorText = OcctWriteError(path, failure.what());
        return IW_ERR_GENERIC;
    }
}
