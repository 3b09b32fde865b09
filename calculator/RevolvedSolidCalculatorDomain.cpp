// Steps r0 and r1 of RevolvedSolidCalculator: the local frame and domain of the input, and the
// intersection of the axis with the solid by ray casting.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Box.h"
#include "CalculatorConstants.h"
#include "IntersectLineTriangle.h"
#include "MakeOrthonormalFrame.h"
#include "ProjectToPlaneFrame.h"
#include "RevolvedSolidCalculator.h"
#include "SameIntersections.h"
#include "TraceLog.h"

bool RevolvedSolidCalculator::ComputeDomainInterval() {
    // Only points that a triangle corner or a segment end names enter the domain. The marks
    // are kept storage of the calculator: a repeated calculation allocates nothing here.
    std::vector<std::uint8_t>& used = usedScratch;
    used.assign(points.size(), 0);
    // Through a plain pointer: a byte store through the vector could change the vector itself
    // as far as the compiler knows, which would reload its data pointer at every store.
    std::uint8_t* const marks = used.data();
    for (const Point<int, 3>& triangle : triangles) {
        marks[triangle[0]] = 1;
        marks[triangle[1]] = 1;
        marks[triangle[2]] = 1;
    }
    for (const std::pair<int, int>& segment : segments) {
        marks[segment.first] = 1;
        marks[segment.second] = 1;
    }
    frameW = direction;
    MakeOrthonormalFrame(frameU, frameV, frameW);
    // The frame and the box as locals, for the same reason: a store into the box could change
    // the frame's members.
    const Point<double, 3> u = frameU, v = frameV, w = frameW, o = origin;
    Box<double, 3> box;
    bool finite = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!marks[i]) continue;
        const Point<double, 3> p = points[i] - o;
        const Point<double, 3> local(Dot(p, u), Dot(p, v), Dot(p, w));
        finite = finite & std::isfinite(local[0]) & std::isfinite(local[1]) & std::isfinite(local[2]);
        box.AddPoint(local);
    }
    localBox = box;
    return finite;
}

Point<double, 2> RevolvedSolidCalculator::GetDomainInterval() const {
    return Point<double, 2>(localBox.min[2], localBox.max[2]);
}

std::vector<double> RevolvedSolidCalculator::IntersectAxisWithSolid() {
    std::vector<LineHit> hits;
    bool decided = ProbeAxisIntersections(origin, direction, step, hits);
    std::vector<double> transitions;
    if (decided) {
        // Depth walk: the axis is inside the solid where the depth is 1.
        int depth = 0;
        for (const LineHit& hit : hits) {
            const int before = depth;
            depth += hit.entering ? 1 : -1;
            if (depth < 0) decided = false;
            if ((before == 0 && depth == 1) || (before == 1 && depth == 0)) transitions.push_back(hit.t);
        }
        if (depth != 0) decided = false;
    }
    if (!decided) {
        TraceLog("ERROR: failed to intersect rotation axis with input solid!\n");
        const Point<double, 2> domain = GetDomainInterval();
        transitions.assign({domain[0], domain[1]});
    }

    std::vector<double> result;
    for (std::size_t i = 0; i + 1 < transitions.size(); i += 2) {
        const double lo = transitions[i] - kAxisIntervalWidening;
        const double hi = transitions[i + 1] + kAxisIntervalWidening;
        if (result.empty() || lo > result.back()) {
            result.push_back(lo);
            result.push_back(hi);
        } else {
            result.back() = hi;
        }
    }
    return result;
}

