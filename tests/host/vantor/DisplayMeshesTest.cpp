// The host's display meshes of B-rep entities (DisplayMeshes.h) and the graphic
// objects that present them (OVId::GetOVGrObject): the drawing's state, the faces'
// tessellation with the display deflection, outward winding, and when a kept mesh is
// current.
#include "DisplayMeshes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <gp_Ax2.hxx>

#include "CorbelixConstants.h"
#include "Grundklasse.h"
#include "OVGrMesh.h"
#include "OVGrObject.h"
#include "OVZeichnung.h"
#include "VantorConstants.h"
#include "VantorTestSupport.h"

using namespace vantortest;
using Orvant::CADEntity;
using Orvant::DisplayMeshes;
using Orvant::OVGrMesh;
using Orvant::OVGrObject;
using Orvant::OVId;
using Orvant::UnknownPTR;

namespace {

// Brings an Open CASCADE shape into the kit by way of a temporary file, which is removed once it
// has been read. The answer is null if the file cannot be written, and stays null if reading sets
// no B-rep.
IwBrep* ReadShape(IwContext& context, const TopoDS_Shape& shape) {
    const std::string path = ::testing::TempDir() + "vantor-display-" + std::to_string(getpid()) + ".brep";
    if (!BRepTools::Write(shape, path.c_str())) return nullptr;
    IwBrep* brep = nullptr;
    IwBrep::ReadFromFile(context, path, brep);
    std::remove(path.c_str());
    return brep;
}

// A cylinder of radius 4 and height 10 about the Z axis through (1, 2, 3).
constexpr double kRadius = 4.0;
constexpr double kHeight = 10.0;
// Cylinder() repeats these coordinates as literals, so the two must be changed together or the
// wall checks measure from the wrong axis.
const IwVector3d kBase(1, 2, 3);
TopoDS_Shape Cylinder() {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1)), kRadius, kHeight).Shape();
}

IwVector3d Position(const OVGrMesh& mesh, std::int32_t index) {
    const double* p = mesh.GetPositionAt(index);
    return IwVector3d(p[0], p[1], p[2]);
}

// Calls `visit(a, b, c)` with the corners of every triangle of every mesh primitive.
template <class Visit>
int ForEachTriangle(const OVGrObject& graphic, Visit&& visit) {
    // The result counts mesh primitives, not triangles, so that a test can compare it with the
    // number of faces of the solid.
    int meshes = 0;
    for (Orvant::OVGraphicPrimitive* primitive : graphic.GetGraphicInfo()->GetPrimitives()) {
        EXPECT_EQ(primitive->GetType(), Orvant::GraphicTypes::kMesh);
        const auto* mesh = dynamic_cast<const OVGrMesh*>(primitive);
        if (mesh == nullptr) continue;
        ++meshes;
        // GetNextFace moves this cursor from face to face, so every mesh has to start again at 0.
        std::int32_t cursor = 0;
        for (std::int32_t f = 0; f < mesh->GetNumberOfFaces(); ++f) {
            // The first number of a face is its corner count and the following ones are position
            // indices. Only triangles are expected, so entries 1 to 3 are the corners.
            const std::int32_t* face = mesh->GetNextFace(cursor);
            EXPECT_NE(face, nullptr);
            if (face == nullptr) break;
            EXPECT_EQ(face[0], 3);
            visit(Position(*mesh, face[1]), Position(*mesh, face[2]), Position(*mesh, face[3]));
        }
        // One more call after the counted faces has to give null, which shows that the face count
        // and the stored list agree.
        EXPECT_EQ(mesh->GetNextFace(cursor), nullptr);
    }
    return meshes;
}

// Turns the drawing's updates on for a test and off again.
class DrawingTakesUpdates {
  public:
    // The state is switched back when the object leaves its scope, also when a failed ASSERT ends
    // the test early. TearDown checks this.
    DrawingTakesUpdates() { Orvant::Grundklasse::GetZeichnung()->SetState(true); }
    ~DrawingTakesUpdates() { Orvant::Grundklasse::GetZeichnung()->SetState(false); }
};

class DisplayMeshesTest : public EntityTest {
  protected:
    void SetUp() override {
        EntityTest::SetUp();
        // The deflection is a static setting shared by all tests. Zero selects the automatic
        // value, and resetting it at both ends keeps one test's setting out of the next.
        DisplayMeshes::SetDisplayDeflection(0.0);
    }
    void TearDown() override {
        DisplayMeshes::SetDisplayDeflection(0.0);
        EXPECT_FALSE(Orvant::Grundklasse::GetZeichnung()->GetState());
        EntityTest::TearDown();
    }
};

