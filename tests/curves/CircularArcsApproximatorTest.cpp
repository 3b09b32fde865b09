// The line-and-arc approximation of chains: a table of chains through Run, each
// checked both ways by dense sampling, then the validator, the seam, the plane test
// and moved chains.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CircularArcsApproximator.h"
#include "ConversionSupport.h"
#include "CurveConstants.h"
#include "CurvesInUpperHalfPlane.h"
#include "ForeignCurve.h"

using namespace Orvant;
using namespace curvetest;

namespace {

class CircularArcsApproximatorTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(context.GetLiveObjectCount(), 0u) << "kit objects leaked"; }

    // Runs the approximator as the line-and-arc handler does (epsilon a tenth of the
    // tolerance) and checks what every run must give: status 1000, only lines and
    // arcs made in the context, a connected chain, both-ways deviation.
    long Convert(CurveArray& input, CurveArray& output, bool closed, double tolerance,
                 ReplacementValidator validator = ReplacementValidator(), const std::string& label = "") {
        CircularArcsApproximator approximator(context, tolerance);
        approximator.SetEpsilon(tolerance / 10.0);
        approximator.SetValidator(validator);
        const long status = approximator.Run(input.curves, output.curves, closed);
        if (status != kStatusSuccess) return status;
        for (ULONG i = 0; i < output.Size(); ++i) {
            EXPECT_NE(output[i], nullptr) << label;
            EXPECT_EQ(output[i]->GetContext(), &context) << label;
        }
        EXPECT_EQ(CountPrimitives(output.curves).others, 0) << label;
        EXPECT_TRUE(IsConnected(output.curves, 1e-9, false)) << label;
        ExpectWithinTolerance(input.curves, output.curves, tolerance, label);
        return status;
    }

    IwContext context;
};

struct ChainCase {
    std::string name;
    std::function<void(IwContext&, CurveArray&)> build;
    bool closed;
    double tolerance;
    int lines;  // -1: any number
    int arcs;   // -1: any number
};

// Points of the circle about `centre` from a0 to a1 degrees, `segments` chords.
std::vector<IwVector3d> CirclePoints(const IwVector3d& centre, double radius, double a0, double a1, int segments) {
    std::vector<IwVector3d> points;
    for (int i = 0; i <= segments; ++i) points.push_back(OnCircle(centre, radius, a0 + (a1 - a0) * i / segments));
    return points;
}

}  // namespace

