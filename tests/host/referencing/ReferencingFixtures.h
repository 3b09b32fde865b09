#pragma once
// B-rep entities for the tests of the host's bisection services. Every test program
// process starts with an empty database; each test erases what it made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax2.hxx>

#include "BrepElementIdAdministration.h"
#include "CADEntity.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwSurface.h"
#include "OcctBrepBridge.h"
#include "Utilities.h"

namespace referencing {

constexpr double kBlockVolume = 100.0 * 60.0 * 40.0;
constexpr double kPocketVolume = 40.0 * 20.0 * 15.0;
constexpr double kPi = 3.14159265358979323846;

inline TopoDS_Shape Block() { return BRepPrimAPI_MakeBox(100.0, 60.0, 40.0).Shape(); }
// A pocket 40 x 20 x 15 in the block's top face (z = 40); its floor at z = 25.
inline TopoDS_Shape BlockWithBlindPocket() {
    return BRepAlgoAPI_Cut(Block(), BRepPrimAPI_MakeBox(gp_Pnt(30, 20, 25), gp_Pnt(70, 40, 50)).Shape()).Shape();
}
// A hole of radius 10 through the block along Z.
inline TopoDS_Shape BlockWithThroughHole() {
    return BRepAlgoAPI_Cut(Block(),
                           BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 30, -5), gp::DZ()), 10.0, 50.0).Shape())
        .Shape();
}
// Three squares on one edge, as one shell.
inline TopoDS_Shape ThreeFacesOnOneEdge() {
    TopoDS_Edge spine = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(spine, v0, v1);
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    const gp_Pnt far[3][2] = {{gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)},
                              {gp_Pnt(1, 0, 1), gp_Pnt(0, 0, 1)},
                              {gp_Pnt(1, -1, 0), gp_Pnt(0, -1, 0)}};
    for (const auto& side : far) {
        BRepBuilderAPI_MakeVertex a(side[0]);
        BRepBuilderAPI_MakeVertex b(side[1]);
        BRepBuilderAPI_MakeWire wire;
        wire.Add(spine);
        wire.Add(BRepBuilderAPI_MakeEdge(v1, a.Vertex()).Edge());
        wire.Add(BRepBuilderAPI_MakeEdge(a.Vertex(), b.Vertex()).Edge());
        wire.Add(BRepBuilderAPI_MakeEdge(b.Vertex(), v0).Edge());
        builder.Add(shell, BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face());
    }
    return shell;
}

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

inline std::vector<IwFace*> Faces(const IwBrep& brep) {
    IwTA<IwFace*> list;
    brep.GetFaces(list);
    return std::vector<IwFace*>(list.GetData(), list.GetData() + list.GetSize());
}
inline std::vector<IwEdge*> Edges(const IwBrep& brep) {
    IwTA<IwEdge*> list;
    brep.GetEdges(list);
    return std::vector<IwEdge*>(list.GetData(), list.GetData() + list.GetSize());
}

// The first face on a plane at height z.
inline IwFace* PlanarFaceAtZ(const IwBrep& brep, double z) {
    for (IwFace* f : Faces(brep)) {
        IwVector3d point;
        IwVector3d normal;
        if (f->GetSurface()->IsPlanar(1e-9, &point, &normal) && std::abs(std::abs(normal.z()) - 1.0) < 1e-9 &&
            std::abs(point.z() - z) < 1e-9)
            return f;
    }
    return nullptr;
}
// The first face that is not planar.
inline IwFace* CurvedFace(const IwBrep& brep) {
    for (IwFace* f : Faces(brep))
        if (!f->GetSurface()->IsPlanar(1e-9)) return f;
    return nullptr;
}

// The element ids of the edges of the inner loops of `face`.
inline std::vector<std::uint32_t> InnerLoopEdgeIds(const IwFace* face) {
    IwTA<IwLoop*> loops;
    face->GetLoops(loops, 1);
    IwTA<IwEdge*> edges;
    for (ULONG i = 0; i < loops.GetSize(); ++i) face->GetEdges(edges, nullptr, 1, loops[i]);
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
    facts.valid = !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) ++facts.solids;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) ++facts.faces;
    if (facts.solids > 0) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props, 1e-9);
        facts.volume = props.Mass();
    }
    return facts;
}

// Starts and ends with an empty database.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { Orvant::CADEntity::EraseAll(); }
    void TearDown() override { Orvant::CADEntity::EraseAll(); }
};

}  // namespace referencing
