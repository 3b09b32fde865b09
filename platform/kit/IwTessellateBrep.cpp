#include "IwTessellateBrep.h"

#include <cmath>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>

#include "IwBrep.h"
#include "IwFace.h"
#include "KitTopologyTolerances.h"
#include "OcctBrepBridge.h"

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
        BRepMesh_IncrementalMesh mesher(copy, linearDeflection, Standard_False, kit::kMeshAngularDeflection,
                                        Standard_False);

        // The copy has the structure of the shape, so exploring both side by side
        // pairs each copied face with its original.
        std::vector<bool> done(faces.GetSize(), false);
        TopExp_Explorer original(shape, TopAbs_FACE);
        TopExp_Explorer copied(copy, TopAbs_FACE);
        for (; original.More() && copied.More(); original.Next(), copied.Next()) {
            if (!faceIndex.IsBound(original.Current())) continue;
            const int index = faceIndex.Find(original.Current());
            if (done[index]) continue;
            done[index] = true;
            const TopoDS_Face face = TopoDS::Face(copied.Current());
            TopLoc_Location location;
            const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
            if (triangulation.IsNull()) continue;
            IwFaceMesh& mesh = meshes[index];
            const gp_Trsf& placement = location.Transformation();
            mesh.positions.reserve(triangulation->NbNodes());
            for (int n = 1; n <= triangulation->NbNodes(); ++n) {
                const gp_Pnt p = triangulation->Node(n).Transformed(placement);
                mesh.positions.emplace_back(p.X(), p.Y(), p.Z());
            }
            // A reversed face's outside is against its surface normal.
            const bool reversed = face.Orientation() == TopAbs_REVERSED;
            mesh.triangles.reserve(triangulation->NbTriangles());
            for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
                int a = 0, b = 0, c = 0;
                triangulation->Triangle(t).Get(a, b, c);
                if (reversed) std::swap(b, c);
                mesh.triangles.push_back(
                    {static_cast<unsigned>(a - 1), static_cast<unsigned>(b - 1), static_cast<unsigned>(c - 1)});
            }
        }
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    }
    faceMeshes.swap(meshes);
    return IW_SUCCESS;
}
