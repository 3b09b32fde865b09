// End-to-end checks of CalculateCurves on tessellated solids: Open CASCADE builds and
// tessellates the solids independently of the calculator's own fixtures.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <array>
#include <cmath>
#include <gp_Ax2.hxx>
#include <vector>

#include "CalculatorTestSupport.h"
#include "RevolvedSolidCalculator.h"

namespace {

using calculator_test::EvaluateProfilePiece;
using calculator_test::MakeTube;
using calculator_test::TriangleMesh;
using P3 = Point<double, 3>;

constexpr double kDeflection = 1e-3;
constexpr double kTolerance = 1e-3;

// The triangles of every face, outward-wound, one mesh per face as a display mesh would be.
std::vector<TriangleMesh> Tessellate(const TopoDS_Shape& shape) {
    // The deflection is absolute (Standard_False), so the same bound in model units holds for
    // every radius; 0.05 is the angular limit in radians. The triangulation is stored in the
    // shape's faces, where the loop below picks it up.
    BRepMesh_IncrementalMesh mesher(shape, kDeflection, Standard_False, 0.05);
    std::vector<TriangleMesh> meshes;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull()) continue;
        TriangleMesh mesh;
        for (int i = 1; i <= triangulation->NbNodes(); ++i) {
            // Nodes are stored in the face's local frame, so the location has to be applied to get
            // model coordinates.
            const gp_Pnt p = triangulation->Node(i).Transformed(location.Transformation());
            mesh.xyz.insert(mesh.xyz.end(), {p.X(), p.Y(), p.Z()});
        }
        for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
            int n1, n2, n3;
            triangulation->Triangle(i).Get(n1, n2, n3);
            // Triangles are wound for the underlying surface. On a reversed face that winding
            // points inward, and swapping two corners turns it outward again.
            if (face.Orientation() == TopAbs_REVERSED) std::swap(n2, n3);
            // Open CASCADE counts nodes from 1, the mesh indices from 0. Each face starts a new
            // mesh, so no offset for earlier faces is needed.
            mesh.indices.insert(mesh.indices.end(), {n1 - 1, n2 - 1, n3 - 1});
        }
        meshes.push_back(mesh);
    }
    return meshes;
}

TopoDS_Shape Cylinder(const gp_Ax2& axis, double radius, double z0, double z1) {
    gp_Ax2 moved = axis;
    // A gp_Dir has unit length, so z0 is a true distance along the axis. With z0 = -1 and z1 = 11
    // the base lies 1 before the axis origin and the height is 12.
    moved.Translate(gp_Vec(axis.Direction()) * z0);
    return BRepPrimAPI_MakeCylinder(moved, radius, z1 - z0).Shape();
}

// The axis of the test solids: tilted and off the origin, so that nothing relies on world axes.
const gp_Ax2 kAxis(gp_Pnt(1.5, -2.0, 0.25), gp_Dir(1.0, 2.0, 2.0));

struct Profiles {
    CurveResult internal{};
    CurveResult external{};
};

// Feeds the meshes, sets the axis kAxis and runs CalculateCurves.
bool Calculate(RevolvedSolidCalculator& calculator, const std::vector<TriangleMesh>& meshes, Profiles& profiles) {
    for (const TriangleMesh& mesh : meshes) mesh.AddTo(calculator);
    const gp_Pnt o = kAxis.Location();
    const gp_Dir d = kAxis.Direction();
    calculator.SetAxis(o.X(), o.Y(), o.Z(), d.X(), d.Y(), d.Z());
    calculator.SetStepSize(0.05);
    calculator.SetTolerance(kTolerance);
    calculator.SetMinStep(0.5e-3);
    return calculator.CalculateCurves(&profiles.internal, &profiles.external);
}

// At an axial end of a solid the pieces of the facets may miss the end position itself by
// rounding, so that the profile jumps there; the fit then leaves a stretch shorter than the
// minimal step without a piece.
constexpr double kEndSlack = 1e-3;

// Checks that the profile covers [from, to] without inner gaps and lies within slack of value.
void ExpectProfile(const CurveResult& profile, double from, double to, double value, double slack, const char* what) {
    // This has to stop the function when there are no pieces, because the checks below index the
    // first and the last one.
    ASSERT_GT(profile.pieceCount, 0) << what;
    EXPECT_NEAR(profile.intervals[0][0], from, kEndSlack) << what;
    EXPECT_NEAR(profile.intervals[profile.pieceCount - 1][1], to, kEndSlack) << what;
    for (int i = 0; i < profile.pieceCount; ++i) {
        if (i > 0) {
            // Exact equality is intended: neighbouring pieces have to share the very same end
            // value, and the slack at the axial ends does not apply here.
            EXPECT_EQ(profile.intervals[i][0], profile.intervals[i - 1][1]) << what << " gap at " << i;
        }
        for (int k = 0; k <= 8; ++k) {
            // Nine positions per piece, both ends included. Dividing by 8.0 keeps the fraction: k
            // = 3 on a piece from 0 to 4 gives 1.5.
            const double x = profile.intervals[i][0] + k / 8.0 * (profile.intervals[i][1] - profile.intervals[i][0]);
            EXPECT_NEAR(EvaluateProfilePiece(profile, i, x), value, slack) << what << " at " << x;
        }
    }
}

