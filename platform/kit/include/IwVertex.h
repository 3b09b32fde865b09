#pragma once
#include <memory>

#include "IwTopology.h"
#include "IwVector3d.h"

struct IwVertexOcct;

// A vertex of a B-rep, where edges end. Owned by its IwBrep.
class IwVertex : public IwTopology {
  public:
    IwVertex(const IwVertex&) = delete;
    IwVertex& operator=(const IwVertex&) = delete;
    ~IwVertex() override;

    IwBrep* GetBrep() const override { return m_brep; }
    double GetTolerance() const override;

    // The vertex's point in world coordinates.
    IwVector3d GetPoint() const { return m_point; }

  private:
    friend class OcctBrepBridge;
    friend class IwBrep;
    IwVertex(IwBrep* brep, std::unique_ptr<IwVertexOcct> occt, const IwVector3d& point);

    IwBrep* m_brep;
    IwVector3d m_point;
    std::unique_ptr<IwVertexOcct> m_occt;
};
