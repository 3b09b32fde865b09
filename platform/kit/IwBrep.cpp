/*
 * Owns a boundary graph of faces, loops, edge uses, edges and vertices, and handles its copying,
 * deletion, file input and output, listing and face removal. Faces are the roots: an edge or
 * vertex counts as live while some face reaches it, and AfterEdit works that out again after a
 * removal. Elements no longer reached move to the dead lists and stay allocated until
 * DeleteDeadTopology or DeleteAll frees them. File work goes through a TopoDS_Shape, which
 * OcctBrepBridge builds or takes apart. A change to the face list must be followed by AfterEdit,
 * or the edge and vertex lists go stale.
 */
#include "IwBrep.h"

#include <unordered_map>
#include <unordered_set>

#include "IwCopyBrepMap.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "IwVertex.h"
#include "OcctBrepBridge.h"
#include "OcctShapeIO.h"
#include "OcctTopologyData.h"

namespace {
// Allocates a topology object in `context`, or on the plain heap without one.
template <class T, class... Args>
T* NewIn(IwContext* context, Args&&... args) {
    if (context != nullptr) return new (*context) T(std::forward<Args>(args)...);
    return new T(std::forward<Args>(args)...);
}
}  // namespace

// m_occt is allocated up front because the copy constructor and RemoveFaces dereference it without
// a null test.
IwBrep::IwBrep() : m_occt(std::make_unique<IwBrepOcct>()) {}

// With null maps and copyAttributes 0, the delegate records no correspondence and skips
// AddDerivedAttributes.
IwBrep::IwBrep(const IwBrep& other) : IwBrep(other, nullptr, nullptr, 0) {}

