// The rotational contour of solids and curves through the service's dispatcher, the
// real revolved solid calculator and the host's display meshes: the contour of a
// known solid or profile must lie within the fit tolerance plus the display
// deflection of the exact outline, in the frame of the axis, wherever the body is.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ContourFixtures.h"
#include "DisplayMeshes.h"
#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"
#include "Members.h"
#include "OVServiceException.h"
#include "Punkt.h"
#include "Real.h"
#include "String.h"

using namespace contour;

namespace {

// The fit tolerance of every call here; the step is fine enough for every feature.
constexpr double kFit = 0.01;
constexpr double kStep = 0.1;
// Slack for rounding in the checks below (model units).
constexpr double kSlack = 1e-6;

// A placement of fixtures and axis alike: the tube's X axis goes to `direction`.
struct BodyPlacement {
    const char* what;
    gp_Trsf trsf;
};

std::vector<BodyPlacement> Placements() {
    gp_Trsf turned;
    turned.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 2)), 1.1);
    gp_Trsf moved;
    moved.SetTranslation(gp_Vec(5, -3, 2));
    return {{"axis along X", gp_Trsf()}, {"moved and turned", moved * turned}};
}

// The frame of the call for a placement: the image of the X axis, with the image of
// `second` as the plane's second vector.
ContourFrame FrameOf(const gp_Trsf& trsf, const gp_Dir& second = gp_Dir(0, 1, 0)) {
    const gp_Pnt o = gp_Pnt(0, 0, 0).Transformed(trsf);
    const gp_Dir d = gp_Dir(1, 0, 0).Transformed(trsf);
    const gp_Dir s = second.Transformed(trsf);
    return {{o.X(), o.Y(), o.Z()}, {d.X(), d.Y(), d.Z()}, {s.X(), s.Y(), s.Z()}};
}

IwAxis2Placement AxisPlacement(const ContourFrame& frame) {
    IwAxis2Placement placement;
    placement.SetCanonical(frame.origin, frame.direction, frame.second);
    return placement;
}

// Checks that `curves` form one closed loop in the frame's plane whose points lie
// within `tolerance` of the polygon `outline` (local coordinates), and that every
// point of the outline lies within `tolerance` of the contour.
void ExpectContourOf(const CurveArray& curves, const ContourFrame& frame, const std::vector<ProfilePoint>& outline,
                     double tolerance) {
    ASSERT_GT(curves.GetSize(), 0u);
    EXPECT_LE(LargestLoopGap(curves), kFit) << "not one closed loop";
    const IwAxis2Placement placement = AxisPlacement(frame);
    std::vector<IwVector3d> local;
    double farthest = 0.0;
    for (const IwVector3d& world : Samples(curves)) {
        IwVector3d p;
        placement.InvTransformPoint(world, p);
        EXPECT_NEAR(p.z(), 0.0, kSlack);
        farthest = std::max(farthest, DistanceToPolygon(p.x(), p.y(), outline));
        local.push_back(p);
    }
    EXPECT_LE(farthest, tolerance) << "the contour strays from the outline";
    // The outline, walked in small steps, is covered by the contour.
    double uncovered = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const ProfilePoint& a = outline[i];
        const ProfilePoint& b = outline[(i + 1) % outline.size()];
        for (int k = 0; k <= 50; ++k) {
            const double x = a.x + (b.x - a.x) * k / 50.0;
            const double y = a.y + (b.y - a.y) * k / 50.0;
            double nearest = INFINITY;
            for (std::size_t j = 0; j + 1 < local.size(); ++j) {  // chords between samples
                const IwVector3d& p = local[j];
                const IwVector3d& q = local[j + 1];
                const double dx = q.x() - p.x();
                const double dy = q.y() - p.y();
                const double l2 = dx * dx + dy * dy;
                const double t = l2 > 0 ? std::clamp(((x - p.x()) * dx + (y - p.y()) * dy) / l2, 0.0, 1.0) : 0.0;
                nearest = std::min(nearest, std::hypot(x - p.x() - t * dx, y - p.y() - t * dy));
            }
            uncovered = std::max(uncovered, nearest);
        }
    }
    EXPECT_LE(uncovered, tolerance) << "part of the outline has no contour near it";
}

double DeflectionOf(const UnknownPTR<OVId>& brep) {
    const auto* body = dynamic_cast<const IwBrep*>(CADEntity::GetFromId(brep, false, true)->GetKernelEntity());
    return Orvant::DisplayMeshes::DeflectionFor(*body);
}

