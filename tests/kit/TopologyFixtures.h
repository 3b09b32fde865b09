#pragma once
// Shapes for the topology, file and mesh tests, made with Open CASCADE, and small
// helpers around them. Every fixture is built in code.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>
#include <gtest/gtest.h>

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwVertex.h"
#include "OcctBrepBridge.h"

namespace fixtures {

// The block that the solids below are cut from: 100 x 60 x 40 at the origin.
constexpr double kBlockX = 100.0;
constexpr double kBlockY = 60.0;
constexpr double kBlockZ = 40.0;
constexpr double kBlockVolume = kBlockX * kBlockY * kBlockZ;
constexpr double kHoleRadius = 10.0;

inline TopoDS_Shape Block() { return BRepPrimAPI_MakeBox(kBlockX, kBlockY, kBlockZ).Shape(); }

// A cylindrical hole through the block along Z: 7 faces (the wall meets top and
// bottom on inner loops), 15 edges (12, two circles, one seam), 10 vertices.
inline TopoDS_Shape BlockWithThroughHole() {
    TopoDS_Shape tool =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 30, -5), gp::DZ()), kHoleRadius, kBlockZ + 10).Shape();
    return BRepAlgoAPI_Cut(Block(), tool).Shape();
}

// A rectangular pocket 40 x 20, 15 deep, in the top face: 11 faces, 24 edges,
// 16 vertices; the top face has the pocket's rim as an inner loop.
inline TopoDS_Shape BlockWithBlindPocket() {
    TopoDS_Shape tool = BRepPrimAPI_MakeBox(gp_Pnt(30, 20, 25), gp_Pnt(70, 40, 50)).Shape();
    return BRepAlgoAPI_Cut(Block(), tool).Shape();
}

// A slot 20 wide and 10 deep across the whole top face (open at both ends): the
// slot's edges lie on outer loops of the faces around it.
inline TopoDS_Shape BlockWithSlot() {
    TopoDS_Shape tool = BRepPrimAPI_MakeBox(gp_Pnt(40, -5, 30), gp_Pnt(60, 65, 50)).Shape();
    return BRepAlgoAPI_Cut(Block(), tool).Shape();
}

// A full cylinder: lateral face with a seam edge, two discs; 3 faces, 3 edges,
// 2 vertices.
inline TopoDS_Shape Cylinder() { return BRepPrimAPI_MakeCylinder(5.0, 20.0).Shape(); }

// Three square faces meeting on the edge (0,0,0)-(1,0,0), as one shell: the edge is
// used by three faces.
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

// `shape` moved by a rotation about a skew axis and a translation.
inline TopoDS_Shape Moved(const TopoDS_Shape& shape) {
    gp_Trsf rotation;
    rotation.SetRotation(gp_Ax1(gp_Pnt(3, -2, 1), gp_Dir(1, 2, 3)), 0.7);
    gp_Trsf translation;
    translation.SetTranslation(gp_Vec(250, -40, 75));
    return BRepBuilderAPI_Transform(shape, translation * rotation, Standard_False).Shape();
}

inline int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

inline double Volume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

inline bool IsValid(const TopoDS_Shape& shape) { return !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid(); }

// A file name in the test's temporary folder.
inline std::string TempPath(const std::string& name) { return testing::TempDir() + "iwkit_topo_" + name; }

