#pragma once
#include <vector>

#include "IwExtent.h"
#include "IwStatus.h"
#include "IwTA.h"
#include "IwTopology.h"

class IwEdge;
class IwEdgeuse;
class IwFace;
class IwLoop;

// The use of a loop by its face: the cycle of edge uses that runs around the loop.
// Owned by its loop; owns its edge uses.
class IwLoopuse : public IwTopology {
  public:
    IwLoopuse(const IwLoopuse&) = delete;
    IwLoopuse& operator=(const IwLoopuse&) = delete;
    ~IwLoopuse() override;

    IwBrep* GetBrep() const override;
    // The largest tolerance of the loop's edges (0 for a loop without edges).
    double GetTolerance() const override;

    IwLoop* GetLoop() const { return m_loop; }
    IwFace* GetFace() const;

    // The edges of the loop, each once, in the order of the edge uses. `edgeuses`,
    // when given, receives every edge use of the loop in order (a seam edge that the
    // loop runs along twice has two).
    IwStatus GetEdges(IwTA<IwEdge*>& edges, IwTA<IwEdgeuse*>* edgeuses = nullptr) const;

    // The 3D box of the loop's edge curves (exact for lines and circles, within the
    // curves' own precision otherwise; no tolerance added). `uvBox`, when given,
    // receives the box of the loop in the face's parameter space. `edgeBoxes`, when
    // given, receives the 3D box of each edge use in order. `box` is reset first; a
    // loop whose edges have no curve (degenerate edges only) leaves it empty.
    // IW_ERR_GENERIC when a box cannot be computed.
    IwStatus CalculateBoundingBox(IwExtent3d& box, IwExtent2d* uvBox = nullptr,
                                  IwTA<IwExtent3d>* edgeBoxes = nullptr) const;

  private:
    friend class OcctBrepBridge;
    friend class IwBrep;
    friend class IwFace;
    explicit IwLoopuse(IwLoop* loop);

    IwLoop* m_loop;
    std::vector<IwEdgeuse*> m_edgeuses;
};