TEST_F(CircularArcsApproximatorTest, ChainsBecomeLinesAndArcsWithinTolerance) {
    const std::vector<ChainCase> cases = {
        {"empty chain", [](IwContext&, CurveArray&) {}, false, 0.01, 0, 0},
        {"one straight B-spline",
         [](IwContext& c, CurveArray& in) {
             in.Add(BSpline(c, 3, {P(0, 0), P(1, 1), P(6, 6), P(10, 10)}, {0, 0, 0, 0, 1, 1, 1, 1}));
         },
         false, 0.01, 1, 0},
        {"three collinear segments",
         [](IwContext& c, CurveArray& in) {
             in.Add(Line(c, P(0, 0), P(1, 2)));
             in.Add(Line(c, P(1, 2), P(2.5, 5)));
             in.Add(Line(c, P(2.5, 5), P(4, 8)));
         },
         false, 0.01, 1, 0},
        {"one arc of 200 degrees", [](IwContext& c, CurveArray& in) { in.Add(Arc(c, P(3, 4), 10.0, 20.0, 220.0)); },
         false, 0.01, 0, 1},
        {"one clockwise arc of 300 degrees",
         [](IwContext& c, CurveArray& in) { in.Add(Arc(c, P(0, 0), 2.0, 150.0, -150.0)); }, false, 0.001, 0, 1},
        {"closed chain of four quarter circles",
         [](IwContext& c, CurveArray& in) {
             for (int q = 0; q < 4; ++q) in.Add(Arc(c, P(0, 0), 5.0, 90.0 * q, 90.0 * (q + 1)));
         },
         true, 0.01, 0, 2},
        {"tangent line, arc, line",
         [](IwContext& c, CurveArray& in) {
             in.Add(Line(c, P(-10, 0), P(0, 0)));
             in.Add(Arc(c, P(0, 5), 5.0, -90.0, 0.0));
             in.Add(Line(c, P(5, 5), P(5, 20)));
         },
         false, 0.01, 2, 1},
        {"closed rectangle of lines",
         [](IwContext& c, CurveArray& in) {
             AppendPolyline(c, {P(0, 0), P(4, 0), P(8, 0), P(8, 3), P(0, 3)}, true, in.curves);
         },
         true, 0.01, 4, 0},
        // Merged again in later passes, its primitives would stray up to 1.8
        // tolerances from the curve if each pass were only held to the one before.
        {"cubic S-curve",
         [](IwContext& c, CurveArray& in) {
             in.Add(BSpline(c, 3, {P(0, 0), P(10, 0), P(0, 10), P(10, 10)}, {0, 0, 0, 0, 1, 1, 1, 1}));
         },
         false, 0.01, -1, -1},
        {"interpolated wave of many knots",
         [](IwContext& c, CurveArray& in) {
             std::vector<IwVector3d> points;
             for (int i = 0; i <= 40; ++i) points.push_back(P(i * 0.5, 2.0 * std::sin(i * 0.3)));
             in.Add(Interpolate(c, points, false));
         },
         false, 0.005, -1, -1},
        {"closed polyline of 720 chords of a circle",
         [](IwContext& c, CurveArray& in) {
             std::vector<IwVector3d> points = CirclePoints(P(1, 1), 20.0, 0.0, 360.0, 720);
             points.pop_back();
             AppendPolyline(c, points, true, in.curves);
         },
         true, 0.01, -1, -1},
        {"polyline of 300 chords of an arc",
         [](IwContext& c, CurveArray& in) {
             AppendPolyline(c, CirclePoints(P(0, 0), 30.0, 10.0, 130.0, 300), false, in.curves);
         },
         false, 0.01, 0, 1},
        {"point-like B-spline before a line",
         [](IwContext& c, CurveArray& in) {
             in.Add(BSpline(c, 3, {P(1, 1), P(1, 1), P(1, 1), P(1, 1)}, {0, 0, 0, 0, 1, 1, 1, 1}));
             in.Add(Line(c, P(1, 1), P(5, 1)));
         },
         false, 0.01, 1, 0},
    };
    for (const ChainCase& row : cases) {
        SCOPED_TRACE(row.name);
        CurveArray input, output;
        row.build(context, input);
        ASSERT_EQ(Convert(input, output, row.closed, row.tolerance, ReplacementValidator(), row.name), kStatusSuccess);
        const MakeUp m = CountPrimitives(output.curves);
        if (row.lines >= 0) {
            EXPECT_EQ(m.lines, row.lines);
        }
        if (row.arcs >= 0) {
            EXPECT_EQ(m.arcs, row.arcs);
        }
        // A sampled circle becomes a handful of arcs (the closing chord may stay a
        // line: an arc cannot end where it starts).
        if (row.name == "closed polyline of 720 chords of a circle") {
            EXPECT_GE(m.arcs, 1);
            EXPECT_LE(m.arcs + m.lines, 4);
        }
    }
}