bool RevolvedSolidCalculator::ProbeAxisIntersections(const Point<double, 3>& lineOrigin,
                                                     const Point<double, 3>& lineDirection, double probeRadius,
                                                     std::vector<LineHit>& hits) const {
    Point<double, 3> u;
    Point<double, 3> v;
    MakeOrthonormalFrame(u, v, lineDirection);

    Point<double, 3> probes[kProbeCount];
    probes[0] = lineOrigin;
    for (int k = 0; k < kProbeRingCount; ++k) {
        const double theta = k * kFullTurn / static_cast<double>(kProbeRingCount);
        probes[1 + k] = lineOrigin + probeRadius * (std::cos(theta) * u + std::sin(theta) * v);
    }

    // Candidates: triangles whose box in the (u, v) plane meets the square of half-width
    // probeRadius around the axis (boxes that only touch count).
    const Point<double, 2> center = ProjectToPlaneFrame(PlaneFrame{&u, &v}, lineOrigin);
    const Box<double, 2> square(center - Point<double, 2>(probeRadius), center + Point<double, 2>(probeRadius));
    // The (u, v) coordinates of every point, computed once: a point is a corner of several
    // triangles (kept storage of the calculator, like the marks of step r0).
    std::vector<Point<double, 2>>& plane = planeScratch;
    plane.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) plane[i] = Point<double, 2>(Dot(points[i], u), Dot(points[i], v));
    std::vector<Point<int, 3>> candidates;
    for (const Point<int, 3>& triangle : triangles) {
        // The triangle's box in the (u, v) plane: the component-wise minimum and maximum over its
        // corners, the first corner first.
        double lowU = 0.0, highU = 0.0, lowV = 0.0, highV = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double pu = plane[triangle[c]][0];
            const double pv = plane[triangle[c]][1];
            if (c == 0) {
                lowU = highU = pu;
                lowV = highV = pv;
            } else {
                lowU = lowU > pu ? pu : lowU;
                highU = pu > highU ? pu : highU;
                lowV = lowV > pv ? pv : lowV;
                highV = pv > highV ? pv : highV;
            }
        }
        if (square.Overlaps(Box<double, 2>(Point<double, 2>(lowU, lowV), Point<double, 2>(highU, highV))))
            candidates.push_back(triangle);
    }

    std::vector<LineHit> probeHits[kProbeCount];
    for (int i = 0; i < kProbeCount; ++i)
        probeHits[i] = IntersectLineWithTriangles(probes[i], lineDirection, &candidates);

    // Consensus: the probe with an even hit count that most probes agree with; on a tie the
    // earlier probe (the axis itself first) wins.
    const double agreement = kProbeAgreementSteps * probeRadius;
    int bestCount = -1;
    int bestProbe = -1;
    for (int i = 0; i < kProbeCount; ++i) {
        if (probeHits[i].size() % 2 != 0) continue;
        int agree = 0;
        for (int j = 0; j < kProbeCount; ++j)
            if (SameIntersections(probeHits[j], probeHits[i], agreement)) ++agree;
        if (agree > bestCount) {
            bestCount = agree;
            bestProbe = i;
        }
    }
    if (bestProbe < 0) return false;
    hits = probeHits[bestProbe];
    return true;
}

std::vector<LineHit> RevolvedSolidCalculator::IntersectLineWithTriangles(
    const Point<double, 3>& linePoint, const Point<double, 3>& lineDirection,
    const std::vector<Point<int, 3>>* candidates) const {
    const std::vector<Point<int, 3>>& tested = candidates != nullptr ? *candidates : triangles;
    std::vector<LineHit> hits;
    for (const Point<int, 3>& triangle : tested) {
        double t;
        bool entering;
        if (IntersectLineTriangle(linePoint, lineDirection, points[triangle[0]], points[triangle[1]],
                                  points[triangle[2]], kRayEpsilon, t, entering))
            hits.push_back(LineHit{t, entering});
    }
    std::sort(hits.begin(), hits.end());

    // One hit per flag where several triangles report (nearly) the same crossing.
    double lastKept[2] = {kHitThinningStart, kHitThinningStart};
    std::vector<LineHit> kept;
    kept.reserve(hits.size());
    for (const LineHit& hit : hits) {
        double& last = lastKept[hit.entering ? 1 : 0];
        if (hit.t - last > kHitThinningDistance) {
            kept.push_back(hit);
            last = hit.t;
        }
    }
    return kept;
}
