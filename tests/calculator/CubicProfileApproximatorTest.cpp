#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "CubicProfileApproximator.h"

namespace {

// An approximator of f (the pair (f, f)), counting evaluations.
struct Approximation {
    CubicProfileApproximator approximator;
    int evaluations = 0;

    Approximation(std::function<double(double)> f, double a, double b, double step, double minStep, double tolerance) {
        approximator.SetMinStep(minStep);
        approximator.SetStep(step);
        approximator.SetTolerance(tolerance);
        approximator.SetDomain(a, b);
        approximator.evaluator = [this, f](double x) {
            ++evaluations;
            return Point<double, 2>(f(x), f(x));
        };
        approximator.projection = [](const Point<double, 2>& p) { return Point<double, 1>(p[0]); };
    }
};

TEST(CubicProfileApproximatorTest, SampleNearTable) {
    Approximation s([](double x) { return 10 * x; }, 0, 10, 1, 0.1, 0.01);
    auto& samples = s.approximator.samples;
    samples.emplace(1.0, Point<double, 2>(-1.0));
    samples.emplace(2.0, Point<double, 2>(-2.0));
    struct Row {
        double x, snap;
        double position;  // of the entry returned
        bool evaluated;
    };
    const std::vector<Row> rows = {
        {1.5, 0.5, 2.0, false},                          // equally far: the one above x
        {1.4, 0.5, 1.0, false},  {2.6, 0.5, 2.6, true},  // nearest (2.0) too far
        {0.8, 0.25, 1.0, false},                         // below every entry: the first
        {2.0, 0.0, 2.0, false},                          // snap 0 reuses an exact match
        {1.7, 0.0, 1.7, true},                           // snap 0 evaluates otherwise
        {9.0, 7.0, 2.6, false},                          // above every entry: the last
    };
    for (const Row& row : rows) {
        const int before = s.evaluations;
        const auto& entry = s.approximator.SampleNear(row.x, row.snap);
        EXPECT_EQ(entry.first, row.position) << row.x;
        EXPECT_EQ(s.evaluations - before, row.evaluated ? 1 : 0) << row.x;
        if (row.evaluated) {
            EXPECT_EQ(entry.second[0], 10 * row.x);
        }
    }
    EXPECT_EQ(samples.size(), 4u);
}

TEST(CubicProfileApproximatorTest, CacheAccessTable) {
    Approximation s([](double x) { return 10 * x; }, 0, 10, 1, 0.1, 0.01);
    CubicProfileApproximator& approximator = s.approximator;
    EXPECT_EQ(approximator.NearestSample(3.0), nullptr);
    EXPECT_EQ(approximator.SampleCount(), 0);
    approximator.samples.emplace(1.0, Point<double, 2>(-1.0));
    approximator.samples.emplace(2.0, Point<double, 2>(-2.0));

    // EvaluateAndStore adds a new entry, and keeps one that is already there.
    EXPECT_EQ(approximator.EvaluateAndStore(4.0).second[0], 40.0);
    EXPECT_EQ(approximator.EvaluateAndStore(2.0).second[0], -2.0);
    EXPECT_EQ(s.evaluations, 2);
    EXPECT_EQ(approximator.SampleCount(), 3);

    const std::vector<std::pair<double, double>> nearest = {{1.5, 2.0},  {1.4, 1.0},  {3.0, 4.0}, {2.9, 2.0},
                                                            {-5.0, 1.0}, {50.0, 4.0}, {2.0, 2.0}};
    for (const auto& row : nearest) EXPECT_EQ(approximator.NearestSample(row.first)->first, row.second) << row.first;

    struct Range {
        double x0, x1;
        std::vector<double> positions;
    };
    const std::vector<Range> ranges = {
        {1.0, 2.0, {1.0, 2.0}},
        {1.5, 4.0, {2.0, 4.0}},
        {2.1, 3.9, {}},
        {2.0, 1.0, {}},
        {-HUGE_VAL, HUGE_VAL, {1.0, 2.0, 4.0}},
        {4.0, 4.0, {4.0}},
        {NAN, 4.0, {}},
    };
    for (const Range& range : ranges) {
        std::vector<double> positions;
        const auto found = approximator.SamplesInRange(range.x0, range.x1);
        for (auto it = found.first; it != found.second; ++it) positions.push_back(it->first);
        EXPECT_EQ(positions, range.positions) << range.x0 << " " << range.x1;
    }
    EXPECT_EQ(s.evaluations, 2);  // the look-ups evaluate nothing
}

TEST(CubicProfileApproximatorTest, CurvatureUsesTheReusedSamplesPositions) {
    // For a parabola 3x^2 the second divided difference is 6 for any three distinct positions.
    Approximation s([](double x) { return 3 * x * x; }, 0, 10, 1, 0.1, 0.01);
    s.approximator.samples.emplace(4.08, Point<double, 2>(3 * 4.08 * 4.08));
    s.approximator.samples.emplace(2.93, Point<double, 2>(3 * 2.93 * 2.93));
    // Around 3.5 with h = 0.6 the neighbours 2.9 and 4.1 snap (within 0.06) to 2.93 and 4.08;
    // only 3.5 itself is evaluated. Nominal positions would give another value.
    EXPECT_NEAR(s.approximator.CurvatureAt(3.5, 0.6), 6.0, 1e-9);
    EXPECT_EQ(s.evaluations, 1);
}

TEST(CubicProfileApproximatorTest, BreakpointTable) {
    struct Row {
        const char* what;
        std::function<double(double)> f;
        double a, b, step, minStep;
        std::vector<double> expected;
        double slack;  // allowed distance of each breakpoint from the expected one
    };
    const std::vector<Row> rows = {
        {"kink", [](double x) { return std::abs(x - 3.37); }, 0, 10, 0.5, 0.001, {0, 3.37, 10}, 2e-3},
        {"two kinks",
         [](double x) { return std::abs(x - 2.2) + std::abs(x - 7.61); },
         0,
         10,
         0.5,
         0.001,
         {0, 2.2, 7.61, 10},
         2e-3},
        {"smooth bend", [](double x) { return 0.5 * x * x; }, 0, 10, 0.5, 0.001, {0, 10}, 0},
        {"straight line", [](double x) { return 2 * x + 1; }, 0, 10, 0.5, 0.001, {0, 10}, 0},
        {"domain shorter than two steps", [](double x) { return std::abs(x - 0.5); }, 0, 0.9, 0.5, 0.001, {0, 0.9}, 0},
        {"kink next to b", [](double x) { return std::abs(x - 9.95); }, 0, 10, 0.5, 0.001, {0, 10}, 0},
        {"step <= minStep: every scan position",
         [](double x) { return 0.5 * x * x; },
         0,
         5,
         1,
         1,
         {0, 1, 2, 3, 4, 5},
         0},
    };
    for (const Row& row : rows) {
        Approximation s(row.f, row.a, row.b, row.step, row.minStep, 0.01);
        const std::vector<double> breakpoints = s.approximator.FindBreakpoints();
        ASSERT_EQ(breakpoints.size(), row.expected.size()) << row.what;
        for (std::size_t i = 0; i < breakpoints.size(); ++i)
            EXPECT_NEAR(breakpoints[i], row.expected[i], row.slack) << row.what << " #" << i;
    }
}

TEST(CubicProfileApproximatorTest, CubicIsReproducedAndMergedIntoOnePiece) {
    const auto cubic = [](double x) { return 0.02 * x * x * x - 0.3 * x * x + x + 4; };
    Approximation s(cubic, 0.0, 10.0, 0.25, 0.001, 1e-9);
    // Seed a grid as the driver does.
    for (int i = 0; i <= 40; ++i) s.approximator.samples.emplace(0.25 * i, Point<double, 2>(cubic(0.25 * i)));
    const std::vector<CubicPiece> pieces = s.approximator.Approximate();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].x0, 0.0);
    EXPECT_EQ(pieces[0].x1, 10.0);
    for (double x = 0.0; x <= 10.0; x += 0.37) EXPECT_NEAR(EvaluateCubicPiece(pieces[0], x)[0], cubic(x), 1e-9) << x;
}

