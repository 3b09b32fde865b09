// Least-squares cubic through the end samples of a run of samples.
#pragma once

#include <vector>

#include "CubicPiece.h"
#include "Point.h"

// The cubic piece over [xs[0], xs[n - 1]] whose end values are fs[0] and fs[n - 1] exactly and
// whose inner control values P1, P2 minimise the squared error at the n - 2 inner samples.
// Needs n >= 3 samples with ascending positions and inner samples that are not all alike
// (else the normal equations are singular and the controls non-finite).
CubicPiece FitCubicLeastSquares(const double* xs, const Point<double, 1>* fs, int n);
CubicPiece FitCubicLeastSquares(const std::vector<double>& xs, const std::vector<Point<double, 1>>& fs);