// Deep copy in dependency order: vertices, then edges, then faces with their loops and uses, so
// that an element's targets already have copies when its pointers are translated through the hash
// maps. Dead edges and vertices are copied too, since they are still allocated and may be linked
// to live ones. A map passed in is cleared and refilled. An exception during the copying leaves
// both maps empty and goes on to the caller.
IwBrep::IwBrep(const IwBrep& other, IwCopyBrepMap* originalToCopy, IwCopyBrepMap* copyToOriginal, int copyAttributes)
    : IwSAGObject(other),
      m_deferTopologyCleanup(other.m_deferTopologyCleanup),
      m_topologyContext(other.TopologyContext()),
      m_occt(std::make_unique<IwBrepOcct>(*other.m_occt)) {
    // The friends below make objects through private constructors; NewIn is a plain
    // function, so the copies are made here with the same allocation rule.
    IwContext* context = TopologyContext();
    std::unordered_map<const IwVertex*, IwVertex*> vertexCopy;
    std::unordered_map<const IwEdge*, IwEdge*> edgeCopy;
    std::unordered_map<const IwEdgeuse*, IwEdgeuse*> useCopy;
    // Every copied element after its original, for the maps and the attributes.
    std::vector<std::pair<const IwTopology*, IwTopology*>> copied;
    auto copyVertex = [&](const IwVertex* v) {
        IwVertex* c = context != nullptr ? new (*context)
                                               IwVertex(this, std::make_unique<IwVertexOcct>(*v->m_occt), v->m_point)
                                         : new IwVertex(this, std::make_unique<IwVertexOcct>(*v->m_occt), v->m_point);
        vertexCopy[v] = c;
        return c;
    };
    auto copyEdge = [&](const IwEdge* e) {
        IwEdge* c = context != nullptr ? new (*context) IwEdge(this, std::make_unique<IwEdgeOcct>(*e->m_occt))
                                       : new IwEdge(this, std::make_unique<IwEdgeOcct>(*e->m_occt));
        edgeCopy[e] = c;
        return c;
    };
    try {
        for (const IwVertex* v : other.m_vertices) m_vertices.push_back(copyVertex(v));
        for (const IwVertex* v : other.m_deadVertices) m_deadVertices.push_back(copyVertex(v));
        auto vertexOf = [&](const IwVertex* v) -> IwVertex* {
            auto it = vertexCopy.find(v);
            return it == vertexCopy.end() ? nullptr : it->second;
        };
        for (const IwEdge* e : other.m_edges) m_edges.push_back(copyEdge(e));
        for (const IwEdge* e : other.m_deadEdges) m_deadEdges.push_back(copyEdge(e));
        // Ends are set once both vertex lists are in vertexCopy. An end that is null, or in
        // neither list, becomes null in the copy.
        for (auto& entry : edgeCopy) {
            entry.second->m_start = vertexOf(entry.first->m_start);
            entry.second->m_end = vertexOf(entry.first->m_end);
        }
        for (const IwFace* f : other.m_faces) {
            IwFace* face = context != nullptr ? new (*context) IwFace(this, std::make_unique<IwFaceOcct>(*f->m_occt))
                                              : new IwFace(this, std::make_unique<IwFaceOcct>(*f->m_occt));
            // Listed before its loops are filled, so that DeleteAll in the handler below can free
            // a half-built face.
            m_faces.push_back(face);
            copied.emplace_back(f, face);
            face->m_loopsEdited = f->m_loopsEdited;
            // The surface is duplicated per face: two faces sharing one surface get a copy apiece.
            if (f->m_surface != nullptr) face->m_surface = NewIn<IwSurface>(context, *f->m_surface);
            for (const IwLoop* l : f->m_loops) {
                IwLoop* loop = context != nullptr
                                   ? new (*context) IwLoop(face, l->m_outer, std::make_unique<IwLoopOcct>(*l->m_occt))
                                   : new IwLoop(face, l->m_outer, std::make_unique<IwLoopOcct>(*l->m_occt));
                face->m_loops.push_back(loop);
                copied.emplace_back(l, loop);
                loop->m_loopuse = context != nullptr ? new (*context) IwLoopuse(loop) : new IwLoopuse(loop);
                copied.emplace_back(l->m_loopuse, loop->m_loopuse);
                for (const IwEdgeuse* u : l->m_loopuse->m_edgeuses) {
                    // at() throws when a use names an edge from neither edge list, which abandons
                    // the whole copy through the handler below.
                    IwEdge* edge = edgeCopy.at(u->m_edge);
                    IwEdgeuse* use = context != nullptr ? new (*context)
                                                              IwEdgeuse(loop->m_loopuse, edge, u->m_sameSense)
                                                        : new IwEdgeuse(loop->m_loopuse, edge, u->m_sameSense);
                    loop->m_loopuse->m_edgeuses.push_back(use);
                    useCopy[u] = use;
                    copied.emplace_back(u, use);
                }
            }
        }
        // The radial cycles in the original's order.
        for (auto& entry : edgeCopy) {
            // An edge's uses can come from several faces, so its list can be put in order only
            // after the face loop has completed useCopy. Emptying it first keeps a use from
            // appearing twice.
            entry.second->m_edgeuses.clear();
            for (const IwEdgeuse* u : entry.first->m_edgeuses) entry.second->m_edgeuses.push_back(useCopy.at(u));
        }
        for (const auto& entry : edgeCopy) copied.emplace_back(entry.first, entry.second);
        for (const auto& entry : vertexCopy) copied.emplace_back(entry.first, entry.second);
        // Old entries go first, so the maps describe just this copy. Attributes are derived here,
        // when the whole graph is already linked.
        if (originalToCopy != nullptr) originalToCopy->RemoveAll();
        if (copyToOriginal != nullptr) copyToOriginal->RemoveAll();
        for (const auto& entry : copied) {
            if (originalToCopy != nullptr) originalToCopy->Add(entry.first, entry.second);
            if (copyToOriginal != nullptr) copyToOriginal->Add(entry.second, const_cast<IwTopology*>(entry.first));
            if (copyAttributes != 0) entry.second->AddDerivedAttributes(*entry.first);
        }
    } catch (...) {
        // The entries would point at elements that DeleteAll is about to free. The destructor does
        // not run for an object whose constructor throws, so the cleanup has to be called here.
        if (originalToCopy != nullptr) originalToCopy->RemoveAll();
        if (copyToOriginal != nullptr) copyToOriginal->RemoveAll();
        DeleteAll();
        throw;
    }
}