TEST(CubicProfileApproximatorTest, PiecesStayWithinToleranceOfEverySample) {
    const auto f = [](double x) { return 2.0 + std::sin(x) + 0.3 * std::abs(x - 4.2); };
    Approximation s(f, 0.0, 9.0, 0.5, 0.001, 1e-3);
    const std::vector<CubicPiece> pieces = s.approximator.Approximate();
    ASSERT_GT(pieces.size(), 1u);
    EXPECT_EQ(pieces.front().x0, 0.0);
    EXPECT_EQ(pieces.back().x1, 9.0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(pieces[i].x0, pieces[i - 1].x1);  // no gap on a continuous function
        }
        EXPECT_LE(s.approximator.MaxDeviation(pieces[i]), 1e-3);
    }
    for (double x = 0.0; x <= 9.0; x += 0.01) {  // also between the samples, with some slack
        for (const CubicPiece& piece : pieces) {
            if (piece.x0 <= x && x <= piece.x1) {
                EXPECT_NEAR(EvaluateCubicPiece(piece, x)[0], f(x), 3e-3) << x;
            }
        }
    }
}

TEST(CubicProfileApproximatorTest, TryFitAcceptsADeviationEqualToTheTolerance) {
    Approximation s([](double x) { return x; }, 0.0, 1.0, 1.0, 0.01, 0.0);
    // A cached sample off the line that the fit of [0, 1] does not use (its inner targets are
    // 0.125 apart, reused only within 0.0375), so it only enters the deviation.
    s.approximator.samples.emplace(0.55, Point<double, 2>(0.8));
    const CubicPiece probe = s.approximator.Fit(0.0, 1.0);
    const double deviation = s.approximator.MaxDeviation(probe);
    ASSERT_NEAR(deviation, 0.25, 1e-12);
    CubicPiece out{-1, -1, Point<double, 1>(0.0), Point<double, 1>(0.0), Point<double, 1>(0.0), Point<double, 1>(0.0)};
    s.approximator.SetTolerance(std::nextafter(deviation, 0.0));
    EXPECT_FALSE(s.approximator.TryFit(0.0, 1.0, out));
    EXPECT_EQ(out.x0, -1.0);  // left as it was
    s.approximator.SetTolerance(deviation);
    EXPECT_TRUE(s.approximator.TryFit(0.0, 1.0, out));
    EXPECT_EQ(out.x1, 1.0);
}

