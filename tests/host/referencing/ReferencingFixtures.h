#pragma once
// B-rep entities for the tests of the host's bisection services. Every test program
// process starts with an empty database; each test erases what it made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shell.hxx>

#include "BrepElementIdAdministration.h"
#include "CADEntity.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwSurface.h"
#include "OcctBrepBridge.h"
#include "SolidFixtures.h"
#include "Utilities.h"

namespace referencing {

using solids::kBlockVolume;
using solids::kPi;
// The pocket of BlockWithBlindPocket: 40 x 20 x 15, its floor at z = 25.
using solids::kPocketVolume;

using solids::Block;
using solids::BlockWithBlindPocket;
using solids::BlockWithThroughHole;
using solids::ThreeFacesOnOneEdge;

// The block without its bottom face: an open shell of five faces whose free border
// is the bottom's rim.
inline TopoDS_Shape BoxWithoutBottom() {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (TopExp_Explorer it(Block(), TopAbs_FACE); it.More(); it.Next()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(it.Current(), props);
        if (props.CentreOfMass().Z() > 1e-9) builder.Add(shell, it.Current());
    }
    return shell;
}

// A kit B-rep of `shape` in `context` (null without faces).
inline IwBrep* BrepOf(IwContext& context, const TopoDS_Shape& shape) {
    return OcctBrepBridge::BrepFromShape(context, shape);
}

// A B-rep entity of `shape` (its B-rep in the host's context) and its number.
inline std::int64_t MakeEntity(const TopoDS_Shape& shape) {
    IwBrep* brep = BrepOf(Orvant::Utilities::m_globalContext, shape);
    return Orvant::CADEntity::CreateCADEntity(brep, 1, nullptr)->GetOVId();
}

inline IwBrep* BrepOfEntity(std::int64_t number) {
    return dynamic_cast<IwBrep*>(Orvant::CADEntity::GetFromNumber(number)->GetKernelEntity());
}

inline std::uint32_t IdOf(const IwAObject* element) {
    return static_cast<std::uint32_t>(Orvant::BrepElementIdAdministration::GetInstance().GetElementId(element));
}

using solids::Edges;
using solids::Faces;
using solids::PlanarFaceAtZ;

// The first face that is not planar.
inline IwFace* CurvedFace(const IwBrep& brep) {
    for (IwFace* f : Faces(brep))
        if (!f->GetSurface()->IsPlanar(1e-9)) return f;
    return nullptr;
}

// The element ids of the edges of the inner loops of `face`.
inline std::vector<std::uint32_t> InnerLoopEdgeIds(const IwFace* face) {
    const IwTA<IwEdge*> edges = solids::InnerLoopEdges(face);
    std::vector<std::uint32_t> ids;
    for (ULONG i = 0; i < edges.GetSize(); ++i) ids.push_back(IdOf(edges[i]));
    return ids;
}

struct Facts {
    bool valid = false;
    int solids = 0;
    int faces = 0;
    double volume = 0.0;
};
inline Facts FactsOf(const IwBrep& brep) {
    Facts facts;
    const TopoDS_Shape shape = OcctBrepBridge::ShapeFromBrep(brep);
    facts.valid = solids::IsValid(shape);
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) ++facts.solids;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) ++facts.faces;
    if (facts.solids > 0) facts.volume = solids::PreciseVolume(shape);
    return facts;
}

// Starts and ends with an empty database.
class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override { Orvant::CADEntity::EraseAll(); }
    void TearDown() override { Orvant::CADEntity::EraseAll(); }
};

}  // namespace referencing
