/*
 * Checks that B-reps which are copies of each other turned about an axis end up in one class, with
 * the right turn reported for each. Open CASCADE solids are built here, turned or mirrored,
 * converted to kit B-reps by a fixture that owns them, and handed to the finder, which needs its
 * objects, tolerance and any non-default axis before it classifies. Results come back in two
 * arrays parallel to the input: a color, which is the index of the class head, and the rotation in
 * radians that turns the object onto that head. Signatures and points are also tested on their
 * own.
 */
#include "DuplicateFinderBrep.h"

#include <gtest/gtest.h>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "DuplicateFinderTestSupport.h"
#include "IwBrep.h"
#include "IwContext.h"
#include "IwVertex.h"
#include "OcctBrepBridge.h"

using duplicate_test::kPi;

namespace {

constexpr double kTolerance = 1e-7;

TopoDS_Shape Turned(const TopoDS_Shape& shape, double angle,
                    const gp_Ax1& axis = gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))) {
    gp_Trsf trsf;
    trsf.SetRotation(axis, angle);
    // With the copy flag true the geometry itself is duplicated and moved, instead of the original
    // geometry being shared under a new location.
    return BRepBuilderAPI_Transform(shape, trsf, true).Shape();
}

TopoDS_Shape MirroredInXZ(const TopoDS_Shape& shape) {
    gp_Trsf trsf;
    // gp_Ax2 selects the reflection in the plane normal to its main direction, so y becomes -y. A
    // gp_Ax1 would select the overload for a half turn about a line, and the result would be a
    // rotated copy, not a mirrored one.
    trsf.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)));
    return BRepBuilderAPI_Transform(shape, trsf, true).Shape();
}

// A block away from the z axis: no rotation about z but the identity maps it onto
// itself, and its mirror image in the XZ plane is no rotation of it.
TopoDS_Shape Block() { return BRepPrimAPI_MakeBox(gp_Pnt(1.0, 0.2, 0.0), 2.0, 0.5, 0.3).Shape(); }

// An L-shaped solid off the axis (two fused boxes), for a richer vertex set.
TopoDS_Shape LShape() {
    const TopoDS_Shape a = BRepPrimAPI_MakeBox(gp_Pnt(1.0, 0.2, 0.0), 2.0, 0.5, 0.3).Shape();
    const TopoDS_Shape b = BRepPrimAPI_MakeBox(gp_Pnt(1.0, 0.2, 0.3), 0.6, 0.5, 0.4).Shape();
    return BRepAlgoAPI_Fuse(a, b).Shape();
}

// The unit block's eight corners with one side face split along a diagonal: the same
// vertices as Block() but 7 faces and 13 edges.
TopoDS_Shape BlockWithSplitFace() {
    const double x0 = 1.0, x1 = 3.0, y0 = 0.2, y1 = 0.7, z0 = 0.0, z1 = 0.3;
    const gp_Pnt p[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                         {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    // Five quads, and two triangles that split the y = y0 side along the diagonal 0-5. Their sides
    // add up to 5 * 4 + 2 * 3 = 26, and two faces share each edge, hence 13. Each loop runs
    // counter-clockwise seen from outside.
    const std::vector<std::vector<int>> faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5},   {0, 5, 4},
                                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    // Each face below is built with edges and vertices of its own. Sewing merges those that
    // coincide within 1e-7; without it the faces would have 26 separate edges.
    BRepBuilderAPI_Sewing sewing(1e-7);
    for (const std::vector<int>& face : faces) {
        BRepBuilderAPI_MakePolygon polygon;
        for (const int k : face) polygon.Add(p[k]);
        polygon.Close();
        sewing.Add(BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face());
    }
    sewing.Perform();
    return sewing.SewedShape();
}

// A square prism centred on the z axis: symmetric under quarter turns.
TopoDS_Shape SquarePrism() { return BRepPrimAPI_MakeBox(gp_Pnt(-1.0, -1.0, 0.0), 2.0, 2.0, 0.5).Shape(); }

// Kit B-reps converted from shapes, deleted with the fixture.
class Breps {
  public:
    // The body runs before the members are destroyed, so the B-reps go while their context is
    // still alive.
    ~Breps() {
        for (IwBrep* brep : m_breps) delete brep;
    }
    IwBrep* From(const TopoDS_Shape& shape) {
        IwBrep* brep = OcctBrepBridge::BrepFromShape(m_context, shape);
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile
        // here. After a failed conversion the null pointer is still stored, and deleting it later
        // does nothing.
        EXPECT_NE(brep, nullptr);
        m_breps.push_back(brep);
        return brep;
    }
    IwContext& Context() { return m_context; }

  private:
    IwContext m_context;
    std::vector<IwBrep*> m_breps;
};

// Objects and tolerance have to be in place before finder.Classify() runs; a test that wants
// another axis sets m_axis before calling this helper. Null pointers are passed on, so positions
// in the results match positions in breps.
void Classify(DuplicateFinderBrep& finder, const std::vector<IwBrep*>& breps) {
    IwTA<IwBrep*> input;
    for (IwBrep* brep : breps) input.Add(brep);
    finder.SetObjects(input);
    finder.m_tolerance = kTolerance;
    finder.Classify();
}

std::vector<IwVector3d> VertexPoints(const IwBrep& brep) {
    IwTA<IwVertex*> vertices;
    IwTA<IwVector3d> points;
    brep.GetVertices(vertices, &points);
    return std::vector<IwVector3d>(points.GetData(), points.GetData() + points.GetSize());
}

// colors[k] is the index of the head of object k's class, rotations[k] the turn onto that head. A
// head carries its own index and rotation 0, and so does an object that is alone in its class.
struct BrepCase {
    std::string name;
    std::vector<TopoDS_Shape> shapes;  // a null shape stands for a null B-rep
    std::vector<int> colors;
    std::vector<double> rotations;
};

}  // namespace

