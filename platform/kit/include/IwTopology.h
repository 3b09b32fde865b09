#pragma once
#include <cstdint>

#include "IwAObject.h"
#include "IwContext.h"

class IwBrep;

// Base of the B-rep topology classes (IwFace, IwLoop, IwLoopuse, IwEdge, IwEdgeuse,
// IwVertex). Every topology object belongs to one IwBrep, which owns it; it can carry
// attributes (IwAObject) and marks.
//
// Marks: an object is marked for a kind while the generation it recorded with Mark
// equals its context's current generation of that kind (IwContext::NewMark clears
// the kind everywhere at once; see IwNewMarkAndLock). Objects made without a context
// share one process-wide mark table.
class IwTopology : public IwAObject {
  public:
    IwTopology() = default;
    // A copy starts unmarked and without attributes.
    IwTopology(const IwTopology& other) : IwAObject(other) {}
    IwTopology& operator=(const IwTopology&) = delete;
    ~IwTopology() override = default;

    // The geometric tolerance of the element, a length: how far its geometry may
    // stray from the exact place (vertex, edge, face: the tolerance that the model
    // stores for it, at least 1e-7; loop, loop use: the largest tolerance of its
    // edges, 0 without edges; edge use: its edge's).
    virtual double GetTolerance() const = 0;

    // The B-rep that owns this element.
    virtual IwBrep* GetBrep() const = 0;

    // Marks the element for `type`; a kind out of range is ignored.
    void Mark(IwMarkType type);
    // Clears the element's mark of `type`.
    void Unmark(IwMarkType type);
    // True when the element is marked for `type` in the current generation.
    bool IsMarked(IwMarkType type) const;

  private:
    uint32_t m_marks[kIwMarkTypeCount] = {};
};

// The mark table of `context`, or the process-wide one for a null context.
IwContext& IwMarkTableOf(IwContext* context);
