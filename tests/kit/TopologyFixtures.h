#pragma once
// Shapes for the topology, file and mesh tests, made with Open CASCADE, and small
// helpers around them. Every fixture is built in code.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopoDS_Compound.hxx>

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwVertex.h"
#include "OcctBrepBridge.h"
#include "SolidFixtures.h"

namespace fixtures {

// The block 100 x 60 x 40 at the origin and the solids cut from it.
using solids::kBlockVolume;
using solids::kBlockX;
using solids::kBlockY;
using solids::kBlockZ;
using solids::kHoleRadius;

using solids::Block;
using solids::BlockWithBlindPocket;
using solids::BlockWithSlot;
using solids::BlockWithThroughHole;

// A full cylinder: lateral face with a seam edge, two discs; 3 faces, 3 edges,
// 2 vertices.
inline TopoDS_Shape Cylinder() { return BRepPrimAPI_MakeCylinder(5.0, 20.0).Shape(); }

using solids::BallBearing;
using solids::Moved;
using solids::ThreeFacesOnOneEdge;

using solids::Count;
using solids::IsValid;
using solids::Volume;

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

using solids::Edges;
using solids::Faces;
using solids::ToVector;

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