TEST_F(DisplayMeshesTest, ABoxIsMeshedFaceByFaceWoundOutwardsWhileTheDrawingTakesUpdates) {
    const UnknownPTR<OVId> box = CADEntity::CreateCADEntity(MakeBox(context), 1, nullptr);
    // The first argument asks for an update along with the object, the second for an exception
    // when the entity does not exist. With both false, the object only presents a mesh that is
    // already there.
    const UnknownPTR<OVGrObject> graphic = box->GetOVGrObject(false, false);
    EXPECT_FALSE(graphic->HasData());
    graphic->Update();  // the drawing takes no updates: nothing happens
    EXPECT_FALSE(graphic->HasData());
    EXPECT_TRUE(graphic->GetGraphicInfo()->GetPrimitives().empty());

    const DrawingTakesUpdates updates;
    graphic->Update();
    ASSERT_TRUE(graphic->HasData());
    const IwVector3d centre(5, 10, 15);
    double area = 0.0;
    const int meshes = ForEachTriangle(*graphic, [&](const IwVector3d& a, const IwVector3d& b, const IwVector3d& c) {
        // The cross product points to the side from which the corners run counterclockwise, and
        // its length is twice the triangle's area.
        const IwVector3d normal = (b - a).Cross(c - a);
        area += normal.Length() / 2;
        // The box is convex, so the way from its centre to a point on its surface leads outwards,
        // and a properly wound triangle has its normal on that side.
        EXPECT_GT(normal.Dot((a + b + c) / 3.0 - centre), 0.0) << "a triangle faces inwards";
        for (const IwVector3d& p : {a, b, c}) {  // on the box's surface
            // For each axis this is the distance beyond the half size, negative inside. The point
            // (10, 4, 7) gives 0, -4 and -7; the largest is 0, so it lies on the surface.
            const double outside =
                std::max({std::fabs(p.x() - 5) - 5, std::fabs(p.y() - 10) - 10, std::fabs(p.z() - 15) - 15});
            EXPECT_NEAR(outside, 0.0, 1e-9);
        }
    });
    EXPECT_EQ(meshes, 6);
    // The sum is 2 * (200 + 600 + 300) = 2200. A gap would make the area smaller and an overlap
    // larger.
    EXPECT_NEAR(area, 2 * (10 * 20 + 20 * 30 + 10 * 30), 1e-9);
    EXPECT_EQ(graphic->GetTyp(), Orvant::TypeIds::kOVGrObject);
}

TEST_F(DisplayMeshesTest, ACylinderStaysWithinTheDisplayDeflectionOfItsFaces) {
    const UnknownPTR<OVId> cylinder = CADEntity::CreateCADEntity(ReadShape(context, Cylinder()), 1, nullptr);
    const auto& brep = *dynamic_cast<const IwBrep*>(CADEntity::GetFromId(cylinder, false, true)->GetKernelEntity());
    // Automatic: a thousandth of the box diagonal (the box is 8 x 8 x 10).
    const double automatic = DisplayMeshes::DeflectionFor(brep);
    // The diagonal is about 15.1, so the value is near 0.0151. The tolerance of 0.00075, some 5
    // percent, leaves room for a bounding box slightly larger than the solid.
    EXPECT_NEAR(automatic, 1e-3 * std::sqrt(8.0 * 8.0 * 2 + 10.0 * 10.0), 1e-3 * 0.05 * 15.0);

    const DrawingTakesUpdates updates;
    for (const double deflection : {0.0, 0.2, 0.01}) {
        SCOPED_TRACE(deflection);
        DisplayMeshes::SetDisplayDeflection(deflection);
        const double limit = deflection > 0.0 ? deflection : automatic;
        EXPECT_EQ(DisplayMeshes::DeflectionFor(brep), limit);
        // Asking for an update here makes the mesh follow the deflection just set, although the
        // entity itself is unchanged.
        const UnknownPTR<OVGrObject> graphic = cylinder->GetOVGrObject(true, false);
        ASSERT_TRUE(graphic->HasData());
        int lateral = 0;
        double sag = 0.0;
        const int meshes =
            ForEachTriangle(*graphic, [&](const IwVector3d& a, const IwVector3d& b, const IwVector3d& c) {
                const IwVector3d centroid = (a + b + c) / 3.0;
                const IwVector3d normal = (b - a).Cross(c - a);
                const double z = centroid.z() - kBase.z();
                const IwVector3d radial(centroid.x() - kBase.x(), centroid.y() - kBase.y(), 0.0);
                // The centroid's height tells wall from cap: all corners of a cap triangle are at
                // height 0 or all at 10, while a wall triangle has corners at different heights.
                if (z > 1e-9 && z < kHeight - 1e-9) {  // the wall
                    ++lateral;
                    EXPECT_GT(normal.Dot(radial), 0.0) << "a wall triangle faces inwards";
                    // The corners lie on the cylinder itself, so the deviation measured below
                    // comes from the flat triangle between them.
                    for (const IwVector3d& p : {a, b, c})
                        EXPECT_NEAR(std::hypot(p.x() - kBase.x(), p.y() - kBase.y()), kRadius, 1e-7);
                    // The centroid lies inside the chord's depth. In a triangle with one upright
                    // side it is a third of the way along the chord, where the depth is about 8/9
                    // of the greatest.
                    sag = std::max(sag, kRadius - radial.Length());
                } else {  // a cap: its normal points along the axis, away from the middle
                    // At the bottom z - 5 is -5, so the normal must point down; at the top it is
                    // +5 and the normal must point up.
                    EXPECT_GT(normal.z() * (z - kHeight / 2), 0.0) << "a cap triangle faces inwards";
                }
            });
        // The wall and the two caps.
        EXPECT_EQ(meshes, 3);
        // With no wall triangle, sag would stay 0 and the upper limit below would hold without
        // anything having been measured.
        EXPECT_GT(lateral, 0);
        EXPECT_LE(sag, limit);       // a triangle's middle lies no deeper than the deflection
        EXPECT_GT(sag, limit / 20);  // and the mesh is not needlessly fine
    }
}

