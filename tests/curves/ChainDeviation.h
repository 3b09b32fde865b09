#pragma once
// Two-sided deviation of two curve chains, measured densely: every curve is sampled
// at points no farther apart than a step, each side's samples form a polyline, and
// the largest distance of a sample of one side from the polyline of the other is
// found through a uniform grid. Lines and arcs are sampled from their exact
// parameters (IwCurve::IsLine, IwCurve::IsArc), other curves through the kit's
// evaluation. Used by the tests and the benchmark of the curve approximation.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "IwCircle.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "IwTA.h"

namespace curvetest {

struct Sample2 {
    double x;
    double y;
};

// Dense points of one curve, in parameter order, no two neighbours farther apart
// than `step` (up to a cap of points per curve).
inline void SampleCurve(IwCurve* curve, double step, std::vector<Sample2>& out) {
    constexpr double kPiHere = 3.14159265358979323846;
    constexpr size_t kMaxPoints = 4000000;
    if (curve->IsKindOf(IwCircle_TYPE)) {
        IwAxis2Placement frame;
        double radius = 0, a0 = 0, a1 = 0;
        if (curve->IsArc(5, 1e-9, frame, radius, a0, a1)) {
            const double sweep = (a1 - a0) * kPiHere / 180.0;
            const size_t n = std::min(kMaxPoints, static_cast<size_t>(std::ceil(radius * std::fabs(sweep) / step)) + 1);
            for (size_t i = 0; i <= n; ++i) {
                const double a = a0 * kPiHere / 180.0 + sweep * static_cast<double>(i) / static_cast<double>(n);
                const IwVector3d p = frame.GetOrigin() + frame.GetXAxis() * (radius * std::cos(a)) +
                                     frame.GetYAxis() * (radius * std::sin(a));
                out.push_back({p.x(), p.y()});
            }
            return;
        }
    }
    if (curve->IsKindOf(IwLine_TYPE)) {
        IwVector3d a, b;
        if (curve->GetEnds(a, b) == IW_SUCCESS) {
            const size_t n = std::min(kMaxPoints, static_cast<size_t>(std::ceil((b - a).Length() / step)) + 1);
            for (size_t i = 0; i <= n; ++i) {
                const IwVector3d p = a + (b - a) * (static_cast<double>(i) / static_cast<double>(n));
                out.push_back({p.x(), p.y()});
            }
            return;
        }
    }
    // Any other curve: parameter-uniform start, halved where neighbours lie apart.
    const IwExtent1d interval = curve->GetNaturalInterval();
    struct Node {
        double t;
        IwVector3d p;
    };
    auto at = [&](double t) {
        IwVector3d p;
        curve->EvaluatePoint(t, p);
        return Node{t, p};
    };
    std::vector<Node> pending;
    const int coarse = 64;
    Node previous = at(interval.GetMin());
    out.push_back({previous.p.x(), previous.p.y()});
    for (int i = 1; i <= coarse; ++i) {
        pending.push_back(at(interval.Evaluate(static_cast<double>(i) / coarse)));
        std::reverse(pending.begin(), pending.end());
        while (!pending.empty()) {
            const Node& next = pending.back();
            if ((next.p - previous.p).Length() > step && next.t - previous.t > 1e-15 && out.size() < kMaxPoints) {
                pending.push_back(at(0.5 * (previous.t + next.t)));
                continue;
            }
            previous = next;
            out.push_back({previous.p.x(), previous.p.y()});
            pending.pop_back();
        }
    }
}

// The samples of a chain, one polyline per curve.
struct SampledChain {
    std::vector<Sample2> points;
    std::vector<size_t> curveStart;  // index of each curve's first point, then the end
};

inline SampledChain SampleChain(const IwTA<IwCurve*>& chain, double step) {
    SampledChain sampled;
    for (ULONG i = 0; i < chain.GetSize(); ++i) {
        sampled.curveStart.push_back(sampled.points.size());
        SampleCurve(chain[i], step, sampled.points);
    }
    sampled.curveStart.push_back(sampled.points.size());
    return sampled;
}

// Distances from points to the polylines of a sampled chain.
class PolylineDistance {
  public:
    PolylineDistance(const SampledChain& chain, double cell) : m_chain(chain), m_cell(cell) {
        for (size_t c = 0; c + 1 < chain.curveStart.size(); ++c) {
            for (size_t i = chain.curveStart[c]; i + 1 < chain.curveStart[c + 1]; ++i) {
                m_segments.push_back(i);
                const Sample2& a = chain.points[i];
                const Sample2& b = chain.points[i + 1];
                const int64_t x0 = Cell(std::min(a.x, b.x)), x1 = Cell(std::max(a.x, b.x));
                const int64_t y0 = Cell(std::min(a.y, b.y)), y1 = Cell(std::max(a.y, b.y));
                for (int64_t x = x0; x <= x1; ++x)
                    for (int64_t y = y0; y <= y1; ++y) m_grid[Key(x, y)].push_back(i);
            }
            // A curve sampled into one point (a point-like curve) is a segment of length 0.
            if (chain.curveStart[c + 1] - chain.curveStart[c] == 1) {
                const size_t i = chain.curveStart[c];
                m_points.push_back(i);
                m_grid[Key(Cell(chain.points[i].x), Cell(chain.points[i].y))].push_back(i | kPointFlag);
            }
        }
    }

