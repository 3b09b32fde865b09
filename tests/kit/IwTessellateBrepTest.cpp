// Display meshes of B-reps: per face, in world coordinates, wound outward.
#include <gtest/gtest.h>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "IwTessellateBrep.h"
#include "TopologyFixtures.h"

namespace {

using namespace fixtures::graph;

// The volume enclosed by the triangles (divergence theorem): positive when they
// are wound counter-clockwise seen from outside.
double SignedVolume(const std::vector<IwFaceMesh>& meshes) {
    // Each triangle spans a tetrahedron with the origin, whose signed volume is a sixth of the
    // triple product: (1, 0, 0), (0, 1, 0), (0, 0, 1) gives 1/6. For a closed mesh the parts
    // outside the solid cancel, so the result does not depend on where the solid lies.
    double volume = 0.0;
    for (const IwFaceMesh& m : meshes)
        for (const auto& t : m.triangles)
            volume += m.positions[t[0]].Dot(m.positions[t[1]].Cross(m.positions[t[2]])) / 6.0;
    return volume;
}

// The shape is held as a function, so it is built inside the loop under the row's trace and not
// while the table is set up.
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
        // The shape is kept beside the B-rep made from it because it supplies the reference box
        // and volume, and is inspected again at the end.
        const TopoDS_Shape shape = row.make();
        BrepHolder h(shape);
        std::vector<IwFaceMesh> meshes;
        ASSERT_EQ(IwTessellateBrep(*h.brep, kDeflection, meshes), IW_SUCCESS);
        const auto faces = Faces(*h.brep);
        ASSERT_EQ(meshes.size(), faces.size());
        Bnd_Box box;
        BRepBndLib::Add(shape, box);
        // The gap of 0.1 leaves room for deviation of the mesh. A moved solid whose nodes stayed
        // in local coordinates would be expected to fall outside this box.
        box.SetGap(10 * kDeflection);
        for (size_t i = 0; i < meshes.size(); ++i) {
            // Meshes come in the order of the B-rep's face list, so callers can pair them by
            // index.
            EXPECT_EQ(meshes[i].face, faces[i]);
            EXPECT_FALSE(meshes[i].triangles.empty());
            for (const auto& t : meshes[i].triangles)
                for (unsigned index : t) ASSERT_LT(index, meshes[i].positions.size());
            for (const IwVector3d& p : meshes[i].positions) EXPECT_FALSE(box.IsOut(gp_Pnt(p.x(), p.y(), p.z())));
        }
        const double volume = fixtures::Volume(shape);
        EXPECT_GT(SignedVolume(meshes), 0.0);
        // Chords cut across curved walls, so the mesh volume differs slightly from the exact one.
        // The 0.2 percent allowance covers that, and the sign check before it catches a mesh
        // turned inside out.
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
    // The hole is recognised by topology alone. A face with two loops is pierced by it, and its
    // inner loop is a rim. The wall has a single loop of four edge uses, the first of them on an
    // edge that starts and ends at the same vertex.
    for (IwFace* f : Faces(*h.brep)) {
        if (Loops(f).size() == 2) rims.push_back(Loops(f)[0]->IsOuterLoop() ? Loops(f)[1] : Loops(f)[0]);
        if (Loops(f).size() == 1 && Uses(Loops(f)[0]).size() == 4 &&
            Uses(Loops(f)[0])[0]->GetEdge()->GetVertex() == Uses(Loops(f)[0])[0]->GetEdge()->GetOtherVertex())
            wall.Add(f);
    }
    ASSERT_EQ(wall.GetSize(), 1u);
    ASSERT_EQ(rims.size(), 2u);
    std::vector<IwFaceMesh> before;
    // Meshing before the edit matters: a result cached from this call would show up as a wrong
    // face count or volume in the second one.
    ASSERT_EQ(IwTessellateBrep(*h.brep, 0.05, before), IW_SUCCESS);
    // The wall goes first, then the rims it leaves behind. The loop pointers collected above are
    // used after the faces are removed, so the removal must leave those loops alive.
    ASSERT_EQ(h.brep->RemoveFaces(wall), IW_SUCCESS);
    for (IwLoop* l : rims) ASSERT_EQ(l->GetFace()->DeleteInnerLoop(l), IW_SUCCESS);
    std::vector<IwFaceMesh> after;
    ASSERT_EQ(IwTessellateBrep(*h.brep, 0.05, after), IW_SUCCESS);
    EXPECT_EQ(after.size(), 6u);
    // All remaining faces are flat and meshed without deviation, hence the tight 1e-9. The first
    // mesh must lack more than 1000 units of volume, which proves that it did contain the hole.
    EXPECT_NEAR(SignedVolume(after), fixtures::kBlockVolume, 1e-9 * fixtures::kBlockVolume);
    EXPECT_LT(SignedVolume(before), fixtures::kBlockVolume - 1000.0);
}

