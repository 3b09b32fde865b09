#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "IwVector3d.h"

namespace Orvant {
namespace tracer {

// Points of the XY plane in a grid of square cells: the points within a distance
// of at most the cell size of a query point lie in its cell or the eight around it,
// so such a query costs about the number of points nearby, not of all points.
// Coordinates are binned by x and y; distances are full 3D distances.
class PointGrid {
  public:
    // `cell` > 0, in model units; the points are copied.
    PointGrid(const std::vector<IwVector3d>& points, double cell);

    const IwVector3d& Point(std::size_t k) const { return points[k]; }
    std::size_t Size() const { return points.size(); }

    // The indices of every point within `distance` (at most the cell size) of `p`,
    // in increasing order.
    std::vector<std::size_t> Near(const IwVector3d& p, double distance) const;

  private:
    std::int64_t Coordinate(double v) const;
    static std::uint64_t Combine(std::int64_t x, std::int64_t y);

    double cell;
    std::vector<IwVector3d> points;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells;
};

}  // namespace tracer
}  // namespace Orvant
