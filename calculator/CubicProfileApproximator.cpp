/*
 * Samples a costly function through one ordered cache and covers the domain with cubics that stay
 * within the tolerance at the cached positions. Approximate finds the breakpoints, then narrows
 * domainStart and domainEnd to one stretch at a time while ExtendPieces appends to pieces, and
 * finally merges over the whole list. Curvature estimates and fits both read through SampleNear,
 * so each new evaluation also becomes a check point for later fits.
 */
#include "CubicProfileApproximator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "CalculatorConstants.h"
#include "FitCubicLeastSquares.h"

static_assert(kFitSampleCount == 9, "a fit holds nine samples");

const CubicProfileApproximator::Sample* CubicProfileApproximator::NearestSample(double x) const {
    if (samples.empty()) return nullptr;
    // lower_bound gives the first position not below x, so the nearest entry is either that one or
    // its predecessor.
    const auto above = samples.lower_bound(x);
    if (above == samples.end()) return &*std::prev(above);
    if (above == samples.begin()) return &*above;
    const auto below = std::prev(above);
    return (x - below->first < above->first - x) ? &*below : &*above;
}

const CubicProfileApproximator::Sample& CubicProfileApproximator::EvaluateAndStore(double x) {
    return *samples.emplace(x, evaluator(x)).first;
}

std::pair<CubicProfileApproximator::Samples::const_iterator, CubicProfileApproximator::Samples::const_iterator>
CubicProfileApproximator::SamplesInRange(double x0, double x1) const {
    // For a reversed range the first iterator could lie behind the second, and a loop over it
    // would run past the end.
    if (!(x0 <= x1)) return {samples.end(), samples.end()};
    return {samples.lower_bound(x0), samples.upper_bound(x1)};
}

const CubicProfileApproximator::Sample& CubicProfileApproximator::SampleNear(double x, double snap) {
    const Sample* candidate = NearestSample(x);
    if (candidate != nullptr && std::abs(candidate->first - x) <= snap) return *candidate;
    return EvaluateAndStore(x);
}

double CubicProfileApproximator::CurvatureAt(double x, double h) {
    const double snap = kCurvatureSnapFactor * h;
    // Map entries do not move on insertion, so this reference stays valid while the next two calls
    // add samples. Snapping shifts a position by at most 0.1 h, which keeps neighbours at least
    // 0.8 h apart and the divisors nonzero.
    const Sample& s0 = SampleNear(x, snap);
    const Sample& sMinus = SampleNear(x - h, snap);
    const Sample& sPlus = SampleNear(x + h, snap);
    const double f0 = projection(s0.second)[0];
    const double fMinus = projection(sMinus.second)[0];
    const double fPlus = projection(sPlus.second)[0];
    const double dPlus = (fPlus - f0) / (sPlus.first - s0.first);
    const double dMinus = (f0 - fMinus) / (s0.first - sMinus.first);
    // For x * x around 0 with h = 1 the slopes are 1 and -1 and the result is 2, the second
    // derivative.
    return std::abs((dPlus - dMinus) / ((sPlus.first - sMinus.first) * 0.5));
}

std::vector<double> CubicProfileApproximator::FindBreakpoints() {
    const double a = domainStart;
    const double b = domainEnd;
    double h = step;
    struct Candidate {
        double x;
        double curvature;
    };
    std::vector<Candidate> scan;
    for (long long i = 1;; ++i) {
        const double x = static_cast<double>(i) * h + a;
        // Both neighbours of x must lie in the domain: for [0, 1] and h = 0.25 the scan visits
        // 0.25, 0.5 and 0.75.
        if (!(x + h <= b)) break;
        scan.push_back(Candidate{x, CurvatureAt(x, h)});
    }
    // A domain of length 50 gives 0.02; lengths below 1 count as 1, so the threshold does not
    // exceed 1.
    const double threshold = 1.0 / std::max(b - a, 1.0);
    std::vector<Candidate> candidates;
    for (const Candidate& c : scan)
        if (c.curvature > threshold) candidates.push_back(c);

    std::vector<Candidate> survivors;
    // The last pass may go below minStep: step 1 and minStep 0.02 refine at 0.1 and 0.01. With
    // step at or below minStep the coarse candidates stay as they are.
    while (h > minStep && !candidates.empty()) {
        h = h / kRefinementDivisor;
        survivors.clear();
        for (const Candidate& c : candidates) {
            double best = -1.0;
            double bestX = -1.0;
            // Nine positions on either side plus the estimate's own neighbour reach one previous
            // step away, so apart from rounding the scan stays inside the domain.
            for (int k = -kRefinementHalfWidth; k <= kRefinementHalfWidth; ++k) {
                const double y = static_cast<double>(k) * h + c.x;
                const double cy = CurvatureAt(y, h);
                if (cy > best) {
                    best = cy;
                    bestX = y;
                }
            }
            // A slope jump of 1 gives about 1 / h, or at least half of that when it lies midway
            // between two positions, so it grows by five or more per pass. A smooth bend keeps its
            // value and drops out.
            if (best > kRefinementSharpening * c.curvature) survivors.push_back(Candidate{bestX, best});
        }
        candidates.swap(survivors);
    }

    const double spacing = kBreakpointSpacingFactor * step;
    std::vector<double> breakpoints{a};
    // Scan points on both sides of one kink can refine to nearly the same position; the spacing
    // test then keeps the first.
    for (const Candidate& c : candidates)
        if (std::abs(breakpoints.back() - c.x) > spacing && std::abs(c.x - b) > spacing) breakpoints.push_back(c.x);
    breakpoints.push_back(b);
    return breakpoints;
}

