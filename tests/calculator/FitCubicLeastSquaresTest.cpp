/*
 * Checks the cubic fit in two ways: samples of a known cubic must give back its controls, and for
 * noisy samples no small shift of an inner control may lower the squared error. Both tests
 * evaluate pieces with EvaluateCubicPiece.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FitCubicLeastSquares.h"

namespace {

TEST(FitCubicLeastSquaresTest, ReproducesACubicFromAnySamplePositions) {
    const CubicPiece truth{
        2.0, 6.0, Point<double, 1>(1.0), Point<double, 1>(-2.0), Point<double, 1>(3.0), Point<double, 1>(0.5)};
    // The last layout has two inner samples for the two free controls P1 and P2, just enough to
    // determine them.
    const std::vector<std::vector<double>> layouts = {
        {2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0},  // even
        {2.0, 2.1, 2.9, 3.0, 4.4, 5.2, 5.9, 6.0},       // uneven
        {2.0, 3.0, 5.0, 6.0},                           // two inner samples
    };
    for (const std::vector<double>& xs : layouts) {
        std::vector<Point<double, 1>> fs;
        for (double x : xs) fs.push_back(EvaluateCubicPiece(truth, x));
        const CubicPiece fit = FitCubicLeastSquares(xs, fs);
        EXPECT_EQ(fit.x0, 2.0);
        EXPECT_EQ(fit.x1, 6.0);
        EXPECT_EQ(fit.P0[0], fs.front()[0]);  // ends interpolated exactly
        EXPECT_EQ(fit.P3[0], fs.back()[0]);
        EXPECT_NEAR(fit.P1[0], -2.0, 1e-12);
        EXPECT_NEAR(fit.P2[0], 3.0, 1e-12);
    }
}

TEST(FitCubicLeastSquaresTest, MinimisesTheInnerError) {
    // Noisy samples of a line: the least-squares controls beat small perturbations of them.
    const std::vector<double> xs = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<Point<double, 1>> fs;
    // The offsets repeat as -0.2, 0, 0.2, so the samples start -0.2, 1, 2.2, 2.8.
    for (double x : xs) fs.push_back(Point<double, 1>(x + ((int(x) % 3) - 1) * 0.2));
    const CubicPiece fit = FitCubicLeastSquares(xs, fs);
    const auto error = [&](const CubicPiece& piece) {
        double sum = 0.0;
        // The end samples are left out, since the fit passes through them whatever P1 and P2 are.
        for (std::size_t j = 1; j + 1 < xs.size(); ++j) {
            const double e = EvaluateCubicPiece(piece, xs[j])[0] - fs[j][0];
            sum += e * e;
        }
        return sum;
    };
    // Both signs are needed: a fit lying to one side of the minimum could still pass a shift in
    // the other direction.
    for (double delta : {-0.01, 0.01}) {
        CubicPiece other = fit;
        other.P1[0] += delta;
        EXPECT_GT(error(other), error(fit));
        other = fit;
        other.P2[0] += delta;
        EXPECT_GT(error(other), error(fit));
    }
}

}  // namespace
