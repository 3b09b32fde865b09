#pragma once
// The one place where a kit B-rep and an Open CASCADE shape turn into each other.
// Only the kit's own sources include this header.
#include <vector>

#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "IwContext.h"

class IwBrep;
class OcctLineage;
class IwEdge;
class IwFace;
class IwVertex;

class OcctBrepBridge {
  public:
    // A new B-rep in `context` with the faces of `shape` (its edges and vertices
    // being those of the faces; free edges and vertices are left out). Faces are
    // taken in the order in which the shape lists them, edges and vertices in the
    // order in which the faces reach them. Null when the shape has no face or the
    // conversion fails; no exception leaves it.
    static IwBrep* BrepFromShape(IwContext& context, const TopoDS_Shape& shape);

    // The shape of `brep`. Unedited, it is the shape the B-rep was made from.
    // After edits, faces that lost loops are rebuilt on their surfaces from the
    // loops that remain; the faces of each solid of the source become a solid again
    // when they close up (oriented outward), else open shells; faces of shells
    // become shells, loose faces stay loose. Several pieces come as a compound, none
    // as an empty compound. `faces`, when given, receives for each face of the B-rep
    // (in order) its face in the answer. Answers a null shape when Open CASCADE
    // fails or an exception is raised on the way.
    static TopoDS_Shape ShapeFromBrep(const IwBrep& brep, std::vector<TopoDS_Face>* faces = nullptr);

    // The Open CASCADE element of a kit element (world placement).
    static const TopoDS_Face& FaceOf(const IwFace& face);
    static TopoDS_Shape EdgeOf(const IwEdge& edge);
    static TopoDS_Shape VertexOf(const IwVertex& vertex);

    // Gives `target` the whole topology of `fresh` (faces, loops, edges, vertices and
    // the shape they describe) and `fresh` the old topology of `target`, so that
    // deleting `fresh` afterwards frees the old elements. The IwBrep objects, their
    // attributes, contexts and clean-up flags stay where they are. Both must live in
    // the same topology context.
    static void SwapTopology(IwBrep& target, IwBrep& fresh);

    // Rebuilds `brep` in place from `shape` (the B-rep made from it by BrepFromShape
    // takes the place of the old topology, which is freed): the IwBrep object and its
    // own attributes stay, every element is new. `lineage`, when given, traces the
    // sub-shapes of `shape` to elements of `brep`, whose travelling attributes the new
    // elements receive before the old ones go. False, changing nothing, when the
    // B-rep has no topology context or `shape` gives no B-rep.
    static bool RebuildInPlace(IwBrep& brep, const TopoDS_Shape& shape, const OcctLineage* lineage);

    // The 3D curve of `edge` (world placement) and its range, null for an edge
    // without one. The range is clamped into a bounded curve's own parameter range:
    // the BRep text format keeps 15 significant digits of an edge's range, which can
    // put an end a few ulps beyond the curve's last knot.
    static Handle(Geom_Curve) EdgeCurve(const TopoDS_Edge& edge, double& first, double& last);
};