TEST(CubicProfileApproximatorTest, GapsWhereNoPieceFitsOrTheIntervalIsBelowMinStep) {
    // A jump at 0.5: no cubic fits across it even at the minimal step, so a stretch shorter
    // than minStep around the jump stays without a piece.
    const auto jump = [](double x) { return x < 0.5 ? 0.0 : 1.0; };
    Approximation s(jump, 0.0, 1.0, 0.1, 0.01, 0.01);
    s.approximator.ExtendPieces();
    const std::vector<CubicPiece>& pieces = s.approximator.pieces;
    ASSERT_GE(pieces.size(), 2u);
    int gaps = 0;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].x0 == pieces[i - 1].x1) continue;
        ++gaps;  // made of skipped stretches, each shorter than minStep
        EXPECT_LT(pieces[i].x0 - pieces[i - 1].x1, 2 * 0.01);
        EXPECT_LE(pieces[i - 1].x1, 0.5);
        EXPECT_GE(pieces[i].x0, 0.5);
    }
    EXPECT_GE(gaps, 1);
    for (const CubicPiece& piece : pieces) EXPECT_FALSE(piece.x0 < 0.5 && 0.5 < piece.x1);

    // An interval shorter than minStep gets no piece at all.
    Approximation tiny([](double x) { return x; }, 0.0, 0.004, 0.1, 0.005, 0.01);
    tiny.approximator.ExtendPieces();
    EXPECT_TRUE(tiny.approximator.pieces.empty());
    EXPECT_EQ(tiny.evaluations, 0);
}

TEST(CubicProfileApproximatorTest, MergeKeepsALonePieceAndJoinsACubicRun) {
    const auto cubic = [](double x) { return x * x * x - x; };
    Approximation s(cubic, -1.0, 1.0, 0.1, 0.001, 1e-9);
    s.approximator.pieces = {s.approximator.Fit(-1.0, -0.5)};
    s.approximator.MergePieces();
    ASSERT_EQ(s.approximator.pieces.size(), 1u);
    EXPECT_EQ(s.approximator.pieces[0].x1, -0.5);
    std::vector<CubicPiece> run;
    for (int i = 0; i < 7; ++i) run.push_back(s.approximator.Fit(-1.0 + i * (2.0 / 7), -1.0 + (i + 1) * (2.0 / 7)));
    s.approximator.pieces = run;
    s.approximator.MergePieces();
    ASSERT_EQ(s.approximator.pieces.size(), 1u);
    EXPECT_EQ(s.approximator.pieces[0].x0, run.front().x0);
    EXPECT_EQ(s.approximator.pieces[0].x1, run.back().x1);
}

TEST(CubicProfileApproximatorTest, SecondRunWithAnotherProjectionReusesTheCache) {
    const auto f = [](double x) { return 1.0 + 0.5 * std::abs(x - 2.5) + 0.1 * std::cos(3 * x); };
    Approximation s(f, 0.0, 6.0, 0.25, 0.001, 1e-3);
    const std::vector<CubicPiece> first = s.approximator.Approximate();
    const int evaluations = s.evaluations;
    ASSERT_GT(evaluations, 0);
    // The second component holds the same values: the same decisions, no new evaluation.
    s.approximator.projection = [](const Point<double, 2>& p) { return Point<double, 1>(p[1]); };
    const std::vector<CubicPiece> second = s.approximator.Approximate();
    EXPECT_EQ(s.evaluations, evaluations);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i].x1, first[i].x1);
    EXPECT_EQ(s.approximator.domainStart, 0.0);  // restored to the first and last breakpoint
    EXPECT_EQ(s.approximator.domainEnd, 6.0);
}

TEST(CubicProfileApproximatorTest, EmptyFunctionObjectsRaise) {
    CubicProfileApproximator approximator;
    approximator.SetMinStep(0.01);
    approximator.SetStep(0.1);
    approximator.SetTolerance(0.01);
    approximator.SetDomain(0, 1);
    EXPECT_THROW(approximator.Approximate(), std::bad_function_call);
}

}  // namespace