// The inner cylinder sticks out by 1 at both ends, so the cut has no coinciding end faces. The
// internal profile is expected at 2.9995 within 0.0015, that is from 2.998 to 3.001: a chord of
// the bore lies nearer to the axis than its vertices do.
TEST(EndToEndTest, TubeGivesBoreAndOuterRadius) {
    const TopoDS_Shape tube =
        BRepAlgoAPI_Cut(Cylinder(kAxis, 5.0, 0.0, 10.0), Cylinder(kAxis, 3.0, -1.0, 11.0)).Shape();
    RevolvedSolidCalculator calculator;
    Profiles profiles;
    ASSERT_TRUE(Calculate(calculator, Tessellate(tube), profiles));
    // The axis runs through the open bore and meets no material, so there is no axis interval.
    EXPECT_TRUE(calculator.GetPieceSet()->axisParameters.empty());
    // The bore's facets come within the deflection of the axis; the outer vertices are exact.
    ExpectProfile(profiles.internal, 0.0, 10.0, 3.0 - kDeflection / 2, kDeflection / 2 + kTolerance, "internal");
    ExpectProfile(profiles.external, 0.0, 10.0, 5.0, kTolerance, "external");
}

TEST(EndToEndTest, AxisThroughASolidGivesAxisIntervalsAndZeroInternalProfile) {
    const TopoDS_Shape rod = Cylinder(kAxis, 4.0, 2.0, 9.0);
    RevolvedSolidCalculator calculator;
    Profiles profiles;
    ASSERT_TRUE(Calculate(calculator, Tessellate(rod), profiles));
    const std::vector<double>& axis = calculator.GetPieceSet()->axisParameters;
    // One interval takes two entries, its start and its end. Both are expected 1e-6 outside the
    // rod, at 1.999999 and 9.000001.
    ASSERT_EQ(axis.size(), 2u);
    EXPECT_NEAR(axis[0], 2.0 - 1e-6, 1e-9);
    EXPECT_NEAR(axis[1], 9.0 + 1e-6, 1e-9);
    // Inside the rod the axis itself is in the material, so the smallest distance to it is 0
    // rather than the radius 4.
    ExpectProfile(profiles.internal, 2.0, 9.0, 0.0, kTolerance, "internal");
    ExpectProfile(profiles.external, 2.0, 9.0, 4.0, kTolerance, "external");
}

TEST(EndToEndTest, TwoSolidsApartGiveAGapInBothProfiles) {
    std::vector<TriangleMesh> meshes =
        Tessellate(BRepAlgoAPI_Cut(Cylinder(kAxis, 3.0, 0.0, 4.0), Cylinder(kAxis, 2.0, -1.0, 5.0)).Shape());
    const std::vector<TriangleMesh> second = Tessellate(Cylinder(kAxis, 2.5, 6.0, 10.0));
    meshes.insert(meshes.end(), second.begin(), second.end());
    RevolvedSolidCalculator calculator;
    Profiles profiles;
    ASSERT_TRUE(Calculate(calculator, meshes, profiles));
    for (const CurveResult* profile : {&profiles.internal, &profiles.external}) {
        const bool internal = profile == &profiles.internal;
        // At least one piece is needed on each side of the empty stretch between 4 and 6.
        ASSERT_GT(profile->pieceCount, 1);
        EXPECT_NEAR(profile->intervals[0][0], 0.0, kEndSlack);
        EXPECT_NEAR(profile->intervals[profile->pieceCount - 1][1], 10.0, kEndSlack);
        int gaps = 0;
        for (int i = 0; i < profile->pieceCount; ++i) {
            const double x0 = profile->intervals[i][0], x1 = profile->intervals[i][1];
            EXPECT_TRUE(x1 <= 4.0 + 1e-3 || x0 >= 6.0 - 1e-3) << "piece across the gap " << x0 << ".." << x1;
            // The empty stretch is about 2 long. The limit of 1.9 leaves room for the slack at its
            // ends and keeps tiny gaps at the ends of a solid from being counted.
            if (i > 0 && x0 - profile->intervals[i - 1][1] > 1.9) ++gaps;
            // The middle of the gap, 5, tells the solids apart: a piece ending by then belongs to
            // the tube (radii 2 and 3), a later one to the rod (0 on the axis, 2.5 outside).
            const double expected = x1 <= 5.0 ? (internal ? 2.0 : 3.0) : (internal ? 0.0 : 2.5);
            EXPECT_NEAR(EvaluateProfilePiece(*profile, i, 0.5 * (x0 + x1)), expected, 2 * kDeflection + kTolerance);
        }
        EXPECT_EQ(gaps, 1);
    }
}

