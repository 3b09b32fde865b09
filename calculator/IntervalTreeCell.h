// One cell of an interval tree level: the pieces stored there as five parallel arrays, one per
// field of HyperbolicPiece (t0[], t1[], d[], x0[], k[]), so that a scan runs over contiguous
// memory. The cell is a view into storage that its level owns.
#pragma once

#include "CalculatorConstants.h"
#include "Point.h"

template <typename T>
struct IntervalTreeCell {
  int count = 0;
  const T* t0 = nullptr;
  const T* t1 = nullptr;
  const T* d = nullptr;
  const T* x0 = nullptr;
  const T* k = nullptr;

  // (minimal, maximal) squared distance over the cell's pieces whose closed interval contains
  // x; (kNoPieceRadiusSquared, 0) when none does. The result equals that of the plain loop
  // "min := r2 unless r2 > min; max := r2 unless max > r2" in index order.
  Point<T, 2> MinMaxAt(T x) const {
    T minimum = static_cast<T>(kNoPieceRadiusSquared);
    T maximum = 0;
    for (int j = 0; j < count; ++j) {
      const bool covers = !(t0[j] > x || x > t1[j]);
      const T across = (x - x0[j]) * k[j];
      const T r2 = d[j] * d[j] + across * across;
      minimum = (covers && !(r2 > minimum)) ? r2 : minimum;
      maximum = (covers && !(maximum > r2)) ? r2 : maximum;
    }
    return Point<T, 2>(minimum, maximum);
  }
};
