#pragma once
#include <memory>
#include <vector>

#include "IwStatus.h"
#include "IwTA.h"
#include "IwTopology.h"

class IwEdge;
class IwEdgeuse;
class IwLoop;
class IwSurface;
class IwVertex;
struct IwFaceOcct;

// A face of a B-rep: a region of one surface bounded by loops, exactly one of them
// the outer loop (the others bound holes in it). Owned by its IwBrep; owns its
// loops and its surface.
class IwFace : public IwTopology {
  public:
    IwFace(const IwFace&) = delete;
    IwFace& operator=(const IwFace&) = delete;
    ~IwFace() override;

    IwBrep* GetBrep() const override { return m_brep; }
    double GetTolerance() const override;

    // The edges of the face, each once (a seam edge too), loop by loop in the order
    // of the edge uses. `vertices`, when given, receives the vertices of those edges,
    // each once, in the same traversal. `append`: 0 empties the lists first; non-zero
    // keeps their contents and adds only elements that are not in them yet. `loop`,
    // when given, restricts the answer to that loop of the face (IW_ERR_BAD_ARGUMENT
    // when it is not one of the face's loops).
    virtual IwStatus GetEdges(IwTA<IwEdge*>& edges, IwTA<IwVertex*>* vertices = nullptr, int append = 0,
                              const IwLoop* loop = nullptr) const;

    // The edge uses of the face, loop by loop in loop order (a seam edge has two).
    // `append` and `loop` as in GetEdges (append adds every use, uses are unique).
    virtual IwStatus GetUpwardEdgeuses(IwTA<IwEdgeuse*>& edgeuses, int append = 0, const IwLoop* loop = nullptr) const;

    // The loops of the face in their order. `innerOnly` non-zero leaves the outer
    // loop out. `outerLoop`, when given, receives the outer loop (null if the face
    // has none).
    virtual IwStatus GetLoops(IwTA<IwLoop*>& loops, int innerOnly = 0, IwLoop** outerLoop = nullptr) const;

    // Deletes an inner loop of the face with its loop use and edge uses, which closes
    // the hole that it bounded; edges and vertices that lose their last use go as
    // IwBrep::m_deferTopologyCleanup says. IW_ERR_BAD_ARGUMENT, changing nothing,
    // when `loop` is null, not a loop of this face, or its outer loop.
    IwStatus DeleteInnerLoop(IwLoop* loop);

    // The face's surface, owned by the face.
    IwSurface* GetSurface() const { return m_surface; }

  private:
    friend class OcctBrepBridge;
    friend class IwBrep;
    IwFace(IwBrep* brep, std::unique_ptr<IwFaceOcct> occt);

    IwBrep* m_brep;
    std::vector<IwLoop*> m_loops;
    IwSurface* m_surface = nullptr;
    std::unique_ptr<IwFaceOcct> m_occt;
    // True once a loop was deleted: the face's shape must then be rebuilt.
    bool m_loopsEdited = false;
};
