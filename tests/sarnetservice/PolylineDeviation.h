#pragma once
// The two-sided deviation of sampled curve chains, for the tests of the line-and-arc
// conversion: plain coordinates only, so that the same measure serves tests that
// sample kit curves and tests that sample Open CASCADE curves read from files.
#include <array>
#include <vector>

namespace linearctest {

using Point3 = std::array<double, 3>;
// One curve sampled densely, in order of its parameter; the segments between
// consecutive samples stand for the curve.
using Polyline = std::vector<Point3>;

// The largest distance of any sample of `from` from the polylines of `to`, capped:
// a point with no segment of `to` within `cap` counts as `cap` (so the answer is at
// most `cap`). A spatial grid keeps dense chains fast. No samples: 0; no segments in
// `to` (and samples in `from`): `cap`.
double MaxDistance(const std::vector<Polyline>& from, const std::vector<Polyline>& to, double cap);

// Both directions: max(MaxDistance(a, b, cap), MaxDistance(b, a, cap)).
double TwoSidedDeviation(const std::vector<Polyline>& a, const std::vector<Polyline>& b, double cap);

// The chord error of a polyline standing for a circle of `radius` sampled every
// `step` of arc length: how much farther from a point a polyline may be than the
// curve itself.
double ChordSagitta(double radius, double step);

}  // namespace linearctest
