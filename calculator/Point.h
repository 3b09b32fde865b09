// Point<T, N>: the calculator's fixed-size vector of N components of type T (N = 1, 2 or 3).
// A plain value: exactly N components in index order, nothing else, copied by value. The
// default constructor leaves the components uninitialised. Sums (Dot, SquaredLength) are
// accumulated from 0 in index order, so results do not depend on the compiler's grouping.
#pragma once

#include <cmath>
#include <type_traits>

template <typename T, int N>
struct Point {
    static_assert(N >= 1 && N <= 3, "Point has 1, 2 or 3 components");

    T components[N];

    Point() = default;
    // One value in every component.
    explicit Point(T value) {
        for (int i = 0; i < N; ++i) components[i] = value;
    }
    // N component values in order (N = 2 or 3).
    template <typename... Values, typename = std::enable_if_t<(N > 1) && sizeof...(Values) == N>>
    Point(Values... values) : components{static_cast<T>(values)...} {}

    T& operator[](int i) { return components[i]; }
    const T& operator[](int i) const { return components[i]; }

    Point& operator+=(const Point& other) {
        for (int i = 0; i < N; ++i) components[i] += other.components[i];
        return *this;
    }
    Point& operator-=(const Point& other) {
        for (int i = 0; i < N; ++i) components[i] -= other.components[i];
        return *this;
    }
    Point& operator*=(T factor) {
        for (int i = 0; i < N; ++i) components[i] *= factor;
        return *this;
    }
    Point& operator/=(T divisor) {
        for (int i = 0; i < N; ++i) components[i] /= divisor;
        return *this;
    }
};

template <typename T, int N>
Point<T, N> operator+(Point<T, N> a, const Point<T, N>& b) {
    return a += b;
}
template <typename T, int N>
Point<T, N> operator-(Point<T, N> a, const Point<T, N>& b) {
    return a -= b;
}
template <typename T, int N>
Point<T, N> operator*(Point<T, N> p, T factor) {
    return p *= factor;
}
template <typename T, int N>
Point<T, N> operator*(T factor, Point<T, N> p) {
    return p *= factor;
}
template <typename T, int N>
Point<T, N> operator/(Point<T, N> p, T divisor) {
    return p /= divisor;
}
template <typename T, int N>
Point<T, N> operator-(Point<T, N> p) {
    for (int i = 0; i < N; ++i) p[i] = -p[i];
    return p;
}

template <typename T, int N>
T Dot(const Point<T, N>& a, const Point<T, N>& b) {
    T sum = 0;
    for (int i = 0; i < N; ++i) sum += a[i] * b[i];
    return sum;
}

template <typename T>
Point<T, 3> Cross(const Point<T, 3>& a, const Point<T, 3>& b) {
    return Point<T, 3>(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}
// The 2D cross product is the scalar z component.
template <typename T>
T Cross(const Point<T, 2>& a, const Point<T, 2>& b) {
    return a[0] * b[1] - a[1] * b[0];
}

template <typename T, int N>
T SquaredLength(const Point<T, N>& p) {
    T sum = 0;
    for (int i = 0; i < N; ++i) sum += p[i] * p[i];
    return sum;
}
template <typename T, int N>
T Length(const Point<T, N>& p) {
    return std::sqrt(SquaredLength(p));
}
template <typename T, int N>
T SquaredDistance(const Point<T, N>& a, const Point<T, N>& b) {
    return SquaredLength(a - b);
}
// Distance |a - b|; for one component this is the absolute difference.
template <typename T, int N>
T Distance(const Point<T, N>& a, const Point<T, N>& b) {
    if constexpr (N == 1) {
        return std::abs(a[0] - b[0]);
    } else {
        return std::sqrt(SquaredDistance(a, b));
    }
}

// p scaled to unit length. No guard: a zero vector gives non-finite components.
template <typename T, int N>
Point<T, N> Normalized(const Point<T, N>& p) {
    return p * (T(1) / std::sqrt(SquaredLength(p)));
}

// Per component: min takes b[i] only when a[i] > b[i], max takes b[i] only when b[i] > a[i]
// (so a NaN in b is never taken).
template <typename T, int N>
Point<T, N> ComponentMin(const Point<T, N>& a, const Point<T, N>& b) {
    Point<T, N> result = a;
    for (int i = 0; i < N; ++i)
        if (a[i] > b[i]) result[i] = b[i];
    return result;
}
template <typename T, int N>
Point<T, N> ComponentMax(const Point<T, N>& a, const Point<T, N>& b) {
    Point<T, N> result = a;
    for (int i = 0; i < N; ++i)
        if (b[i] > a[i]) result[i] = b[i];
    return result;
}

static_assert(std::is_trivially_copyable_v<Point<double, 3>>, "Point is a plain value");
static_assert(sizeof(Point<double, 2>) == 2 * sizeof(double), "Point holds its components only");
