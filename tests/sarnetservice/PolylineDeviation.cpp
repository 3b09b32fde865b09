#include "PolylineDeviation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace linearctest {
namespace {

struct Segment {
    Point3 a;
    Point3 b;
};

double DistanceToSegment(const Point3& p, const Segment& s) {
    double ab[3];
    double ap[3];
    double abab = 0.0;
    double abap = 0.0;
    for (int k = 0; k < 3; ++k) {
        ab[k] = s.b[k] - s.a[k];
        ap[k] = p[k] - s.a[k];
        abab += ab[k] * ab[k];
        abap += ab[k] * ap[k];
    }
    const double t = abab > 0.0 ? std::clamp(abap / abab, 0.0, 1.0) : 0.0;
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double d = ap[k] - t * ab[k];
        d2 += d * d;
    }
    return std::sqrt(d2);
}

// Segments binned into cubic cells of side `cell`: every cell that a segment's box,
// grown by the cell size, touches lists it, so the cell of a point lists every
// segment within one cell size of it.
class SegmentGrid {
  public:
    SegmentGrid(const std::vector<Polyline>& polylines, double cell) : m_cell(cell) {
        for (const Polyline& line : polylines) {
            if (line.size() == 1) Add({line[0], line[0]});
            for (std::size_t i = 1; i < line.size(); ++i) Add({line[i - 1], line[i]});
        }
    }

    bool Empty() const { return m_segments.empty(); }

    // Distance of `p` from the nearest listed segment, or `cap` when none is nearer
    // (cap must not exceed the cell size).
    double Distance(const Point3& p, double cap) const {
        const auto it = m_cells.find(Key(Index(p[0]), Index(p[1]), Index(p[2])));
        double best = cap;
        if (it == m_cells.end()) return best;
        for (std::size_t index : it->second) best = std::min(best, DistanceToSegment(p, m_segments[index]));
        return best;
    }

  private:
    std::int64_t Index(double x) const { return static_cast<std::int64_t>(std::floor(x / m_cell)); }
    static std::uint64_t Key(std::int64_t i, std::int64_t j, std::int64_t k) {
        const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v) & 0x1FFFFFu; };
        return (u(i) << 42) | (u(j) << 21) | u(k);
    }

    // Long segments are listed in pieces no longer than a cell, so that a diagonal
    // one does not fill its whole box with entries.
    void Add(const Segment& whole) {
        double length2 = 0.0;
        for (int k = 0; k < 3; ++k) length2 += (whole.b[k] - whole.a[k]) * (whole.b[k] - whole.a[k]);
        const auto pieces = static_cast<std::size_t>(std::ceil(std::sqrt(length2) / m_cell));
        if (pieces <= 1) {
            AddPiece(whole);
            return;
        }
        Point3 from = whole.a;
        for (std::size_t i = 1; i <= pieces; ++i) {
            Point3 to = whole.b;
            if (i < pieces)
                for (int k = 0; k < 3; ++k)
                    to[k] = whole.a[k] + (whole.b[k] - whole.a[k]) * (static_cast<double>(i) / pieces);
            AddPiece({from, to});
            from = to;
        }
    }

    void AddPiece(const Segment& s) {
        const std::size_t index = m_segments.size();
        m_segments.push_back(s);
        std::int64_t lo[3];
        std::int64_t hi[3];
        for (int k = 0; k < 3; ++k) {
            lo[k] = Index(std::min(s.a[k], s.b[k]) - m_cell);
            hi[k] = Index(std::max(s.a[k], s.b[k]) + m_cell);
        }
        for (std::int64_t i = lo[0]; i <= hi[0]; ++i)
            for (std::int64_t j = lo[1]; j <= hi[1]; ++j)
                for (std::int64_t k = lo[2]; k <= hi[2]; ++k) m_cells[Key(i, j, k)].push_back(index);
    }

    double m_cell;
    std::vector<Segment> m_segments;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_cells;
};

}  // namespace

double MaxDistance(const std::vector<Polyline>& from, const std::vector<Polyline>& to, double cap) {
    const SegmentGrid grid(to, cap);
    double worst = 0.0;
    for (const Polyline& line : from)
        for (const Point3& p : line) worst = std::max(worst, grid.Empty() ? cap : grid.Distance(p, cap));
    return worst;
}

double TwoSidedDeviation(const std::vector<Polyline>& a, const std::vector<Polyline>& b, double cap) {
    return std::max(MaxDistance(a, b, cap), MaxDistance(b, a, cap));
}

double ChordSagitta(double radius, double step) {
    const double half = std::min(step / (2.0 * radius), 3.14159265358979323846 / 2.0);
    return radius * (1.0 - std::cos(half));
}

}  // namespace linearctest
