#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "MakeSegmentPiece.h"
#include "MakeTrianglePiece.h"
#include "PieceBatch.h"

namespace {

using P3 = Point<double, 3>;

bool SameBits(const HyperbolicPiece& x, const HyperbolicPiece& y) {
  return std::memcmp(&x, &y, sizeof(HyperbolicPiece)) == 0;
}

void Load(double* x, double* y, double* z, int lane, const P3& p) {
  x[lane] = p[0];
  y[lane] = p[1];
  z[lane] = p[2];
}

// Random corners plus the special cases of the scalar functions: degenerate and tiny
// triangles, planes perpendicular to the axis, a cut touching one corner, flat segments
// across and along the axis, a segment on the axis, corners on the axis.
std::vector<std::array<P3, 3>> Triangles() {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
  std::vector<std::array<P3, 3>> triangles = {
      {P3(1, 0, 0), P3(2, 0, 1), P3(3, 0, 2)},                      // collinear
      {P3(1, 0, 0), P3(1 + 0x1p-10, 0, 0), P3(1, 0, 1e-6 * 1024)},  // |n| = eps
      {P3(1, 0, 2), P3(3, 0, 2), P3(1, 2, 2)},                      // perpendicular to the axis
      {P3(2, 0, 0), P3(1, 1, 1), P3(2, 2, 0)},                      // cut touches corner A only
      {P3(0, 0, 0), P3(0, 0, 1), P3(1, 1, 0)},                      // an edge on the axis
      {P3(2, -1, 0), P3(2, 1, 0), P3(2, 1, 3)},                     // wall facet
      {P3(-0.0, 0, 1), P3(0, -0.0, 2), P3(1, 0, 1)},                // signed zeros
  };
  for (int i = 0; i < 5000; ++i) {
    std::array<P3, 3> t;
    for (P3& p : t) p = P3(coordinate(random), coordinate(random), coordinate(random));
    if (i % 7 == 0) t[2] = P3(t[1][0], t[1][1], t[0][2]);   // an edge across the axis
    if (i % 11 == 0) t[1] = P3(t[0][0], t[0][1], t[1][2]);  // an edge along the axis
    triangles.push_back(t);
  }
  return triangles;
}

TEST(PieceBatchTest, TrianglePiecesAreBitForBitThoseOfTheScalarFunction) {
  const P3 origin(0.25, -0.5, 0.125);
  const P3 direction = Normalized(P3(0.2, -0.1, 1.0));
  const std::vector<std::array<P3, 3>> triangles = Triangles();
  PieceBatch batch;
  PieceBatchResult result;
  int withPiece = 0;
  for (std::size_t first = 0; first < triangles.size(); first += kPieceBatchSize) {
    batch.count =
        static_cast<int>(std::min<std::size_t>(kPieceBatchSize, triangles.size() - first));
    for (int j = 0; j < batch.count; ++j) {
      Load(batch.ax, batch.ay, batch.az, j, triangles[first + j][0]);
      Load(batch.bx, batch.by, batch.bz, j, triangles[first + j][1]);
      Load(batch.cx, batch.cy, batch.cz, j, triangles[first + j][2]);
    }
    MakeTrianglePieces(batch, origin, direction, 1e-6, result);
    for (int j = 0; j < batch.count; ++j) {
      const std::array<P3, 3>& t = triangles[first + j];
      HyperbolicPiece expected;
      const bool has = MakeTrianglePiece(t[0], t[1], t[2], origin, direction, 1e-6, expected);
      ASSERT_EQ(result.valid[j] != 0.0, has) << "triangle " << first + j;
      if (has) {
        ++withPiece;
        ASSERT_TRUE(SameBits(result.Piece(j), expected)) << "triangle " << first + j;
      }
    }
  }
  EXPECT_GT(withPiece, 1000);
}

TEST(PieceBatchTest, SegmentPiecesAreBitForBitThoseOfTheScalarFunction) {
  const P3 origin(0, 0, 0), direction(0, 0, 1);
  std::vector<std::array<P3, 3>> segments = Triangles();
  segments.push_back({P3(0, 0, 1), P3(0, 0, 5), P3()});  // on the axis
  segments.push_back({P3(1, 0, 3), P3(1, 0, 3), P3()});  // a point
  PieceBatch batch;
  PieceBatchResult result;
  for (std::size_t first = 0; first < segments.size(); first += kPieceBatchSize) {
    batch.count = static_cast<int>(std::min<std::size_t>(kPieceBatchSize, segments.size() - first));
    for (int j = 0; j < batch.count; ++j) {
      Load(batch.ax, batch.ay, batch.az, j, segments[first + j][0]);
      Load(batch.bx, batch.by, batch.bz, j, segments[first + j][1]);
    }
    MakeSegmentPieces(batch, origin, direction, 1e-6, result);
    for (int j = 0; j < batch.count; ++j) {
      const HyperbolicPiece expected =
          MakeSegmentPiece(segments[first + j][0], segments[first + j][1], origin, direction, 1e-6);
      ASSERT_EQ(result.valid[j], 1.0);
      ASSERT_TRUE(SameBits(result.Piece(j), expected)) << "segment " << first + j;
    }
  }
}

}  // namespace