// The faces are meshed in parallel: every face's mesh must be node for node and
// triangle for triangle the one of Open CASCADE's serial mesher on the same faces, with
// the nodes carried by the face's location and a reversed face's triangles turned.
TEST(IwTessellateBrepTest, ParallelMeshesAreTheSerialOnesFaceByFace) {
    const std::vector<Row> rows = {
        {"ball bearing", [] { return fixtures::BallBearing(); }},
        {"moved ball bearing", [] { return fixtures::Moved(fixtures::BallBearing()); }},
        {"moved through hole", [] { return fixtures::Moved(fixtures::BlockWithThroughHole()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TopoDS_Shape shape = row.make();
        BrepHolder h(shape);
        // Both deflections run on the same B-rep, so the second pass also shows that the mesh of
        // the first is not reused.
        for (const double deflection : {0.05, 0.004}) {
            SCOPED_TRACE(deflection);
            std::vector<IwFaceMesh> meshes;
            ASSERT_EQ(IwTessellateBrep(*h.brep, deflection, meshes), IW_SUCCESS);

            // The reference is meshed on a copy with its own geometry, because the mesher stores
            // triangulations in the shape it is given. The copy leaves meshes out, and the
            // cleaning removes any that remain.
            const TopoDS_Shape serial = BRepBuilderAPI_Copy(shape, Standard_True, Standard_False).Shape();
            BRepTools::Clean(serial);
            // The deflection is absolute, the angular limit is 0.5 radians and the last flag turns
            // parallel work off. Node-for-node equality depends on the kit meshing with equivalent
            // settings.
            BRepMesh_IncrementalMesh(serial, deflection, Standard_False, 0.5, Standard_False);
            TopTools_IndexedMapOfShape faces;
            // The map holds each distinct face once and counts from 1, so face f belongs to mesh f
            // - 1.
            TopExp::MapShapes(serial, TopAbs_FACE, faces);
            ASSERT_EQ(meshes.size(), static_cast<size_t>(faces.Extent()));
            size_t triangles = 0;
            for (int f = 1; f <= faces.Extent(); ++f) {
                const IwFaceMesh& mesh = meshes[f - 1];
                const TopoDS_Face& face = TopoDS::Face(faces(f));
                TopLoc_Location location;
                const Handle(Poly_Triangulation) reference = BRep_Tool::Triangulation(face, location);
                ASSERT_FALSE(reference.IsNull()) << "face " << f;
                ASSERT_EQ(mesh.positions.size(), static_cast<size_t>(reference->NbNodes())) << "face " << f;
                ASSERT_EQ(mesh.triangles.size(), static_cast<size_t>(reference->NbTriangles())) << "face " << f;
                for (int n = 1; n <= reference->NbNodes(); ++n) {
                    const gp_Pnt p = reference->Node(n).Transformed(location.Transformation());
                    const IwVector3d& q = mesh.positions[n - 1];
                    // The coordinates are compared for exact equality, so even a different order
                    // of arithmetic in applying the location could fail here.
                    ASSERT_TRUE(q.x() == p.X() && q.y() == p.Y() && q.z() == p.Z()) << "face " << f << " node " << n;
                }
                const bool reversed = face.Orientation() == TopAbs_REVERSED;
                for (int t = 1; t <= reference->NbTriangles(); ++t) {
                    int a = 0, b = 0, c = 0;
                    reference->Triangle(t).Get(a, b, c);
                    // Exchanging two corners reverses the winding. With the step from 1-based to
                    // 0-based indices, a reversed face's triangle (1, 2, 3) is expected as (0, 2,
                    // 1).
                    if (reversed) std::swap(b, c);
                    const std::array<unsigned, 3> expected = {unsigned(a - 1), unsigned(b - 1), unsigned(c - 1)};
                    ASSERT_EQ(mesh.triangles[t - 1], expected) << "face " << f << " triangle " << t;
                }
                triangles += mesh.triangles.size();
            }
            // Guards against a comparison that passes because both meshes are almost empty.
            EXPECT_GT(triangles, 100u);
            // The mesh still encloses the solids (the balls do not overlap the rings).
            const double volume = fixtures::Volume(shape);
            EXPECT_NEAR(SignedVolume(meshes), volume, 1e-2 * volume);
        }
    }
}

TEST(IwTessellateBrepTest, BadDeflectionIsRefused) {
    BrepHolder h(fixtures::Block());
    // The value 1e-9 is positive and finite but still refused, so there is a lower limit above
    // zero.
    for (double bad : std::vector<double>{0.0, -1.0, 1e-9, std::nan(""), HUGE_VAL}) {
        // The list starts with three entries to show that a refused call empties it and leaves no
        // stale meshes.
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
