#include "CalculateGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CalculatorConstants.h"
#include "IsAxisPointInside.h"
#include "ScopedTimer.h"
#include "TraceLevel.h"
#include "TraceLog.h"
#include "TruncateToInt.h"
#include "VectorVariants.h"

// The piece pass runs in AVX2 vectors where the processor has them. The slice loop of a window
// has to reach the vectoriser as a loop: unrolled before (as GCC does with a loop of eight),
// its slices end up in scalar registers.
#if defined(__GNUC__)
#define CALCULATOR_GRID_VECTOR_LOOP _Pragma("GCC unroll 1")
#else
#define CALCULATOR_GRID_VECTOR_LOOP
#endif

namespace {

// A piece that covers kWindowMinSlices to kWindowSlices slices is not applied on its own: it
// joins the pieces of the current window, kWindowSlices consecutive slices, which are folded
// into the window's slices together, all slices of the window at once and piece after piece,
// with the minima and maxima kept in registers. The order in which pieces reach a slice does
// not matter: a slice's values are the minimum and the maximum of a set (r2 is never -0, a NaN
// r2 is taken by neither comparison). Shorter pieces cost less on their own than a window,
// longer ones do not fit; both update their slices directly. Consecutive pieces usually lie
// side by side along the axis, so a window serves many pieces before it has to move.
constexpr int kWindowSlices = 8;
constexpr int kWindowMinSlices = 3;
// Pieces gathered before they are folded in (a bound for the arrays below, on the stack).
constexpr int kWindowBatch = 128;

// The pieces of the current window: per piece the fields that its squared distance needs and
// its slice range, as doubles to be compared with the slice indices.
struct WindowBatch {
    int count = 0;
    double x0[kWindowBatch];
    double k[kWindowBatch];
    double dd[kWindowBatch];  // d * d
    double first[kWindowBatch];
    double last[kWindowBatch];
};

// The squared distance of the piece at slice i, applied to the slice.
inline void UpdateSlice(const HyperbolicPiece& piece, int i, double step, double a, double* rmin, double* rmax) {
    const double xs = static_cast<double>(i) * step + a;
    const double across = (xs - piece.x0) * piece.k;
    const double r2 = across * across + piece.d * piece.d;
    // "if (rmin > r2) rmin := r2", "if (r2 > rmax) rmax := r2", without branches.
    rmin[i] = rmin[i] > r2 ? r2 : rmin[i];
    rmax[i] = r2 > rmax[i] ? r2 : rmax[i];
}

// Applies the batch's pieces to the slices start .. start + kWindowSlices - 1, which hold
// every slice range of the batch, and empties the batch. A slice outside a piece's range gets
// NaN from that piece (r2 + NaN), which changes neither its minimum nor its maximum; inside the
// range r2 + 0.0 is r2 itself.
CALCULATOR_AVX2_VECTORS
void FoldWindow(WindowBatch& batch, int start, double step, double a, double* rmin, double* rmax) {
    const double outside = std::numeric_limits<double>::quiet_NaN();
    double index[kWindowSlices], xs[kWindowSlices], lo[kWindowSlices], hi[kWindowSlices];
    for (int j = 0; j < kWindowSlices; ++j) {
        index[j] = static_cast<double>(start + j);
        xs[j] = index[j] * step + a;
        lo[j] = std::numeric_limits<double>::infinity();
        hi[j] = 0.0;
    }
    for (int p = 0; p < batch.count; ++p) {
        const double x0 = batch.x0[p], k = batch.k[p], dd = batch.dd[p];
        const double first = batch.first[p], last = batch.last[p];
        CALCULATOR_GRID_VECTOR_LOOP
        for (int j = 0; j < kWindowSlices; ++j) {
            const double across = (xs[j] - x0) * k;
            const double r2 = across * across + dd;
            const double value = r2 + (((first <= index[j]) & (index[j] <= last)) ? 0.0 : outside);
            lo[j] = lo[j] > value ? value : lo[j];
            hi[j] = value > hi[j] ? value : hi[j];
        }
    }
    // The window's values join those of the slices (+inf and 0 where no piece reached a slice,
    // which change nothing: rmin is at most kNoPieceRadiusSquared, rmax at least 0).
    for (int j = 0; j < kWindowSlices; ++j) {
        rmin[start + j] = rmin[start + j] > lo[j] ? lo[j] : rmin[start + j];
        rmax[start + j] = hi[j] > rmax[start + j] ? hi[j] : rmax[start + j];
    }
    batch.count = 0;
}

// Step r3b on the slices of grid: for each piece and each slice i of its range first..last,
// rmin[i] := r2 if rmin[i] > r2 and rmax[i] := r2 if r2 > rmax[i], with the values of the
// pieces taken one by one in their order.
CALCULATOR_AVX2_VECTORS
void ProcessPieces(const HyperbolicPieceSet& set, double step, ProfileGrid& grid) {
    const double a = set.domainStart;
    const int n = static_cast<int>(grid.x.size());
    const double inv = 1.0 / step;
    double* rmin = grid.rmin.data();
    double* rmax = grid.rmax.data();
    if (n < kWindowSlices) {  // no room for a window: every piece on its own
        for (const HyperbolicPiece& piece : set.pieces) {
            const int first = std::max(CeilToInt((piece.t0 - a) * inv), 0);
            const int last = std::min(FloorToInt((piece.t1 - a) * inv), n - 1);
            for (int i = first; i <= last; ++i) UpdateSlice(piece, i, step, a, rmin, rmax);
        }
        return;
    }
    WindowBatch batch;
    // The window: slices start .. end; none before the first piece that needs one.
    int start = 0, end = -1;
    for (const HyperbolicPiece& piece : set.pieces) {
        const int first = std::max(CeilToInt((piece.t0 - a) * inv), 0);
        const int last = std::min(FloorToInt((piece.t1 - a) * inv), n - 1);
        if (first > last) continue;
        // From here 0 <= first <= last <= n - 1: the differences below do not overflow.
        const int span = last - first;
        if (span < kWindowMinSlices - 1 || span > kWindowSlices - 1) {
            for (int i = first; i <= last; ++i) UpdateSlice(piece, i, step, a, rmin, rmax);
            continue;
        }
        if (first < start || last > end) {
            if (batch.count > 0) FoldWindow(batch, start, step, a, rmin, rmax);
            // The window starts at the piece (or ends at the last slice), leaving room for the
            // pieces that follow it along the axis.
            start = std::min(first, n - kWindowSlices);
            end = start + kWindowSlices - 1;
        }
        const int p = batch.count;
        batch.x0[p] = piece.x0;
        batch.k[p] = piece.k;
        batch.dd[p] = piece.d * piece.d;
        batch.first[p] = static_cast<double>(first);
        batch.last[p] = static_cast<double>(last);
        if (++batch.count == kWindowBatch) FoldWindow(batch, start, step, a, rmin, rmax);
    }
    if (batch.count > 0) FoldWindow(batch, start, step, a, rmin, rmax);
}

}  // namespace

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
        ProcessPieces(set, step, grid);
        timer.Stop();
    }
}

void DistanceSqrt(ProfileGrid& grid) {
    ScopedTimer timer(kTimerDistanceSqrt);
    for (double& value : grid.rmin) value = std::sqrt(value);
    for (double& value : grid.rmax) value = std::sqrt(value);
}
