/*
 * A vertex stores its position itself but reads its tolerance from the Open CASCADE vertex it
 * holds.
 */
#include "IwVertex.h"

#include <BRep_Tool.hxx>

#include "OcctTopologyData.h"

IwVertex::IwVertex(IwBrep* brep, std::unique_ptr<IwVertexOcct> occt, const IwVector3d& point)
    : m_brep(brep), m_point(point), m_occt(std::move(occt)) {}

IwVertex::~IwVertex() = default;

double IwVertex::GetTolerance() const { return BRep_Tool::Tolerance(m_occt->vertex); }
