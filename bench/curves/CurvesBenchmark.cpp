// Converts a corpus of planar chains to lines and arcs the way the line-and-arc
// handler does (small fillets removed first, then the line-and-arc pass, both with
// epsilon = tolerance / 10 and the chain's closed flag) and prints, per chain and in
// total: input curves, output lines and arcs, the two-sided deviation measured
// densely (as a multiple of the fit tolerance) and the time of the two passes.
//
//   curves_bench [repetitions]     (default 3; the time is the fastest run)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ChainDeviation.h"
#include "CircularArcsApproximator.h"
#include "CurveConstants.h"
#include "CurveFixtures.h"
#include "SmallFilletRemover.h"

using namespace curvetest;

namespace {

constexpr double kTolerance = 0.01;  // millimetres, a usual fit tolerance for turning

// The flag and the builder must agree, because Convert hands closed to both passes while the
// curves come from build alone.
struct Chain {
    std::string name;
    bool closed;
    // Called once per repetition, so every timed run starts from newly built curves.
    std::function<void(IwContext&, CurveArray&)> build;
};

// The point at polar angle t (radians) and radius r about the origin.
IwVector3d Polar(double r, double t) { return P(r * std::cos(t), r * std::sin(t)); }

// Radius of a cam: a base circle of 20 with one smooth lobe of lift 6.
double CamRadius(double t) {
    // The remainder maps t into -pi..pi, which keeps the lobe whole around t = 0: 355 degrees
    // counts as -5. Without it the samples just below 2 pi would miss the rising flank. At t = pi
    // the lobe has decayed to about 5e-6, so the two sides meet there almost smoothly.
    const double lobe = std::exp(-std::pow((std::remainder(t, 2 * kPi)) / 0.9, 2.0));
    return 20.0 + 6.0 * lobe;
}

// Radius of a gear-like outline: 24 rounded teeth of height 2.4 on radius 30.
double GearRadius(double t) { return 30.0 + 1.2 * std::tanh(3.0 * std::sin(24.0 * t)); }

std::vector<IwVector3d> PolarPoints(const std::function<double(double)>& radius, int count) {
    std::vector<IwVector3d> points;
    for (int i = 0; i < count; ++i) {
        // The last point stays one step short of the full turn, so the start is not repeated; with
        // 72 points the step is 5 degrees.
        const double t = 2 * kPi * i / count;
        points.push_back(Polar(radius(t), t));
    }
    return points;
}

// A turned-part profile in the upper half plane (the X axis is the turning axis):
// `corners` joined by lines; each corner gets a fillet of `fillets[k]` (0: sharp) or
// a 45-degree chamfer of that leg length when negative.
void TurnedProfile(IwContext& c, const std::vector<IwVector3d>& corners, const std::vector<double>& fillets,
                   bool closed, CurveArray& out) {
    const size_t n = corners.size();
    // ends[k] is where the line arriving at corner k stops and starts[k] where the line leaving it
    // begins. Both stay on the corner when it is sharp; a fillet or chamfer moves them apart and
    // rounds[k] fills the gap.
    std::vector<IwVector3d> starts(n), ends(n);
    std::vector<IwCurve*> rounds(n, nullptr);
    for (size_t k = 0; k < n; ++k) {
        starts[k] = corners[k];
        ends[k] = corners[k];
    }
    for (size_t k = 0; k < n; ++k) {
        // The end corners of an open chain have only one neighbour, so their entries in fillets
        // are ignored.
        if (!closed && (k == 0 || k + 1 == n)) continue;
        const IwVector3d prev = corners[(k + n - 1) % n], here = corners[k], next = corners[(k + 1) % n];
        // Neighbouring corners must differ, since a zero length would make the directions NaN.
        const IwVector3d din = (here - prev) / (here - prev).Length();
        const IwVector3d dout = (next - here) / (next - here).Length();
        const double size = fillets[k];
        if (size == 0) continue;
        // Signed angle between the two directions: positive for a left turn, negative for a right
        // turn. The side of the centre and the sweep of the arc both follow from this sign.
        const double turn = std::atan2(din.Cross(dout).z(), din.Dot(dout));
        if (size < 0) {
            // size is negative here, so -size is the leg. Equal legs give 45 degrees only at a
            // right-angled corner.
            ends[k] = here - din * (-size);
            starts[k] = here + dout * (-size);
            rounds[k] = Line(c, ends[k], starts[k]);
            continue;
        }
        // Distance from the corner to the tangent points, r * tan(turn / 2); at a right angle it
        // equals the radius. The cut-backs at both ends of an edge must together be shorter than
        // that edge, or its line would run backwards.
        const double back = size * std::tan(std::fabs(turn) / 2.0);
        ends[k] = here - din * back;
        starts[k] = here + dout * back;
        // The normal points to the inner side of the bend, left of the travel direction for a left
        // turn and right of it otherwise, so the arc is tangent to both lines.
        const IwVector3d normal = turn > 0 ? P(-din.y(), din.x()) : P(din.y(), -din.x());
        const IwVector3d centre = ends[k] + normal * size;
        const IwVector3d a = ends[k] - centre, b = starts[k] - centre;
        double a0 = std::atan2(a.y(), a.x()) * 180.0 / kPi;
        double a1 = std::atan2(b.y(), b.x()) * 180.0 / kPi;
        // atan2 jumps at 180 degrees, so the end angle is shifted by a full turn where needed to
        // sweep in the direction of the turn. At the shaft's corner (45, 11) with radius 1 the
        // centre is (46, 12) and the angles are 180 and -90; -90 becomes 270, a quarter turn
        // instead of three quarters backwards.
        if (turn > 0 && a1 < a0) a1 += 360.0;
        if (turn < 0 && a1 > a0) a1 -= 360.0;
        rounds[k] = Arc(c, centre, size, a0, a1);
    }
    // Curves are added head to tail: the line leaving corner k, then the rounding of the next
    // corner. A closed chain therefore ends with the rounding of corner 0, and an open one with
    // the line into its last corner.
    for (size_t k = 0; k < n; ++k) {
        if (!closed && k + 1 == n) break;
        const size_t j = (k + 1) % n;
        out.Add(Line(c, starts[k], ends[j]));
        if (rounds[j] != nullptr) out.Add(rounds[j]);
    }
}

std::vector<Chain> Corpus() {
    std::vector<Chain> corpus;
    corpus.push_back({"cam (one closed B-spline)", true,
                      [](IwContext& c, CurveArray& in) { in.Add(Interpolate(c, PolarPoints(CamRadius, 72), true)); }});
    corpus.push_back({"gear-like outline (one closed B-spline)", true, [](IwContext& c, CurveArray& in) {
                          // 384 points, 16 for each of the 24 teeth.
                          in.Add(Interpolate(c, PolarPoints(GearRadius, 24 * 16), true));
                      }});
    corpus.push_back({"turned shaft (fillets r0.004, chamfers, groove)", false, [](IwContext& c, CurveArray& in) {
                          TurnedProfile(c,
                                        {P(0, 0), P(0, 10), P(20, 10), P(20, 14), P(45, 14), P(45, 11), P(50, 11),
                                         P(50, 14), P(80, 14), P(80, 8), P(100, 8), P(100, 0)},
                                        {0, -0.5, 0.004, 0.004, 0.004, 1.0, 1.0, 0.004, -1.0, 0.004, -0.5, 0}, false,
                                        in);
                      }});
    corpus.push_back({"turned bushing (closed, fillets r0.003..r2)", true, [](IwContext& c, CurveArray& in) {
                          TurnedProfile(
                              c, {P(0, 6), P(30, 6), P(30, 9), P(26, 9), P(26, 12), P(12, 12), P(12, 15), P(0, 15)},
                              {0.003, 0.003, -0.4, 2.0, 0.003, 0.005, -0.8, 0.003}, true, in);
                      }});
    corpus.push_back({"circle r50, 10000 chords", true, [](IwContext& c, CurveArray& in) {
                          std::vector<IwVector3d> points;
                          // Each chord leaves the true circle by only 50 * (1 - cos(pi / 10000)),
                          // about 2.5e-6, far below the fit tolerance.
                          for (int i = 0; i < 10000; ++i) points.push_back(Polar(50.0, 2 * kPi * i / 10000));
                          AppendPolyline(c, points, true, in.curves);
                      }});
    corpus.push_back({"arc r80 of 120 deg, 10000 chords", false, [](IwContext& c, CurveArray& in) {
                          std::vector<IwVector3d> points;
                          // Both ends are included, so 10001 points from 30 to 150 degrees make
                          // 10000 chords.
                          for (int i = 0; i <= 10000; ++i)
                              points.push_back(Polar(80.0, kPi / 6 + 2 * kPi / 3 * i / 10000));
                          AppendPolyline(c, points, false, in.curves);
                      }});
    corpus.push_back({"cam spline sampled, 10000 chords", true, [](IwContext& c, CurveArray& in) {
                          IwBSplineCurve* cam = Interpolate(c, PolarPoints(CamRadius, 72), true);
                          const IwExtent1d interval = cam->GetNaturalInterval();
                          std::vector<IwVector3d> points;
                          for (int i = 0; i < 10000; ++i) {
                              IwVector3d p;
                              // Samples are evenly spaced in the parameter, not in arc length, and
                              // stop before the interval's end, where the closed curve returns to
                              // its start.
                              cam->EvaluatePoint(interval.Evaluate(i / 10000.0), p);
                              points.push_back(p);
                          }
                          // The spline is only sampled and never joins the chain, so it is freed
                          // here.
                          delete cam;
                          AppendPolyline(c, points, true, in.curves);
                      }});
    return corpus;
}

struct Result {
    long status = 0;
    int inputCurves = 0, afterFillets = 0, lines = 0, arcs = 0, others = 0;
    double deviation = 0.0;  // as a multiple of the tolerance
    double arcPassDeviation = 0.0;
    double seconds = 0.0;
};

Result Convert(const Chain& chain, int repetitions) {
    Result result;
    IwContext context;
    for (int rep = 0; rep < repetitions; ++rep) {
        // These arrays last for one repetition and are gone before the live-object check after the
        // loop.
        CurveArray input, filleted, output;
        chain.build(context, input);
        CurveArray original;
        // Copies are taken before the passes run, so the deviation is measured against curves that
        // were never handed to them.
        for (ULONG i = 0; i < input.Size(); ++i) {
            IwCurve* copy = nullptr;
            input[i]->Copy(context, copy);
            original.Add(copy);
        }
        // The clock covers constructing, running and destroying both pass objects, but not
        // building, copying or measuring.
        const auto start = std::chrono::steady_clock::now();
        long status = kStatusSuccess;
        {
            Orvant::SmallFilletRemover remover(context, kTolerance);
            remover.SetEpsilon(kTolerance / 10.0);
            status = remover.Run(input.curves, filleted.curves, chain.closed);
        }
        // When the first pass fails, its status is kept and output stays empty.
        if (status == kStatusSuccess) {
            Orvant::CircularArcsApproximator approximator(context, kTolerance);
            approximator.SetEpsilon(kTolerance / 10.0);
            status = approximator.Run(filleted.curves, output.curves, chain.closed);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The first run must set the value, as the minimum with the initial 0 would stay 0.
        result.seconds = rep == 0 ? seconds : std::min(result.seconds, seconds);
        result.status = status;
        // Counts and deviations come from the last repetition only.
        if (rep + 1 < repetitions) continue;

        result.inputCurves = static_cast<int>(original.Size());
        result.afterFillets = static_cast<int>(filleted.Size());
        for (ULONG i = 0; i < output.Size(); ++i) {
            if (output[i]->IsKindOf(IwLine_TYPE))
                ++result.lines;
            else if (output[i]->IsKindOf(IwCircle_TYPE))
                ++result.arcs;
            else
                ++result.others;
        }
        // A deviation of 0.005 is reported as 0.5.
        result.deviation = ChainDeviation(original.curves, output.curves, kTolerance, 50.0).Max() / kTolerance;
        result.arcPassDeviation = ChainDeviation(filleted.curves, output.curves, kTolerance, 50.0).Max() / kTolerance;
    }
    if (context.GetLiveObjectCount() != 0) std::printf("  (%zu kit objects leaked)\n", context.GetLiveObjectCount());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, which is raised to one run.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("fit tolerance %.3g, fastest of %d runs, deviation sampled every tolerance / 50\n\n", kTolerance,
                repetitions);
    std::printf("%-48s %6s %6s %6s %5s %5s %9s %9s %9s\n", "chain", "input", "sharp", "lines", "arcs", "other",
                "dev/tol", "arcs/tol", "ms");
    Result total;
    double worst = 0.0, worstArcPass = 0.0;
    bool allSucceeded = true;
    for (const Chain& chain : Corpus()) {
        const Result r = Convert(chain, repetitions);
        // A failed chain still gets its row and the rest still run; the failure shows in the exit
        // code.
        allSucceeded = allSucceeded && r.status == kStatusSuccess;
        std::printf("%-48s %6d %6d %6d %5d %5d %9.4f %9.4f %9.2f%s\n", chain.name.c_str(), r.inputCurves,
                    r.afterFillets, r.lines, r.arcs, r.others, r.deviation, r.arcPassDeviation, r.seconds * 1e3,
                    r.status == kStatusSuccess ? "" : "  FAILED");
        total.inputCurves += r.inputCurves;
        total.afterFillets += r.afterFillets;
        total.lines += r.lines;
        total.arcs += r.arcs;
        total.others += r.others;
        total.seconds += r.seconds;
        // Deviations do not add up, so the total row shows the largest of each.
        worst = std::max(worst, r.deviation);
        worstArcPass = std::max(worstArcPass, r.arcPassDeviation);
    }
    std::printf("%-48s %6d %6d %6d %5d %5d %9.4f %9.4f %9.2f\n", "total (deviation: worst chain)", total.inputCurves,
                total.afterFillets, total.lines, total.arcs, total.others, worst, worstArcPass, total.seconds * 1e3);
    std::printf(
        "\ninput: curves of the chain; sharp: after small fillet removal; dev/tol: output against the\n"
        "input; arcs/tol: output against the fillet pass's result (the line-and-arc pass alone).\n");
    return allSucceeded ? 0 : 1;
}
