#pragma once
// Entities for the tests of the hole and revolve-duplicate handlers, made in code:
// solids built with Open CASCADE, written to a .brep file and read through the kit
// into the host's database (as the script runner's `load` does), and curve arrays of
// kit lines. Calls go through the library's own dispatcher.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include "AId.h"
#include "ArrayMem.h"
#include "BrepElementIdAdministration.h"
#include "CADEntity.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwFileIO.h"
#include "IwLine.h"
#include "IwTA.h"
#include "Real.h"
#include "ScriptValues.h"
#include "SolidFixtures.h"
#include "Unknown.h"
#include "Utilities.h"
#include "sarnet.h"

namespace handlertest {

using solids::kBlockVolume;
using solids::kBlockX;
using solids::kBlockY;
using solids::kBlockZ;
using solids::kFlatTolerance;
using solids::kPi;

// The block 100 x 60 x 40 and the holes, pocket and slot cut into it.
using solids::Block;
using solids::BlockWithBlindPocket;
using solids::BlockWithSlot;
using solids::BlockWithSquareHole;

// An L-shaped prism away from every axis used below: no rotation about those axes
// maps it onto itself, and no mirror image of it is a rotated copy.
inline TopoDS_Shape LPrism() {
    BRepBuilderAPI_MakePolygon polygon;
    const double corners[6][2] = {{20, 0}, {32, 0}, {32, 4}, {24, 4}, {24, 11}, {20, 11}};
    for (const auto& c : corners) polygon.Add(gp_Pnt(c[0], c[1], 1.0));
    polygon.Close();
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    return BRepPrimAPI_MakePrism(base, gp_Vec(0, 1.5, 6)).Shape();
}

inline gp_Trsf Rotation(const gp_Ax1& axis, double angle) {
    gp_Trsf trsf;
    trsf.SetRotation(axis, angle);
    return trsf;
}

inline TopoDS_Shape Turned(const TopoDS_Shape& shape, const gp_Ax1& axis, double angle) {
    return BRepBuilderAPI_Transform(shape, Rotation(axis, angle), Standard_True).Shape();
}

// `angle` brought into [-pi, pi].
inline double Wrapped(double angle) {
    while (angle > kPi) angle -= 2.0 * kPi;
    while (angle < -kPi) angle += 2.0 * kPi;
    return angle;
}

// A B-rep entity of the host's database made from a solid, with the element ids of
// its faces and edges in the B-rep's order and the solid's faces in the same order.
struct BrepEntity {
    Orvant::UnknownPTR<Orvant::OVId> id;
    IwBrep* brep = nullptr;
    std::vector<double> faceIds;
    std::vector<double> edgeIds;
    std::vector<TopoDS_Face> faces;  // faces[k] is the solid's face behind faceIds[k]
    std::int64_t Number() const { return id->GetOVId(); }
    Orvant::CADEntity* Entity() const { return Orvant::CADEntity::GetFromId(id, false, true); }
};

inline BrepEntity MakeBrepEntity(const TopoDS_Shape& shape) {
    BrepEntity made;
    // One file per process: tests of one program may run in parallel processes.
    const std::string path = ::testing::TempDir() + "handler-fixture-" + std::to_string(getpid()) + ".brep";
    EXPECT_TRUE(BRepTools::Write(shape, path.c_str()));
    IwTA<IwCurve*> curves;
    std::string errorText;
    IwBrep* brep = nullptr;
    EXPECT_EQ(IwReadModelFile(Orvant::Utilities::m_globalContext, path, brep, curves, errorText), IW_SUCCESS)
        << errorText;
    std::remove(path.c_str());
    if (brep == nullptr) return made;
    made.brep = brep;
    made.id = Orvant::CADEntity::CreateCADEntity(brep, Orvant::AbstractCADEntity::TypeBrep, nullptr);
    const Orvant::BrepElementIdAdministration& ids = Orvant::BrepElementIdAdministration::GetInstance();
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    for (ULONG i = 0; i < faces.GetSize(); ++i) made.faceIds.push_back(ids.GetElementId(faces[i]));
    IwTA<IwEdge*> edges;
    brep->GetEdges(edges);
    for (ULONG i = 0; i < edges.GetSize(); ++i) made.edgeIds.push_back(ids.GetElementId(edges[i]));
    // The kit takes the faces in the order in which the file lists them.
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, TopAbs_FACE, map);
    for (int i = 1; i <= map.Extent(); ++i) made.faces.push_back(TopoDS::Face(map(i)));
    EXPECT_EQ(made.faces.size(), made.faceIds.size());
    return made;
}

