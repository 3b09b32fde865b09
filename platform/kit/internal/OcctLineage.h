#pragma once
// Where the sub-shapes of a working shape come from: for faces, edges and vertices
// of a shape under construction, the kit elements they were derived from, kept up to
// date through every Open CASCADE step that has a history, so that the travelling
// attributes of the elements (IwAttribute::CopyForDerived) can be put on the elements
// of the B-rep finally made from the shape. Only the kit's own sources include it.
#include <functional>
#include <vector>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepTools_History.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

class IwAObject;
class IwBrep;

// A deep copy of a shape (BRepBuilderAPI_Copy: geometry of its own, no meshes), for
// shapes that Open CASCADE algorithms may change in place while others hold them.
class OcctShapeCopy {
  public:
    explicit OcctShapeCopy(const TopoDS_Shape& shape);
    // The copy of the whole shape.
    const TopoDS_Shape& Shape() const;
    // The copies of a sub-shape of the original; empty for a shape that is not one.
    TopTools_ListOfShape CopiesOf(const TopoDS_Shape& shape) const;

  private:
    // Open CASCADE's queries on a finished copy are not const.
    mutable BRepBuilderAPI_Copy m_copier;
};

class OcctLineage {
  public:
    // Starts the lineage of every face, edge and vertex of `brep` at the shape that
    // describes it (OcctBrepBridge::FaceOf, EdgeOf, VertexOf). `faceShapes`, when
    // given, holds the face of every face of the B-rep (in order) in the shape that
    // OcctBrepBridge::ShapeFromBrep made, which replaces the face's own for edited
    // faces.
    void SeedFrom(const IwBrep& brep, const std::vector<TopoDS_Face>* faceShapes = nullptr);
    // Records that `shape` is derived from `source`.
    void Add(const TopoDS_Shape& shape, const IwAObject* source);

    // Adds the sources that `other` records (for shapes of both, the union).
    void Merge(const OcctLineage& other);

    // One step: `images` answers the shapes that replace a tracked shape (empty: the
    // shape stays as it is); `removed` tells a shape that the step deleted.
    void Apply(const std::function<TopTools_ListOfShape(const TopoDS_Shape&)>& images,
               const std::function<bool(const TopoDS_Shape&)>& removed);
    // One step: the deep copy `copy`, from the shape it copied to its copy (shapes
    // outside the copied one stay as they are).
    void Apply(const OcctShapeCopy& copy);
    // A deep copy of `shape` (OcctShapeCopy), which the lineage follows: for shapes
    // that Open CASCADE algorithms may change in place.
    TopoDS_Shape CopyFollowing(const TopoDS_Shape& shape);
    // One step with an Open CASCADE history (a null history changes nothing).
    void Apply(const Handle(BRepTools_History) & history);

    // The elements that `shape` is derived from (compared as located shapes, the
    // orientation aside); empty when none.
    std::vector<const IwAObject*> SourcesOf(const TopoDS_Shape& shape) const;

    // The shapes derived from `source`.
    std::vector<TopoDS_Shape> ShapesFrom(const IwAObject* source) const;

    // Puts on every face, edge and vertex of `brep` the travelling attributes of the
    // elements its shape is derived from.
    void CarryTo(IwBrep& brep) const;

    bool IsEmpty() const { return m_sources.IsEmpty(); }

  private:
    using SourceMap = NCollection_DataMap<TopoDS_Shape, std::vector<const IwAObject*>, TopTools_ShapeMapHasher>;
    SourceMap m_sources;
};