    // Distance of (x, y) from the chain: exact for the polylines.
    double Distance(double x, double y) const {
        const int64_t cx = Cell(x), cy = Cell(y);
        double best = std::numeric_limits<double>::infinity();
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = m_grid.find(Key(cx + dx, cy + dy));
                if (it == m_grid.end()) continue;
                for (size_t s : it->second) best = std::min(best, ToSegment(x, y, s));
            }
        }
        // Within one cell every nearer segment has been seen; beyond, look at all.
        if (best <= m_cell) return best;
        for (size_t s : m_segments) best = std::min(best, ToSegment(x, y, s));
        for (size_t p : m_points) best = std::min(best, ToSegment(x, y, p | kPointFlag));
        return best;
    }

  private:
    static constexpr size_t kPointFlag = size_t(1) << 62;

    int64_t Cell(double v) const { return static_cast<int64_t>(std::floor(v / m_cell)); }
    static int64_t Key(int64_t x, int64_t y) {
        return static_cast<int64_t>((static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(y) & 0xffffffffULL));
    }

    double ToSegment(double x, double y, size_t s) const {
        const bool point = (s & kPointFlag) != 0;
        const size_t i = s & ~kPointFlag;
        const Sample2& a = m_chain.points[i];
        const Sample2& b = point ? a : m_chain.points[i + 1];
        const double ux = b.x - a.x, uy = b.y - a.y;
        const double len2 = ux * ux + uy * uy;
        double f = len2 > 0 ? ((x - a.x) * ux + (y - a.y) * uy) / len2 : 0.0;
        f = std::max(0.0, std::min(1.0, f));
        const double dx = x - (a.x + f * ux), dy = y - (a.y + f * uy);
        return std::sqrt(dx * dx + dy * dy);
    }

    const SampledChain& m_chain;
    double m_cell;
    std::vector<size_t> m_segments;
    std::vector<size_t> m_points;
    std::unordered_map<int64_t, std::vector<size_t>> m_grid;
};

struct Deviation {
    double outputFromInput = 0.0;  // largest distance of an output point from the input
    double inputFromOutput = 0.0;  // largest distance of an input point from the output
    double Max() const { return std::max(outputFromInput, inputFromOutput); }
};

// The two-sided deviation of two chains at the given tolerance, from samples every
// tolerance / samplesPerTolerance (the true largest distance may exceed the
// measured one by half a step), grid cells of one tolerance.
inline Deviation ChainDeviation(const IwTA<IwCurve*>& input, const IwTA<IwCurve*>& output, double tolerance,
                                double samplesPerTolerance = 20.0) {
    const double step = tolerance / samplesPerTolerance;
    const SampledChain in = SampleChain(input, step);
    const SampledChain out = SampleChain(output, step);
    Deviation deviation;
    const PolylineDistance toInput(in, tolerance);
    const PolylineDistance toOutput(out, tolerance);
    for (const Sample2& p : out.points)
        deviation.outputFromInput = std::max(deviation.outputFromInput, toInput.Distance(p.x, p.y));
    for (const Sample2& p : in.points)
        deviation.inputFromOutput = std::max(deviation.inputFromOutput, toOutput.Distance(p.x, p.y));
    if (in.points.empty() != out.points.empty())
        deviation.outputFromInput = deviation.inputFromOutput = std::numeric_limits<double>::infinity();
    return deviation;
}

}  // namespace curvetest
