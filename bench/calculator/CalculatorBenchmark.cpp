// Benchmark of the revolved solid calculator on generated meshes of a turned part.
//
// For each size it measures CalculateCurves and CalculatePolylines, the step times of the
// timing registry, the piece count, the number of profile evaluations, the peak heap memory
// per triangle, and two reference figures of the same run: a floor pass that reads every
// triangle's three points once and sums them, and a brute-force evaluator that answers the
// fit's profile queries by scanning every piece. A summary table with the ratios follows the
// benchmark output.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ApproximateProfiles.h"
#include "CalculateGrid.h"
#include "CalculateProfileCurves.h"
#include "CalculatorConstants.h"
#include "IntervalTree.h"
#include "ProfileEvaluator.h"
#include "RevolvedSolidCalculator.h"
#include "TessellatedTurnedPart.h"
#include "TimingRegistry.h"
#include "TurnedPartMesh.h"

// ---- Heap accounting: current and peak bytes of every operator new of the process. ----

namespace {
std::atomic<long long> gHeapBytes{0};
std::atomic<long long> gHeapPeak{0};

void CountAllocation(void* p) {
    const long long now = gHeapBytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = gHeapPeak.load(std::memory_order_relaxed);
    while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {}
}
void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    CountAllocation(p);
    return p;
}
void Release(void* p) noexcept {
    if (p == nullptr) return;
    gHeapBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

// Calculator settings of a turned part of length 100: slices of 0.05, fit tolerance 0.01,
// minimal step 0.0005 (half a modelling tolerance of 0.001).
constexpr double kStep = 0.05;
constexpr double kTolerance = 0.01;
constexpr double kMinStep = 0.0005;
// Queries answered by the brute-force evaluator (it scans every piece per query).
constexpr std::size_t kBruteForceQueries = 200;

// The meshes: generated ones of these triangle counts, and the demo's turned part as Open
// CASCADE's mesher makes it at kTessellationDeflection (about a million triangles).
constexpr int kTessellated = -1;
constexpr double kTessellationDeflection = 1e-4;
const int kMeshes[] = {10000, 100000, 1000000, 4000000, kTessellated};

std::string MeshName(int mesh) { return mesh == kTessellated ? std::string("tessellated") : std::to_string(mesh); }

struct Figures {
    int triangles = 0;
    double floorNs = 0;
    double curvesNs = 0;
    double polylinesNs = 0;
    std::map<std::string, double> stepNs;  // per CalculateCurves, from the timing registry
    double treeBuildNs = 0;                // IntervalTree::Build on the calculation's pieces
    double fitNs = 0;                      // ApproximateProfiles with the tree's evaluator
    std::size_t pieces = 0;
    std::size_t slices = 0;
    std::size_t evaluations = 0;
    double bytesPerTriangle = 0;
    long pageFaults = 0;        // minor page faults (first touches of fresh memory) of a first run
    long repeatPageFaults = 0;  // those of the next run on the same calculator
    double newCurvesNs = 0;     // CalculateCurves on a new calculator, made after one was destroyed
    long newPageFaults = 0;     // the page faults of that calculation
    double destroyNs = 0;       // the destruction of that calculator
    double treeQueryNs = 0;
    double bruteQueryNs = 0;
    int bruteMismatches = 0;
};

struct Fixture {
    TurnedPartMesh mesh;
    std::unique_ptr<RevolvedSolidCalculator> calculator;
    std::vector<double> queries;  // the positions the fit evaluates, in order
    std::unique_ptr<IntervalTree> tree;
    Figures figures;
};

std::map<int, std::unique_ptr<Fixture>> gFixtures;

void SetUp(RevolvedSolidCalculator& calculator, const TurnedPartMesh& mesh) {
    calculator.AddTriangles(mesh.xyz.data(), mesh.PointCount(), mesh.indices.data(), mesh.TriangleCount());
    calculator.SetAxis(0, 0, 0, mesh.axis[0], mesh.axis[1], mesh.axis[2]);
    calculator.SetStepSize(kStep);
    calculator.SetTolerance(kTolerance);
    calculator.SetMinStep(kMinStep);
}

// Keeps the smallest figure over the repetitions of a benchmark (0 means none yet): the
// machine's other load only ever adds time.
void KeepMinimum(double& slot, double value) {
    if (slot == 0.0 || value < slot) slot = value;
}

long MinorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Microseconds of one first touch of a fresh 4 KiB page on this machine (least of three).
double PageFaultMicroseconds() {
    constexpr std::size_t kBytes = std::size_t(64) << 20;
    double best = 0.0;
    for (int round = 0; round < 3; ++round) {
        const long before = MinorPageFaults();
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<char[]> block(new char[kBytes]);
        for (std::size_t i = 0; i < kBytes; i += 4096) block[i] = 1;
        benchmark::DoNotOptimize(block.get());
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const long faults = MinorPageFaults() - before;
        if (faults > 0 && (best == 0.0 || us / faults < best)) best = us / faults;
    }
    return best;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Mesh, calculator, peak memory, and one decomposed curve calculation that records the
// positions the fit evaluates and times the tree on its own.
Fixture& GetFixture(int size) {
    std::unique_ptr<Fixture>& slot = gFixtures[size];
    if (slot) return *slot;
    slot = std::make_unique<Fixture>();
    Fixture& fixture = *slot;
    fixture.mesh = size == kTessellated ? TessellateTurnedPart(SARNET_TURNED_PART, kTessellationDeflection)
                                        : MakeTurnedPartMesh(size);
    if (fixture.mesh.TriangleCount() == 0) std::abort();
    fixture.figures.triangles = fixture.mesh.TriangleCount();

    {  // Peak memory of one calculator from its input through two curve calculations, and the
       // page faults of the first and of the repeated one. The calculator is kept by the
       // fixture, so it leaves no storage to later calculators: its first calculation is that
       // of the process's first calculator on this mesh.
        const long long baseline = gHeapBytes.load();
        gHeapPeak = baseline;
        auto calculator = std::make_unique<RevolvedSolidCalculator>();
        SetUp(*calculator, fixture.mesh);
        CurveResult a, b;
        const long faultsBefore = MinorPageFaults();
        if (!calculator->CalculateCurves(&a, &b)) std::abort();
        const long faultsBetween = MinorPageFaults();
        if (!calculator->CalculateCurves(&a, &b)) std::abort();
        fixture.figures.pageFaults = faultsBetween - faultsBefore;
        fixture.figures.repeatPageFaults = MinorPageFaults() - faultsBetween;
        fixture.figures.bytesPerTriangle = static_cast<double>(gHeapPeak.load() - baseline) / fixture.figures.triangles;
        fixture.calculator = std::move(calculator);
    }

    const HyperbolicPieceSet& set = *fixture.calculator->GetPieceSet();
    fixture.figures.pieces = set.pieces.size();
    ProfileGrid grid;
    CalculateGrid(set, kStep, grid);
    fixture.figures.slices = grid.x.size();
    fixture.tree = std::make_unique<IntervalTree>();
    fixture.tree->SetDomain(set.domainStart, set.domainEnd);
    fixture.tree->Build(set.pieces);
    const ProfileEvaluator evaluator(*fixture.tree, set);
    const std::function<Point<double, 2>(double)> recording = [&](double x) {
        fixture.queries.push_back(x);
        return evaluator(x);
    };
    std::vector<CubicPiece> minPieces, maxPieces;
    ApproximateProfiles(set.domainStart, set.domainEnd, kStep, kMinStep, kTolerance, grid, recording, &minPieces,
                        &maxPieces, NoMaterialValue(kTolerance));
    fixture.figures.evaluations = fixture.queries.size();
    return fixture;
}

// Mean nanoseconds per iteration of the state's loop body, measured around the whole loop.
template <typename Body>
double TimedLoop(benchmark::State& state, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return state.iterations() > 0 ? ns / static_cast<double>(state.iterations()) : 0.0;
}

void FloorPass(benchmark::State& state, int size) {
    Fixture& fixture = GetFixture(size);
    const double* xyz = fixture.mesh.xyz.data();
    const int* indices = fixture.mesh.indices.data();
    const std::size_t corners = fixture.mesh.indices.size();
    KeepMinimum(fixture.figures.floorNs, TimedLoop(state, [&] {
                    double sum = 0.0;
                    for (std::size_t c = 0; c < corners; ++c) {
                        const double* p = xyz + 3 * static_cast<std::size_t>(indices[c]);
                        sum += p[0] + p[1] + p[2];
                    }
                    benchmark::DoNotOptimize(sum);
                }));
    state.counters["triangles"] = fixture.figures.triangles;
}

void CalculateCurves(benchmark::State& state, int size) {
    Fixture& fixture = GetFixture(size);
    GetTimingRegistry().Clear();
    CurveResult minProfile, maxProfile;
    KeepMinimum(fixture.figures.curvesNs, TimedLoop(state, [&] {
                    if (!fixture.calculator->CalculateCurves(&minProfile, &maxProfile)) state.SkipWithError("failed");
                }));
    for (const auto& entry : GetTimingRegistry().GetEntries())
        fixture.figures.stepNs[entry.first] = 1e9 * entry.second.totalSeconds / entry.second.count;
    state.counters["pieces"] = static_cast<double>(fixture.figures.pieces);
    state.counters["minCurves"] = minProfile.pieceCount;
    state.counters["maxCurves"] = maxProfile.pieceCount;
    state.counters["evaluations"] = static_cast<double>(fixture.figures.evaluations);
    state.counters["bytes/triangle"] = fixture.figures.bytesPerTriangle;
}

// CalculateCurves on a new calculator each time, as the contour handler makes one per call:
// the figures time the calculation and the destruction apart (the benchmark's own time also
// holds the feeding). The
// calculator takes the storage that the one before it left (the first iteration may find
// another mesh's storage; the least time is kept).
void NewCalculator(benchmark::State& state, int size) {
    Fixture& fixture = GetFixture(size);
    double best = 0.0, destroyBest = 0.0;
    long faults = 0;
    for (auto _ : state) {
        auto calculator = std::make_unique<RevolvedSolidCalculator>();
        SetUp(*calculator, fixture.mesh);
        CurveResult minProfile, maxProfile;
        const long before = MinorPageFaults();
        const double seconds = Seconds([&] {
            if (!calculator->CalculateCurves(&minProfile, &maxProfile)) state.SkipWithError("failed");
        });
        const long after = MinorPageFaults();
        const double destroySeconds = Seconds([&] { calculator.reset(); });
        if (best == 0.0 || seconds < best) {
            best = seconds;
            faults = after - before;
        }
        if (destroyBest == 0.0 || destroySeconds < destroyBest) destroyBest = destroySeconds;
    }
    if (fixture.figures.newCurvesNs == 0.0 || 1e9 * best < fixture.figures.newCurvesNs) {
        fixture.figures.newCurvesNs = 1e9 * best;
        fixture.figures.newPageFaults = faults;
    }
    KeepMinimum(fixture.figures.destroyNs, 1e9 * destroyBest);
    state.counters["page faults"] = static_cast<double>(faults);
    state.counters["destroy ms"] = destroyBest * 1e3;
}

void CalculatePolylines(benchmark::State& state, int size) {
    Fixture& fixture = GetFixture(size);
    PolylineResult result;
    KeepMinimum(fixture.figures.polylinesNs, TimedLoop(state, [&] {
                    if (!fixture.calculator->CalculatePolylines(&result)) state.SkipWithError("failed");
                }));
    state.counters["slices"] = result.sliceCount;
}

// The parts of step r3 one by one, each in storage of an earlier run as in a repeated
// CalculateCurves: the grid, the interval tree and the fit of both profiles.
void ProfileSteps(benchmark::State& state, int size) {
    Fixture& fixture = GetFixture(size);
    const HyperbolicPieceSet& set = *fixture.calculator->GetPieceSet();
    double gridNs = 0.0, treeNs = 0.0, fitNs = 0.0;
    ProfileGrid grid;
    IntervalTree tree;
    tree.SetDomain(set.domainStart, set.domainEnd);
    tree.Build(set.pieces);  // untimed: the storage of the timed builds
    for (auto _ : state) {
        grid.x.clear();
        grid.rmin.clear();
        grid.rmax.clear();
        const double gridSeconds = Seconds([&] { CalculateGrid(set, kStep, grid); });
        const double treeSeconds = Seconds([&] {
            tree.SetDomain(set.domainStart, set.domainEnd);
            tree.Build(set.pieces);
        });
        const ProfileEvaluator evaluator(tree, set);
        std::vector<CubicPiece> minPieces, maxPieces;
        const double fitSeconds = Seconds([&] {
            ApproximateProfiles(set.domainStart, set.domainEnd, kStep, kMinStep, kTolerance, grid, evaluator,
                                &minPieces, &maxPieces, NoMaterialValue(kTolerance));
        });
        gridNs += 1e9 * gridSeconds;
        treeNs += 1e9 * treeSeconds;
        fitNs += 1e9 * fitSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    KeepMinimum(fixture.figures.treeBuildNs, treeNs / n);
    KeepMinimum(fixture.figures.fitNs, fitNs / n);
    state.counters["grid ms"] = gridNs / n * 1e-6;
    state.counters["tree ms"] = treeNs / n * 1e-6;
    state.counters["fit ms"] = fitNs / n * 1e-6;
}

void TreeQuery(benchmark::State& state, int size) {
    Fixture& fixture = GetFixture(size);
    const IntervalTree& tree = *fixture.tree;
    const std::vector<double>& queries = fixture.queries;
    const double ns = TimedLoop(state, [&] {
        for (double x : queries) benchmark::DoNotOptimize(tree.Query(x));
    });
    KeepMinimum(fixture.figures.treeQueryNs, ns / static_cast<double>(queries.size()));
    state.counters["queries"] = static_cast<double>(queries.size());
    state.counters["ns/query"] = fixture.figures.treeQueryNs;
}

// The plain answer: every piece scanned per query, with the tree's comparison rules.
Point<double, 2> ScanAllPieces(const std::vector<HyperbolicPiece>& pieces, double x) {
    double minimum = kNoPieceRadiusSquared, maximum = 0.0;
    for (const HyperbolicPiece& piece : pieces) {
        if (piece.t0 > x || x > piece.t1) continue;
        const double r2 = piece.RadiusSquaredAt(x);
        if (!(r2 > minimum)) minimum = r2;
        if (!(maximum > r2)) maximum = r2;
    }
    return Point<double, 2>(minimum, maximum);
}

void BruteForceQuery(benchmark::State& state, int size) {
    Fixture& fixture = GetFixture(size);
    const std::vector<HyperbolicPiece>& pieces = fixture.calculator->GetPieceSet()->pieces;
    std::vector<double> queries;
    const std::size_t stride = std::max<std::size_t>(1, fixture.queries.size() / kBruteForceQueries);
    for (std::size_t i = 0; i < fixture.queries.size() && queries.size() < kBruteForceQueries; i += stride)
        queries.push_back(fixture.queries[i]);
    const double ns = TimedLoop(state, [&] {
        for (double x : queries) benchmark::DoNotOptimize(ScanAllPieces(pieces, x));
    });
    KeepMinimum(fixture.figures.bruteQueryNs, ns / static_cast<double>(queries.size()));
    int mismatches = 0;
    for (double x : queries) {
        const Point<double, 2> plain = ScanAllPieces(pieces, x), tree = fixture.tree->Query(x);
        mismatches += plain[0] != tree[0] || plain[1] != tree[1];
    }
    fixture.figures.bruteMismatches = mismatches;
    state.counters["queries"] = static_cast<double>(queries.size());
    state.counters["ns/query"] = fixture.figures.bruteQueryNs;
}

double Step(const Figures& f, const char* name) {
    const auto it = f.stepNs.find(name);
    return it == f.stepNs.end() ? 0.0 : it->second;
}

void PrintSummary() {
    const double faultUs = PageFaultMicroseconds();
    std::printf("\nRevolved solid calculator, turned part (times in ms, single thread)\n\n");
    std::printf(
        "| triangles | floor | CalculateCurves | CalculatePolylines | r0 | r1 | r2 | grid | tree | "
        "fit "
        "| pieces | evaluations | bytes/triangle | tree ns/query | brute ns/query | Curves/floor "
        "| brute/tree |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::string faults;
    std::string fresh;
    for (const int size : kMeshes) {
        const auto it = gFixtures.find(size);
        if (it == gFixtures.end()) continue;
        const Figures& f = it->second->figures;
        if (f.curvesNs == 0.0) continue;
        const double grid = Step(f, kTimerGrid);
        const double fit = f.fitNs;
        std::printf(
            "| %d | %.3f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %zu | %zu | %.0f "
            "| %.0f | %.0f | %.1f | %.0f |\n",
            f.triangles, f.floorNs * 1e-6, f.curvesNs * 1e-6, f.polylinesNs * 1e-6, Step(f, kTimerDomain) * 1e-6,
            Step(f, kTimerAxisIntersection) * 1e-6, Step(f, kTimerPieces) * 1e-6, grid * 1e-6, f.treeBuildNs * 1e-6,
            fit * 1e-6, f.pieces, f.evaluations, f.bytesPerTriangle, f.treeQueryNs, f.bruteQueryNs,
            f.floorNs > 0 ? f.curvesNs / f.floorNs : 0.0, f.treeQueryNs > 0 ? f.bruteQueryNs / f.treeQueryNs : 0.0);
        char line[256];
        std::snprintf(line, sizeof(line), "| %d | %ld | %.1f | %ld | %.1f | %.1f |\n", f.triangles, f.pageFaults,
                      f.pageFaults * faultUs * 1e-3, f.repeatPageFaults, f.repeatPageFaults * faultUs * 1e-3,
                      f.floorNs > 0 ? (f.curvesNs - f.repeatPageFaults * faultUs * 1e3) / f.floorNs : 0.0);
        faults += line;
        std::snprintf(line, sizeof(line), "| %s | %d | %.3f | %.2f | %.1f | %ld | %.3f | %.2f | %.1f |\n",
                      MeshName(size).c_str(), f.triangles, f.floorNs * 1e-6, f.newCurvesNs * 1e-6,
                      f.floorNs > 0 ? f.newCurvesNs / f.floorNs : 0.0, f.newPageFaults, f.destroyNs * 1e-6,
                      f.curvesNs * 1e-6, f.floorNs > 0 ? f.curvesNs / f.floorNs : 0.0);
        fresh += line;
        if (f.bruteMismatches != 0)
            std::printf("  (%d of the brute-force queries differ from the tree at cell boundaries)\n",
                        f.bruteMismatches);
    }
    std::printf(
        "\nFirst touches of fresh memory in the first and in a repeated CalculateCurves of one "
        "calculator (%.2f us per 4 KiB page here)\n\n",
        faultUs);
    std::printf(
        "| triangles | first: page faults | their ms | repeated: page faults | their ms | "
        "Curves/floor without them |\n|---|---|---|---|---|---|\n%s",
        faults.c_str());
    std::printf(
        "\nCalculateCurves on a new calculator (made after one was destroyed) and on one that has "
        "calculated before\n\n| mesh | triangles | floor | new: CalculateCurves | new/floor | "
        "new: page faults | destroy | repeated: CalculateCurves | repeated/floor "
        "|\n|---|---|---|---|---|---|---|---|---|\n%s",
        fresh.c_str());
}

void Register() {
    for (const int size : kMeshes) {
        const std::string suffix = "/" + MeshName(size);
        benchmark::RegisterBenchmark(("FloorPass" + suffix).c_str(), [size](benchmark::State& state) {
            FloorPass(state, size);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("CalculateCurves" + suffix).c_str(), [size](benchmark::State& state) {
            CalculateCurves(state, size);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NewCalculator" + suffix).c_str(), [size](benchmark::State& state) {
            NewCalculator(state, size);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("CalculatePolylines" + suffix).c_str(), [size](benchmark::State& state) {
            CalculatePolylines(state, size);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ProfileSteps" + suffix).c_str(), [size](benchmark::State& state) {
            ProfileSteps(state, size);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TreeQuery" + suffix).c_str(), [size](benchmark::State& state) {
            TreeQuery(state, size);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BruteForceQuery" + suffix).c_str(), [size](benchmark::State& state) {
            BruteForceQuery(state, size);
        })->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
