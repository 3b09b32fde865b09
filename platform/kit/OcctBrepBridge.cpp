#include "OcctBrepBridge.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <unordered_map>

#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "DisjointSets.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "IwVertex.h"
#include "OcctLineage.h"
#include "OcctTopologyData.h"
#include "OcctVectorBridge.h"

namespace {

// For every face of `shape`, the 0-based index (in TopExp::MapShapes order) of the
// first container of kind `type` that holds it.
TopTools_DataMapOfShapeInteger ContainerOfFaces(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape containers;
    TopExp::MapShapes(shape, type, containers);
    TopTools_DataMapOfShapeInteger owner;
    for (int i = 1; i <= containers.Extent(); ++i)
        for (TopExp_Explorer it(containers(i), TopAbs_FACE); it.More(); it.Next())
            if (!owner.IsBound(it.Current())) owner.Bind(it.Current(), i - 1);
    return owner;
}

// The face taken forward and without location: the frame in which its TShape
// stores its wires.
TopoDS_Face RawForward(const TopoDS_Face& face) {
    TopoDS_Face raw = face;
    raw.Orientation(TopAbs_FORWARD);
    raw.Location(TopLoc_Location());
    return raw;
}

// The natural domain of `face`'s surface, made finite with the face's own
// parameter range where the surface is unbounded.
IwExtent2d NaturalDomain(const Handle(Geom_Surface) & surface, const TopoDS_Face& face) {
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    double fu0 = 0.0, fu1 = 0.0, fv0 = 0.0, fv1 = 0.0;
    BRepTools::UVBounds(face, fu0, fu1, fv0, fv1);
    if (surface.IsNull()) return IwExtent2d(IwExtent1d(fu0, fu1), IwExtent1d(fv0, fv1));
    surface->Bounds(u0, u1, v0, v1);
    if (Precision::IsInfinite(u0)) u0 = fu0;
    if (Precision::IsInfinite(u1)) u1 = fu1;
    if (Precision::IsInfinite(v0)) v0 = fv0;
    if (Precision::IsInfinite(v1)) v1 = fv1;
    return IwExtent2d(IwExtent1d(u0, u1), IwExtent1d(v0, v1));
}

}  // namespace

const TopoDS_Face& OcctBrepBridge::FaceOf(const IwFace& face) { return face.m_occt->face; }

TopoDS_Shape OcctBrepBridge::EdgeOf(const IwEdge& edge) { return edge.m_occt->edge; }

TopoDS_Shape OcctBrepBridge::VertexOf(const IwVertex& vertex) { return vertex.m_occt->vertex; }

void OcctBrepBridge::SwapTopology(IwBrep& target, IwBrep& fresh) {
    std::swap(target.m_faces, fresh.m_faces);
    std::swap(target.m_edges, fresh.m_edges);
    std::swap(target.m_vertices, fresh.m_vertices);
    std::swap(target.m_deadEdges, fresh.m_deadEdges);
    std::swap(target.m_deadVertices, fresh.m_deadVertices);
    std::swap(target.m_occt, fresh.m_occt);
    // Loops, loop uses and edge uses reach their B-rep through faces and edges.
    for (IwBrep* b : {&target, &fresh}) {
        for (IwFace* f : b->m_faces) f->m_brep = b;
        for (IwEdge* e : b->m_edges) e->m_brep = b;
        for (IwEdge* e : b->m_deadEdges) e->m_brep = b;
        for (IwVertex* v : b->m_vertices) v->m_brep = b;
        for (IwVertex* v : b->m_deadVertices) v->m_brep = b;
    }
}

Handle(Geom_Curve) OcctBrepBridge::EdgeCurve(const TopoDS_Edge& edge, double& first, double& last) {
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || curve->IsPeriodic()) return curve;
    first = std::max(first, curve->FirstParameter());
    last = std::min(last, curve->LastParameter());
    return curve;
}