class RotationalContourGeometry : public ::testing::Test {
  protected:
    void SetUp() override {
        CADEntity::EraseAll();
        Orvant::DisplayMeshes::SetDisplayDeflection(0.0);
        m_kitObjects = Orvant::Utilities::m_globalContext.GetLiveObjectCount();
    }
    void TearDown() override {
        CADEntity::EraseAll();
        Orvant::DisplayMeshes::SetDisplayDeflection(0.0);
        EXPECT_EQ(Orvant::Utilities::m_globalContext.GetLiveObjectCount(), m_kitObjects);
    }

  private:
    std::size_t m_kitObjects = 0;
};

// The rectangle of a tube in its axis frame: x from x0 to x1, y from r to R.
std::vector<ProfilePoint> Rectangle(double x0, double x1, double r, double R) {
    return {{x0, r}, {x1, r}, {x1, R}, {x0, R}};
}

TEST_F(RotationalContourGeometry, ATubeGivesOneClosedLoopAroundItsRectangle) {
    constexpr double L = 10.0, r = 2.0, R = 5.0;
    for (const double deflection : {0.0, 0.05}) {
        for (const BodyPlacement& placement : Placements()) {
            SCOPED_TRACE(std::string(placement.what) + ", display deflection " + std::to_string(deflection));
            Orvant::DisplayMeshes::SetDisplayDeflection(deflection);
            const UnknownPTR<OVId> tube = BrepEntity(Tube(0, L, r, R, placement.trsf));
            const double tolerance = kFit + DeflectionOf(tube) + kSlack;
            // Any second vector normal to the axis gives the same contour in its plane.
            for (const gp_Dir& second : {gp_Dir(0, 1, 0), gp_Dir(0, -0.6, 0.8)}) {
                const ContourFrame frame = FrameOf(placement.trsf, second);
                const AllMemb result = Dispatch(0, ContourArgs(IdValue(tube), frame, kStep, kFit));
                const CurveArray* curves = ResultCurves(result);
                ASSERT_NE(curves, nullptr);
                ExpectContourOf(*curves, frame, Rectangle(0, L, r, R), tolerance);
            }
        }
    }
}

TEST_F(RotationalContourGeometry, AnArrayOfTwoTubesGivesTheContourOfBoth) {
    struct Row {
        const char* what;
        double secondStart;
        std::vector<ProfilePoint> outline;
    };
    const std::vector<Row> rows = {
        {"end to end", 10.0, Rectangle(0, 20, 2, 5)},
        {"overlapping", 4.0, Rectangle(0, 14, 2, 5)},
    };
    for (const Row& row : rows) {
        for (const BodyPlacement& placement : Placements()) {
            SCOPED_TRACE(std::string(row.what) + ", " + placement.what);
            const UnknownPTR<OVId> first = BrepEntity(Tube(0, 10, 2, 5, placement.trsf));
            const UnknownPTR<OVId> second = BrepEntity(Tube(row.secondStart, 10, 2, 5, placement.trsf));
            const double tolerance = kFit + std::max(DeflectionOf(first), DeflectionOf(second)) + kSlack;
            const ContourFrame frame = FrameOf(placement.trsf);
            const AllMemb result = Dispatch(1, ContourArgs(Arr({IdValue(first), IdValue(second)}), frame, kStep, kFit));
            const CurveArray* curves = ResultCurves(result);
            ASSERT_NE(curves, nullptr);
            ExpectContourOf(*curves, frame, row.outline, tolerance);
        }
    }
}