TEST_F(CircularArcsApproximatorTest, ResultKeepsTheInputsEndsAndArcs) {
    // One arc stays the same arc; a straight B-spline becomes the segment between its
    // ends; the quarter circles become arcs of 270 and 90 degrees.
    CurveArray input, output;
    input.Add(Arc(context, P(3, 4), 10.0, 20.0, 220.0));
    ASSERT_EQ(Convert(input, output, false, 0.01), kStatusSuccess);
    ASSERT_EQ(output.Size(), 1u);
    IwAxis2Placement frame;
    double radius = 0, a0 = 0, a1 = 0;
    ASSERT_TRUE(output[0]->IsArc(5, 1e-9, frame, radius, a0, a1));
    EXPECT_NEAR(radius, 10.0, 1e-9);
    EXPECT_NEAR((frame.GetOrigin() - P(3, 4)).Length(), 0.0, 1e-9);
    EXPECT_NEAR(a1 - a0, 200.0, 1e-7);

    CurveArray line, lineOut;
    line.Add(BSpline(context, 3, {P(0, 0), P(1, 1), P(6, 6), P(10, 10)}, {0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(Convert(line, lineOut, false, 0.01), kStatusSuccess);
    ASSERT_EQ(lineOut.Size(), 1u);
    IwVector3d s, e;
    lineOut[0]->GetEnds(s, e);
    EXPECT_EQ(s, P(0, 0));
    EXPECT_EQ(e, P(10, 10));

    CurveArray quarters, quartersOut;
    for (int q = 0; q < 4; ++q) quarters.Add(Arc(context, P(0, 0), 5.0, 90.0 * q, 90.0 * (q + 1)));
    ASSERT_EQ(Convert(quarters, quartersOut, true, 0.01), kStatusSuccess);
    ASSERT_EQ(quartersOut.Size(), 2u);
    std::vector<double> sweeps;
    for (ULONG i = 0; i < 2; ++i) {
        ASSERT_TRUE(quartersOut[i]->IsArc(5, 1e-9, frame, radius, a0, a1));
        sweeps.push_back(a1 - a0);
    }
    EXPECT_NEAR(sweeps[0], 270.0, 1e-7);
    EXPECT_NEAR(sweeps[1], 90.0, 1e-7);
}

TEST_F(CircularArcsApproximatorTest, ClosedChainMergesAcrossTheSeam) {
    // A stadium listed from the middle of its right half circle: the last and the
    // first quarter become one half circle, at the front of the output.
    auto build = [this](CurveArray& in) {
        in.Add(Arc(context, P(10, 0), 5.0, 0.0, 90.0));
        in.Add(Line(context, P(10, 5), P(-10, 5)));
        in.Add(Arc(context, P(-10, 0), 5.0, 90.0, 270.0));
        in.Add(Line(context, P(-10, -5), P(10, -5)));
        in.Add(Arc(context, P(10, 0), 5.0, 270.0, 360.0));
    };
    CurveArray closedIn, closedOut, openIn, openOut;
    build(closedIn);
    build(openIn);
    ASSERT_EQ(Convert(closedIn, closedOut, true, 0.01), kStatusSuccess);
    ASSERT_EQ(Convert(openIn, openOut, false, 0.01), kStatusSuccess);
    EXPECT_EQ(openOut.Size(), 5u);
    ASSERT_EQ(closedOut.Size(), 4u);
    IwAxis2Placement frame;
    double radius = 0, a0 = 0, a1 = 0;
    ASSERT_TRUE(closedOut[0]->IsArc(5, 1e-9, frame, radius, a0, a1));
    EXPECT_NEAR(a1 - a0, 180.0, 1e-7);
    EXPECT_TRUE(IsConnected(closedOut.curves, 1e-9, true));
}

TEST_F(CircularArcsApproximatorTest, ValidatorBoundsTheArcs) {
    // The radius bound of the line-and-arc handler: minimum 5 refuses an arc of
    // radius 4.9, minimum 4.8 keeps it; a maximum of 20 refuses the arcs of a
    // radius-50 curve, whose runs then become shorter pieces within the bound.
    auto radiusBound = [](double minRadius, double maxRadius) {
        return [minRadius, maxRadius](IwCurve** r, unsigned long rc, IwBSplineCurve**, unsigned long) {
            for (unsigned long i = 0; i < rc; ++i) {
                auto* arc = dynamic_cast<IwCircle*>(r[i]);
                if (arc == nullptr) continue;
                if (minRadius > 0 && arc->GetRadius() < minRadius) return false;
                if (maxRadius > 0 && arc->GetRadius() > maxRadius) return false;
            }
            return true;
        };
    };
    struct Row {
        std::string name;
        double radius;
        double minRadius, maxRadius;
        bool keepsOneArc;
    };
    const std::vector<Row> rows = {{"4.9 against minimum 5", 4.9, 5.0, 0.0, false},
                                   {"4.9 against minimum 4.8", 4.9, 4.8, 0.0, true},
                                   {"4.9 without bounds", 4.9, 0.0, 0.0, true},
                                   {"50 against maximum 20", 50.0, 0.0, 20.0, false},
                                   {"50 against maximum 60", 50.0, 0.0, 60.0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool polyline : {false, true}) {
            CurveArray input, output;
            if (polyline)
                AppendPolyline(context, CirclePoints(P(0, 0), row.radius, 0.0, 90.0, 90), false, input.curves);
            else
                input.Add(Arc(context, P(0, 0), row.radius, 0.0, 90.0));
            const double tol = 0.01;
            ASSERT_EQ(Convert(input, output, false, tol, radiusBound(row.minRadius, row.maxRadius), row.name),
                      kStatusSuccess);
            const MakeUp m = CountPrimitives(output.curves);
            if (row.keepsOneArc) {
                EXPECT_EQ(m.arcs, 1);
                EXPECT_EQ(m.lines, 0);
            } else {
                EXPECT_GT(output.Size(), 1u);
            }
            for (ULONG i = 0; i < output.Size(); ++i) {
                auto* arc = dynamic_cast<IwCircle*>(output[i]);
                if (arc == nullptr) continue;
                if (row.minRadius > 0) {
                    EXPECT_GE(arc->GetRadius(), row.minRadius);
                }
                if (row.maxRadius > 0) {
                    EXPECT_LE(arc->GetRadius(), row.maxRadius);
                }
            }
        }
    }
}

TEST_F(CircularArcsApproximatorTest, UpperHalfPlaneValidatorKeepsTheResultAboveTheAxis) {
    // A revolution profile that runs along the axis and then bends away: one arc
    // would fit both within the tolerance, but it dips below y = 0. Under the
    // half-plane validator the line and the arc stay apart.
    ReplacementValidator upper = [](IwCurve** r, unsigned long rc, IwBSplineCurve**, unsigned long) {
        return CurvesInUpperHalfPlane(r, rc);
    };
    auto below = [](const CurveArray& curves) {
        int count = 0;
        for (ULONG i = 0; i < curves.Size(); ++i) {
            IwCurve* curve = curves[i];
            if (!CurvesInUpperHalfPlane(&curve, 1)) ++count;
        }
        return count;
    };
    for (double radius : {200.0, 400.0}) {
        SCOPED_TRACE(radius);
        CurveArray input, free, bounded;
        input.Add(Line(context, P(0, 0), P(5, 0)));
        input.Add(Arc(context, P(5, radius), radius, -90.0, -75.0));
        ASSERT_EQ(Convert(input, free, false, 0.05), kStatusSuccess);
        ASSERT_EQ(Convert(input, bounded, false, 0.05, upper), kStatusSuccess);
        EXPECT_EQ(free.Size(), 1u);
        EXPECT_EQ(below(free), 1);
        EXPECT_EQ(below(bounded), 0);
        const MakeUp m = CountPrimitives(bounded.curves);
        EXPECT_EQ(m.lines, 1);
        EXPECT_EQ(m.arcs, 1);
    }
}

TEST_F(CircularArcsApproximatorTest, TinyRunBecomesItsChordWhateverTheValidator) {
    ReplacementValidator refuseAll = [](IwCurve**, unsigned long, IwBSplineCurve**, unsigned long) { return false; };
    const double tol = 0.01;
    CurveArray input, output;
    AppendPolyline(context, {P(0, 0), P(0.003, 0.004), P(0.006, 0.0), P(0.008, 0.005)}, false, input.curves);
    ASSERT_EQ(Convert(input, output, false, tol, refuseAll), kStatusSuccess);
    ASSERT_EQ(output.Size(), 1u);
    IwVector3d s, e;
    output[0]->GetEnds(s, e);
    EXPECT_EQ(s, P(0, 0));
    EXPECT_EQ(e, P(0.008, 0.005));

    // A refusing validator on a larger chain leaves lines no longer than the
    // tolerance allows without it: every piece ends as tiny chords.
    CurveArray arc, arcOut;
    arc.Add(Arc(context, P(0, 0), 1.0, 0.0, 10.0));
    ASSERT_EQ(Convert(arc, arcOut, false, tol, refuseAll), kStatusSuccess);
    EXPECT_EQ(CountPrimitives(arcOut.curves).arcs, 0);
}

TEST_F(CircularArcsApproximatorTest, WithoutArcsOnlyLinesAreMade) {
    CurveArray input, output;
    input.Add(Arc(context, P(0, 0), 10.0, 0.0, 120.0));
    CircularArcsApproximator approximator(context, 0.01);
    approximator.SetEpsilon(0.001);
    approximator.SetAllowArcs(false);
    ASSERT_EQ(approximator.Run(input.curves, output.curves, false), kStatusSuccess);
    const MakeUp m = CountPrimitives(output.curves);
    EXPECT_EQ(m.arcs, 0);
    EXPECT_GT(m.lines, 10);
    ExpectWithinTolerance(input.curves, output.curves, 0.01, "lines only");
}

TEST_F(CircularArcsApproximatorTest, CurvesOffThePlaneAreRefusedBeforeAnyWork) {
    const double tol = 0.01;
    const double epsilon = tol / 10.0;
    struct Row {
        double z;
        long status;
    };
    const std::vector<Row> rows = {
        {2 * epsilon, kStatusNotInXYPlane}, {-2 * epsilon, kStatusNotInXYPlane}, {epsilon, kStatusSuccess}};
    for (const Row& row : rows) {
        CurveArray input, output;
        input.Add(Line(context, P(0, 0), P(5, 0)));
        input.Add(Line(context, P(5, 0), P(5, 5, row.z)));
        const size_t before = context.GetLiveObjectCount();
        CircularArcsApproximator approximator(context, tol);
        approximator.SetEpsilon(epsilon);
        EXPECT_EQ(approximator.Run(input.curves, output.curves, false), row.status) << row.z;
        if (row.status == kStatusNotInXYPlane) {
            EXPECT_EQ(output.Size(), 0u);
            EXPECT_EQ(context.GetLiveObjectCount(), before);
        }
    }
}

// Below a 1e-12 part of the chain's size no fit can be shown to hold: the run is
// refused before any work. Just above it, chains of lines and arcs, large or tiny,
// come back as the same primitives: the deviation tests still tell a fit there.
TEST_F(CircularArcsApproximatorTest, ToleranceFloorIsRefusedAndJustAboveItTheRunEnds) {
    const auto lineArcLine = [](IwContext& c, CurveArray& in) {
        in.Add(Line(c, P(-10, 0), P(0, 0)));
        in.Add(Arc(c, P(0, 5), 5.0, -90.0, 0.0));
        in.Add(Line(c, P(5, 5), P(5, 20)));  // size 20: the floor is 2e-11
    };
    struct Row {
        std::string name;
        std::function<void(IwContext&, CurveArray&)> build;
        double tolerance;
        long status;
        int lines;
        int arcs;
    };
    const std::vector<Row> rows = {
        {"the smallest double", lineArcLine, 4.9e-324, kStatusToleranceTooSmall, 0, 0},
        {"1e-300", lineArcLine, 1e-300, kStatusToleranceTooSmall, 0, 0},
        {"just below the floor", lineArcLine, 1.99e-11, kStatusToleranceTooSmall, 0, 0},
        {"zero", lineArcLine, 0.0, kStatusToleranceTooSmall, 0, 0},
        {"just above the floor", lineArcLine, 2.01e-11, kStatusSuccess, 2, 1},
        // Small curves near the origin have a floor of their own (here 1e-15): just
        // above it the deviation tests still tell a fit.
        {"a small arc and a straight cubic just above their floor",
         [](IwContext& c, CurveArray& in) {
             in.Add(Arc(c, P(0, 0), 1e-3, 0.0, 120.0));
             const IwVector3d s = OnCircle(P(0, 0), 1e-3, 120.0);
             in.Add(BSpline(c, 3, {s, s - P(0, 4e-4), s - P(0, 1.2e-3), s - P(0, 1.8e-3)}, {0, 0, 0, 0, 1, 1, 1, 1}));
         },
         2e-15, kStatusSuccess, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CurveArray input, output;
        row.build(context, input);
        const size_t before = context.GetLiveObjectCount();
        CircularArcsApproximator approximator(context, row.tolerance);
        approximator.SetEpsilon(row.tolerance / 10.0);
        ASSERT_EQ(approximator.Run(input.curves, output.curves, false), row.status);
        if (row.status != kStatusSuccess) {
            EXPECT_EQ(output.Size(), 0u);
            EXPECT_EQ(context.GetLiveObjectCount(), before);
            continue;
        }
        const MakeUp m = CountPrimitives(output.curves);
        EXPECT_EQ(m.others, 0);
        EXPECT_TRUE(IsConnected(output.curves, 1e-12, false));
        EXPECT_EQ(m.lines, row.lines);
        EXPECT_EQ(m.arcs, row.arcs);
    }
}

// A curve of no length leaves no curve: alone it gives an empty output, within a
// chain its neighbours meet across it. No B-spline ever reaches the output.
TEST_F(CircularArcsApproximatorTest, CurvesOfNoLengthAreLeftOut) {
    const auto point = [](IwContext& c) {
        return BSpline(c, 3, {P(1, 1), P(1, 1), P(1, 1), P(1, 1)}, {0, 0, 0, 0, 1, 1, 1, 1});
    };
    struct Row {
        std::string name;
        std::function<void(IwContext&, CurveArray&)> build;
        bool closed;
        int lines;
        int arcs;
    };
    const std::vector<Row> rows = {
        {"alone", [&](IwContext& c, CurveArray& in) { in.Add(point(c)); }, false, 0, 0},
        {"alone, closed", [&](IwContext& c, CurveArray& in) { in.Add(point(c)); }, true, 0, 0},
        {"two of them",
         [&](IwContext& c, CurveArray& in) {
             in.Add(point(c));
             in.Add(point(c));
         },
         false, 0, 0},
        {"between a line and an arc",
         [&](IwContext& c, CurveArray& in) {
             in.Add(Line(c, P(-4, 1), P(1, 1)));
             in.Add(point(c));
             in.Add(Arc(c, P(1, 3), 2.0, -90.0, 90.0));
         },
         false, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CurveArray input, output;
        row.build(context, input);
        if (row.lines + row.arcs == 0) {
            // Nothing to measure a deviation against: the output is empty.
            CircularArcsApproximator approximator(context, 0.01);
            approximator.SetEpsilon(0.001);
            ASSERT_EQ(approximator.Run(input.curves, output.curves, row.closed), kStatusSuccess);
            EXPECT_EQ(output.Size(), 0u);
            continue;
        }
        ASSERT_EQ(Convert(input, output, row.closed, 0.01, ReplacementValidator(), row.name), kStatusSuccess);
        const MakeUp m = CountPrimitives(output.curves);
        EXPECT_EQ(m.lines, row.lines);
        EXPECT_EQ(m.arcs, row.arcs);
    }
}

TEST_F(CircularArcsApproximatorTest, MovedChainGivesTheMovedResult) {
    // Turned and shifted in the plane, the chain converts to the same primitives in
    // the new place.
    auto build = [this](CurveArray& in) {
        in.Add(Line(context, P(0, 0), P(10, 0)));
        in.Add(Arc(context, P(10, 3), 3.0, -90.0, 45.0));
        in.Add(BSpline(context, 3, {OnCircle(P(10, 3), 3.0, 45.0), P(14, 9), P(8, 12), P(2, 9)},
                       {0, 0, 0, 0, 1, 1, 1, 1}));
        in.Add(Line(context, P(2, 9), P(0, 0)));
    };
    IwAxis2Placement move(P(-7, 12), P(std::cos(0.7), std::sin(0.7)), P(-std::sin(0.7), std::cos(0.7)));
    CurveArray input, output, movedInput, movedOutput;
    build(input);
    build(movedInput);
    for (ULONG i = 0; i < movedInput.Size(); ++i) ASSERT_EQ(movedInput[i]->Transform(move), IW_SUCCESS);
    const double tol = 0.01;
    ASSERT_EQ(Convert(input, output, true, tol), kStatusSuccess);
    ASSERT_EQ(Convert(movedInput, movedOutput, true, tol), kStatusSuccess);
    ASSERT_EQ(output.Size(), movedOutput.Size());
    for (ULONG i = 0; i < output.Size(); ++i) {
        EXPECT_EQ(output[i]->IsKindOf(IwCircle_TYPE), movedOutput[i]->IsKindOf(IwCircle_TYPE));
        IwVector3d s, e, ms, me, ws, we;
        output[i]->GetEnds(s, e);
        movedOutput[i]->GetEnds(ms, me);
        move.TransformPoint(s, ws);
        move.TransformPoint(e, we);
        EXPECT_NEAR((ws - ms).Length(), 0.0, 1e-6) << i;
        EXPECT_NEAR((we - me).Length(), 0.0, 1e-6) << i;
    }
}

TEST_F(CircularArcsApproximatorTest, ReversedChainIsApproximatedAsWell) {
    // Reversed, the chain still converts within the tolerance to a comparable number
    // of primitives (the greedy walk starts from the other end).
    auto build = [this](CurveArray& in) {
        std::vector<IwVector3d> points;
        for (int i = 0; i <= 30; ++i) points.push_back(P(i * 0.7, 3.0 * std::sin(i * 0.25) + 0.1 * i));
        in.Add(Interpolate(context, points, false));
        IwVector3d s, e;
        in[0]->GetEnds(s, e);
        in.Add(Line(context, e, e + P(5, 0)));
    };
    CurveArray input, output, reversed, reversedOutput;
    build(input);
    build(reversed);
    reversed.curves.ReverseOrder();
    for (ULONG i = 0; i < reversed.Size(); ++i) {
        IwExtent1d interval = reversed[i]->GetNaturalInterval();
        ASSERT_EQ(reversed[i]->ReverseParameterization(interval, interval), IW_SUCCESS);
    }
    const double tol = 0.01;
    ASSERT_EQ(Convert(input, output, false, tol), kStatusSuccess);
    ASSERT_EQ(Convert(reversed, reversedOutput, false, tol), kStatusSuccess);
    const double forward = output.Size(), backward = reversedOutput.Size();
    EXPECT_LE(std::fabs(forward - backward), 0.25 * std::max(forward, backward) + 1.0);
    ExpectWithinTolerance(input.curves, reversedOutput.curves, tol, "reversed against forward input");
}

TEST_F(CircularArcsApproximatorTest, KitFailureIsAnsweredWithNothingMade) {
    // A curve the kit cannot turn into a B-spline: its status, an empty output, and
    // every working curve deleted again (the fixture checks the context).
    CurveArray input, output;
    input.Add(Line(context, P(0, 0), P(5, 0)));
    input.Add(new (context) ForeignCurve(context, P(5, 0), P(5, 5), IW_ERR_NOT_CONVERGED));
    input.Add(Line(context, P(5, 5), P(0, 5)));
    CircularArcsApproximator approximator(context, 0.01);
    approximator.SetEpsilon(0.001);
    EXPECT_EQ(approximator.Run(input.curves, output.curves, false), IW_ERR_NOT_CONVERGED);
    EXPECT_EQ(output.Size(), 0u);

    // A curve of another kind that the kit can convert is approximated like any other.
    CurveArray foreign, foreignOut;
    foreign.Add(new (context) ForeignCurve(context, P(0, 0), P(5, 0)));
    foreign.Add(Arc(context, P(5, 2), 2.0, -90.0, 90.0));
    ASSERT_EQ(Convert(foreign, foreignOut, false, 0.01), kStatusSuccess);
    const MakeUp m = CountPrimitives(foreignOut.curves);
    EXPECT_EQ(m.lines, 1);
    EXPECT_EQ(m.arcs, 1);
}