bool OcctBrepBridge::RebuildInPlace(IwBrep& brep, const TopoDS_Shape& shape, const OcctLineage* lineage) {
    IwContext* context = brep.TopologyContext();
    if (context == nullptr) return false;
    std::unique_ptr<IwBrep> fresh(BrepFromShape(*context, shape));
    if (fresh == nullptr) return false;
    if (lineage != nullptr) lineage->CarryTo(*fresh);
    SwapTopology(brep, *fresh);
    return true;  // `fresh` now frees the old topology
}

IwBrep* OcctBrepBridge::BrepFromShape(IwContext& context, const TopoDS_Shape& shape) {
    if (shape.IsNull()) return nullptr;
    std::unique_ptr<IwBrep> brep;
    try {
        TopTools_IndexedMapOfShape faceMap;
        TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
        if (faceMap.IsEmpty()) return nullptr;
        const TopTools_DataMapOfShapeInteger solidOf = ContainerOfFaces(shape, TopAbs_SOLID);
        const TopTools_DataMapOfShapeInteger shellOf = ContainerOfFaces(shape, TopAbs_SHELL);

        brep.reset(new (context) IwBrep());
        brep->m_occt->source = shape;
        IwBrep* b = brep.get();
        TopTools_IndexedMapOfShape edgeMap;
        TopTools_IndexedMapOfShape vertexMap;
        auto vertexFor = [&](const TopoDS_Vertex& v) -> IwVertex* {
            if (v.IsNull()) return nullptr;
            const int known = vertexMap.FindIndex(v);
            if (known != 0) return b->m_vertices[known - 1];
            auto occt = std::make_unique<IwVertexOcct>();
            occt->vertex = TopoDS::Vertex(v.Oriented(TopAbs_FORWARD));
            const gp_Pnt p = BRep_Tool::Pnt(occt->vertex);
            IwVertex* vertex = new (context) IwVertex(b, std::move(occt), IwVectorFromOcct(p));
            b->m_vertices.push_back(vertex);
            vertexMap.Add(v);
            return vertex;
        };
        auto edgeFor = [&](const TopoDS_Edge& e) -> IwEdge* {
            const int known = edgeMap.FindIndex(e);
            if (known != 0) return b->m_edges[known - 1];
            auto occt = std::make_unique<IwEdgeOcct>();
            occt->edge = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
            TopoDS_Vertex first, last;
            TopExp::Vertices(occt->edge, first, last);
            IwEdge* edge = new (context) IwEdge(b, std::move(occt));
            b->m_edges.push_back(edge);
            edgeMap.Add(e);
            edge->m_start = vertexFor(first);
            edge->m_end = vertexFor(last);
            return edge;
        };

        for (int i = 1; i <= faceMap.Extent(); ++i) {
            const TopoDS_Face world = TopoDS::Face(faceMap(i));
            auto occt = std::make_unique<IwFaceOcct>();
            occt->face = world;
            if (solidOf.IsBound(world)) occt->solidIndex = solidOf.Find(world);
            if (shellOf.IsBound(world)) occt->shellIndex = shellOf.Find(world);
            IwFace* face = new (context) IwFace(b, std::move(occt));
            b->m_faces.push_back(face);
            auto surfaceOcct = std::make_unique<IwSurfaceOcct>();
            surfaceOcct->surface = BRep_Tool::Surface(world);
            const IwExtent2d domain = NaturalDomain(surfaceOcct->surface, world);
            face->m_surface = new (context) IwSurface(std::move(surfaceOcct), domain);

            const TopoDS_Face raw = RawForward(world);
            int wireCount = 0;
            for (TopoDS_Iterator it(raw); it.More(); it.Next())
                if (it.Value().ShapeType() == TopAbs_WIRE) ++wireCount;
            // Exactly one loop is the outer one: the only wire, or the first wire that
            // the 2D classifier finds oriented as an outer boundary.
            TopoDS_Wire outer;
            if (wireCount > 1) outer = ShapeAnalysis::OuterWire(raw);

            // The stored and the world wires come in the same order.
            TopoDS_Iterator rawWires(world, Standard_False, Standard_False);
            TopoDS_Iterator worldWires(world);
            for (; rawWires.More(); rawWires.Next(), worldWires.Next()) {
                if (rawWires.Value().ShapeType() != TopAbs_WIRE) continue;
                auto loopOcct = std::make_unique<IwLoopOcct>();
                loopOcct->rawWire = TopoDS::Wire(rawWires.Value());
                const bool isOuter = wireCount == 1 || loopOcct->rawWire.IsSame(outer);
                IwLoop* loop = new (context) IwLoop(face, isOuter, std::move(loopOcct));
                face->m_loops.push_back(loop);
                loop->m_loopuse = new (context) IwLoopuse(loop);
                for (TopoDS_Iterator edges(worldWires.Value()); edges.More(); edges.Next()) {
                    if (edges.Value().ShapeType() != TopAbs_EDGE) continue;
                    const TopoDS_Edge e = TopoDS::Edge(edges.Value());
                    IwEdge* edge = edgeFor(e);
                    IwEdgeuse* use = new (context) IwEdgeuse(loop->m_loopuse, edge, e.Orientation() != TopAbs_REVERSED);
                    loop->m_loopuse->m_edgeuses.push_back(use);
                    edge->m_edgeuses.push_back(use);
                }
            }
        }
    } catch (const Standard_Failure&) {
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return brep.release();
}

namespace {

// Where a face of an edited B-rep came from, which decides what it is put back into.
enum FaceGroupKind : int {
    kFromSolid = 0,  // a face of a source solid: the solid again when its pieces close up
    kFromShell = 1,  // a face of a source shell outside solids: a shell again
    kLoose = 2,      // a face in no shell: stays a face of its own
};

// Rebuilds `face` on its own surface with the loops it still has.
TopoDS_Face RebuildFace(const IwFace& face, const std::vector<const TopoDS_Wire*>& wires) {
    const TopoDS_Face& world = OcctBrepBridge::FaceOf(face);
    // EmptyCopied keeps surface, surface location and tolerance, so the pcurves of
    // the edges stay valid on the new face.
    TopoDS_Face rebuilt = TopoDS::Face(RawForward(world).EmptyCopied());
    BRep_Builder builder;
    for (const TopoDS_Wire* w : wires) builder.Add(rebuilt, *w);
    rebuilt.Location(world.Location());
    rebuilt.Orientation(world.Orientation());
    return rebuilt;
}

}  // namespace

TopoDS_Shape OcctBrepBridge::ShapeFromBrep(const IwBrep& brep, std::vector<TopoDS_Face>* faces) {
    if (faces != nullptr) faces->clear();
    const std::vector<IwFace*>& graphFaces = brep.m_faces;
    try {
        if (!brep.m_occt->edited && !brep.m_occt->source.IsNull()) {
            if (faces != nullptr)
                for (const IwFace* f : graphFaces) faces->push_back(f->m_occt->face);
            return brep.m_occt->source;
        }

        std::vector<TopoDS_Face> faceShapes;
        faceShapes.reserve(graphFaces.size());
        for (const IwFace* f : graphFaces) {
            if (!f->m_loopsEdited) {
                faceShapes.push_back(f->m_occt->face);
                continue;
            }
            std::vector<const TopoDS_Wire*> wires;
            for (const IwLoop* l : f->m_loops) wires.push_back(&l->m_occt->rawWire);
            faceShapes.push_back(RebuildFace(*f, wires));
        }

        // Group the faces by where they came from: the faces of one source solid,
        // of one source shell (outside solids), or one loose face.
        std::unordered_map<const IwFace*, size_t> position;
        for (size_t i = 0; i < graphFaces.size(); ++i) position[graphFaces[i]] = i;
        auto groupKey = [&](size_t i) -> std::pair<int, long> {
            const IwFaceOcct& o = *graphFaces[i]->m_occt;
            if (o.solidIndex >= 0) return {kFromSolid, o.solidIndex};
            if (o.shellIndex >= 0) return {kFromShell, o.shellIndex};
            return {kLoose, static_cast<long>(i)};
        };
        // Within a group, faces that share an edge form one connected piece.
        DisjointSets pieces(graphFaces.size());
        for (const IwEdge* e : brep.m_edges) {
            const auto& uses = e->m_edgeuses;
            for (size_t k = 1; k < uses.size(); ++k) {
                const size_t a = position.at(uses[0]->GetFace());
                const size_t b = position.at(uses[k]->GetFace());
                if (groupKey(a) == groupKey(b)) pieces.Join(a, b);
            }
        }
        // A piece is closed when every edge it reaches, degenerate ones aside, has
        // exactly two uses by the piece's faces.
        std::map<size_t, std::vector<size_t>> pieceFaces;
        for (size_t i = 0; i < graphFaces.size(); ++i) pieceFaces[pieces.Find(i)].push_back(i);
        auto isClosed = [&](const std::vector<size_t>& members) {
            std::unordered_map<const IwEdge*, int> useCount;
            for (size_t i : members)
                for (const IwLoop* l : graphFaces[i]->m_loops)
                    for (const IwEdgeuse* u : l->m_loopuse->m_edgeuses) ++useCount[u->m_edge];
            for (const auto& entry : useCount) {
                if (BRep_Tool::Degenerated(TopoDS::Edge(entry.first->m_occt->edge))) continue;
                if (entry.second != 2) return false;
            }
            return true;
        };

        BRep_Builder builder;
        // Pieces of the answer, keyed by the position of their first face so that the
        // answer lists faces in the B-rep's order as far as the grouping allows.
        std::map<size_t, TopoDS_Shape> parts;
        std::map<std::pair<int, long>, std::vector<size_t>> groups;  // group -> piece roots
        for (const auto& entry : pieceFaces) groups[groupKey(entry.first)].push_back(entry.first);
        for (const auto& group : groups) {
            const int kind = group.first.first;
            if (kind == kLoose) {
                const size_t i = group.second.front();
                parts[i] = faceShapes[i];
                continue;
            }
            std::vector<std::pair<size_t, TopoDS_Shell>> shells;
            bool allClosed = true;
            for (size_t root : group.second) {
                TopoDS_Shell shell;
                builder.MakeShell(shell);
                for (size_t i : pieceFaces[root]) builder.Add(shell, faceShapes[i]);
                const bool closed = isClosed(pieceFaces[root]);
                shell.Closed(closed);
                allClosed = allClosed && closed;
                shells.emplace_back(root, shell);
            }
            if (kind == kFromSolid && allClosed) {
                TopoDS_Solid solid;
                builder.MakeSolid(solid);
                for (const auto& s : shells) builder.Add(solid, s.second);
                // The faces keep their outward orientation from the source solid; a
                // single shell is checked all the same (inner shells of a solid with
                // voids are left as they came).
                if (shells.size() == 1) BRepLib::OrientClosedSolid(solid);
                parts[shells.front().first] = solid;
            } else {
                for (const auto& s : shells) parts[s.first] = s.second;
            }
        }

        TopoDS_Shape answer;
        if (parts.size() == 1) {
            answer = parts.begin()->second;
        } else {
            TopoDS_Compound compound;
            builder.MakeCompound(compound);
            for (const auto& part : parts) builder.Add(compound, part.second);
            answer = compound;
        }
        if (faces != nullptr) *faces = faceShapes;
        return answer;
    } catch (const Standard_Failure&) {
        if (faces != nullptr) faces->clear();
        return TopoDS_Shape();
    } catch (const std::exception&) {
        if (faces != nullptr) faces->clear();
        return TopoDS_Shape();
    }
}
