/*
 * Pins the outer controls to the end samples and solves the 2 by 2 normal equations for the inner
 * two by Cramer's rule.
 */
#include "FitCubicLeastSquares.h"

CubicPiece FitCubicLeastSquares(const double* xs, const Point<double, 1>* fs, int n) {
    const Point<double, 1> P0 = fs[0];
    const Point<double, 1> P3 = fs[n - 1];
    const double L = xs[n - 1] - xs[0];
    const double inv = 1.0 / L;
    double Suu = 0.0, Suv = 0.0, Svv = 0.0, Ru = 0.0, Rv = 0.0;
    for (int j = 1; j <= n - 2; ++j) {
        const double t = (xs[j] - xs[0]) * inv;
        const double U = BernsteinB1(t);
        const double V = BernsteinB2(t);
        // What the end controls leave unexplained at this sample; P1 and P2 are fitted to this
        // remainder alone.
        const double r = fs[j][0] - (P3[0] * BernsteinB3(t) + P0[0] * BernsteinB0(t));
        Suu += U * U;
        Suv += U * V;
        Svv += V * V;
        Ru += U * r;
        Rv += V * r;
    }
    // The determinant is above zero once two inner positions differ, because U / V = (1 - t) / t
    // then differs too.
    const double q = 1.0 / (Suu * Svv - Suv * Suv);
    CubicPiece piece;
    piece.x0 = xs[0];
    piece.x1 = xs[n - 1];
    piece.P0 = P0;
    piece.P1 = Point<double, 1>((Ru * Svv - Rv * Suv) * q);
    piece.P2 = Point<double, 1>(-(Ru * Suv - Rv * Suu) * q);
    piece.P3 = P3;
    return piece;
}

CubicPiece FitCubicLeastSquares(const std::vector<double>& xs, const std::vector<Point<double, 1>>& fs) {
    return FitCubicLeastSquares(xs.data(), fs.data(), static_cast<int>(xs.size()));
}