// Helpers that read the kit's graph.
namespace graph {

// Owns a B-rep and checks on destruction that it leaves no kit object behind.
struct BrepHolder {
    explicit BrepHolder(const TopoDS_Shape& shape)
        : context(std::make_unique<IwContext>()), brep(OcctBrepBridge::BrepFromShape(*context, shape)) {}
    ~BrepHolder() {
        delete brep;
        EXPECT_EQ(context->GetLiveObjectCount(), 0u);
    }
    std::unique_ptr<IwContext> context;
    IwBrep* brep;
};

template <class T>
std::vector<T> ToVector(const IwTA<T>& list) {
    return std::vector<T>(list.GetData(), list.GetData() + list.GetSize());
}

inline std::vector<IwFace*> Faces(const IwBrep& b) {
    IwTA<IwFace*> list;
    EXPECT_EQ(b.GetFaces(list), IW_SUCCESS);
    return ToVector(list);
}
inline std::vector<IwEdge*> Edges(const IwBrep& b) {
    IwTA<IwEdge*> list;
    EXPECT_EQ(b.GetEdges(list), IW_SUCCESS);
    return ToVector(list);
}
inline std::vector<IwVertex*> Vertices(const IwBrep& b) {
    IwTA<IwVertex*> list;
    EXPECT_EQ(b.GetVertices(list), IW_SUCCESS);
    return ToVector(list);
}
inline std::vector<IwLoop*> Loops(const IwFace* f) {
    IwTA<IwLoop*> list;
    EXPECT_EQ(f->GetLoops(list), IW_SUCCESS);
    return ToVector(list);
}
inline std::vector<IwEdgeuse*> Uses(const IwEdge* e) {
    IwTA<IwEdgeuse*> list;
    EXPECT_EQ(e->GetEdgeuses(list), IW_SUCCESS);
    return ToVector(list);
}
inline std::vector<IwEdgeuse*> Uses(const IwLoop* l) {
    IwTA<IwEdge*> edges;
    IwTA<IwEdgeuse*> uses;
    EXPECT_EQ(l->GetLoopuse()->GetEdges(edges, &uses), IW_SUCCESS);
    return ToVector(uses);
}

// The position of every element of `items` in `order`.
template <class T>
std::vector<size_t> Positions(const std::vector<T*>& items, const std::vector<T*>& order) {
    std::vector<size_t> positions;
    for (T* item : items) positions.push_back(std::find(order.begin(), order.end(), item) - order.begin());
    return positions;
}

// A description of the graph by positions only, equal for two B-reps with the same
// structure in the same order: per face, per loop, (outer flag, edge position and
// sense of every use); per edge, the positions of its end vertices and the face
// positions of its uses in radial order. Points are compared by VertexDrift.
inline std::vector<std::vector<double>> Structure(const IwBrep& b) {
    const auto faces = Faces(b);
    const auto edges = Edges(b);
    const auto vertices = Vertices(b);
    std::vector<std::vector<double>> rows;
    for (IwFace* f : faces) {
        for (IwLoop* l : Loops(f)) {
            std::vector<double> row{l->IsOuterLoop() ? 1.0 : 0.0};
            for (IwEdgeuse* u : Uses(l)) {
                row.push_back(static_cast<double>(Positions<IwEdge>({u->GetEdge()}, edges)[0]));
                row.push_back(u->IsSameSense() ? 1.0 : 0.0);
            }
            rows.push_back(row);
        }
    }
    for (IwEdge* e : edges) {
        std::vector<double> row{static_cast<double>(Positions<IwVertex>({e->GetVertex()}, vertices)[0]),
                                static_cast<double>(Positions<IwVertex>({e->GetOtherVertex()}, vertices)[0])};
        for (IwEdgeuse* u : Uses(e)) row.push_back(static_cast<double>(Positions<IwFace>({u->GetFace()}, faces)[0]));
        rows.push_back(row);
    }
    return rows;
}

// The largest distance between the i-th vertices of two B-reps with the same
// number of vertices (infinite when the numbers differ).
inline double VertexDrift(const IwBrep& a, const IwBrep& b) {
    const auto va = Vertices(a);
    const auto vb = Vertices(b);
    if (va.size() != vb.size()) return HUGE_VAL;
    double drift = 0.0;
    for (size_t i = 0; i < va.size(); ++i)
        drift = std::max(drift, va[i]->GetPoint().DistanceBetween(vb[i]->GetPoint()));
    return drift;
}

}  // namespace graph

}  // namespace fixtures
