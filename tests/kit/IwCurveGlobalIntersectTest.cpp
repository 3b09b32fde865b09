/*
 * Intersects pairs of curves over given parameter intervals and checks that each meeting place is
 * reported once, sorted by the parameter on the first curve. A table of lines and arcs with known
 * answers covers crossings, touching, overlaps, near misses and crossings that lie very close
 * together. A wavy cubic is compared with crossings found by sampling, and further tests limit the
 * intervals and pass bad arguments. The solutions of the table and of the cubic also go through a
 * shared check that evaluates both curves at the reported parameters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CurveTestSupport.h"
#include "IwCircle.h"
#include "IwCurve.h"
#include "IwLine.h"

namespace {

using namespace kittest;

class IwCurveGlobalIntersectTest : public KitTest {};

// Angles are in degrees and the circle lies parallel to the XY plane. A full circle has its seam,
// where the interval starts and ends, at centre + (radius, 0, 0). The caller owns the result.
IwCircle* NewCircle(IwContext& context, const IwVector3d& centre, double radius, double from = 0.0, double to = 360.0) {
    const IwAxis2Placement frame(centre, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    return new (context) IwCircle(frame, IwExtent1d(from, to), radius);
}

// Every solution is a true meeting place: both points on their curves at the
// reported parameters, within the tolerance of each other, in increasing parameter
// on the first curve.
void ExpectSolutionsConsistent(const IwCurve& a, const IwCurve& b, const IwSolutionArray& solutions, double tolerance,
                               const std::string& what) {
    // An empty array passes without any check, so callers compare the number of solutions first.
    for (ULONG i = 0; i < solutions.GetSize(); ++i) {
        const IwSolution& s = solutions.GetAt(i);
        EXPECT_LT(Distance(PointAt(a, s.parameters[0]), s.points[0]), 1e-12) << what;
        EXPECT_LT(Distance(PointAt(b, s.parameters[1]), s.points[1]), 1e-12) << what;
        EXPECT_LE(Distance(s.points[0], s.points[1]), tolerance) << what;
        EXPECT_NEAR(s.distance, Distance(s.points[0], s.points[1]), 1e-15) << what;
        if (i > 0) {
            // Strictly less, so the same place reported twice fails here as well as a wrong order.
            EXPECT_LT(solutions.GetAt(i - 1).parameters[0], s.parameters[0]) << what;
        }
    }
}

TEST_F(IwCurveGlobalIntersectTest, FindsEveryMeetingPlaceOfLinesAndArcs) {
    // A unit circle is cut at height 0.5 where x = +-sqrt(1 - 0.25), about 0.866. The two arcs
    // below meet at that height above and below the X axis.
    const double r3 = std::sqrt(3.0) / 2.0;
    struct Case {
        std::string name;
        // The row holds functions rather than curves, so a pair is built only when its row runs
        // and is released at the end of that pass.
        std::function<IwCurve*(IwContext&)> a;
        std::function<IwCurve*(IwContext&)> b;
        double tolerance;
        std::vector<IwVector3d> expected;  // in increasing parameter on a
    };
    const std::vector<Case> cases = {
        {"crossing lines",
         [](IwContext& c) {
             return NewLine(c, {0, 0, 0}, {2, 2, 0});
         },
         [](IwContext& c) {
             return NewLine(c, {0, 2, 0}, {2, 0, 0});
         },
         1e-9,
         {{1, 1, 0}}},
        {"lines that miss",
         [](IwContext& c) {
             return NewLine(c, {0, 0, 0}, {1, 0, 0});
         },
         [](IwContext& c) {
             return NewLine(c, {2, -1, 0}, {2, 1, 0});
         },
         1e-4,
         {}},
        {"end on the other line (T)",
         [](IwContext& c) {
             return NewLine(c, {-1, 0, 0}, {3, 0, 0});
         },
         [](IwContext& c) {
             return NewLine(c, {1, 0, 0}, {1, 2, 0});
         },
         1e-9,
         {{1, 0, 0}}},
        {"end just short of the other line",
         [](IwContext& c) {
             return NewLine(c, {-1, 0, 0}, {3, 0, 0});
         },
         [](IwContext& c) {
             // The gap of 5e-5 is half the tolerance, so this end counts as meeting the line, and
             // the expected place is the foot on the first curve. The next case has the same gap
             // with a tolerance of 1e-5 and must find nothing.
             return NewLine(c, {1, 5e-5, 0}, {1, 2, 0});
         },
         1e-4,
         {{1, 0, 0}}},
        {"end too far from the other line",
         [](IwContext& c) {
             return NewLine(c, {-1, 0, 0}, {3, 0, 0});
         },
         [](IwContext& c) {
             return NewLine(c, {1, 5e-5, 0}, {1, 2, 0});
         },
         1e-5,
         {}},
        {"collinear overlap",
         [](IwContext& c) {
             return NewLine(c, {0, 0, 0}, {2, 0, 0});
         },
         [](IwContext& c) {
             // The second line runs backwards from x = 3 to x = 1, so the two share the stretch
             // from 1 to 2. Such a stretch has endlessly many common points and is reported by its
             // two ends.
             return NewLine(c, {3, 0, 0}, {1, 0, 0});
         },
         1e-9,
         {{1, 0, 0}, {2, 0, 0}}},
        {"parallel lines apart",
         [](IwContext& c) {
             return NewLine(c, {0, 0, 0}, {2, 0, 0});
         },
         [](IwContext& c) {
             return NewLine(c, {0, 1, 0}, {2, 1, 0});
         },
         1e-4,
         {}},
        {"line through a circle",
         [](IwContext& c) {
             return NewLine(c, {-2, 0.5, 0}, {2, 0.5, 0});
         },
         [](IwContext& c) {
             return NewCircle(c, {0, 0, 0}, 1.0);
         },
         1e-9,
         {{-r3, 0.5, 0}, {r3, 0.5, 0}}},
        {"line touching a circle",
         [](IwContext& c) {
             return NewLine(c, {-2, -1, 0}, {2, -1, 0});
         },
         [](IwContext& c) {
             return NewCircle(c, {0, 0, 0}, 1.0);
         },
         1e-6,
         {{0, -1, 0}}},
        {"line through the seam of a circle",
         [](IwContext& c) {
             return NewLine(c, {-2, 0, 0}, {2, 0, 0});
         },
         [](IwContext& c) {
             // The point (1, 0, 0) is both the start and the end of this circle's interval, yet it
             // must be reported once.
             return NewCircle(c, {0, 0, 0}, 1.0);
         },
         1e-9,
         {{-1, 0, 0}, {1, 0, 0}}},
        {"two arcs",
         [](IwContext& c) {
             return NewCircle(c, {0, 0, 0}, 1.0, -90, 90);
         },
         [](IwContext& c) {
             // This is the left half of a circle about (1, 0, 0). The first arc starts at -90
             // degrees, so it reaches the lower meeting place, at -60 degrees, before the upper
             // one at 60.
             return NewCircle(c, {1, 0, 0}, 1.0, 90, 270);
         },
         1e-9,
         {{0.5, -r3, 0}, {0.5, r3, 0}}},
        // Just above the lowest point of a circle a line crosses it twice, close
        // together: two places, however near (x = +-sqrt(2 r h - h^2) at height h).
        {"line 1e-5 above the lowest point of a circle",
         [](IwContext& c) {
             // With r = 2 and h = 1e-5 the crossings lie at x = +-0.00632. Between them the line
             // is never more than 1e-5 from the circle, well within the tolerance of 1e-4, so
             // merging everything within tolerance would wrongly give one solution.
             return NewLine(c, {-3, -2 + 1e-5, 0}, {3, -2 + 1e-5, 0});
         },
         [](IwContext& c) {
             return NewCircle(c, {0, 0, 0}, 2.0);
         },
         1e-4,
         {{-std::sqrt(4e-5 - 1e-10), -2 + 1e-5, 0}, {std::sqrt(4e-5 - 1e-10), -2 + 1e-5, 0}}},
        {"line 5e-8 above the lowest point of an arc",
         [](IwContext& c) {
             // The same with h = 5e-8, which puts the crossings at x = +-4.5e-4, less than 1e-3
             // apart. The arc from 200 to 340 degrees has its lowest point, at 270, well inside.
             return NewLine(c, {-3, -2 + 5e-8, 0}, {3, -2 + 5e-8, 0});
         },
         [](IwContext& c) {
             return NewCircle(c, {0, 0, 0}, 2.0, 200, 340);
         },
         1e-4,
         {{-std::sqrt(2e-7 - 2.5e-15), -2 + 5e-8, 0}, {std::sqrt(2e-7 - 2.5e-15), -2 + 5e-8, 0}}},
        // Two sides that miss their corner by less than the tolerance meet there once.
        {"corner with a gap below the tolerance",
         [](IwContext& c) {
             return NewLine(c, {0, 0, 0}, {1, 0, 0});
         },
         [](IwContext& c) {
             // The gap is 4e-4 in both x and y, so the corner is open by about 5.7e-4, under the
             // tolerance of 1e-3.
             return NewLine(c, {1 + 4e-4, 4e-4, 0}, {1 + 4e-4, 2, 0});
         },
         1e-3,
         {{1, 0, 0}}},
        {"skew lines in space",
         [](IwContext& c) {
             return NewLine(c, {0, 0, 0}, {2, 0, 0});
         },
         [](IwContext& c) {
             // Seen from above these lines cross at (1, 0), but they pass 1e-3 apart in z, ten
             // times the tolerance.
             return NewLine(c, {1, -1, 1e-3}, {1, 1, 1e-3});
         },
         1e-4,
         {}},
    };
    for (const Case& row : cases) {
        Owned<IwCurve> a(row.a(context));
        Owned<IwCurve> b(row.b(context));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        IwSolutionArray solutions;
        ASSERT_EQ(
            a->GlobalCurveIntersect(a->GetNaturalInterval(), *b, b->GetNaturalInterval(), row.tolerance, solutions, 0),
            IW_SUCCESS)
            << row.name;
        // The size has to match before the loop below indexes expected with the same i.
        ASSERT_EQ(solutions.GetSize(), row.expected.size()) << row.name;
        ExpectSolutionsConsistent(*a, *b, solutions, row.tolerance, row.name);
        // A touching point is found less sharply than a crossing: the distance is
        // flat there.
        const double placement = row.name == "line touching a circle" ? 1e-6 : 1e-7;
        for (ULONG i = 0; i < solutions.GetSize(); ++i)
            EXPECT_LT(Distance(solutions.GetAt(i).points[0], row.expected[i]), placement) << row.name << " #" << i;

        // Asked the other way round, the same places with the parameters swapped.
        IwSolutionArray swapped;
        ASSERT_EQ(b->GlobalCurveIntersect(b->GetNaturalInterval(), *a, a->GetNaturalInterval(), row.tolerance, swapped),
                  IW_SUCCESS);
        // Only the number is compared, since the order of the swapped solutions follows the
        // parameter on b and can differ from the order on a.
        EXPECT_EQ(swapped.GetSize(), solutions.GetSize()) << row.name << " swapped";
    }
}

TEST_F(IwCurveGlobalIntersectTest, FindsEveryCrossingOfAWavyBSpline) {
    // A cubic through points that swing above and below y = 0 five times.
    Owned<IwBSplineCurve> wave(NewBSpline(
        context, 3, {Cp(0, -1, 0), Cp(1, 2, 0), Cp(2, -2, 0), Cp(3, 2, 0), Cp(4, -2, 0), Cp(5, 2, 0), Cp(6, -1, 0)},
        {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}));
    Owned<IwLine> probe(NewLine(context, {-1, 0, 0}, {7, 0, 0}));
    // The crossings found by dense sampling of the sign of y.
    std::vector<double> crossingsX;
    // The steps are 2e-4 in the parameter, and x grows by at most 3 per unit of it, so taking the
    // midpoint between two samples places a crossing within about 3e-4. That fits the 1e-3 allowed
    // at the end.
    const int samples = 20000;
    IwVector3d previous = PointAt(*wave, 0.0);
    for (int i = 1; i <= samples; ++i) {
        const IwVector3d p = PointAt(*wave, 4.0 * i / samples);
        // A sample with y exactly 0 counts as not negative, so a crossing that falls on a sample
        // is recorded once and not on both sides of it.
        if ((previous.y() < 0) != (p.y() < 0)) crossingsX.push_back(0.5 * (previous.x() + p.x()));
        previous = p;
    }
    // Guards against an empty list, for which the comparison below would prove nothing.
    ASSERT_GE(crossingsX.size(), 4u);
    IwSolutionArray solutions;
    ASSERT_EQ(
        probe->GlobalCurveIntersect(probe->GetNaturalInterval(), *wave, wave->GetNaturalInterval(), 1e-7, solutions),
        IW_SUCCESS);
    ASSERT_EQ(solutions.GetSize(), crossingsX.size());
    ExpectSolutionsConsistent(*probe, *wave, solutions, 1e-7, "wave");
    // The two lists can be compared index by index because x increases along the wave as well as
    // along the probe.
    for (ULONG i = 0; i < solutions.GetSize(); ++i) EXPECT_NEAR(solutions.GetAt(i).points[0].x(), crossingsX[i], 1e-3);
}

TEST_F(IwCurveGlobalIntersectTest, KeepsToTheGivenIntervals) {
    Owned<IwLine> probe(NewLine(context, {-2, 0.5, 0}, {2, 0.5, 0}));
    Owned<IwCircle> circle(NewCircle(context, {0, 0, 0}, 1.0));
    IwSolutionArray solutions;
    // The left half of the probe reaches only the left crossing.
    ASSERT_EQ(probe->GlobalCurveIntersect(IwExtent1d(0.0, 2.0), *circle, circle->GetNaturalInterval(), 1e-9, solutions),
              IW_SUCCESS);
    // The probe is 4 long and crosses the circle at parameters of about 1.13 and 2.87, so the
    // interval from 0 to 2 holds just the first.
    ASSERT_EQ(solutions.GetSize(), 1u);
    EXPECT_LT(solutions.GetAt(0).points[0].x(), 0.0);
    // The upper right quarter of the circle only the right one.
    ASSERT_EQ(
        probe->GlobalCurveIntersect(probe->GetNaturalInterval(), *circle, IwExtent1d(0.0, kPi / 2), 1e-9, solutions),
        IW_SUCCESS);
    // The array still held the earlier solution, so a count of 1 also shows that a successful call
    // replaces the contents instead of adding to them. The right crossing is at 30 degrees on the
    // circle and the left one at 150, outside the quarter.
    ASSERT_EQ(solutions.GetSize(), 1u);
    EXPECT_GT(solutions.GetAt(0).points[0].x(), 0.0);
}

TEST_F(IwCurveGlobalIntersectTest, RefusesBadArguments) {
    Owned<IwLine> a(NewLine(context, {0, 0, 0}, {2, 2, 0}));
    Owned<IwLine> b(NewLine(context, {0, 2, 0}, {2, 0, 0}));
    IwSolutionArray solutions;
    // One entry is put in beforehand, so that a refused call which empties or extends the array is
    // noticed.
    solutions.Add(IwSolution());
    const IwExtent1d ia = a->GetNaturalInterval();
    const IwExtent1d ib = b->GetNaturalInterval();
    // The five refusals are a last argument other than 0, a negative tolerance, a NaN tolerance,
    // an interval that starts before the curve does, and an interval whose end lies before its
    // start.
    EXPECT_EQ(a->GlobalCurveIntersect(ia, *b, ib, 1e-6, solutions, 1), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(a->GlobalCurveIntersect(ia, *b, ib, -1.0, solutions), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(a->GlobalCurveIntersect(ia, *b, ib, std::nan(""), solutions), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(a->GlobalCurveIntersect(IwExtent1d(-1.0, 1.0), *b, ib, 1e-6, solutions), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(a->GlobalCurveIntersect(ia, *b, IwExtent1d(1.0, 0.5), 1e-6, solutions), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(solutions.GetSize(), 1u) << "left as it was";
    // A tolerance of 0 still finds an exact crossing.
    ASSERT_EQ(a->GlobalCurveIntersect(ia, *b, ib, 0.0, solutions), IW_SUCCESS);
    // The count was already 1 before this call, so the position of the solution is checked as
    // well.
    ASSERT_EQ(solutions.GetSize(), 1u);
    EXPECT_LT(Distance(solutions.GetAt(0).points[0], IwVector3d(1, 1, 0)), 1e-12);
}

}  // namespace