TEST_F(RotationalContourGeometry, TwoTubesApartOnTheAxisGiveTheGapReport) {
    const std::regex message(R"(Detected a large gap along axis near point \{(-?\d+\.\d{3}), (-?\d+\.\d{3}), )"
                             R"((-?\d+\.\d{3})\}, gapSize = ([0-9.e+-]+)\. Check if solids are disconnected or try )"
                             R"(to increase gapTolerance = 0\.01\. )");
    for (const BodyPlacement& placement : Placements()) {
        SCOPED_TRACE(placement.what);
        const UnknownPTR<OVId> first = BrepEntity(Tube(0, 10, 2, 5, placement.trsf));
        const UnknownPTR<OVId> second = BrepEntity(Tube(12, 8, 2, 5, placement.trsf));
        const std::size_t entities = CADEntity::Count();
        const ContourFrame frame = FrameOf(placement.trsf);
        const AllMemb result = Dispatch(1, ContourArgs(Arr({IdValue(first), IdValue(second)}), frame, kStep, kFit));
        EXPECT_EQ(CADEntity::Count(), entities);
        Orvant::Members* value = result;
        ASSERT_NE(value, nullptr);
        Orvant::ArrayMem* report = value->GetAsArray(true);
        ASSERT_NE(report, nullptr);
        ASSERT_EQ(report->NofElements(), 3);
        const std::string text = report->GetMember(0)->GetAsString(false)->GetVal();
        std::smatch fields;
        ASSERT_TRUE(std::regex_match(text, fields, message)) << text;
        const Orvant::Punkt& position = *report->GetMember(1)->GetAsPoint(false);
        const double size = report->GetMember(2)->GetAsReal(false)->GetDouble();
        // The gap lies between x = 10 and x = 12 of the axis frame, give or take the
        // fit at its rims.
        const gp_Pnt middle = gp_Pnt(11, 0, 0).Transformed(placement.trsf);
        EXPECT_NEAR(position[0], middle.X(), 0.05);
        EXPECT_NEAR(position[1], middle.Y(), 0.05);
        EXPECT_NEAR(position[2], middle.Z(), 0.05);
        EXPECT_NEAR(size, 2.0, 0.1);
        // The message shows the same numbers, rounded.
        EXPECT_NEAR(std::stod(fields[1]), position[0], 0.0005);
        EXPECT_NEAR(std::stod(fields[4]), size, 0.005 * size);

        // A gap tolerance above the gap bridges it: one loop along both tubes.
        const AllMemb bridged =
            Dispatch(1, ContourArgs(Arr({IdValue(first), IdValue(second)}), frame, kStep, kFit, 0, 2.5));
        const CurveArray* curves = ResultCurves(bridged);
        ASSERT_NE(curves, nullptr);
        EXPECT_LE(LargestLoopGap(*curves), kFit);
    }
}

TEST_F(RotationalContourGeometry, ACurveArrayGivesTheContourOfItsRevolvedEnvelope) {
    // A planar stepped profile, closed, off the axis: revolved, its envelope is the
    // profile itself.
    const std::vector<ProfilePoint> stepped = {{0, 2}, {6, 2}, {6, 3}, {10, 3}, {10, 5}, {0, 5}};
    for (const BodyPlacement& placement : Placements()) {
        SCOPED_TRACE(placement.what);
        std::vector<IwCurve*> lines;
        for (std::size_t i = 0; i < stepped.size(); ++i) {
            const ProfilePoint& a = stepped[i];
            const ProfilePoint& b = stepped[(i + 1) % stepped.size()];
            const gp_Pnt p = gp_Pnt(a.x, a.y, 0).Transformed(placement.trsf);
            const gp_Pnt q = gp_Pnt(b.x, b.y, 0).Transformed(placement.trsf);
            lines.push_back(Line(p.X(), p.Y(), p.Z(), q.X(), q.Y(), q.Z()));
        }
        const UnknownPTR<OVId> profile = CurvesEntity(lines);
        const ContourFrame frame = FrameOf(placement.trsf);
        const AllMemb result = Dispatch(0, ContourArgs(IdValue(profile), frame, kStep, kFit));
        const CurveArray* curves = ResultCurves(result);
        ASSERT_NE(curves, nullptr);
        ExpectContourOf(*curves, frame, stepped, kFit + kSlack);
    }
}

TEST_F(RotationalContourGeometry, ASkewCurveGivesTheGraphOfItsDistanceFromTheAxis) {
    // A line that passes the X axis at distance 1 (at x = 5): revolved, it sweeps a
    // hyperboloid, and the minimal and maximal distance at x are both its own,
    // sqrt((0.6 x - 3)^2 + 1). The profiles meet at both ends: no closing segment.
    const UnknownPTR<OVId> skew = CurvesEntity({Line(0, -3, 1, 10, 3, 1)});
    const ContourFrame frame;
    const AllMemb result = Dispatch(0, ContourArgs(IdValue(skew), frame, kStep, kFit));
    const CurveArray* curves = ResultCurves(result);
    ASSERT_NE(curves, nullptr);
    EXPECT_LE(LargestLoopGap(*curves), kSlack);
    for (ULONG i = 0; i < curves->GetSize(); ++i)
        EXPECT_FALSE((*curves)[i]->IsKindOf(IwLine_TYPE)) << "a closing or joining segment at curve " << i;
    double farthest = 0.0;
    for (const IwVector3d& p : Samples(*curves)) {
        EXPECT_NEAR(p.z(), 0.0, kSlack);
        EXPECT_GE(p.x(), -kSlack);
        EXPECT_LE(p.x(), 10.0 + kSlack);
        farthest = std::max(farthest, std::fabs(p.y() - std::hypot(0.6 * p.x() - 3.0, 1.0)));
    }
    EXPECT_LE(farthest, kFit + kSlack);
}