TEST(EndToEndTest, MovedAndRotatedInputGivesTheSameProfiles) {
    // A turned part (bore, groove, cone) about the z axis, then the same part and axis moved.
    const TriangleMesh part = calculator_test::RevolveProfile(
        {{0, 1}, {0, 3}, {2, 3}, {2, 2.5}, {3, 2.5}, {3, 3}, {6, 4}, {8, 4}, {8, 1}}, 64);
    // The values go out through a parameter because ASSERT_TRUE needs a function returning void. A
    // failure there leaves only the lambda, and the size checks at the end of the test then catch
    // the missing values.
    const auto profilesOf = [](const TriangleMesh& mesh, const P3& origin, const P3& direction,
                               std::vector<double>& values) {
        RevolvedSolidCalculator calculator;
        mesh.AddTo(calculator);
        calculator.SetAxis(origin[0], origin[1], origin[2], direction[0], direction[1], direction[2]);
        calculator.SetStepSize(0.05);
        calculator.SetTolerance(kTolerance);
        calculator.SetMinStep(0.5e-3);
        Profiles profiles;
        ASSERT_TRUE(calculator.CalculateCurves(&profiles.internal, &profiles.external));
        for (const CurveResult* profile : {&profiles.internal, &profiles.external}) {
            // The start at 0.013 keeps the positions off the steps of the part at 2 and 3, where
            // the outer radius jumps between 3 and 2.5 and the value would depend on the piece
            // chosen. There are 80 positions per profile.
            for (double x = 0.013; x < 8.0; x += 0.1) {
                for (int i = 0; i < profile->pieceCount; ++i) {
                    if (profile->intervals[i][0] <= x && x <= profile->intervals[i][1]) {
                        values.push_back(EvaluateProfilePiece(*profile, i, x));
                        // Neighbouring pieces share their end, so stopping at the first match
                        // gives one value per position. A position in a gap adds none.
                        break;
                    }
                }
            }
        }
    };
    std::vector<double> plain, moved;
    profilesOf(part, P3(0, 0, 0), P3(0, 0, 1), plain);
    const double c = std::cos(0.7), s = std::sin(0.7);
    // Three orthogonal unit vectors (0.6 and 0.8 square to 1 in sum) forming a right-handed set,
    // so lengths and the winding of the triangles are kept.
    const std::array<P3, 3> rotation = {P3(c, s, 0) * 1.0, P3(-s * 0.6, c * 0.6, 0.8), P3(s * 0.8, -c * 0.8, 0.6)};
    const P3 offset(10, -4, 7);
    TriangleMesh movedPart = part;
    movedPart.Transform(rotation, offset);
    // The axis moves with the part: the offset replaces the origin and the third vector replaces
    // the z direction.
    profilesOf(movedPart, offset, rotation[2], moved);
    ASSERT_EQ(plain.size(), moved.size());
    // Two empty lists would also be equal in size, so a minimum is required out of the 160 values
    // possible.
    ASSERT_GT(plain.size(), 100u);
    // Each run may be off by one tolerance, so two runs may differ by two.
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(moved[i], plain[i], 2 * kTolerance) << i;
}

TEST(EndToEndTest, PolylineInPlaneThroughTheAxisGivesItsOwnDistance) {
    RevolvedSolidCalculator calculator;
    std::vector<double> xyz;
    // The points run from (1, 0, 0) to (3, 0, 10) in the plane y = 0, which contains the z axis,
    // so the distance is simply x and grows linearly, for instance 2 at z = 5. The cast is needed
    // because a braced list of doubles rejects a non-constant int.
    for (int i = 0; i <= 10; ++i) xyz.insert(xyz.end(), {1.0 + 0.2 * i, 0.0, static_cast<double>(i)});
    calculator.AddPolyline(xyz.data(), 11);
    calculator_test::SetUpZAxis(calculator, 0.05, kTolerance, 0.5e-3);
    Profiles profiles;
    ASSERT_TRUE(calculator.CalculateCurves(&profiles.internal, &profiles.external));
    // A single line has one distance at each axial position, so the internal and external profiles
    // have to agree.
    for (const CurveResult* profile : {&profiles.internal, &profiles.external}) {
        ASSERT_GT(profile->pieceCount, 0);
        for (int i = 0; i < profile->pieceCount; ++i) {
            const double x = 0.5 * (profile->intervals[i][0] + profile->intervals[i][1]);
            EXPECT_NEAR(EvaluateProfilePiece(*profile, i, x), 1.0 + 0.2 * x, kTolerance);
        }
    }
}

}  // namespace
