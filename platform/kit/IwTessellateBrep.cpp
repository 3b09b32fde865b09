#include "IwTessellateBrep.h"

#include <cmath>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <OSD_Parallel.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>

#include "IwBrep.h"
#include "IwFace.h"
#include "KitTopologyTolerances.h"
#include "OcctBrepBridge.h"

namespace {

// Copies the triangulation of `face` (if any) into `mesh`: positions carried into world
// coordinates by the face's location, triangles 0-based and wound outward. Reads the mesh
// only, so faces may be converted side by side.
void ConvertFaceMesh(const TopoDS_Face& face, IwFaceMesh& mesh) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) return;
    const int nodeCount = triangulation->NbNodes();
    mesh.positions.reserve(static_cast<size_t>(nodeCount));
    // Most faces sit at the identity location: their nodes need no transformation.
    if (location.IsIdentity()) {
        for (int n = 1; n <= nodeCount; ++n) {
            const gp_Pnt& p = triangulation->Node(n);
            mesh.positions.emplace_back(p.X(), p.Y(), p.Z());
        }
    } else {
        const gp_Trsf& placement = location.Transformation();
        for (int n = 1; n <= nodeCount; ++n) {
            const gp_Pnt p = triangulation->Node(n).Transformed(placement);
            mesh.positions.emplace_back(p.X(), p.Y(), p.Z());
        }
    }
    // A reversed face's outside is against its surface normal.
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    const int triangleCount = triangulation->NbTriangles();
    mesh.triangles.reserve(static_cast<size_t>(triangleCount));
    for (int t = 1; t <= triangleCount; ++t) {
        int a = 0, b = 0, c = 0;
        triangulation->Triangle(t).Get(a, b, c);
        if (reversed) std::swap(b, c);
        mesh.triangles.push_back(
            {static_cast<unsigned>(a - 1), static_cast<unsigned>(b - 1), static_cast<unsigned>(c - 1)});
    }
}

}  // namespace

IwStatus IwTessellateBrep(const IwBrep& brep, double linearDeflection, std::vector<IwFaceMesh>& faceMeshes) {
    faceMeshes.clear();
    if (!std::isfinite(linearDeflection) || linearDeflection < kit::kMinMeshDeflection) return IW_ERR_BAD_ARGUMENT;
    IwTA<IwFace*> faces;
    if (brep.GetFaces(faces) != IW_SUCCESS) return IW_ERR_OUT_OF_MEMORY;
    std::vector<IwFaceMesh> meshes(faces.GetSize());
    for (ULONG i = 0; i < faces.GetSize(); ++i) meshes[i].face = faces[i];
    try {
        std::vector<TopoDS_Face> shapeFaces;
        const TopoDS_Shape shape = OcctBrepBridge::ShapeFromBrep(brep, &shapeFaces);
        if (shape.IsNull() || shapeFaces.size() != faces.GetSize()) return IW_ERR_GENERIC;
        TopTools_DataMapOfShapeInteger faceIndex;
        for (size_t i = 0; i < shapeFaces.size(); ++i)
            if (!faceIndex.IsBound(shapeFaces[i])) faceIndex.Bind(shapeFaces[i], static_cast<int>(i));

        // The shape's faces are shared with the B-rep (and maybe with its copies):
        // mesh a deep copy, after dropping any mesh that came with the geometry.
        BRepBuilderAPI_Copy copier(shape, Standard_True, Standard_False);
        const TopoDS_Shape copy = copier.Shape();
        BRepTools::Clean(copy);
        // Faces are meshed in parallel; Open CASCADE's parallel mode gives the triangles of
        // its serial run (the kit's tests compare them face by face).
        BRepMesh_IncrementalMesh mesher(copy, linearDeflection, Standard_False, kit::kMeshAngularDeflection,
                                        Standard_True);

        // The copy has the structure of the shape, so exploring both side by side
        // pairs each copied face with its original.
        std::vector<TopoDS_Face> copiedFaces(faces.GetSize());
        TopExp_Explorer original(shape, TopAbs_FACE);
        TopExp_Explorer copied(copy, TopAbs_FACE);
        for (; original.More() && copied.More(); original.Next(), copied.Next()) {
            if (!faceIndex.IsBound(original.Current())) continue;
            TopoDS_Face& slot = copiedFaces[faceIndex.Find(original.Current())];
            if (slot.IsNull()) slot = TopoDS::Face(copied.Current());
        }
        // Each face's mesh is written by one task only.
        OSD_Parallel::For(0, static_cast<int>(copiedFaces.size()), [&](int i) {
            if (!copiedFaces[i].IsNull()) ConvertFaceMesh(copiedFaces[i], meshes[i]);
        });
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    }
    faceMeshes.swap(meshes);
    return IW_SUCCESS;
}
