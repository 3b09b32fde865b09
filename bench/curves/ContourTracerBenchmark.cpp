// Benchmark of the planar contour tracer on large drawn figures: the host's mutual
// splitting of the curves alone, and the whole tracer (splitting, clean-up, trace).
// The figure: a closed polygon of n short sides around a circle of radius 100, with
// a wiggle so that no two sides are collinear, every side given twice (the copies
// reversed) so that the clean-up has n duplicates to merge, and n/10 strokes across
// the figure's inside that meet its sides. Google Benchmark; see bench/README.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "CurveBuilder.h"
#include "IwLine.h"
#include "PlanarContourTracer.h"
#include "Utilities.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

IwVector3d Corner(int i, int n) {
    const double a = 2.0 * kPi * i / n;
    const double r = 100.0 + ((i % 2 == 0) ? 0.05 : -0.05);
    return IwVector3d(r * std::cos(a), r * std::sin(a), 0.0);
}

std::vector<IwCurve*> Figure(IwContext& context, int n) {
    std::vector<IwCurve*> curves;
    const auto line = [&](const IwVector3d& a, const IwVector3d& b) {
        IwLine* l = nullptr;
        IwLine::CreateLineSegment(context, 3, a, b, l, nullptr);
        curves.push_back(l);
    };
    for (int i = 0; i < n; ++i) line(Corner(i, n), Corner(i + 1, n));
    for (int i = 0; i < n; ++i) line(Corner(i + 1, n), Corner(i, n));
    // Chords from side to side, short and apart, inside the polygon.
    for (int i = 0; i < n / 10; ++i) {
        const IwVector3d a = Corner(10 * i, n);
        line(a, a * 0.98);
    }
    return curves;
}

void DeleteAll(const std::vector<IwCurve*>& curves) {
    for (IwCurve* c : curves) delete c;
}

void BM_SplitCurvesWithEachOther(benchmark::State& state) {
    IwContext context;
    const std::vector<IwCurve*> curves = Figure(context, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto groups = Orvant::CurveBuilder::SplitCurvesWithEachOther(curves);
        state.PauseTiming();
        for (const auto& group : groups)
            for (const auto& piece : group) delete piece.first;
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    DeleteAll(curves);
}

void BM_TraceContour(benchmark::State& state) {
    IwContext context;
    const std::vector<IwCurve*> curves = Figure(context, static_cast<int>(state.range(0)));
    size_t chain = 0;
    for (auto _ : state) {
        Orvant::PlanarContourTracer tracer(curves, false);
        chain = tracer.TraceContour().size();
        state.PauseTiming();
        DeleteAll(tracer.GetCurves());
        state.ResumeTiming();
    }
    state.counters["chain"] = static_cast<double>(chain);
    state.SetComplexityN(state.range(0));
    DeleteAll(curves);
}

}  // namespace

BENCHMARK(BM_SplitCurvesWithEachOther)
    ->RangeMultiplier(2)
    ->Range(1000, 8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_TraceContour)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
