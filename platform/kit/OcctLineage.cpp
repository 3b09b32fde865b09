/*
 * Remembers which kit objects each Open CASCADE shape came from while modelling operations replace
 * the shapes. SeedFrom enters the faces, edges and vertices of a brep, each Apply moves the
 * entries on to the shapes that an operation made of them, and CarryTo finally hands the sources'
 * attributes to the elements of a resulting brep. The Apply calls must follow the order of the
 * operations, since each looks up the shapes left by the one before. The map holds plain pointers,
 * so the sources must still exist when CarryTo reads them.
 */
#include "OcctLineage.h"

#include <algorithm>

#include <Standard_Failure.hxx>

#include "IwAObject.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwVertex.h"
#include "OcctBrepBridge.h"

// A shape may have several sources, kept in the order they were added and each listed once. A null
// shape or source is ignored.
void OcctLineage::Add(const TopoDS_Shape& shape, const IwAObject* source) {
    if (shape.IsNull() || source == nullptr) return;
    std::vector<const IwAObject*>* list = m_sources.ChangeSeek(shape);
    if (list == nullptr) list = m_sources.Bound(shape, std::vector<const IwAObject*>());
    if (std::find(list->begin(), list->end(), source) == list->end()) list->push_back(source);
}

// A shape known to both gets the union of the two source lists.
void OcctLineage::Merge(const OcctLineage& other) {
    for (SourceMap::Iterator it(other.m_sources); it.More(); it.Next())
        for (const IwAObject* source : it.Value()) Add(it.Key(), source);
}

// Adds to what is already recorded, so several breps can be seeded one after another.
void OcctLineage::SeedFrom(const IwBrep& brep, const std::vector<TopoDS_Face>* faceShapes) {
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    brep.GetFaces(faces);
    brep.GetEdges(edges);
    brep.GetVertices(vertices);
    for (ULONG i = 0; i < faces.GetSize(); ++i) {
        // faceShapes runs parallel to GetFaces and may be shorter: with 2 shapes for 3 faces, the
        // third falls back to the brep's own face.
        const bool given = faceShapes != nullptr && i < faceShapes->size();
        Add(given ? TopoDS_Shape((*faceShapes)[i]) : TopoDS_Shape(OcctBrepBridge::FaceOf(*faces[i])), faces[i]);
    }
    for (ULONG i = 0; i < edges.GetSize(); ++i) Add(OcctBrepBridge::EdgeOf(*edges[i]), edges[i]);
    for (ULONG i = 0; i < vertices.GetSize(); ++i) Add(OcctBrepBridge::VertexOf(*vertices[i]), vertices[i]);
}

void OcctLineage::Apply(const std::function<TopTools_ListOfShape(const TopoDS_Shape&)>& images,
                        const std::function<bool(const TopoDS_Shape&)>& removed) {
    // Results go into a second map because an image can itself be an old key. With A replaced by B
    // and B by C, updating in place could pass A's sources on to C. It also leaves the old entries
    // intact if a callback throws.
    SourceMap next;
    for (SourceMap::Iterator it(m_sources); it.More(); it.Next()) {
        const TopoDS_Shape& shape = it.Key();
        if (removed(shape)) continue;
        TopTools_ListOfShape replaced = images(shape);
        // No images means the operation left the shape as it was, so it keeps its entry.
        if (replaced.IsEmpty()) replaced.Append(shape);
        for (TopTools_ListOfShape::Iterator image(replaced); image.More(); image.Next()) {
            // A face split in two hands its sources to both halves, and two faces merged into one
            // pool theirs without duplicates.
            std::vector<const IwAObject*>* list = next.ChangeSeek(image.Value());
            if (list == nullptr) list = next.Bound(image.Value(), std::vector<const IwAObject*>());
            for (const IwAObject* source : it.Value())
                if (std::find(list->begin(), list->end(), source) == list->end()) list->push_back(source);
        }
    }
    m_sources = std::move(next);
}

OcctShapeCopy::OcctShapeCopy(const TopoDS_Shape& shape) : m_copier(shape, Standard_True, Standard_False) {}

const TopoDS_Shape& OcctShapeCopy::Shape() const { return m_copier.Shape(); }

TopTools_ListOfShape OcctShapeCopy::CopiesOf(const TopoDS_Shape& shape) const {
    try {
        return m_copier.Modified(shape);
    } catch (const Standard_Failure&) {
        // The empty list makes Apply keep such a shape's entry unchanged.
        return TopTools_ListOfShape();  // not a sub-shape of the copied one
    }
}

void OcctLineage::Apply(const OcctShapeCopy& copy) {
    Apply([&](const TopoDS_Shape& s) { return copy.CopiesOf(s); }, [](const TopoDS_Shape&) { return false; });
}

// Afterwards the entries for parts of `shape` belong to the copy, and the original's parts are no
// longer found.
TopoDS_Shape OcctLineage::CopyFollowing(const TopoDS_Shape& shape) {
    const OcctShapeCopy copy(shape);
    Apply(copy);
    return copy.Shape();
}

void OcctLineage::Apply(const Handle(BRepTools_History) & history) {
    if (history.IsNull()) return;
    Apply(
        [&](const TopoDS_Shape& shape) {
            // A history follows only some kinds of shape; entries of other kinds stay as they are.
            // Only modified images are asked for, so shapes the history lists as generated inherit
            // no sources.
            if (!BRepTools_History::IsSupportedType(shape)) return TopTools_ListOfShape();
            return history->Modified(shape);
        },
        [&](const TopoDS_Shape& shape) {
            return BRepTools_History::IsSupportedType(shape) && history->IsRemoved(shape);
        });
}

std::vector<const IwAObject*> OcctLineage::SourcesOf(const TopoDS_Shape& shape) const {
    const std::vector<const IwAObject*>* list = m_sources.Seek(shape);
    return list != nullptr ? *list : std::vector<const IwAObject*>();
}

// Searches the whole map, as it is keyed by shape; the results come in the map's own order.
std::vector<TopoDS_Shape> OcctLineage::ShapesFrom(const IwAObject* source) const {
    std::vector<TopoDS_Shape> shapes;
    for (SourceMap::Iterator it(m_sources); it.More(); it.Next())
        if (std::find(it.Value().begin(), it.Value().end(), source) != it.Value().end()) shapes.push_back(it.Key());
    return shapes;
}

// Finds sources through the shapes that the brep's elements hold now, so the brep must be built on
// the shapes left by the last Apply. Elements with unknown shapes receive nothing.
void OcctLineage::CarryTo(IwBrep& brep) const {
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    brep.GetFaces(faces);
    brep.GetEdges(edges);
    brep.GetVertices(vertices);
    auto carry = [&](IwAObject& element, const TopoDS_Shape& shape) {
        // An element can be its own source when the brep that was seeded is also the one
        // receiving; it must not derive attributes from itself.
        for (const IwAObject* source : SourcesOf(shape))
            if (source != &element) element.AddDerivedAttributes(*source);
    };
    for (ULONG i = 0; i < faces.GetSize(); ++i) carry(*faces[i], OcctBrepBridge::FaceOf(*faces[i]));
    for (ULONG i = 0; i < edges.GetSize(); ++i) carry(*edges[i], OcctBrepBridge::EdgeOf(*edges[i]));
    for (ULONG i = 0; i < vertices.GetSize(); ++i) carry(*vertices[i], OcctBrepBridge::VertexOf(*vertices[i]));
}
