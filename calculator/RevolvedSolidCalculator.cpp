#include "RevolvedSolidCalculator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>

#include "CalculateGrid.h"
#include "CalculateProfileCurves.h"
#include "CalculatorConstants.h"
#include "ConstructHyperbolicPieces.h"
#include "FillAxisHoles.h"
#include "ScopedTimer.h"
#include "TraceLevel.h"
#include "TraceLog.h"
#include "TruncateToInt.h"

namespace {

constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

// Empties the grid, keeping its storage.
void ClearGrid(ProfileGrid& grid) {
    grid.x.clear();
    grid.rmin.clear();
    grid.rmax.clear();
}

void ClearCurves(ProfileCurves& curves) {
    curves.intervals.clear();
    curves.controls.clear();
}

// Room for `extra` more elements, growing the capacity at least twofold when it must grow:
// a mesh fed face by face (one call per face) then copies each element a bounded number of
// times, where an exact reservation per call would copy everything held so far at every call.
template <typename T>
void ReserveMore(std::vector<T>& list, std::size_t extra) {
    const std::size_t needed = list.size() + extra;
    if (needed > list.capacity()) list.reserve(std::max(needed, 2 * list.capacity()));
}

bool IsFinite(const Point<double, 3>& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// The working storage of the last calculator destroyed, for the next one to take. A new
// calculator would otherwise touch every page of its large arrays for the first time in its
// first calculation (a page fault each, about a tenth of the whole calculation) and give the
// pages back when destroyed; the contour handler makes a new calculator for every call. The
// price: the storage of the largest calculation stays held while no calculator holds it.
// Contents never pass from one calculator to the next: every list is emptied before use and
// every working array is rebuilt by each calculation.
struct KeptStorage {
    std::vector<Point<double, 3>> points;
    std::vector<Point<int, 3>> triangles;
    std::vector<std::pair<int, int>> segments;
    std::unique_ptr<HyperbolicPieceSet> pieceSet;
    EdgeSet edges;
    std::vector<std::uint8_t> usedScratch;
    std::vector<Point<double, 2>> planeScratch;
    ProfileWorkspace workspace;
    ProfileGrid grid;
    ProfileGrid spareGrid;
};

struct KeptStorageSlot {
    std::mutex mutex;
    std::unique_ptr<KeptStorage> storage;
};

KeptStorageSlot& StorageSlot() {
    static KeptStorageSlot slot;
    return slot;
}

// Bytes held by the largest lists, to keep the larger of two storages.
std::size_t HeldBytes(const KeptStorage& storage) {
    return storage.points.capacity() * sizeof(Point<double, 3>) + storage.triangles.capacity() * sizeof(Point<int, 3>) +
           (storage.pieceSet ? storage.pieceSet->pieces.capacity() * sizeof(HyperbolicPiece) : 0);
}

}  // namespace

RevolvedSolidCalculatorInterface* CreateRevolvedSolidCalculator() { return new RevolvedSolidCalculator(); }

RevolvedSolidCalculator::RevolvedSolidCalculator() {
    std::unique_ptr<KeptStorage> kept;
    {
        KeptStorageSlot& slot = StorageSlot();  // first: the slot outlives every calculator
        const std::lock_guard<std::mutex> lock(slot.mutex);
        kept = std::move(slot.storage);
    }
    if (kept) {
        points = std::move(kept->points);
        triangles = std::move(kept->triangles);
        segments = std::move(kept->segments);
        spareSet = std::move(kept->pieceSet);
        edges = std::move(kept->edges);
        usedScratch = std::move(kept->usedScratch);
        planeScratch = std::move(kept->planeScratch);
        workspace = std::move(kept->workspace);
        grid = std::move(kept->grid);
        spareGrid = std::move(kept->spareGrid);
    }
    Reset();
}

RevolvedSolidCalculator::~RevolvedSolidCalculator() {
    DropPieceSet();
    // Without memory for the record the storage is simply freed with the members.
    std::unique_ptr<KeptStorage> kept(new (std::nothrow) KeptStorage);
    if (!kept) return;
    kept->points = std::move(points);
    kept->triangles = std::move(triangles);
    kept->segments = std::move(segments);
    kept->pieceSet = std::move(spareSet);
    kept->edges = std::move(edges);
    kept->usedScratch = std::move(usedScratch);
    kept->planeScratch = std::move(planeScratch);
    kept->workspace = std::move(workspace);
    kept->grid = std::move(grid);
    kept->spareGrid = std::move(spareGrid);
    KeptStorageSlot& slot = StorageSlot();
    const std::lock_guard<std::mutex> lock(slot.mutex);
    // Of two, the larger is kept; the other is freed (after the lock is released).
    if (!slot.storage || HeldBytes(*kept) > HeldBytes(*slot.storage)) std::swap(slot.storage, kept);
}

bool RevolvedSolidCalculator::AcceptPointCount(const double* xyz, int pointCount) {
    // Indices are int: the points of all calls must stay within the int range.
    if (pointCount > 0 && (xyz == nullptr || static_cast<long long>(points.size()) + pointCount > INT_MAX)) {
        inputRejected = true;
        return false;
    }
    return true;
}

void RevolvedSolidCalculator::AddTriangles(const double* xyz, int pointCount, const int* indexTriples,
                                           int triangleCount) {
    if (!AcceptPointCount(xyz, pointCount)) return;
    if (triangleCount >= 1) {
        if (indexTriples == nullptr) {
            inputRejected = true;
            return;
        }
        for (long long j = 0; j < 3LL * triangleCount; ++j) {
            if (indexTriples[j] < 0 || indexTriples[j] >= pointCount) {
                inputRejected = true;
                return;
            }
        }
    }
    const int base = static_cast<int>(points.size());
    if (pointCount > 0) ReserveMore(points, static_cast<std::size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) points.push_back(Point<double, 3>(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]));
    if (triangleCount >= 1) {
        ReserveMore(triangles, static_cast<std::size_t>(triangleCount));
        for (int j = 0; j < triangleCount; ++j)
            triangles.push_back(Point<int, 3>(indexTriples[3 * j] + base, indexTriples[3 * j + 1] + base,
                                              indexTriples[3 * j + 2] + base));
    }
}

