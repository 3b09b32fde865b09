// One cell of an interval tree level: the pieces stored there as five parallel arrays, one per
// field of HyperbolicPiece (t0[], t1[], d[], x0[], k[]), so that a scan runs over contiguous
// memory. The cell is a view into storage that its level owns, or, after Resize, owns its
// arrays itself (one block, the five arrays back to back as in a level's storage).
#pragma once

#include <memory>

#include "CalculatorConstants.h"
#include "HyperbolicPiece.h"
#include "Point.h"
#include "VectorVariants.h"

template <typename T>
struct IntervalTreeCell {
  public:
    int count = 0;
    const T* t0 = nullptr;
    const T* t1 = nullptr;
    const T* d = nullptr;
    const T* x0 = nullptr;
    const T* k = nullptr;
    // Length of the arrays the cell owns (count after Resize); 0 for a view.
    int capacity = 0;
    std::unique_ptr<T[]> storage = nullptr;

    // The cell owns five new arrays of n scalars (contents undefined until Set); count and
    // capacity become n; arrays owned before are freed, a view's storage is left alone. n >= 0.
    void Resize(int n) {
        // The old block goes first (the peak holds one of them); should the allocation fail, the
        // cell is left empty.
        storage.reset();
        count = capacity = 0;
        t0 = t1 = d = x0 = k = nullptr;
        storage.reset(new T[5 * static_cast<std::size_t>(n)]);
        t0 = storage.get();
        t1 = t0 + n;
        d = t1 + n;
        x0 = d + n;
        k = x0 + n;
        count = n;
        capacity = n;
    }

    // Writes the piece's five fields at index i of the cell's own arrays (0 <= i < capacity,
    // that is after Resize; a view is read only).
    void Set(int i, const HyperbolicPiece& piece) {
        T* const base = storage.get();
        const std::size_t n = static_cast<std::size_t>(capacity);
        base[i] = static_cast<T>(piece.t0);
        base[n + i] = static_cast<T>(piece.t1);
        base[2 * n + i] = static_cast<T>(piece.d);
        base[3 * n + i] = static_cast<T>(piece.x0);
        base[4 * n + i] = static_cast<T>(piece.k);
    }

    // (minimal, maximal) squared distance over the cell's pieces whose closed interval contains
    // x; (kNoPieceRadiusSquared, 0) when none does. The result equals that of the plain loop
    // "min := r2 unless r2 > min; max := r2 unless max > r2" in index order: the scan runs in
    // kScanLanes independent lanes (vector registers), and for values that are not NaN the
    // minimum and the maximum do not depend on the order (a squared distance is never -0); a cell
    // with a NaN is scanned again in the plain order.
    CALCULATOR_ALWAYS_INLINE Point<T, 2> MinMaxAt(T x) const {
        constexpr int kScanLanes = 8;
        const T none = static_cast<T>(kNoPieceRadiusSquared);
        // NaN marks are kept as scalars of type T, like the lanes, so that all stay in vectors.
        T lo[kScanLanes], hi[kScanLanes], nan[kScanLanes];
        for (int l = 0; l < kScanLanes; ++l) {
            lo[l] = none;
            hi[l] = 0;
            nan[l] = 0;
        }
        int j = 0;
        for (; j + kScanLanes <= count; j += kScanLanes) {
            for (int l = 0; l < kScanLanes; ++l) {
                const bool covers = !((t0[j + l] > x) | (x > t1[j + l]));
                const T across = (x - x0[j + l]) * k[j + l];
                const T r2 = d[j + l] * d[j + l] + across * across;
                lo[l] = (covers & !(r2 > lo[l])) ? r2 : lo[l];
                hi[l] = (covers & !(hi[l] > r2)) ? r2 : hi[l];
                nan[l] = (covers & (r2 != r2)) ? T(1) : nan[l];
            }
        }
        T minimum = none;
        T maximum = 0;
        bool anyNaN = false;
        for (int l = 0; l < kScanLanes; ++l) {
            minimum = lo[l] > minimum ? minimum : lo[l];
            maximum = maximum > hi[l] ? maximum : hi[l];
            anyNaN = anyNaN | (nan[l] != 0);
        }
        for (; j < count; ++j) PlainStep(j, x, minimum, maximum, anyNaN);
        if (anyNaN) {
            minimum = none;
            maximum = 0;
            for (j = 0; j < count; ++j) PlainStep(j, x, minimum, maximum, anyNaN);
        }
        return Point<T, 2>(minimum, maximum);
    }

  private:
    void PlainStep(int j, T x, T& minimum, T& maximum, bool& nan) const {
        if (t0[j] > x || x > t1[j]) return;
        const T across = (x - x0[j]) * k[j];
        const T r2 = d[j] * d[j] + across * across;
        if (!(r2 > minimum)) minimum = r2;
        if (!(maximum > r2)) maximum = r2;
        nan = nan || r2 != r2;
    }
};
