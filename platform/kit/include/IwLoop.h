#pragma once
#include <memory>

#include "IwTopology.h"

class IwFace;
class IwLoopuse;
struct IwLoopOcct;

// A closed boundary of a face: its outer boundary (the outer loop) or the boundary
// of a hole in it (an inner loop). Owned by its face; owns its one loop use.
class IwLoop : public IwTopology {
  public:
    IwLoop(const IwLoop&) = delete;
    IwLoop& operator=(const IwLoop&) = delete;
    ~IwLoop() override;

    IwBrep* GetBrep() const override;
    // The largest tolerance of the loop's edges (0 for a loop without edges).
    double GetTolerance() const override;

    bool IsOuterLoop() const { return m_outer; }
    IwFace* GetFace() const { return m_face; }
    IwLoopuse* GetLoopuse() const { return m_loopuse; }

  private:
    friend class OcctBrepBridge;
    friend class IwBrep;
    IwLoop(IwFace* face, bool outer, std::unique_ptr<IwLoopOcct> occt);

    IwFace* m_face;
    IwLoopuse* m_loopuse = nullptr;
    bool m_outer;
    std::unique_ptr<IwLoopOcct> m_occt;
};