void RevolvedSolidCalculator::AddPolyline(const double* xyz, int pointCount) {
    if (!AcceptPointCount(xyz, pointCount)) return;
    const int base = static_cast<int>(points.size());
    if (pointCount > 0) ReserveMore(points, static_cast<std::size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) points.push_back(Point<double, 3>(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]));
    if (pointCount > 1) ReserveMore(segments, static_cast<std::size_t>(pointCount - 1));
    for (int i = 0; i + 1 < pointCount; ++i) segments.emplace_back(base + i, base + i + 1);
}

void RevolvedSolidCalculator::SetAxis(double ox, double oy, double oz, double dx, double dy, double dz) {
    origin = Point<double, 3>(ox, oy, oz);
    direction = Point<double, 3>(dx, dy, dz);
}

void RevolvedSolidCalculator::Reset() {
    origin = Point<double, 3>(kUnset);
    direction = Point<double, 3>(kUnset);
    step = kUnset;
    tolerance = kUnset;
    minStep = kUnset;
    fillHoles = 0;
    points.clear();
    triangles.clear();
    segments.clear();
    inputRejected = false;
    // No results; the storage of the working arrays and of the results is kept.
    DropPieceSet();
    ClearGrid(grid);
    ClearGrid(spareGrid);
    ClearCurves(curves.first);
    ClearCurves(curves.second);
    ClearCurves(spareCurves.first);
    ClearCurves(spareCurves.second);
}

void RevolvedSolidCalculator::DropPieceSet() {
    if (pieceSet) spareSet = std::move(pieceSet);
}

bool RevolvedSolidCalculator::ComputeHyperbolicPieces() {
    DropPieceSet();
    if (std::isnan(origin[0])) return false;
    if (std::isnan(step)) return false;
    if (points.empty()) return false;
    if (triangles.empty() && segments.empty()) return false;
    double squaredLength = 0.0;
    squaredLength += direction[0] * direction[0];
    squaredLength += direction[1] * direction[1];
    squaredLength += direction[2] * direction[2];
    if (std::abs(std::sqrt(squaredLength) - 1.0) > kDirectionLengthTolerance) return false;
    // Values that would hang or break the calculation: a non-finite axis, a step that is not
    // positive and finite, a refused input call.
    if (!IsFinite(origin) || !IsFinite(direction)) return false;
    if (!(step > 0.0) || !std::isfinite(step)) return false;
    if (inputRejected) return false;

    Point<double, 2> domain;
    {
        ScopedTimer timer(kTimerDomain);
        if (!ComputeDomainInterval()) return false;
        domain = GetDomainInterval();
        // The grid counts its slices with an int.
        if (!((domain[1] - domain[0]) / step < kMaxSliceCount - 2.0)) return false;
        if (GetTraceLevel() >= kTraceLevelProgress)
            TraceLog("Computed domain interval [%0.3lf; %0.3lf] along axis (%0.6lf):\n", domain[0], domain[1],
                     timer.ElapsedSeconds());
    }

    std::vector<double> intervals;
    {
        ScopedTimer timer(kTimerAxisIntersection);
        intervals = IntersectAxisWithSolid();
        if (GetTraceLevel() >= kTraceLevelProgress)
            TraceLog("Intersection of axis and solid consists of %d points (%0.6lf)\n",
                     static_cast<int>(intervals.size()), timer.ElapsedSeconds());
    }

    if (!intervals.empty()) {
        FillAxisHoles(intervals, domain, fillHoles);
        if (fillHoles != 0 && GetTraceLevel() >= kTraceLevelProgress)
            TraceLog("Filled inner holes in the axis-solid intersection (%d)\n", static_cast<int>(fillHoles));
    }

    pieceSet = spareSet ? std::move(spareSet) : std::make_unique<HyperbolicPieceSet>();
    pieceSet->pieces.clear();
    pieceSet->SetDomain(domain);
    pieceSet->SetAxisParameters(std::move(intervals));
    pieceSet->Reserve(TruncateToInt(kPieceReserveFactor * static_cast<double>(triangles.size()) +
                                    static_cast<double>(segments.size())));
    ConstructHyperbolicPieces(points, triangles, segments, origin, direction, *pieceSet, edges);
    return true;
}

