#pragma once
#include <memory>
#include <string>
#include <vector>

#include "IwSAGObject.h"
#include "IwStatus.h"
#include "IwTA.h"
#include "IwVector3d.h"

class IwCopyBrepMap;
class IwEdge;
class IwFace;
class IwLoop;
class IwVertex;
struct IwBrepOcct;

// A boundary representation: faces bounded by loops of edge uses, edges joining
// vertices, as a radial-edge graph. Every face, loop, loop use, edge use, edge and
// vertex is allocated in the B-rep's context and owned by the B-rep; each keeps its
// address for as long as it belongs to the B-rep, so pointers to them (and the
// attributes that a program attaches to them) stay valid until an edit removes them.
//
// Order: faces are listed in the order in which they were read or made; edges and
// vertices in the order in which the faces reach them (face by face, loop by loop,
// edge use by edge use; the start vertex of an edge before its end vertex). The order
// is the same on every call, in a copy, and after writing the B-rep to the native
// file format and reading it back. An edit keeps the relative order of the faces and
// derives the edge and vertex order anew from the faces that remain.
//
// An edge used twice by one face (the seam of a cylinder) has two uses of that face;
// an edge used by three or more faces has one use per face side and is not manifold.
class IwBrep : public IwSAGObject {
  public:
    // Clean-up control, an int so that a caller can set and restore it around a
    // sequence of edits. While it is 0 (the default), every edit (RemoveFaces,
    // IwFace::DeleteInnerLoop) deletes at once the edges that lost their last use and
    // the vertices that lost their last edge. While it is non-zero, an edit leaves
    // them alive, so that pointers to them that a caller collected before the edit
    // stay valid; they are no longer listed or counted by the B-rep, and are deleted
    // by the next edit made while the flag is 0, or with the B-rep.
    int m_deferTopologyCleanup = 0;

    // An empty B-rep (no faces). Use `new (context) IwBrep()`.
    IwBrep();
    // A copy with the same faces, loops, edges and vertices in the same order (the
    // i-th face of the copy is the copy of the i-th face, and so on for loops, edge
    // uses, edges and vertices). Attributes and marks are not copied. The copy's
    // topology lives in the copy's context (the original's when the copy has none).
    IwBrep(const IwBrep& other);
    // The same copy, and more: `originalToCopy`, when given, is emptied and receives
    // for every face, loop, loop use, edge use, edge and vertex of `other` its copy;
    // `copyToOriginal`, when given, the other way round. `copyAttributes` non-zero puts
    // on every copied element the travelling attributes of its original
    // (IwAObject::AddDerivedAttributes); 0 copies none, as the plain copy does.
    IwBrep(const IwBrep& other, IwCopyBrepMap* originalToCopy, IwCopyBrepMap* copyToOriginal, int copyAttributes);
    IwBrep& operator=(const IwBrep&) = delete;
    ~IwBrep() override;

    // Reads a B-rep from a file of the native format (the Open CASCADE BRep text
    // format) into a new B-rep allocated in `context`, which the caller owns. Fails
    // with IW_ERR_GENERIC (and `errorText`, when given, saying why) for a missing or
    // unreadable file and for a file without faces; `brep` is then null.
    static IwStatus ReadFromFile(IwContext& context, const std::string& fileName, IwBrep*& brep,
                                 std::string* errorText = nullptr);

    // Writes the B-rep, turned back into a shape whose faces keep their loops and
    // surfaces (a closed solid when the faces close up), to `fileName`.
    // fileType: 0 the native format, 1 STEP (AP214); any other value fails with
    // IW_ERR_BAD_ARGUMENT. overwrite: 0 refuses to replace an existing file
    // (IW_ERR_GENERIC). withTriangulation (native format only): non-zero also
    // writes a display mesh of the faces, made with the linear `deflection` when it
    // is > 0, otherwise the mesh that the faces already carry (if any).
    IwStatus WriteToFile(const std::string& fileName, int fileType = 0, int overwrite = 1, int withTriangulation = 0,
                         double deflection = 0.0) const;