IwBrep::~IwBrep() { DeleteAll(); }

// Frees live and dead elements alike, edges before the vertices they point to. The lists end up
// empty, so a second call does nothing.
void IwBrep::DeleteAll() {
    // Faces first: their edge uses leave the radial cycles of edges still alive.
    for (IwFace* f : m_faces) delete f;
    m_faces.clear();
    for (IwEdge* e : m_edges) delete e;
    for (IwEdge* e : m_deadEdges) delete e;
    m_edges.clear();
    m_deadEdges.clear();
    for (IwVertex* v : m_vertices) delete v;
    for (IwVertex* v : m_deadVertices) delete v;
    m_vertices.clear();
    m_deadVertices.clear();
}

// brep is nulled before anything can fail, and errorText is written only on failure. A shape that
// reads well but yields no B-rep is also a failure.
IwStatus IwBrep::ReadFromFile(IwContext& context, const std::string& fileName, IwBrep*& brep, std::string* errorText) {
    brep = nullptr;
    std::string error;
    TopoDS_Shape shape;
    if (!OcctReadShape(fileName, OcctFileFormat::Brep, shape, error)) {
        if (errorText != nullptr) *errorText = error;
        return IW_ERR_GENERIC;
    }
    brep = OcctBrepBridge::BrepFromShape(context, shape);
    if (brep == nullptr) {
        if (errorText != nullptr) *errorText = OcctReadError(fileName, "the file holds no faces");
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}

// The file type and the overwrite refusal are checked before the conversion to a shape, so a
// refused call costs little and leaves an existing file alone. The writer's error text is dropped;
// the caller sees just IW_ERR_GENERIC.
IwStatus IwBrep::WriteToFile(const std::string& fileName, int fileType, int overwrite, int withTriangulation,
                             double deflection) const {
    OcctFileFormat format;
    if (fileType == 0) {
        format = OcctFileFormat::Brep;
    } else if (fileType == 1) {
        format = OcctFileFormat::Step;
    } else {
        return IW_ERR_BAD_ARGUMENT;
    }
    if (overwrite == 0 && OcctFileExists(fileName)) return IW_ERR_GENERIC;
    const TopoDS_Shape shape = OcctBrepBridge::ShapeFromBrep(*this);
    if (shape.IsNull()) return IW_ERR_GENERIC;
    OcctWriteOptions options;
    options.withTriangulation = withTriangulation != 0;
    options.meshDeflection = deflection;
    std::string error;
    return OcctWriteShape(shape, fileName, format, options, error) ? IW_SUCCESS : IW_ERR_GENERIC;
}

// loops, when given, is one flat list in face order: two faces with 1 and 2 loops give 3 entries,
// with no mark between the faces. After IW_ERR_OUT_OF_MEMORY the arrays hold what was added so
// far.
IwStatus IwBrep::GetFaces(IwTA<IwFace*>& faces, IwTA<IwLoop*>* loops) const {
    faces.ReSet();
    if (loops != nullptr) loops->ReSet();
    for (IwFace* f : m_faces) {
        if (faces.Add(f) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        if (loops == nullptr) continue;
        for (IwLoop* l : f->m_loops)
            if (loops->Add(l) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

// Dead edges are left out. nonManifoldEdges receives a subset of edges, in the same order.
IwStatus IwBrep::GetEdges(IwTA<IwEdge*>& edges, IwTA<IwEdge*>* nonManifoldEdges) const {
    edges.ReSet();
    if (nonManifoldEdges != nullptr) nonManifoldEdges->ReSet();
    for (IwEdge* e : m_edges) {
        if (edges.Add(e) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        if (nonManifoldEdges != nullptr && !e->IsManifold() && nonManifoldEdges->Add(e) == IW_TA_FAILURE)
            return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

// Both arrays grow together, so points[i] is the position of vertices[i].
IwStatus IwBrep::GetVertices(IwTA<IwVertex*>& vertices, IwTA<IwVector3d>* points) const {
    vertices.ReSet();
    if (points != nullptr) points->ReSet();
    for (IwVertex* v : m_vertices) {
        if (vertices.Add(v) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        if (points != nullptr && points->Add(v->GetPoint()) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
    }
    return IW_SUCCESS;
}

// The whole request is checked before anything changes, so one null or foreign face rejects it
// all. Duplicates collapse in the set, so a face is deleted once. An empty request succeeds
// without marking the B-rep as edited.
IwStatus IwBrep::RemoveFaces(const IwTA<IwFace*>& faces) {
    std::unordered_set<IwFace*> doomed;
    for (ULONG i = 0; i < faces.GetSize(); ++i) {
        IwFace* f = faces[i];
        if (f == nullptr || f->m_brep != this) return IW_ERR_BAD_ARGUMENT;
        doomed.insert(f);
    }
    if (doomed.empty()) return IW_SUCCESS;
    // Survivors keep their order. With 5 faces and 2 doomed, 3 are kept and 3 + 2 matches 5; if
    // one of the doomed were unlisted, 4 would be kept and 4 + 2 would not match.
    std::vector<IwFace*> kept;
    kept.reserve(m_faces.size());
    for (IwFace* f : m_faces)
        if (doomed.count(f) == 0) kept.push_back(f);
    // A face that claims this B-rep but is not listed would be a corrupted graph.
    if (kept.size() + doomed.size() != m_faces.size()) return IW_ERR_BAD_ARGUMENT;
    // The swap comes first, so m_faces holds no freed face. AfterEdit must follow the deletes: it
    // may free edges, and the uses of a dying face still have to leave the cycles of those edges.
    m_faces.swap(kept);
    for (IwFace* f : doomed) delete f;
    m_occt->edited = true;
    AfterEdit();
    return IW_SUCCESS;
}

// Rebuilds the live lists by walking from faces to edges and from edges to their end vertices. An
// element enters at its first meeting, so an edge shared by two faces is listed once, and the
// lists come out in walk order, not in their former order.
void IwBrep::AfterEdit() {
    std::vector<IwEdge*> edges;
    std::vector<IwVertex*> vertices;
    std::unordered_set<const IwTopology*> reached;
    for (IwFace* f : m_faces)
        for (IwLoop* l : f->m_loops)
            for (IwEdgeuse* u : l->m_loopuse->m_edgeuses)
                if (reached.insert(u->m_edge).second) edges.push_back(u->m_edge);
    for (IwEdge* e : edges)
        for (IwVertex* v : {e->m_start, e->m_end})
            if (v != nullptr && reached.insert(v).second) vertices.push_back(v);
    // This compares the old lists with the walk, so it must precede the swaps. With old edges A, B
    // and C, of which A and C were reached, B becomes dead.
    for (IwEdge* e : m_edges)
        if (reached.count(e) == 0) m_deadEdges.push_back(e);
    for (IwVertex* v : m_vertices)
        if (reached.count(v) == 0) m_deadVertices.push_back(v);
    m_edges.swap(edges);
    m_vertices.swap(vertices);
    // With deferral on, pointers to dead elements stay usable until a later cleanup.
    if (m_deferTopologyCleanup == 0) DeleteDeadTopology();
}

// Pointers to these elements kept elsewhere dangle after this call.
void IwBrep::DeleteDeadTopology() {
    for (IwEdge* e : m_deadEdges) delete e;
    m_deadEdges.clear();
    for (IwVertex* v : m_deadVertices) delete v;
    m_deadVertices.clear();
}
