/*
 * A loop answers through its neighbours: its face supplies the B-rep, and its loop use, which it
 * owns and deletes, the tolerance.
 */
#include "IwLoop.h"

#include "IwFace.h"
#include "IwLoopuse.h"
#include "OcctTopologyData.h"

IwLoop::IwLoop(IwFace* face, bool outer, std::unique_ptr<IwLoopOcct> occt)
    : m_face(face), m_outer(outer), m_occt(std::move(occt)) {}

IwLoop::~IwLoop() { delete m_loopuse; }

IwBrep* IwLoop::GetBrep() const { return m_face->GetBrep(); }

double IwLoop::GetTolerance() const { return m_loopuse != nullptr ? m_loopuse->GetTolerance() : 0.0; }