    // The faces in order. `loops`, when given, receives every loop of those faces,
    // face by face, in each face's loop order. Both lists are emptied first.
    IwStatus GetFaces(IwTA<IwFace*>& faces, IwTA<IwLoop*>* loops = nullptr) const;
    // The edges in order. `nonManifoldEdges`, when given, receives those of them
    // that are not manifold (IwEdge::IsManifold), in the same order.
    IwStatus GetEdges(IwTA<IwEdge*>& edges, IwTA<IwEdge*>* nonManifoldEdges = nullptr) const;
    // The vertices in order. `points`, when given, receives their points.
    IwStatus GetVertices(IwTA<IwVertex*>& vertices, IwTA<IwVector3d>* points = nullptr) const;

    ULONG GetNumFaces() const { return static_cast<ULONG>(m_faces.size()); }
    ULONG GetNumEdges() const { return static_cast<ULONG>(m_edges.size()); }
    ULONG GetNumVertices() const { return static_cast<ULONG>(m_vertices.size()); }

    // Deletes `faces` (duplicates allowed) with their loops and edge uses; edges and
    // vertices that lose their last use go as m_deferTopologyCleanup says. The
    // neighbours keep their loops: removing faces opens the B-rep until the openings
    // are closed (for example by IwFace::DeleteInnerLoop on the rim loops). Fails
    // with IW_ERR_BAD_ARGUMENT, changing nothing, when an entry is null or not a face
    // of this B-rep.
    IwStatus RemoveFaces(const IwTA<IwFace*>& faces);

    // Removes the edges and vertices that are only topological, that carry no shape
    // of their own: an edge between two faces that lie on the same surface (the two
    // faces become one), and a vertex where just two edges of one curve meet (the two
    // edges become one). Open CASCADE's ShapeUpgrade_UnifySameDomain does the work;
    // seams, edges on the border of an open sheet and edges where three or more faces
    // meet stay. A merge that would spoil the shape (a valid one becoming invalid, a
    // closed shell open, or a tolerance growing past the kit's kMergeToleranceGrowth,
    // as when the pieces of a rim cut by a seam would become one edge) is not made:
    // then only faces are merged, or nothing (IW_SUCCESS, the B-rep as it was). `keepEdges` and `keepVertices`, when
    // given, list elements that stay in any case (null entries and elements of another B-rep are ignored). When nothing
    // is removable the B-rep is left as it is and every pointer into it stays valid. Otherwise the B-rep is rebuilt in
    // place: the IwBrep object and its own attributes stay, but every face, loop, edge and vertex is a new element
    // (pointers to the old ones dangle, whatever m_deferTopologyCleanup says) and
    // carries the travelling attributes (IwAttribute::CopyForDerived) of the elements
    // it came from; the order is derived anew from the rebuilt shape.
    // IW_SUCCESS, also when nothing was removed; IW_ERR_GENERIC, changing nothing,
    // when Open CASCADE fails.
    IwStatus RemoveTopologicalEdgesAndVertices(const IwTA<IwEdge*>* keepEdges, const IwTA<IwVertex*>* keepVertices);

  private:
    friend class OcctBrepBridge;
    friend class IwFace;

    // The context in which the topology lives: the B-rep's own, else the one of the
    // B-rep it was copied from.
    IwContext* TopologyContext() const { return GetContext() != nullptr ? GetContext() : m_topologyContext; }
    // After an edit: recomputes the edge and vertex order from the faces and moves
    // edges and vertices that are no longer reached aside (deleted unless deferred).
    void AfterEdit();
    void DeleteDeadTopology();
    void DeleteAll();

    std::vector<IwFace*> m_faces;
    std::vector<IwEdge*> m_edges;
    std::vector<IwVertex*> m_vertices;
    // Edges and vertices without uses whose deletion is deferred.
    std::vector<IwEdge*> m_deadEdges;
    std::vector<IwVertex*> m_deadVertices;
    IwContext* m_topologyContext = nullptr;
    std::unique_ptr<IwBrepOcct> m_occt;
};
