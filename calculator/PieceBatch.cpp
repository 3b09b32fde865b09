#include "PieceBatch.h"

#include <cmath>

#include "VectorVariants.h"

namespace {

// The operations of Point, spelled out on scalars in the same order: sums start from 0.0
// (which matters for the sign of a zero), Normalized multiplies by the reciprocal root.
struct V3 {
    double x, y, z;
};
CALCULATOR_ALWAYS_INLINE V3 Sub(V3 a, V3 b) { return V3{a.x - b.x, a.y - b.y, a.z - b.z}; }
CALCULATOR_ALWAYS_INLINE V3 Add(V3 a, V3 b) { return V3{a.x + b.x, a.y + b.y, a.z + b.z}; }
CALCULATOR_ALWAYS_INLINE V3 Scale(V3 a, double s) { return V3{a.x * s, a.y * s, a.z * s}; }
CALCULATOR_ALWAYS_INLINE V3 Divide(V3 a, double s) { return V3{a.x / s, a.y / s, a.z / s}; }
CALCULATOR_ALWAYS_INLINE double Dot3(V3 a, V3 b) { return ((0.0 + a.x * b.x) + a.y * b.y) + a.z * b.z; }
CALCULATOR_ALWAYS_INLINE V3 Cross3(V3 a, V3 b) {
    return V3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
CALCULATOR_ALWAYS_INLINE double Length3(V3 a) { return std::sqrt(Dot3(a, a)); }
// The quotient where the lane's result counts, and a division by one where it is thrown away
// (`discarded`): a lane never divides by zero, and the lanes that count get the very bits of
// the plain division.
CALCULATOR_ALWAYS_INLINE double Quotient(double numerator, double denominator, bool discarded) {
    return numerator / (discarded ? 1.0 : denominator);
}
CALCULATOR_ALWAYS_INLINE V3 DivideUnlessDiscarded(V3 a, double s, bool discarded) {
    return Divide(a, discarded ? 1.0 : s);
}
// Normalized (Point's: times the reciprocal root) where the lane counts; the vector is zero at
// most where the lane is discarded.
CALCULATOR_ALWAYS_INLINE V3 NormalizedUnlessDiscarded(V3 a, bool discarded) {
    return Scale(a, Quotient(1.0, std::sqrt(Dot3(a, a)), discarded));
}
CALCULATOR_ALWAYS_INLINE V3 Select(bool c, V3 a, V3 b) { return V3{c ? a.x : b.x, c ? a.y : b.y, c ? a.z : b.z}; }
CALCULATOR_ALWAYS_INLINE double Max3(double a, double b, double c) {  // std::max({a, b, c})
    double m = a;
    m = m < b ? b : m;
    m = m < c ? c : m;
    return m;
}

struct LanePiece {
    double t0, t1, d, x0, k;
};

// MakeSegmentPiece on one lane.
CALCULATOR_ALWAYS_INLINE LanePiece SegmentLane(V3 P1, V3 P2, V3 O, V3 D, double eps) {
    const double s1 = Dot3(Sub(P1, O), D);
    const double s2 = Dot3(Sub(P2, O), D);
    LanePiece piece;
    piece.t0 = s2 < s1 ? s2 : s1;
    piece.t1 = s2 > s1 ? s2 : s1;
    const V3 e = Sub(P2, P1);
    const V3 eAcross = Sub(e, Scale(D, Dot3(D, e)));
    const double l = Length3(eAcross);
    const bool regular = !((eps >= l) | (eps >= piece.t1 - piece.t0));
    // Regular case.
    const double s = Quotient(Dot3(Sub(O, P1), eAcross), Dot3(e, eAcross), !regular);
    const V3 Q = Add(P1, Scale(e, s));
    const double x0 = Dot3(Sub(Q, O), D);
    const double d = Length3(Sub(Q, Add(O, Scale(D, x0))));
    const double k = Quotient(l, piece.t1 - piece.t0, !regular);
    // Flat case.
    const double flatX0 = (piece.t0 + piece.t1) * 0.5;
    const double d2 = Length3(Sub(P2, Add(O, Scale(D, s2))));
    const double d1 = Length3(Sub(P1, Add(O, Scale(D, s1))));
    piece.k = regular ? k : 0.0;
    piece.x0 = regular ? x0 : flatX0;
    piece.d = regular ? d : (d2 > d1 ? d2 : d1);
    return piece;
}

// MakeTrianglePiece on one lane; false when the triangle has no piece.
CALCULATOR_ALWAYS_INLINE bool TriangleLane(V3 A, V3 B, V3 C, V3 O, V3 D, double eps, LanePiece& piece) {
    V3 n = Cross3(Sub(B, A), Sub(C, A));
    const double nLength = Length3(n);
    const bool degenerate = eps >= nLength;
    n = DivideUnlessDiscarded(n, nLength, degenerate);
    V3 m = Cross3(D, n);
    const double mLength = Length3(m);
    const bool perpendicular = eps > mLength;
    m = DivideUnlessDiscarded(m, mLength, perpendicular);

    // CutTriangleByPlane(A, B, C, O, m, eps): its normal equals n above.
    V3 L = Cross3(m, n);
    const double lLength = Length3(L);
    const bool parallel = eps > lLength;
    L = DivideUnlessDiscarded(L, lLength, parallel);
    const V3 w = Cross3(L, m);
    // n.w is the length of m x n, zero at most where the triangle is thrown away.
    const double s = Quotient(Dot3(Sub(A, O), n), Dot3(n, w), degenerate | perpendicular | parallel);
    const V3 X0 = Add(O, Scale(w, s));
    // An edge of a triangle that is not degenerate is not zero.
    const V3 eAB = NormalizedUnlessDiscarded(Cross3(Sub(B, A), n), degenerate);
    const V3 eBC = NormalizedUnlessDiscarded(Cross3(Sub(C, B), n), degenerate);
    const V3 eCA = NormalizedUnlessDiscarded(Cross3(Sub(A, C), n), degenerate);

    // Crossings with the three edge planes (IntersectLinePlane), the parallel ones skipped.
    const double den0 = Dot3(eAB, L), den1 = Dot3(eBC, L), den2 = Dot3(eCA, L);
    const bool ok0 = !(eps > std::abs(den0));
    const bool ok1 = !(eps > std::abs(den1));
    const bool ok2 = !(eps > std::abs(den2));
    const double tau0 = Quotient(Dot3(Sub(A, X0), eAB), den0, !ok0);
    const double tau1 = Quotient(Dot3(Sub(B, X0), eBC), den1, !ok1);
    const double tau2 = Quotient(Dot3(Sub(C, X0), eCA), den2, !ok2);
    const bool three = ok0 & ok1 & ok2;
    const bool atLeastTwo = (ok0 & ok1) | (ok0 & ok2) | (ok1 & ok2);

    // The crossings in their order of appearance, then the exchange sort.
    double v0 = ok0 ? tau0 : (ok1 ? tau1 : tau2);
    double v1 = ok0 ? (ok1 ? tau1 : tau2) : tau2;
    double v2 = tau2;
    {
        const bool swap01 = v0 > v1;
        const double a = swap01 ? v1 : v0, b = swap01 ? v0 : v1;
        v0 = a;
        v1 = b;
    }
    {
        const bool swap02 = three & (v0 > v2);
        const double a = swap02 ? v2 : v0, c = swap02 ? v0 : v2;
        v0 = a;
        v2 = c;
    }
    {
        const bool swap12 = three & (v1 > v2);
        const double b = swap12 ? v2 : v1, c = swap12 ? v1 : v2;
        v1 = b;
        v2 = c;
    }

    // Sub-intervals whose midpoint lies inside the triangle by more than eps.
    const V3 X01 = Add(X0, Scale(L, (v0 + v1) * 0.5));
    const V3 X12 = Add(X0, Scale(L, (v1 + v2) * 0.5));
    const bool inside01 = Max3(Dot3(Sub(X01, C), eCA), Dot3(Sub(X01, B), eBC), Dot3(Sub(X01, A), eAB)) < -eps;
    const bool inside12 = three & (Max3(Dot3(Sub(X12, C), eCA), Dot3(Sub(X12, B), eBC), Dot3(Sub(X12, A), eAB)) < -eps);
    const double tauP = inside01 ? v0 : v1;
    const double tauQ = inside12 ? v2 : v1;
    const V3 P = Add(X0, Scale(L, tauP));
    const V3 Q = Add(X0, Scale(L, tauQ));
    piece = SegmentLane(P, Q, O, D, eps);
    return !degenerate & !perpendicular & !parallel & atLeastTwo & (inside01 | inside12);
}

}  // namespace

// Eight lanes at a time where the processor has AVX-512, four with AVX2, two (SSE2) otherwise.

CALCULATOR_WIDEST_VECTORS
void MakeSegmentPieces(const PieceBatch& batch, const Point<double, 3>& origin, const Point<double, 3>& direction,
                       double eps, PieceBatchResult& result) {
    const V3 O{origin[0], origin[1], origin[2]};
    const V3 D{direction[0], direction[1], direction[2]};
    for (int j = 0; j < batch.count; ++j) {
        const LanePiece piece = SegmentLane(V3{batch.ax[j], batch.ay[j], batch.az[j]},
                                            V3{batch.bx[j], batch.by[j], batch.bz[j]}, O, D, eps);
        result.t0[j] = piece.t0;
        result.t1[j] = piece.t1;
        result.d[j] = piece.d;
        result.x0[j] = piece.x0;
        result.k[j] = piece.k;
        result.valid[j] = 1.0;
    }
}

CALCULATOR_WIDEST_VECTORS
void MakeTrianglePieces(const PieceBatch& batch, const Point<double, 3>& origin, const Point<double, 3>& direction,
                        double eps, PieceBatchResult& result) {
    const V3 O{origin[0], origin[1], origin[2]};
    const V3 D{direction[0], direction[1], direction[2]};
    for (int j = 0; j < batch.count; ++j) {
        LanePiece piece;
        const bool valid =
            TriangleLane(V3{batch.ax[j], batch.ay[j], batch.az[j]}, V3{batch.bx[j], batch.by[j], batch.bz[j]},
                         V3{batch.cx[j], batch.cy[j], batch.cz[j]}, O, D, eps, piece);
        result.t0[j] = piece.t0;
        result.t1[j] = piece.t1;
        result.d[j] = piece.d;
        result.x0[j] = piece.x0;
        result.k[j] = piece.k;
        result.valid[j] = valid ? 1.0 : 0.0;
    }
}
