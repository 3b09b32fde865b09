// IwEdge::GetFacesOrdered.
#include <gtest/gtest.h>

#include "FeatureFixtures.h"

namespace {

using namespace features;

// The angle about `axis` from `from` to `to`, in [0, 2 pi).
double AngleAbout(const gp_Vec& axis, const gp_Vec& from, const gp_Vec& to) {
    // Dividing by the axis length puts both arguments on the same scale, so the axis need not be a
    // unit vector, only non-zero and perpendicular to both directions. With axis (0,0,2), from
    // (1,0,0) and to (0,-1,0) this is atan2(-1, 0) = -pi/2, returned as 3 pi/2.
    double a = std::atan2(from.Crossed(to).Dot(axis) / axis.Magnitude(), from.Dot(to));
    return a < 0 ? a + 2 * kPi : a;
}

// The direction from the middle of `edge` towards the centroid of `face`, made
// perpendicular to the edge.
gp_Vec TowardsFace(const IwEdge* edge, const IwFace* face, gp_Vec& tangent) {
    const IwVector3d a = edge->GetVertex()->GetPoint();
    const IwVector3d b = edge->GetOtherVertex()->GetPoint();
    const gp_Pnt mid((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
    tangent = gp_Vec(b.x() - a.x(), b.y() - a.y(), b.z() - a.z());
    gp_Vec d(mid, Centroid(face));
    // Removes the part along the edge. With tangent (0,0,2) and d (3,0,1) the factor is 2 / 4,
    // which leaves (3,0,0).
    return d - tangent * (d.Dot(tangent) / tangent.SquareMagnitude());
}

TEST(IwEdgeTest, ManifoldEdgesListTheForwardFaceFirst) {
    BrepHolder holder(BlockWithBlindPocket());
    for (IwEdge* e : Edges(*holder.brep)) {
        IwTA<IwFace*> ordered;
        ASSERT_EQ(e->GetFacesOrdered(ordered), IW_SUCCESS);
        ASSERT_EQ(ordered.GetSize(), 2u);
        EXPECT_TRUE(e->GetEdgeuseOfFace(ordered[0])->IsSameSense());
        EXPECT_FALSE(e->GetEdgeuseOfFace(ordered[1])->IsSameSense());
    }
}

TEST(IwEdgeTest, FacesAroundANonManifoldEdgeComeInTurningOrder) {
    BrepHolder holder(ThreeFacesOnOneEdge());
    IwEdge* spine = nullptr;
    for (IwEdge* e : Edges(*holder.brep))
        if (Uses(e).size() == 3) spine = e;
    ASSERT_NE(spine, nullptr);
    IwTA<IwFace*> ordered;
    ASSERT_EQ(spine->GetFacesOrdered(ordered), IW_SUCCESS);
    ASSERT_EQ(ordered.GetSize(), 3u);
    EXPECT_TRUE(spine->GetEdgeuseOfFace(ordered[0])->IsSameSense());
    gp_Vec tangent;
    // This call also fills tangent, which the loop needs as its turning axis.
    const gp_Vec reference = TowardsFace(spine, ordered[0], tangent);
    double previous = 0.0;
    for (ULONG i = 1; i < 3; ++i) {
        const double angle = AngleAbout(tangent, reference, TowardsFace(spine, ordered[i], tangent));
        // Each angle is below 2 pi and must exceed the one before by 0.1 rad, so the faces follow
        // one another within a single turn about the edge direction.
        EXPECT_GT(angle, previous + 0.1) << "face " << i;
        previous = angle;
    }
    // Faces of a seam are listed once.
    BrepHolder cylinder(Cylinder());
    for (IwEdge* e : Edges(*cylinder.brep)) {
        IwTA<IwFace*> faces;
        IwTA<IwFace*> plain;
        ASSERT_EQ(e->GetFacesOrdered(faces), IW_SUCCESS);
        e->GetFaces(plain);
        EXPECT_EQ(faces.GetSize(), plain.GetSize());
    }
}

}  // namespace
