#include "CalculateGrid.h"

#include <algorithm>
#include <cmath>

#include "CalculatorConstants.h"
#include "IsAxisPointInside.h"
#include "ScopedTimer.h"
#include "TraceLevel.h"
#include "TraceLog.h"
#include "TruncateToInt.h"

void CalculateGrid(const HyperbolicPieceSet& set, double step, ProfileGrid& grid) {
    ScopedTimer timer(kTimerGrid);
    InitGridAndProcessPieces(set, step, grid);
    DistanceSqrt(grid);
    if (GetTraceLevel() >= kTraceLevelProgress)
        TraceLog("Evaluated grid of %d slices (%0.6lf)\n", static_cast<int>(grid.x.size()), timer.ElapsedSeconds());
}

void InitGridAndProcessPieces(const HyperbolicPieceSet& set, double step, ProfileGrid& grid) {
    const double a = set.domainStart;
    const double b = set.domainEnd;
    {
        ScopedTimer timer(kTimerInitGrid);
        if (b >= a) {
            // The slice count, for reserving only; the loop below decides which slices exist.
            const std::size_t expected = static_cast<std::size_t>((b - a) / step) + 2;
            grid.x.reserve(grid.x.size() + expected);
            grid.rmin.reserve(grid.rmin.size() + expected);
            grid.rmax.reserve(grid.rmax.size() + expected);
        }
        for (int i = 0;; ++i) {
            const double x = static_cast<double>(i) * step + a;
            if (x > b) break;
            grid.x.push_back(x);
            grid.rmin.push_back(IsAxisPointInside(set, x) ? 0.0 : kNoPieceRadiusSquared);
            grid.rmax.push_back(0.0);
        }
        timer.Stop();
    }
    {
        ScopedTimer timer(kTimerProcessPieces);
        const int n = static_cast<int>(grid.x.size());
        const double inv = 1.0 / step;
        double* rmin = grid.rmin.data();
        double* rmax = grid.rmax.data();
        for (const HyperbolicPiece& piece : set.pieces) {
            const int first = std::max(CeilToInt((piece.t0 - a) * inv), 0);
            const int last = std::min(FloorToInt((piece.t1 - a) * inv), n - 1);
            for (int i = first; i <= last; ++i) {
                const double xs = static_cast<double>(i) * step + a;
                const double across = (xs - piece.x0) * piece.k;
                const double r2 = across * across + piece.d * piece.d;
                // "if (rmin > r2) rmin := r2", "if (r2 > rmax) rmax := r2", without branches.
                rmin[i] = rmin[i] > r2 ? r2 : rmin[i];
                rmax[i] = r2 > rmax[i] ? r2 : rmax[i];
            }
        }
        timer.Stop();
    }
}

void DistanceSqrt(ProfileGrid& grid) {
    ScopedTimer timer(kTimerDistanceSqrt);
    for (double& value : grid.rmin) value = std::sqrt(value);
    for (double& value : grid.rmax) value = std::sqrt(value);
}
