#pragma once
#include <memory>
#include <vector>

#include "IwStatus.h"
#include "IwTA.h"
#include "IwTopology.h"

class IwCurve;
class IwEdgeuse;
class IwFace;
class IwVertex;
struct IwEdgeOcct;

// An edge of a B-rep: a piece of a curve between two vertices (one vertex twice for
// a closed edge such as a full circle), used by the faces that meet along it.
// Owned by its IwBrep.
class IwEdge : public IwTopology {
  public:
    IwEdge(const IwEdge&) = delete;
    IwEdge& operator=(const IwEdge&) = delete;
    ~IwEdge() override;

    IwBrep* GetBrep() const override { return m_brep; }
    double GetTolerance() const override;

    // True when exactly two face sides use the edge: two faces, or one face twice
    // along a seam. An edge on the border of an open sheet (one use) or where three
    // or more faces meet is not manifold.
    bool IsManifold() const { return m_edgeuses.size() == 2; }

    // The faces that use the edge, each once, in the order of its uses. `edgeuses`,
    // when given, receives every use in radial order.
    IwStatus GetFaces(IwTA<IwFace*>& faces, IwTA<IwEdgeuse*>* edgeuses = nullptr) const;
    // The faces that use the edge, each once, ordered around the edge: the first is
    // the face of the first use that runs along the edge's direction (IsSameSense; the
    // first use when none does), the others follow by the angle through which one
    // turns about the edge's direction (right-hand rule), at the middle of the edge,
    // from that face to them. For a manifold edge of an outward-oriented solid: the
    // face on whose boundary the edge runs forward, then the face across it. An edge
    // without uses answers no face.
    IwStatus GetFacesOrdered(IwTA<IwFace*>& faces) const;
    // The uses of the edge in radial order; with `face`, only that face's uses (two
    // for a seam). `faces`, when given, receives the face of each use listed.
    IwStatus GetEdgeuses(IwTA<IwEdgeuse*>& edgeuses, const IwFace* face = nullptr,
                         IwTA<IwFace*>* faces = nullptr) const;
    // The first use of the edge by `face`, or null.
    IwEdgeuse* GetEdgeuseOfFace(const IwFace* face) const;

    // The start vertex (at the start of the curve's interval) and the end vertex;
    // the same vertex for a closed edge. Null only for an edge without ends.
    IwVertex* GetVertex() const { return m_start; }
    IwVertex* GetOtherVertex() const { return m_end; }
    // The vertex at the other end from `vertex` (the end vertex when `vertex` is
    // neither end).
    IwVertex* GetOtherVertex(const IwVertex* vertex) const { return vertex == m_end ? m_start : m_end; }

    // The edge's curve in world coordinates, its natural interval being the edge's
    // piece of it and running from GetVertex to GetOtherVertex. Made on first request
    // in the B-rep's context and owned by the edge. Null for a degenerate edge (one
    // that collapses to a point, such as the pole of a sphere).
    IwCurve* GetCurve() const;

  private:
    friend class OcctBrepBridge;
    friend class IwBrep;
    friend class IwEdgeuse;
    IwEdge(IwBrep* brep, std::unique_ptr<IwEdgeOcct> occt);

    IwBrep* m_brep;
    IwVertex* m_start = nullptr;
    IwVertex* m_end = nullptr;
    std::vector<IwEdgeuse*> m_edgeuses;
    mutable IwCurve* m_curve = nullptr;
    mutable bool m_curveMade = false;
    std::unique_ptr<IwEdgeOcct> m_occt;
};
