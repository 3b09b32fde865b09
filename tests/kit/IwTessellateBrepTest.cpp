// Display meshes of B-reps: per face, in world coordinates, wound outward.
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <gtest/gtest.h>

#include "IwTessellateBrep.h"
#include "TopologyFixtures.h"

namespace {

using namespace fixtures::graph;

// The volume enclosed by the triangles (divergence theorem): positive when they
// are wound counter-clockwise seen from outside.
double SignedVolume(const std::vector<IwFaceMesh>& meshes) {
    double volume = 0.0;
    for (const IwFaceMesh& m : meshes)
        for (const auto& t : m.triangles)
            volume += m.positions[t[0]].Dot(m.positions[t[1]].Cross(m.positions[t[2]])) / 6.0;
    return volume;
}

struct Row {
    const char* name;
    std::function<TopoDS_Shape()> make;
};

TEST(IwTessellateBrepTest, MeshesAreWoundOutwardAndEncloseTheSolid) {
    const std::vector<Row> rows = {
        {"block", fixtures::Block},
        {"through hole", fixtures::BlockWithThroughHole},
        {"blind pocket", fixtures::BlockWithBlindPocket},
        {"slot", fixtures::BlockWithSlot},
        {"cylinder", fixtures::Cylinder},
        {"moved through hole", [] { return fixtures::Moved(fixtures::BlockWithThroughHole()); }},
    };
    constexpr double kDeflection = 0.01;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TopoDS_Shape shape = row.make();
        BrepHolder h(shape);
        std::vector<IwFaceMesh> meshes;
        ASSERT_EQ(IwTessellateBrep(*h.brep, kDeflection, meshes), IW_SUCCESS);
        const auto faces = Faces(*h.brep);
        ASSERT_EQ(meshes.size(), faces.size());
        Bnd_Box box;
        BRepBndLib::Add(shape, box);
        box.SetGap(10 * kDeflection);
        for (size_t i = 0; i < meshes.size(); ++i) {
            EXPECT_EQ(meshes[i].face, faces[i]);
            EXPECT_FALSE(meshes[i].triangles.empty());
            for (const auto& t : meshes[i].triangles)
                for (unsigned index : t) ASSERT_LT(index, meshes[i].positions.size());
            for (const IwVector3d& p : meshes[i].positions) EXPECT_FALSE(box.IsOut(gp_Pnt(p.x(), p.y(), p.z())));
        }
        const double volume = fixtures::Volume(shape);
        EXPECT_GT(SignedVolume(meshes), 0.0);
        EXPECT_NEAR(SignedVolume(meshes), volume, 2e-3 * volume);
        // The shape the B-rep was made from carries no mesh afterwards.
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location location;
            EXPECT_TRUE(BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull());
        }
    }
}

TEST(IwTessellateBrepTest, EditedBrepIsMeshedAsItIsNow) {
    BrepHolder h(fixtures::BlockWithThroughHole());
    IwTA<IwFace*> wall;
    std::vector<IwLoop*> rims;
    for (IwFace* f : Faces(*h.brep)) {
        if (Loops(f).size() == 2) rims.push_back(Loops(f)[0]->IsOuterLoop() ? Loops(f)[1] : Loops(f)[0]);
        if (Loops(f).size() == 1 && Uses(Loops(f)[0]).size() == 4 &&
            Uses(Loops(f)[0])[0]->GetEdge()->GetVertex() == Uses(Loops(f)[0])[0]->GetEdge()->GetOtherVertex())
            wall.Add(f);
    }
    ASSERT_EQ(wall.GetSize(), 1u);
    ASSERT_EQ(rims.size(), 2u);
    std::vector<IwFaceMesh> before;
    ASSERT_EQ(IwTessellateBrep(*h.brep, 0.05, before), IW_SUCCESS);
    ASSERT_EQ(h.brep->RemoveFaces(wall), IW_SUCCESS);
    for (IwLoop* l : rims) ASSERT_EQ(l->GetFace()->DeleteInnerLoop(l), IW_SUCCESS);
    std::vector<IwFaceMesh> after;
    ASSERT_EQ(IwTessellateBrep(*h.brep, 0.05, after), IW_SUCCESS);
    EXPECT_EQ(after.size(), 6u);
    EXPECT_NEAR(SignedVolume(after), fixtures::kBlockVolume, 1e-9 * fixtures::kBlockVolume);
    EXPECT_LT(SignedVolume(before), fixtures::kBlockVolume - 1000.0);
}

TEST(IwTessellateBrepTest, BadDeflectionIsRefused) {
    BrepHolder h(fixtures::Block());
    for (double bad : std::vector<double>{0.0, -1.0, 1e-9, std::nan(""), HUGE_VAL}) {
        std::vector<IwFaceMesh> meshes(3);
        EXPECT_EQ(IwTessellateBrep(*h.brep, bad, meshes), IW_ERR_BAD_ARGUMENT) << bad;
        EXPECT_TRUE(meshes.empty());
    }
    // An empty B-rep has an empty mesh.
    IwBrep empty;
    std::vector<IwFaceMesh> meshes;
    EXPECT_EQ(IwTessellateBrep(empty, 0.1, meshes), IW_SUCCESS);
    EXPECT_TRUE(meshes.empty());
}

}  // namespace
