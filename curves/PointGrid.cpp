/*
 * Bins points by XY cell at construction, then answers a query by scanning the 3x3 block of cells
 * around it and testing real distances. Storing and querying must share the same binning and key,
 * or points would be missed.
 */
#include "PointGrid.h"

#include <algorithm>
#include <cmath>

namespace Orvant {
namespace tracer {

PointGrid::PointGrid(const std::vector<IwVector3d>& points_, double cell_) : cell(cell_), points(points_) {
    for (std::size_t k = 0; k < points.size(); ++k)
        cells[Combine(Coordinate(points[k].x()), Coordinate(points[k].y()))].push_back(k);
}

std::vector<std::size_t> PointGrid::Near(const IwVector3d& p, double distance) const {
    std::vector<std::size_t> found;
    const std::int64_t cx = Coordinate(p.x());
    const std::int64_t cy = Coordinate(p.y());
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const auto it = cells.find(Combine(cx + dx, cy + dy));
            if (it == cells.end()) continue;
            for (std::size_t k : it->second)
                if (points[k].DistanceBetween(p) <= distance) found.push_back(k);
        }
    }
    // Hits arrive cell by cell, so only sorting gives index order.
    std::sort(found.begin(), found.end());
    return found;
}

std::int64_t PointGrid::Coordinate(double v) const {
    // Far outside any model (and for values that are no number) the cells merge
    // into the outermost ones; the distance test stays exact.
    const double c = std::floor(v / cell);
    // The negated comparison also catches NaN. The 4e18 bound stays below the int64 limit, so Near
    // can step one cell further without overflow.
    if (!(c > -4e18)) return static_cast<std::int64_t>(-4e18);
    if (!(c < 4e18)) return static_cast<std::int64_t>(4e18);
    return static_cast<std::int64_t>(c);
}

std::uint64_t PointGrid::Combine(std::int64_t x, std::int64_t y) {
    // Distinct cells may share a key and thus a list.
    return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(y);
}

}  // namespace tracer
}  // namespace Orvant
