#pragma once
#include "IwTopology.h"

class IwEdge;
class IwFace;
class IwLoopuse;

// The use of an edge by one side of a face, within one loop use. Owned by its loop
// use. The uses of an edge form its radial cycle.
class IwEdgeuse : public IwTopology {
  public:
    IwEdgeuse(const IwEdgeuse&) = delete;
    IwEdgeuse& operator=(const IwEdgeuse&) = delete;
    ~IwEdgeuse() override;

    IwBrep* GetBrep() const override;
    // The tolerance of its edge.
    double GetTolerance() const override;

    // The next use of the same edge in its radial cycle (the edge's uses in face
    // order, wrapping round): for a manifold edge the use of the face on the other
    // side, for a seam edge the other use by the same face, for an edge with a single
    // use the use itself.
    IwEdgeuse* GetRadial() const;
    IwLoopuse* GetLoopuse() const { return m_loopuse; }
    IwEdge* GetEdge() const { return m_edge; }
    IwFace* GetFace() const;
    // True when the use runs along its edge's direction (from GetVertex to
    // GetOtherVertex of the edge) as the loop is traversed.
    bool IsSameSense() const { return m_sameSense; }

  private:
    friend class OcctBrepBridge;
    friend class IwBrep;
    IwEdgeuse(IwLoopuse* loopuse, IwEdge* edge, bool sameSense);

    IwLoopuse* m_loopuse;
    IwEdge* m_edge;
    bool m_sameSense;
};
