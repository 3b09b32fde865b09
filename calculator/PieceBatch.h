// Segment and triangle pieces computed a batch at a time, as structure-of-arrays lanes that the
// compiler turns into vector instructions. Every lane runs the very operations of
// MakeSegmentPiece and MakeTrianglePiece, in the same order and without fused operations, so
// the pieces are bit for bit those of the plain functions; branches become selections.
#pragma once

#include "HyperbolicPiece.h"
#include "Point.h"

// Lanes per batch: three edges of each of 64 triangles.
constexpr int kPieceBatchSize = 192;

// Structure of arrays of up to kPieceBatchSize segments (ends P, Q) or triangles (A, B, C).
struct PieceBatch {
    int count = 0;
    double ax[kPieceBatchSize], ay[kPieceBatchSize], az[kPieceBatchSize];
    double bx[kPieceBatchSize], by[kPieceBatchSize], bz[kPieceBatchSize];
    double cx[kPieceBatchSize], cy[kPieceBatchSize], cz[kPieceBatchSize];
};

// The pieces of the batch as five arrays, and for triangles whether each has one.
struct PieceBatchResult {
    double t0[kPieceBatchSize], t1[kPieceBatchSize], d[kPieceBatchSize], x0[kPieceBatchSize], k[kPieceBatchSize];
    // 1.0 when the lane has a piece, else 0.0 (a double, as wide as the other lanes, so that
    // the compiler keeps the whole batch in vector registers).
    double valid[kPieceBatchSize];

    HyperbolicPiece Piece(int j) const { return HyperbolicPiece{t0[j], t1[j], d[j], x0[j], k[j]}; }
};

// MakeSegmentPiece(A_j, B_j, origin, direction, eps) for every lane j (valid is set).
void MakeSegmentPieces(const PieceBatch& batch, const Point<double, 3>& origin, const Point<double, 3>& direction,
                       double eps, PieceBatchResult& result);
// MakeTrianglePiece(A_j, B_j, C_j, origin, direction, eps) for every lane j; valid tells
// whether the triangle has a piece (the piece fields of the others are unspecified).
void MakeTrianglePieces(const PieceBatch& batch, const Point<double, 3>& origin, const Point<double, 3>& direction,
                        double eps, PieceBatchResult& result);