TEST(DuplicateFinderBrep, SignatureAndPointsComeFromTheTopology) {
    Breps fixture;
    IwBrep* block = fixture.From(Block());
    DuplicateFinderBrep finder;
    DuplicateFinderBase::ObjectBase object;
    object.entity = block;
    const std::unique_ptr<DuplicateFinderBase::HashesBase> hashes = finder.MakeHashes(object);
    ASSERT_NE(hashes, nullptr);
    const auto& counts = static_cast<const DuplicateFinderBrep::Hashes&>(*hashes);
    EXPECT_EQ(counts.vertexCount, 8u);
    EXPECT_EQ(counts.edgeCount, 12u);
    EXPECT_EQ(counts.faceCount, 6u);

    const IwTA<IwVector3d> points = finder.GetPoints(object);
    const std::vector<IwVector3d> expected = VertexPoints(*block);
    ASSERT_EQ(points.GetSize(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(points[static_cast<ULONG>(k)], expected[k]) << k;

    IwBrep* split = fixture.From(BlockWithSplitFace());
    object.entity = split;
    const std::unique_ptr<DuplicateFinderBase::HashesBase> splitHashes = finder.MakeHashes(object);
    ASSERT_NE(splitHashes, nullptr);
    const auto& splitCounts = static_cast<const DuplicateFinderBrep::Hashes&>(*splitHashes);
    EXPECT_EQ(splitCounts.vertexCount, 8u);
    EXPECT_EQ(splitCounts.edgeCount, 13u);
    EXPECT_EQ(splitCounts.faceCount, 7u);
    EXPECT_FALSE(finder.HashesEqual(*hashes, *splitHashes));
    EXPECT_TRUE(finder.HashesEqual(*hashes, *hashes));

    object.entity = nullptr;
    EXPECT_EQ(finder.MakeHashes(object), nullptr);
    EXPECT_EQ(finder.GetPoints(object).GetSize(), 0u);
}

TEST(DuplicateFinderBrep, HashesEqualComparesAllThreeCounts) {
    struct Row {
        uint32_t v, e, f;
        bool equal;
    };
    // Three rows change one count each. The last swaps vertices and faces, so its total is 26 like
    // the reference's 8 + 12 + 6, and a comparison of sums would wrongly accept it.
    const std::vector<Row> rows = {
        {8, 12, 6, true}, {9, 12, 6, false}, {8, 13, 6, false}, {8, 12, 7, false}, {6, 12, 8, false}};
    DuplicateFinderBrep finder;
    DuplicateFinderBrep::Hashes reference;
    reference.vertexCount = 8;
    reference.edgeCount = 12;
    reference.faceCount = 6;
    for (const Row& row : rows) {
        DuplicateFinderBrep::Hashes other;
        other.vertexCount = row.v;
        other.edgeCount = row.e;
        other.faceCount = row.f;
        EXPECT_EQ(finder.HashesEqual(reference, other), row.equal) << row.v << " " << row.e << " " << row.f;
        EXPECT_EQ(finder.HashesEqual(other, reference), row.equal) << row.v << " " << row.e << " " << row.f;
    }
}

TEST(DuplicateFinderBrep, ClassifyTableOfCases) {
    const double third = 2.0 * kPi / 3.0;
    // A rotation is the head's angle minus the object's own. In the 3 pi / 2 row the head stands
    // at 270 degrees and the other block at 0, so the turn of 270 is reported as -90. In the row
    // with the same vertices the points match without a turn, so only the edge and face counts
    // keep the two apart.
    const std::vector<BrepCase> cases = {
        {"no objects", {}, {}, {}},
        {"one object", {Block()}, {0}, {0.0}},
        {"different counts", {Block(), BRepPrimAPI_MakeCylinder(0.5, 1.0).Shape()}, {0, 1}, {0.0, 0.0}},
        {"different counts, same vertices", {Block(), BlockWithSplitFace()}, {0, 1}, {0.0, 0.0}},
        {"copy turned by 90 degrees", {Block(), Turned(Block(), 0.5 * kPi)}, {0, 0}, {0.0, -0.5 * kPi}},
        {"three copies at 0, 120 and 240 degrees",
         {LShape(), Turned(LShape(), third), Turned(LShape(), 2.0 * third)},
         {2, 2, 2},
         {-third, third, 0.0}},
        {"mirrored copy stays apart", {LShape(), Turned(MirroredInXZ(LShape()), 0.3)}, {0, 1}, {0.0, 0.0}},
        {"3 pi / 2 is wrapped", {Turned(Block(), 1.5 * kPi), Block()}, {0, 0}, {0.0, -0.5 * kPi}},
        {"null B-rep stays alone", {Block(), TopoDS_Shape(), Turned(Block(), 1.0)}, {0, 1, 0}, {0.0, 0.0, -1.0}},
    };
    for (const BrepCase& c : cases) {
        Breps fixture;
        std::vector<IwBrep*> breps;
        // A null shape bypasses the converter, since From expects a non-null result.
        for (const TopoDS_Shape& shape : c.shapes) breps.push_back(shape.IsNull() ? nullptr : fixture.From(shape));
        DuplicateFinderBrep finder;
        Classify(finder, breps);
        EXPECT_EQ(finder.m_colors, c.colors) << c.name;
        ASSERT_EQ(finder.m_rotations.size(), c.rotations.size()) << c.name;
        for (std::size_t k = 0; k < c.rotations.size(); ++k)
            EXPECT_NEAR(finder.m_rotations[k], c.rotations[k], 1e-9) << c.name << " object " << k;
    }
}

// A prism symmetric under quarter turns: a copy turned by 30 degrees joins it with one
// of the angles -30 + k * 90 degrees, whichever candidate passes first.
TEST(DuplicateFinderBrep, SymmetricObjectTakesOneOfItsAngles) {
    Breps fixture;
    IwBrep* a = fixture.From(SquarePrism());
    IwBrep* b = fixture.From(Turned(SquarePrism(), kPi / 6));
    DuplicateFinderBrep finder;
    Classify(finder, {a, b});
    ASSERT_EQ(finder.m_colors, (std::vector<int>{0, 0}));
    const double rotation = finder.m_rotations[1];
    // The sum must be a multiple of 90 degrees: a reported 60 gives 60 + 30 = 90 and passes.
    // std::remainder goes to the nearest multiple, so a sum just below one gives a tiny negative
    // number, not almost pi / 2.
    EXPECT_NEAR(std::remainder(rotation + kPi / 6, 0.5 * kPi), 0.0, 1e-9) << rotation;
    duplicate_test::ExpectRotationsTurnOntoHeads(finder, {VertexPoints(*a), VertexPoints(*b)}, {0, 0, 0}, {0, 0, 1},
                                                 10 * kTolerance, "square prism");
}

// Copies turned by Open CASCADE about a tilted axis, which the finder gets as the
// script handler builds it (a direction and the plane constant d . o): one class,
// each rotation within 1e-9 rad of the exact angle, the same on every run.
TEST(DuplicateFinderBrep, TiltedAxisGivesExactRotations) {
    const IwVector3d direction(-0.4, 0.7, 0.6);
    const IwVector3d scriptOrigin(0.5, 1.0, -0.2);
    const IwAxis2Placement axis(direction, direction.Dot(scriptOrigin));
    // The constant fixes a plane but no point in it, so this origin can differ from scriptOrigin.
    // The shapes must be turned about the line through this origin, or they would not be copies
    // about the finder's axis.
    const IwVector3d o = axis.GetOrigin();
    const gp_Ax1 occtAxis(gp_Pnt(o.x(), o.y(), o.z()), gp_Dir(direction.x(), direction.y(), direction.z()));
    const std::vector<double> angles = {0.0, 0.9, -2.4, 3.05, 1.6, -0.7};
    std::vector<int> firstColors;
    std::vector<double> firstRotations;
    for (int run = 0; run < 2; ++run) {
        Breps fixture;
        std::vector<IwBrep*> breps;
        std::vector<std::vector<IwVector3d>> points;
        for (const double angle : angles) {
            breps.push_back(fixture.From(Turned(LShape(), angle, occtAxis)));
            points.push_back(VertexPoints(*breps.back()));
        }
        DuplicateFinderBrep finder;
        finder.m_axis = axis;
        Classify(finder, breps);
        const int head = finder.m_colors[0];
        for (std::size_t k = 0; k < angles.size(); ++k) {
            EXPECT_EQ(finder.m_colors[k], head) << k;
            // This can exceed half a turn: with head 3 and object 2 it is 3.05 + 2.4 = 5.45, while
            // the same turn within the finder's range is about -0.833. AngleDifference removes the
            // full turn between them.
            const double exact = angles[static_cast<std::size_t>(head)] - angles[k];
            EXPECT_LE(std::fabs(duplicate_test::AngleDifference(finder.m_rotations[k], exact)), 1e-9) << k;
        }
        duplicate_test::ExpectRotationsTurnOntoHeads(finder, points, o, direction, 10 * kTolerance, "tilted");
        if (run == 0) {
            firstColors = finder.m_colors;
            firstRotations = finder.m_rotations;
        } else {
            EXPECT_EQ(finder.m_colors, firstColors);
            // Doubles are compared exactly: the second run, on newly built B-reps, must repeat the
            // first without any rounding difference.
            EXPECT_EQ(finder.m_rotations, firstRotations);
        }
    }
}

TEST(DuplicateFinderBrep, SetObjectsKeepsPointersAndDestroysNothing) {
    Breps fixture;
    IwBrep* a = fixture.From(Block());
    // Taken once the B-rep exists, so an equal count after the finder is gone means that it
    // neither deleted objects of this context nor left new ones behind.
    const std::size_t live = fixture.Context().GetLiveObjectCount();
    {
        std::unique_ptr<DuplicateFinderBase> finder = std::make_unique<DuplicateFinderBrep>();
        IwTA<IwBrep*> input;
        input.Add(a);
        // The same pointer is added twice on purpose: each entry gets its own record and index,
        // and both fall into one class with rotation exactly 0.
        input.Add(a);
        static_cast<DuplicateFinderBrep&>(*finder).SetObjects(input);
        ASSERT_EQ(finder->m_objects.size(), 2u);
        EXPECT_EQ(finder->m_objects[1]->index, 1);
        EXPECT_EQ(finder->m_objects[1]->entity, a);
        EXPECT_NE(dynamic_cast<DuplicateFinderBrep::Object*>(finder->m_objects[0].get()), nullptr);
        finder->m_tolerance = kTolerance;
        finder->Classify();
        EXPECT_EQ(finder->m_colors, (std::vector<int>{0, 0}));
        EXPECT_EQ(finder->m_rotations, (std::vector<double>{0.0, 0.0}));
    }
    EXPECT_EQ(fixture.Context().GetLiveObjectCount(), live);
    EXPECT_EQ(a->GetNumFaces(), 6u);
}
