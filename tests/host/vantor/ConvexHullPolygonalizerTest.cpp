/*
 * Tests the convex polygon that GetPolygon lays around sample points of a set of curves. A table
 * of figures gives the expected corners, centroid and area, and Cross then checks that the polygon
 * is convex, runs counter-clockwise and encloses the samples. Centroid and normal come back
 * through reference arguments; the normal is not of unit length, its z being the enclosed area.
 */
#include "ConvexHullPolygonalizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "IwCircle.h"
#include "IwLine.h"
#include "VantorTestSupport.h"

using namespace Orvant;
using namespace vantortest;

namespace {

// Owns the curves of the running test. The polygonalizer does not take them over, so they are
// deleted here, and the context must then have no live object left.
class ConvexHullPolygonalizerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (IwCurve* c : curves) delete c;
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
    IwContext context;
    std::vector<IwCurve*> curves;
};

// Twice the signed area of the triangle o, a, b in the xy plane: positive if b lies to the left of
// the way from o to a, zero if the three are in line. For (0, 0), (2, 0), (2, 2) it is 2 * 2 - 0 *
// 2 = 4.
double Cross(const IwVector3d& o, const IwVector3d& a, const IwVector3d& b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

TEST_F(ConvexHullPolygonalizerTest, HullOfSquareAndArcs) {
    struct Case {
        std::string name;
        std::function<std::vector<IwCurve*>(IwContext&)> make;
        std::vector<IwVector3d> corners;  // when known exactly
        IwVector3d centroid;
        double area;
        double areaTolerance;
        double centroidTolerance;
    };
    const double pi = 3.14159265358979323846;
    const std::vector<Case> cases = {
        {"square in shuffled lines",
         [](IwContext& c) {
             return std::vector<IwCurve*>{MakeLine(c, {2, 2, 0}, {2, 0, 0}), MakeLine(c, {0, 0, 0}, {2, 0, 0}),
                                          MakeLine(c, {0, 2, 0}, {2, 2, 0}), MakeLine(c, {0, 0, 0}, {0, 2, 0})};
         },
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
         {1, 1, 0},
         4.0,
         1e-12,
         1e-12},
        {"triangle and an inner line",
         [](IwContext& c) {
             return std::vector<IwCurve*>{MakeLine(c, {0, 0, 0}, {3, 0, 0}), MakeLine(c, {3, 0, 0}, {0, 3, 0}),
                                          MakeLine(c, {0, 3, 0}, {0, 0, 0}), MakeLine(c, {0.5, 0.5, 0}, {1, 1, 0})};
         },
         {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}},
         {1, 1, 0},
         4.5,
         1e-12,
         1e-12},
        {"circle",
         [](IwContext& c) {
             const IwAxis2Placement frame(IwVector3d(5, -1, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
             // Ten samples over the full turn lie 40 degrees apart, the last on the first. Nine
             // corners enclose about 11.57 against the circle's 12.57, which is why this row has a
             // wide area tolerance and lists no corners.
             return std::vector<IwCurve*>{new (c) IwCircle(frame, IwExtent1d(0, 360), 2.0)};
         },
         {},
         {5, -1, 0},
         pi * 4.0,
         0.25 * pi * 4.0,
         0.1},
    };
    for (const Case& row : cases) {
        // Frees the previous row's curves before the vector is overwritten; TearDown sees only the
        // last row's.
        for (IwCurve* c : curves) delete c;
        curves = row.make(context);
        ConvexHullPolygonalizer hull(curves);
        IwVector3d centroid, normal;
        const std::vector<IwVector3d> polygon = hull.GetPolygon(10, centroid, normal);
        ASSERT_GE(polygon.size(), 3u) << row.name;
        if (!row.corners.empty()) {
            ASSERT_EQ(polygon.size(), row.corners.size()) << row.name;
            // Compared index by index, so the starting corner and the direction count as well as
            // the set of corners.
            for (size_t i = 0; i < polygon.size(); ++i)
                EXPECT_LT(polygon[i].DistanceBetween(row.corners[i]), 1e-12) << row.name << " corner " << i;
        }
        EXPECT_LT(centroid.DistanceBetween(row.centroid), row.centroidTolerance) << row.name;
        EXPECT_NEAR(normal.z(), row.area, row.areaTolerance) << row.name;
        EXPECT_LE(normal.z(), row.area + 1e-12) << row.name << ": a hull of samples lies inside the figure";
        // Counter-clockwise and convex, every sample inside or on it.
        for (size_t i = 0; i < polygon.size(); ++i) {
            // Three corners in a row, wrapping round at the end: with 4 corners, i = 3 takes 3, 0
            // and 1.
            const IwVector3d& a = polygon[i];
            const IwVector3d& b = polygon[(i + 1) % polygon.size()];
            const IwVector3d& c = polygon[(i + 2) % polygon.size()];
            // Strictly positive, so a corner in the middle of a straight side fails too.
            EXPECT_GT(Cross(a, b, c), 0.0) << row.name;
            for (IwCurve* curve : curves)
                for (int k = 0; k <= 9; ++k) {
                    IwVector3d p;
                    ASSERT_EQ(curve->EvaluatePoint(curve->GetNaturalInterval().Evaluate(k / 9.0), p), IW_SUCCESS);
                    // Samples on the side itself give about zero, hence the small negative margin
                    // for rounding.
                    EXPECT_GE(Cross(a, b, p), -1e-9) << row.name;
                }
        }
    }
}

TEST_F(ConvexHullPolygonalizerTest, DegenerateInputs) {
    IwVector3d centroid, normal;
    // With nothing to enclose, the polygon is empty and both output arguments are set to zero; a
    // list holding just a null curve gives an empty polygon as well.
    EXPECT_TRUE(ConvexHullPolygonalizer({}).GetPolygon(10, centroid, normal).empty());
    EXPECT_EQ(centroid, IwVector3d(0, 0, 0));
    EXPECT_EQ(normal, IwVector3d(0, 0, 0));
    EXPECT_TRUE(ConvexHullPolygonalizer({nullptr}).GetPolygon(10, centroid, normal).empty());

    // One line: a hull of its two ends without area, centred between them. One
    // sample asked for is two.
    curves = {MakeLine(context, {1, 1, 0}, {3, 2, 0})};
    // The inner samples of a straight line are no corners, so ten samples leave the same two ends
    // as the smallest count. The centroid (2, 1.5) is the midpoint of (1, 1) and (3, 2).
    for (unsigned long samples : {0UL, 1UL, 10UL}) {
        const std::vector<IwVector3d> polygon = ConvexHullPolygonalizer(curves).GetPolygon(samples, centroid, normal);
        ASSERT_EQ(polygon.size(), 2u);
        EXPECT_EQ(polygon[0], IwVector3d(1, 1, 0));
        EXPECT_EQ(polygon[1], IwVector3d(3, 2, 0));
        EXPECT_LT(centroid.DistanceBetween(IwVector3d(2, 1.5, 0)), 1e-15);
        EXPECT_EQ(normal, IwVector3d(0, 0, 0));
    }
}

}  // namespace
