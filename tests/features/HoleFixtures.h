#pragma once
// Solids with holes, pockets and slots for the hole detector and remover tests,
// made in code with Open CASCADE and turned into kit B-reps through the kit's own
// conversion, with helpers to find faces and to check the shapes made back.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwVertex.h"
#include "OcctBrepBridge.h"
#include "SolidFixtures.h"

namespace holes {

using solids::kBlockVolume;
using solids::kBlockX;
using solids::kBlockY;
using solids::kBlockZ;
using solids::kFlatTolerance;
using solids::kHoleRadius;
using solids::kPi;
// Relative slack for volumes computed by Open CASCADE from exact solids.
constexpr double kVolumeRelTolerance = 1e-7;

using solids::Block;
using solids::BlockWithBlindPocket;
using solids::BlockWithSlot;
using solids::BlockWithSquareHole;
using solids::BlockWithThroughHole;
using solids::Cut;
using solids::CylinderTool;
using solids::Moved;
using solids::ThreeFacesOnOneEdge;

// A round blind hole 15 deep: a wall and a floor disc.
inline TopoDS_Shape BlockWithBlindHole() { return Cut(Block(), CylinderTool(50, 30, 25, kBlockZ + 5)); }

// A round through hole at x = 25 and a pocket at x 60..80.
inline TopoDS_Shape BlockWithHoleAndPocket() {
    TopoDS_Shape drilled = Cut(Block(), CylinderTool(25, 30, -5, kBlockZ + 5));
    return Cut(drilled, BRepPrimAPI_MakeBox(gp_Pnt(60, 20, 25), gp_Pnt(80, 40, 50)).Shape());
}

// A prism over a regular polygon with `sides` sides: a face per side and two caps
// whose single loops hold `sides` edges each.
inline TopoDS_Shape PolygonPrism(int sides) {
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < sides; ++i) {
        const double a = 2.0 * kPi * i / sides;
        polygon.Add(gp_Pnt(50.0 * std::cos(a), 50.0 * std::sin(a), 0.0));
    }
    polygon.Close();
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    return BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 10)).Shape();
}

// `shape` with the tolerance of every vertex, edge and face set to `tolerance`.
inline TopoDS_Shape WithTolerance(const TopoDS_Shape& shape, double tolerance) {
    ShapeFix_ShapeTolerance().SetTolerance(shape, tolerance);
    return shape;
}

using solids::Count;
using solids::Volume;

// True when every edge of `shape` bounds two face sides: two faces, or one face twice
// along a seam.
inline bool HasNoFreeEdges(const TopoDS_Shape& shape) {
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
    for (int i = 1; i <= facesOfEdge.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdge.FindKey(i));
        TopTools_IndexedMapOfShape distinct;
        for (const TopoDS_Shape& f : facesOfEdge(i)) distinct.Add(f);
        if (distinct.Extent() >= 2) continue;
        if (distinct.Extent() == 1 && BRep_Tool::IsClosed(edge, TopoDS::Face(distinct(1)))) continue;
        return false;
    }
    return true;
}

// One valid, closed solid.
inline ::testing::AssertionResult IsValidClosedSolid(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return ::testing::AssertionFailure() << "null shape";
    if (Count(shape, TopAbs_SOLID) != 1)
        return ::testing::AssertionFailure() << Count(shape, TopAbs_SOLID) << " solids";
    if (!BRepCheck_Analyzer(shape).IsValid()) return ::testing::AssertionFailure() << "BRepCheck_Analyzer: invalid";
    if (!HasNoFreeEdges(shape)) return ::testing::AssertionFailure() << "free edges";
    return ::testing::AssertionSuccess();
}

// Owns a kit B-rep made from a shape and checks on destruction that no kit object of
// its context outlives it.
struct BrepHolder {
    explicit BrepHolder(const TopoDS_Shape& shape)
        : context(std::make_unique<IwContext>()), brep(OcctBrepBridge::BrepFromShape(*context, shape)) {
        EXPECT_NE(brep, nullptr);
    }
    ~BrepHolder() {
        delete brep;
        EXPECT_EQ(context->GetLiveObjectCount(), 0u);
    }
    BrepHolder(const BrepHolder&) = delete;
    BrepHolder& operator=(const BrepHolder&) = delete;
    std::unique_ptr<IwContext> context;
    IwBrep* brep;
};

using solids::ToVector;

template <class T>
IwTA<T> ToTA(const std::vector<T>& list) {
    IwTA<T> out;
    for (const T& v : list) out.Add(v);
    return out;
}

