// Box<T, N>: axis-aligned box {min, max} over Point<T, N>. The empty box has every min
// component +1e15 and every max component -1e15, so that the first added point sets both.
#pragma once

#include "CalculatorConstants.h"
#include "Point.h"

template <typename T, int N>
struct Box {
    Point<T, N> min;
    Point<T, N> max;

    // The empty box.
    Box() : min(T(kEmptyBoxExtent)), max(T(-kEmptyBoxExtent)) {}
    explicit Box(const Point<T, N>& p) : min(p), max(p) {}
    // min and max taken as given, unchanged.
    Box(const Point<T, N>& low, const Point<T, N>& high) : min(low), max(high) {}

    // Grows the box to hold p: a max component is replaced where p's is greater, a min component
    // where p's is smaller (a NaN component of p changes nothing).
    void AddPoint(const Point<T, N>& p) {
        for (int i = 0; i < N; ++i) {
            if (p[i] > max[i]) max[i] = p[i];
            if (p[i] < min[i]) min[i] = p[i];
        }
    }

    // In-place union.
    Box& Unite(const Box& other) {
        min = ComponentMin(min, other.min);
        max = ComponentMax(max, other.max);
        return *this;
    }

    // r subtracted from every min component and added to every max component.
    void Enlarge(T r) {
        for (int i = 0; i < N; ++i) {
            min[i] -= r;
            max[i] += r;
        }
    }

    // Boxes that only touch overlap.
    bool Overlaps(const Box& other) const {
        for (int i = 0; i < N; ++i) {
            if (min[i] > other.max[i] || other.min[i] > max[i]) return false;
        }
        return true;
    }
};

template <typename T, int N>
Box<T, N> Union(Box<T, N> a, const Box<T, N>& b) {
    return a.Unite(b);
}