void CubicProfileApproximator::AddSample(FitSamples& fit, double x, double snap) {
    const Sample& sample = SampleNear(x, snap);
    fit.positions[fit.count] = sample.first;
    fit.values[fit.count] = projection(sample.second);
    ++fit.count;
}

CubicPiece CubicProfileApproximator::Fit(double x0, double x1) {
    const double s = (x1 - x0) * kFitSampleSpacing;
    const double snap = kFitSnapFactor * s;
    FitSamples fit;
    // A snap of 0 accepts just an exact match, so neighbouring pieces share the sample at their
    // common end. Inner samples move by at most 0.3 s, which leaves them at least 0.4 s apart and
    // in ascending order.
    AddSample(fit, x0, 0.0);
    for (int i = 1; i <= kFitSampleCount - 2; ++i) AddSample(fit, static_cast<double>(i) * s + x0, snap);
    AddSample(fit, x1, 0.0);
    return FitCubicLeastSquares(fit.positions, fit.values, fit.count);
}

double CubicProfileApproximator::MaxDeviation(const CubicPiece& piece) const {
    double deviation = 0.0;
    // The range also holds samples from other fits and from the curvature scan, so a piece can
    // fail at positions its own fit did not use.
    const auto range = SamplesInRange(piece.x0, piece.x1);
    for (auto it = range.first; it != range.second; ++it) {
        const double e = Distance(projection(it->second), EvaluateCubicPiece(piece, it->first));
        deviation = std::max(deviation, e);
    }
    return deviation;
}

bool CubicProfileApproximator::TryFit(double x0, double x1, CubicPiece& out) {
    const CubicPiece candidate = Fit(x0, x1);
    if (MaxDeviation(candidate) > tolerance) return false;
    out = candidate;
    return true;
}

// The step h carries over from piece to piece, so the next one starts at the length that last
// worked.
void CubicProfileApproximator::ExtendPieces() {
    const double a = domainStart;
    const double b = domainEnd;
    double x = a;
    double h = step;
    CubicPiece piece;
    while (b - x >= minStep) {
        if (TryFit(x, std::min(x + h, b), piece)) {
            if (x + h < b) {
                // If everything fits on [0, 10] with h = 1, the ends tried are 1, 2, 4, 8 and then
                // 10, clipped from 16. A failed attempt leaves piece at the last success, which is
                // what gets appended.
                for (;;) {
                    const double h2 = 2.0 * h;
                    if (!TryFit(x, std::min(x + h2, b), piece)) break;
                    h = h2;
                    if (!(x + h2 < b)) break;
                }
            }
            pieces.push_back(piece);
            x = piece.x1;
        } else {
            bool fitted = false;
            for (;;) {
                h = h * 0.5;
                // From h = 1 with minStep 0.3, 0.5 is tried and 0.25 ends the loop; the gap is
                // then 0.25 long.
                if (h < minStep) break;
                if (TryFit(x, std::min(x + h, b), piece)) {
                    fitted = true;
                    break;
                }
            }
            if (fitted) {
                pieces.push_back(piece);
                x = piece.x1;
            } else {
                // No piece within tolerance even at minStep: leave [x, x + h) as a gap.
                x = x + h;
                // Without the reset the next attempt would start with h below minStep.
                h = step;
            }
        }
    }
}

// Works from the right end and uses just the outer ends of a run, so a merged piece may span
// breakpoints and gaps if it meets the tolerance.
void CubicProfileApproximator::MergePieces() {
    std::vector<CubicPiece> merged;
    merged.reserve(pieces.size());
    int n = static_cast<int>(pieces.size());
    while (n > 0) {
        const double x1 = pieces[n - 1].x1;
        int k = 1;
        CubicPiece best;
        if (n >= 2) {
            for (int m = 2;; m *= 2) {
                const CubicPiece candidate = Fit(pieces[n - m].x0, x1);
                if (MaxDeviation(candidate) > tolerance) break;
                best = candidate;
                k = m;
                if (!(2 * k <= n)) break;
            }
        }
        if (k >= 2) {
            // Extends the run by k, then by ever smaller halves. With seven pieces that all fit
            // together, doubling reaches 4, d = 4 is too many, d = 2 gives 6 and d = 1 gives 7.
            int d = k;
            while (d > 0) {
                if (k + d <= n) {
                    const CubicPiece candidate = Fit(pieces[n - k - d].x0, x1);
                    if (MaxDeviation(candidate) <= tolerance) {
                        best = candidate;
                        k += d;
                        continue;
                    }
                }
                d /= 2;
            }
            merged.push_back(best);
            n -= k;
        } else {
            merged.push_back(pieces[n - 1]);
            n -= 1;
        }
    }
    // The runs were collected from right to left, so this restores ascending order.
    std::reverse(merged.begin(), merged.end());
    pieces = std::move(merged);
}

std::vector<CubicPiece> CubicProfileApproximator::Approximate() {
    const std::vector<double> breakpoints = hasDomain ? FindBreakpoints() : std::vector<double>{domainStart, domainEnd};
    pieces.clear();
    for (std::size_t i = 1; i < breakpoints.size(); ++i) {
        domainStart = breakpoints[i - 1];
        domainEnd = breakpoints[i];
        ExtendPieces();
    }
    // The loop used the domain members as its current stretch; without this a second call would
    // see just the last one.
    domainStart = breakpoints.front();
    domainEnd = breakpoints.back();
    MergePieces();
    return pieces;
}
