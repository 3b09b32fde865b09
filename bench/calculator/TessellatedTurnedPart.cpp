/*
 * Reads a shape from disk, meshes it afresh and joins the triangulations of its faces into one
 * indexed list. Each face appends its own points, then its triangles, whose indices are shifted by
 * the number of points already stored. A failed read returns early with only the axis set.
 */
#include "TessellatedTurnedPart.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cstdio>
#include <utility>

TurnedPartMesh TessellateTurnedPart(const char* path, double deflection) {
    TurnedPartMesh mesh;
    mesh.axis = {1.0, 0.0, 0.0};
    TopoDS_Shape part;
    BRep_Builder builder;
    if (!BRepTools::Read(part, path, builder)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return mesh;
    }
    // Copies the geometry but not a stored triangulation, which the mesher might otherwise reuse.
    part = BRepBuilderAPI_Copy(part, Standard_True, Standard_False).Shape();
    BRepTools::Clean(part);
    BRepMesh_IncrementalMesh(part, deflection, Standard_False, 0.5, Standard_True);
    // Face by face, as the display meshes hand them over: positions of a face are its own.
    for (TopExp_Explorer it(part, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull()) continue;
        const int base = mesh.PointCount();
        for (int n = 1; n <= triangulation->NbNodes(); ++n) {
            // Nodes are stored in the face's local frame; the location moves them into the part's.
            const gp_Pnt p = triangulation->Node(n).Transformed(location.Transformation());
            mesh.xyz.insert(mesh.xyz.end(), {p.X(), p.Y(), p.Z()});
        }
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
            int a = 0, b = 0, c = 0;
            triangulation->Triangle(t).Get(a, b, c);
            // Triangles follow the surface's own orientation, so a reversed face needs its winding
            // flipped.
            if (reversed) std::swap(b, c);
            // Node numbers start at 1: with base 100, node 1 becomes index 100.
            mesh.indices.insert(mesh.indices.end(), {base + a - 1, base + b - 1, base + c - 1});
        }
    }
    return mesh;
}
