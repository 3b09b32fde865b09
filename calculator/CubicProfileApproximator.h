// Approximates a function of one variable on [a, b] by cubic pieces, each within the tolerance
// of every cached sample over its interval. The function is only available pointwise and is
// expensive, so every value ever obtained is kept in an ordered sample cache and reused where
// one lies close enough. Three stages: breakpoints where the function bends sharply (second
// divided differences refined tenfold per pass down to the minimal step), greedy growth of
// pieces between breakpoints (halving the step on failure, doubling it on success), and a merge
// of runs of pieces that one cubic fits. Writes no log lines.
//
// Degenerate input: an interval where no piece within tolerance exists even at minStep is left
// as a gap; an interval shorter than minStep gets no piece. minStep must be positive and
// resolvable at the magnitude of the positions (the calculator checks it), else the growth
// would not advance.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "CubicPiece.h"
#include "Point.h"

class CubicProfileApproximator {
  public:
    using Samples = std::map<double, Point<double, 2>>;
    using Sample = Samples::value_type;

    void SetMinStep(double value) { minStep = value; }
    void SetStep(double value) { step = value; }
    void SetTolerance(double value) { tolerance = value; }
    void SetDomain(double a, double b) {
        domainStart = a;
        domainEnd = b;
        hasDomain = true;
    }

    // Breakpoints, growth between each pair, merge; returns a copy of the pieces. An empty
    // evaluator or projection raises std::bad_function_call.
    std::vector<CubicPiece> Approximate();
    // The breakpoints: a, the surviving kinks in order, b.
    std::vector<double> FindBreakpoints();
    // Appends pieces covering the current interval [a, b] to pieces.
    void ExtendPieces();
    // Replaces runs of neighbouring pieces by one piece where one cubic fits them all.
    void MergePieces();
    // Fits [x0, x1]; on success (deviation <= tolerance) writes out and returns true.
    bool TryFit(double x0, double x1, CubicPiece& out);
    // The least-squares cubic through nine samples of [x0, x1] (ends exactly at x0 and x1).
    CubicPiece Fit(double x0, double x1);
    // Largest |projected value - piece value| over the cached samples in [x0, x1] of the piece.
    double MaxDeviation(const CubicPiece& piece) const;
    // The cached sample used for x: the nearest one when within snap (a tie goes to the one at
    // or above x), else a new evaluation at x itself.
    const Sample& SampleNear(double x, double snap);
    // Absolute second divided difference around x with spacing h (reused samples at their own
    // positions).
    double CurvatureAt(double x, double h);

    // Number of cached samples (seeded ones included).
    int SampleCount() const { return static_cast<int>(samples.size()); }
    // Evaluates at x and caches the value; the entry at x. An entry already at x is kept (and
    // returned) unchanged, although the evaluator is still called.
    const Sample& EvaluateAndStore(double x);
    // The cached entry nearest to x, the one above x when two are equally far; null when the
    // cache is empty.
    const Sample* NearestSample(double x) const;
    // The cached entries with x0 <= position <= x1, ascending, as [first, last); empty when
    // x1 < x0 or either is NaN.
    std::pair<Samples::const_iterator, Samples::const_iterator> SamplesInRange(double x0, double x1) const;

    double minStep = -1.0;
    double step = -1.0;
    double tolerance = -1.0;
    double domainStart = -1.0;
    double domainEnd = -2.0;
    bool hasDomain = false;
    std::function<Point<double, 2>(double)> evaluator;
    std::function<Point<double, 1>(const Point<double, 2>&)> projection;
    Samples samples;
    std::vector<CubicPiece> pieces;

  private:
    // One fit's sample positions and projected values.
    struct FitSamples {
        double positions[9];
        Point<double, 1> values[9];
        int count = 0;
    };
    void AddSample(FitSamples& fit, double x, double snap);
};
