// Square roots in place, as the profile grid takes them after working with squared distances.
#pragma once

#include <cmath>

#include "Point.h"

// value := sqrt(value). A negative value becomes NaN, -0 stays -0.
inline void SqrtInPlace(double& value) { value = std::sqrt(value); }

// Every value of [first, last) replaced by its square root, in order; allocates nothing.
inline void SqrtInPlace(double* first, double* last) {
    for (; first != last; ++first) SqrtInPlace(*first);
}

// (sqrt(p[0]), sqrt(p[1])): a pair of squared distances turned into distances.
inline Point<double, 2> ComponentSqrt(const Point<double, 2>& p) {
    return Point<double, 2>(std::sqrt(p[0]), std::sqrt(p[1]));
}