TEST_F(DisplayMeshesTest, AKeptMeshIsPresentedUntilTheEntityOrTheSettingChanges) {
    const UnknownPTR<OVId> box = CADEntity::CreateCADEntity(MakeBox(context), 1, nullptr);
    EXPECT_FALSE(box->GetOVGrObject(false, false)->HasData());  // never drawn
    {
        // Updates are on only inside this block. The checks after it run with the drawing closed
        // to updates, so any data they find is the kept mesh.
        const DrawingTakesUpdates updates;
        EXPECT_TRUE(box->GetOVGrObject(true, false)->HasData());
    }
    EXPECT_TRUE(box->GetOVGrObject(false, false)->HasData());  // the existing graphic
    EXPECT_EQ(box->GetOVGrObject(false, false)->GetGraphicInfo()->GetPrimitives().size(), 6u);

    // The box keeps its shape, but the notification alone makes the kept mesh out of date. It is
    // not presented again until an update has rebuilt it.
    CADEntity::GetFromId(box, true, true)->NotifyChange(Orvant::kChangeKernelEntity, Orvant::kChangeInPlace);
    EXPECT_FALSE(box->GetOVGrObject(false, false)->HasData());  // the entity changed
    {
        const DrawingTakesUpdates updates;
        box->GetOVGrObject(true, false);
    }
    EXPECT_TRUE(box->GetOVGrObject(false, false)->HasData());
    DisplayMeshes::SetDisplayDeflection(0.5);
    EXPECT_FALSE(box->GetOVGrObject(false, false)->HasData());  // another setting

    // An update of an entity that is gone drops the data the object had.
    const UnknownPTR<OVGrObject> graphic = box->GetOVGrObject(false, false);
    {
        const DrawingTakesUpdates updates;
        graphic->Update();
        EXPECT_TRUE(graphic->HasData());
        // The graphic object is held by its own handle and outlives the entity. Its data goes with
        // the next update, which finds no entity.
        ASSERT_TRUE(CADEntity::Erase(box->GetOVId()));
        graphic->Update();
    }
    EXPECT_FALSE(graphic->HasData());
    EXPECT_TRUE(graphic->GetGraphicInfo()->GetPrimitives().empty());
}

TEST_F(DisplayMeshesTest, OnlyBrepEntitiesHaveGraphicData) {
    const DrawingTakesUpdates updates;
    const UnknownPTR<OVId> curves = CADEntity::CreateCADEntity(MakeCurves(context, 2), 2, nullptr);
    EXPECT_FALSE(curves->GetOVGrObject(true, false)->HasData());
    const UnknownPTR<OVId> missing(new OVId(987654321));
    EXPECT_FALSE(missing->GetOVGrObject(true, false)->HasData());
    // The same missing id gives an empty object with the second argument false and throws a
    // std::string with it true.
    EXPECT_EQ(ThrownText([&] { missing->GetOVGrObject(false, true); }), "No entity #987654321");
}

TEST_F(DisplayMeshesTest, TheDeflectionSettingIsZeroOrAUsableLength) {
    EXPECT_EQ(DisplayMeshes::GetDisplayDeflection(), 0.0);
    DisplayMeshes::SetDisplayDeflection(0.25);
    EXPECT_EQ(DisplayMeshes::GetDisplayDeflection(), 0.25);
    // 1e-9 is positive but below the smallest usable length. After each refused value the earlier
    // 0.25 has to be still in force.
    for (const double bad : {-1.0, 1e-9, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(bad);
        // "<no throw>" is what ThrownText answers when the call returns normally, so any error
        // text passes here.
        EXPECT_NE(ThrownText([&] { DisplayMeshes::SetDisplayDeflection(bad); }), "<no throw>");
        EXPECT_EQ(DisplayMeshes::GetDisplayDeflection(), 0.25);
    }
    // The lower limit itself is allowed.
    DisplayMeshes::SetDisplayDeflection(Orvant::kMinDisplayDeflection);
    EXPECT_EQ(DisplayMeshes::GetDisplayDeflection(), Orvant::kMinDisplayDeflection);
}

}  // namespace