// The service error of a call, or "" when it answered.
std::string ServiceError(std::vector<AllMemb> args) {
    try {
        Dispatch(0, std::move(args));
    } catch (Orvant::OVServiceException* raw) {
        const std::unique_ptr<Orvant::OVServiceException> error(raw);
        return error->GetMessage();
    }
    return "";
}

TEST_F(RotationalContourGeometry, NumbersThatCannotBeComputedAreRefusedAtOnce) {
    constexpr double L = 10.0, r = 2.0, R = 5.0;
    gp_Trsf farFromTheAxis;
    farFromTheAxis.SetTranslation(gp_Vec(0, 1e15, 0));
    const UnknownPTR<OVId> tube = BrepEntity(Tube(0, L, r, R));
    const UnknownPTR<OVId> farTube = BrepEntity(Tube(0, L, r, R, farFromTheAxis));
    const UnknownPTR<OVId> profile = CurvesEntity({Line(0, 2, 0, 10, 2, 0), Line(10, 2, 0, 10, 5, 0)});
    ContourFrame farOrigin;
    farOrigin.origin = IwVector3d(-1e15, 0, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row {
        const char* what;
        UnknownPTR<OVId> entity;
        ContourFrame frame;
        double step;
        double fit;
        std::string error;  // the start of the message
    };
    const std::string notPositive = "fitTolerance must be a positive number";
    const std::vector<Row> rows = {
        {"fit 0", tube, ContourFrame(), kStep, 0.0, notPositive},
        {"fit -0", tube, ContourFrame(), kStep, -0.0, notPositive},
        {"fit -1", tube, ContourFrame(), kStep, -1.0, notPositive},
        {"fit NaN", tube, ContourFrame(), kStep, nan, notPositive},
        {"fit infinite", tube, ContourFrame(), kStep, infinity, notPositive},
        {"fit 0 on curves", profile, ContourFrame(), kStep, 0.0, notPositive},
        {"axis origin 1e15 away along the axis", tube, farOrigin, kStep, kFit,
         "fitTolerance = 0.01 is finer than double precision resolves at coordinates up to 1e+15 from the origin; "
         "it must be at least 909.495"},
        {"solid 1e15 away from the axis", farTube, ContourFrame(), kStep, kFit, "fitTolerance = 0.01 is finer"},
        {"curves, axis origin 1e15 away", profile, farOrigin, kStep, kFit, "fitTolerance = 0.01 is finer"},
        {"fit below the resolution at the part", tube, ContourFrame(), kStep, 1e-13, "fitTolerance = 1e-13 is finer"},
        {"step 1e-7 along 10", tube, ContourFrame(), 1e-7, kFit,
         "stepSize = 1e-07 is too small: 1e+08 slices along the axis would need about 12207 MB, more than the "
         "1024 MB that a contour may use"},
        {"step of the smallest double", profile, ContourFrame(), 5e-324, kFit, "stepSize = 4.94066e-324 is too small"},
    };
    const std::size_t entities = CADEntity::Count();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string error = ServiceError(ContourArgs(IdValue(row.entity), row.frame, row.step, row.fit));
        EXPECT_EQ(error.substr(0, row.error.size()), row.error) << error;
        EXPECT_EQ(CADEntity::Count(), entities);
    }

    // Resolvable numbers still give the contour: an axis origin a million away along
    // the axis, a fit tolerance just above the resolution there, a fine step.
    ContourFrame million;
    million.origin = IwVector3d(-1e6, 0, 0);
    const double tolerance = kFit + DeflectionOf(tube) + kSlack;
    const AllMemb far = Dispatch(0, ContourArgs(IdValue(tube), million, kStep, kFit));
    ASSERT_NE(ResultCurves(far), nullptr);
    ExpectContourOf(*ResultCurves(far), million, Rectangle(1e6, 1e6 + L, r, R), tolerance);
    const AllMemb fine = Dispatch(0, ContourArgs(IdValue(tube), ContourFrame(), 1e-3, 1e-4));
    ASSERT_NE(ResultCurves(fine), nullptr);
    ExpectContourOf(*ResultCurves(fine), ContourFrame(), Rectangle(0, L, r, R), 1e-4 + DeflectionOf(tube) + kSlack);
}

}  // namespace
