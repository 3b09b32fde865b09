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

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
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
#include "Unknown.h"
#include "Utilities.h"
#include "sarnet.h"

namespace handlertest {

constexpr double kPi = 3.14159265358979323846;

// The block that the hole fixtures are cut from: 100 x 60 x 40, a corner at the origin.
constexpr double kBlockX = 100.0;
constexpr double kBlockY = 60.0;
constexpr double kBlockZ = 40.0;
constexpr double kBlockVolume = kBlockX * kBlockY * kBlockZ;
// How far a face may stray from a block plane and still count as lying on it.
constexpr double kFlatTolerance = 1e-6;

inline TopoDS_Shape Block() { return BRepPrimAPI_MakeBox(kBlockX, kBlockY, kBlockZ).Shape(); }

inline TopoDS_Shape CutBox(const gp_Pnt& a, const gp_Pnt& b)
{
    return BRepAlgoAPI_Cut(Block(), BRepPrimAPI_MakeBox(a, b).Shape()).Shape();
}

// A square hole 20 x 20 through the block: four walls, rims on the top and bottom
// faces' inner loops.
inline TopoDS_Shape BlockWithSquareHole() { return CutBox(gp_Pnt(40, 20, -5), gp_Pnt(60, 40, kBlockZ + 5)); }
// A pocket 40 x 20, 15 deep, in the top face: four walls and a floor.
inline TopoDS_Shape BlockWithPocket() { return CutBox(gp_Pnt(30, 20, 25), gp_Pnt(70, 40, kBlockZ + 10)); }
// A slot 20 wide and 10 deep across the whole top: its rim lies on outer loops.
inline TopoDS_Shape BlockWithSlot() { return CutBox(gp_Pnt(40, -5, 30), gp_Pnt(60, kBlockY + 5, kBlockZ + 10)); }

// An L-shaped prism away from every axis used below: no rotation about those axes
// maps it onto itself, and no mirror image of it is a rotated copy.
inline TopoDS_Shape LPrism()
{
    BRepBuilderAPI_MakePolygon polygon;
    const double corners[6][2] = {{20, 0}, {32, 0}, {32, 4}, {24, 4}, {24, 11}, {20, 11}};
    for (const auto& c : corners)
        polygon.Add(gp_Pnt(c[0], c[1], 1.0));
    polygon.Close();
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    return BRepPrimAPI_MakePrism(base, gp_Vec(0, 1.5, 6)).Shape();
}

inline gp_Trsf Rotation(const gp_Ax1& axis, double angle)
{
    gp_Trsf trsf;
    trsf.SetRotation(axis, angle);
    return trsf;
}

inline TopoDS_Shape Turned(const TopoDS_Shape& shape, const gp_Ax1& axis, double angle)
{
    return BRepBuilderAPI_Transform(shape, Rotation(axis, angle), Standard_True).Shape();
}

// `angle` brought into [-pi, pi].
inline double Wrapped(double angle)
{
    while (angle > kPi)
        angle -= 2.0 * kPi;
    while (angle < -kPi)
        angle += 2.0 * kPi;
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

inline BrepEntity MakeBrepEntity(const TopoDS_Shape& shape)
{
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
    if (brep == nullptr)
        return made;
    made.brep = brep;
    made.id = Orvant::CADEntity::CreateCADEntity(brep, Orvant::AbstractCADEntity::TypeBrep, nullptr);
    const Orvant::BrepElementIdAdministration& ids = Orvant::BrepElementIdAdministration::GetInstance();
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    for (ULONG i = 0; i < faces.GetSize(); ++i)
        made.faceIds.push_back(ids.GetElementId(faces[i]));
    IwTA<IwEdge*> edges;
    brep->GetEdges(edges);
    for (ULONG i = 0; i < edges.GetSize(); ++i)
        made.edgeIds.push_back(ids.GetElementId(edges[i]));
    // The kit takes the faces in the order in which the file lists them.
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, TopAbs_FACE, map);
    for (int i = 1; i <= map.Extent(); ++i)
        made.faces.push_back(TopoDS::Face(map(i)));
    EXPECT_EQ(made.faces.size(), made.faceIds.size());
    return made;
}

// A curve-array entity of kit lines through `points` in order.
inline Orvant::UnknownPTR<Orvant::OVId> MakeCurvesEntity(const std::vector<gp_Pnt>& points)
{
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

inline Bnd_Box BoxOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    return box;
}

// True when the face lies flat on one of the block's six planes.
inline bool OnBlockBoundary(const TopoDS_Face& face)
{
    double x0, y0, z0, x1, y1, z1;
    BoxOf(face).Get(x0, y0, z0, x1, y1, z1);
    const auto flatOn = [](double lo, double hi, double a, double b) {
        return hi - lo < kFlatTolerance && (std::abs(lo - a) < kFlatTolerance || std::abs(lo - b) < kFlatTolerance);
    };
    return flatOn(x0, x1, 0.0, kBlockX) || flatOn(y0, y1, 0.0, kBlockY) || flatOn(z0, z1, 0.0, kBlockZ);
}

// Element ids of the faces cut into the block (walls and floors of holes, pockets,
// slots), in the B-rep's order.
inline std::vector<double> CutFaceIds(const BrepEntity& part)
{
    std::vector<double> ids;
    for (std::size_t k = 0; k < part.faces.size(); ++k)
        if (!OnBlockBoundary(part.faces[k]))
            ids.push_back(part.faceIds[k]);
    return ids;
}

// An array value of numbers.
inline Orvant::AllMemb Numbers(const std::vector<double>& values)
{
    auto* array = new Orvant::ArrayMem("");
    const Orvant::AllMemb holder(array);
    for (double v : values)
        array->InsertMember(new Orvant::Real(v));
    return holder;
}

// What "Array[Real a, Real b]" of these numbers looks like to testvalues::Describe.
inline std::string RealArrayText(const std::vector<double>& values)
{
    std::string text = "Array[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? ", Real " : "Real ") + testvalues::Number(values[i]);
    return text + "]";
}

inline std::string Call(std::int32_t functionId, std::vector<Orvant::AllMemb> args)
{
    return testvalues::Outcome(&Orvant::DispatchServiceFunction, functionId, std::move(args));
}

// The numbers of an array value (of reals); empty for anything else.
inline std::vector<double> NumbersOf(Orvant::Members* value)
{
    std::vector<double> out;
    Orvant::ArrayMem* array = value != nullptr ? value->GetAsArray(true) : nullptr;
    if (array == nullptr)
        return out;
    for (std::int32_t i = 0; i < array->NofElements(); ++i) {
        Orvant::Real* real = array->GetMember(i)->GetAsReal(true);
        EXPECT_NE(real, nullptr) << "element " << i << " is no number";
        out.push_back(real != nullptr ? real->GetDouble() : NAN);
    }
    return out;
}

inline double Volume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// Every test starts and ends with an empty database and leaves no script value alive.
class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Orvant::CADEntity::EraseAll();
        liveValues = Orvant::Unknown::LiveObjects();
    }
    void TearDown() override
    {
        Orvant::CADEntity::EraseAll();
        EXPECT_EQ(Orvant::Unknown::LiveObjects(), liveValues) << "script values or ids left alive";
    }
    std::int64_t liveValues = 0;
};

}  // namespace handlertest