// A curve-array entity of kit lines through `points` in order.
inline Orvant::UnknownPTR<Orvant::OVId> MakeCurvesEntity(const std::vector<gp_Pnt>& points) {
    IwContext& context = Orvant::Utilities::m_globalContext;
    auto* curves = new (context) IwTA<IwCurve*>(context);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        IwLine* line = nullptr;
        const gp_Pnt& a = points[i];
        const gp_Pnt& b = points[i + 1];
        EXPECT_EQ(IwLine::CreateLineSegment(context, 3, IwVector3d(a.X(), a.Y(), a.Z()),
                                            IwVector3d(b.X(), b.Y(), b.Z()), line),
                  IW_SUCCESS);
        curves->Add(line);
    }
    return Orvant::CADEntity::CreateCADEntity(curves, Orvant::AbstractCADEntity::TypeCurves, nullptr);
}

using solids::BoxOf;
using solids::OnBlockBoundary;

// Element ids of the faces cut into the block (walls and floors of holes, pockets,
// slots), in the B-rep's order.
inline std::vector<double> CutFaceIds(const BrepEntity& part) {
    std::vector<double> ids;
    for (std::size_t k = 0; k < part.faces.size(); ++k)
        if (!OnBlockBoundary(part.faces[k])) ids.push_back(part.faceIds[k]);
    return ids;
}

// An array value of numbers.
inline Orvant::AllMemb Numbers(const std::vector<double>& values) {
    auto* array = new Orvant::ArrayMem("");
    const Orvant::AllMemb holder(array);
    for (double v : values) array->InsertMember(new Orvant::Real(v));
    return holder;
}

// What "Array[Real a, Real b]" of these numbers looks like to testvalues::Describe.
inline std::string RealArrayText(const std::vector<double>& values) {
    std::string text = "Array[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", Real " : "Real ") + testvalues::Number(values[i]);
    return text + "]";
}

inline std::string Call(std::int32_t functionId, std::vector<Orvant::AllMemb> args) {
    return testvalues::Outcome(&Orvant::DispatchServiceFunction, functionId, std::move(args));
}

// The numbers of an array value (of reals); empty for anything else.
inline std::vector<double> NumbersOf(Orvant::Members* value) {
    std::vector<double> out;
    Orvant::ArrayMem* array = value != nullptr ? value->GetAsArray(true) : nullptr;
    if (array == nullptr) return out;
    for (std::int32_t i = 0; i < array->NofElements(); ++i) {
        Orvant::Real* real = array->GetMember(i)->GetAsReal(true);
        EXPECT_NE(real, nullptr) << "element " << i << " is no number";
        out.push_back(real != nullptr ? real->GetDouble() : NAN);
    }
    return out;
}

using solids::Volume;

// Every test starts and ends with an empty database and leaves no script value alive.
class HandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Orvant::CADEntity::EraseAll();
        liveValues = Orvant::Unknown::LiveObjects();
    }
    void TearDown() override {
        Orvant::CADEntity::EraseAll();
        EXPECT_EQ(Orvant::Unknown::LiveObjects(), liveValues) << "script values or ids left alive";
    }
    std::int64_t liveValues = 0;
};

}  // namespace handlertest