using solids::Faces;

inline std::vector<IwLoop*> Loops(const IwFace& face, int innerOnly = 0) {
    IwTA<IwLoop*> list;
    EXPECT_EQ(face.GetLoops(list, innerOnly), IW_SUCCESS);
    return ToVector(list);
}

inline std::vector<IwEdge*> EdgesOf(const IwFace& face) {
    IwTA<IwEdge*> list;
    EXPECT_EQ(face.GetEdges(list), IW_SUCCESS);
    return ToVector(list);
}

inline std::vector<IwFace*> FacesOf(const IwEdge& edge) {
    IwTA<IwFace*> list;
    EXPECT_EQ(edge.GetFaces(list), IW_SUCCESS);
    return ToVector(list);
}

using solids::BoxOf;
using solids::OnBlockBoundary;

// Positions (in the B-rep's face order) of the faces for which `keep` holds.
inline std::vector<size_t> FaceIndicesWhere(const IwBrep& brep, const std::function<bool(const TopoDS_Face&)>& keep) {
    std::vector<size_t> out;
    const std::vector<IwFace*> faces = Faces(brep);
    for (size_t i = 0; i < faces.size(); ++i)
        if (keep(OcctBrepBridge::FaceOf(*faces[i]))) out.push_back(i);
    return out;
}

// The faces of a block fixture that are not on the block's boundary: the walls and
// floors of its holes, pockets and slots.
inline std::vector<size_t> CutFaceIndices(const IwBrep& brep) {
    return FaceIndicesWhere(brep, [](const TopoDS_Face& f) { return !OnBlockBoundary(f); });
}

inline std::vector<IwFace*> At(const IwBrep& brep, const std::vector<size_t>& indices) {
    const std::vector<IwFace*> faces = Faces(brep);
    std::vector<IwFace*> out;
    for (size_t i : indices) out.push_back(faces.at(i));
    return out;
}

// The face whose tight box has its centre nearest to `point`.
inline IwFace* FaceNear(const IwBrep& brep, const gp_Pnt& point) {
    IwFace* best = nullptr;
    double bestDistance = 1e300;
    for (IwFace* f : Faces(brep)) {
        double x0, y0, z0, x1, y1, z1;
        BoxOf(OcctBrepBridge::FaceOf(*f)).Get(x0, y0, z0, x1, y1, z1);
        const double d = point.Distance(gp_Pnt(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1)));
        if (d < bestDistance) {
            bestDistance = d;
            best = f;
        }
    }
    return best;
}

// The edge that `a` and `b` share (the first in `a`'s order), or null.
inline IwEdge* SharedEdge(const IwFace& a, const IwFace& b) {
    for (IwEdge* e : EdgesOf(a))
        if (e->GetEdgeuseOfFace(&b) != nullptr) return e;
    return nullptr;
}

// A fingerprint of a B-rep's topology: its faces with the number of loops and edge
// uses of each, and its edge and vertex counts. Equal before and after a call means
// the call changed nothing.
struct TopologySnapshot {
    std::vector<IwFace*> faces;
    std::vector<size_t> loopsPerFace;
    std::vector<size_t> usesPerFace;
    ULONG edges = 0;
    ULONG vertices = 0;
    bool operator==(const TopologySnapshot& o) const {
        return faces == o.faces && loopsPerFace == o.loopsPerFace && usesPerFace == o.usesPerFace && edges == o.edges &&
               vertices == o.vertices;
    }
};

inline TopologySnapshot Snapshot(const IwBrep& brep) {
    TopologySnapshot s;
    s.faces = Faces(brep);
    for (IwFace* f : s.faces) {
        s.loopsPerFace.push_back(Loops(*f).size());
        IwTA<IwEdgeuse*> uses;
        EXPECT_EQ(f->GetUpwardEdgeuses(uses), IW_SUCCESS);
        s.usesPerFace.push_back(uses.GetSize());
    }
    s.edges = brep.GetNumEdges();
    s.vertices = brep.GetNumVertices();
    return s;
}

// The number of inner loops over all faces of `brep`.
inline size_t InnerLoopCount(const IwBrep& brep) {
    size_t n = 0;
    for (IwFace* f : Faces(brep)) n += Loops(*f, 1).size();
    return n;
}

inline std::set<IwFace*> AsSet(const std::vector<IwFace*>& faces) { return {faces.begin(), faces.end()}; }

}  // namespace holes