bool RevolvedSolidCalculator::CalculateCurves(CurveResult* minProfile, CurveResult* maxProfile) {
    ScopedTimer timer(kTimerCalculateCurves);
    if (minProfile == nullptr || maxProfile == nullptr) return false;
    if (std::isnan(tolerance)) return false;
    if (std::isnan(minStep)) return false;
    // The piece growth of the fit only ends for a positive minimal step.
    if (!(minStep > 0.0)) return false;
    if (!ComputeHyperbolicPieces()) return false;
    // Both steps must stay resolvable at the magnitude of the axial positions, else the fit
    // could no longer advance along the axis.
    const double scale = std::max(std::abs(pieceSet->domainStart), std::abs(pieceSet->domainEnd));
    if (std::min(step, minStep) < scale * kMinStepRelativeResolution) {
        DropPieceSet();
        return false;
    }

    ScopedTimer profileTimer(kTimerProfileCurves);
    // Filled aside: the previous results stay as they are until these are complete.
    CalculateProfileCurves(*pieceSet, step, minStep, tolerance, &spareCurves.first, &spareCurves.second, workspace);
    std::swap(curves, spareCurves);
    if (GetTraceLevel() >= kTraceLevelProgress)
        TraceLog("Constructed min/max profiles with %d/%d curves (%0.6lf)\n",
                 static_cast<int>(curves.first.intervals.size()), static_cast<int>(curves.second.intervals.size()),
                 profileTimer.ElapsedSeconds());
    profileTimer.Stop();

    const auto fill = [](const ProfileCurves& profile, CurveResult* record) {
        record->pieceCount = static_cast<std::int32_t>(profile.intervals.size());
        record->intervals = profile.intervals.data();
        record->controls = reinterpret_cast<const double(*)[4]>(profile.controls.data());
    };
    fill(curves.first, minProfile);
    fill(curves.second, maxProfile);
    if (GetTraceLevel() >= kTraceLevelProgress)
        TraceLog("Finished calculating revolved solid with curves (%0.6lf)\n\n", timer.ElapsedSeconds());
    return true;
}

bool RevolvedSolidCalculator::CalculatePolylines(PolylineResult* result) {
    ScopedTimer timer(kTimerCalculatePolylines);
    if (result == nullptr) return false;
    if (!ComputeHyperbolicPieces()) {
        *result = PolylineResult{0, nullptr, nullptr, nullptr};
        return false;
    }

    ScopedTimer gridTimer(kTimerProfileGrid);
    // Filled aside: the previous result stays as it is until this one is complete.
    ClearGrid(spareGrid);
    CalculateGrid(*pieceSet, step, spareGrid);
    std::swap(grid, spareGrid);
    if (GetTraceLevel() >= kTraceLevelProgress)
        TraceLog("Constructed min/max profiles with %d slices (%0.6lf)\n", static_cast<int>(grid.x.size()),
                 gridTimer.ElapsedSeconds());
    gridTimer.Stop();

    result->sliceCount = static_cast<std::int32_t>(grid.x.size());
    result->x = grid.x.data();
    result->rmin = grid.rmin.data();
    result->rmax = grid.rmax.data();
    if (GetTraceLevel() >= kTraceLevelProgress)
        TraceLog("Finished calculating revolved solid with polylines (%0.6lf)\n\n", timer.ElapsedSeconds());
    return true;
}
