#include "IntervalTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "CalculatorConstants.h"
#include "Stopwatch.h"
#include "TraceLevel.h"
#include "TraceLog.h"
#include "TruncateToInt.h"

namespace {

// The cells [first, last) of a piece on a level of cellCount cells. first truncates the scaled
// start toward zero; last is the first cell boundary at or beyond the scaled end (at least
// first + 1), clamped to cellCount. A piece whose scaled end lies exactly on a boundary m is not
// stored in the cell beginning at m.
struct CellRange {
    std::int64_t first;
    std::int64_t last;
};

CellRange CellsOfPiece(const HyperbolicPiece& piece, double a, double inv, std::int64_t cellCount) {
    const double n = static_cast<double>(cellCount);
    const double lo = (piece.t0 - a) * inv * n;
    const double hi = (piece.t1 - a) * inv * n;
    const std::int64_t first = std::max<std::int64_t>(TruncateToInt(lo), 0);
    std::int64_t last = first + 1;
    // The smallest integer last >= first + 1 with hi <= last; hi beyond the level (or infinite)
    // ends at the level's last cell, NaN at first + 1.
    if (hi > static_cast<double>(last)) last = hi >= n ? cellCount : CeilToInt(hi);  // first + 1 < hi < n <= 2^20 here
    last = std::min(last, cellCount);
    return CellRange{first, last};
}

// 1 / (b - a), and for a domain of length 0 the infinity that the division would give (a
// piece there is stored in the first cell of its level, as the cell ranges of infinite
// and NaN scaled ends give), without dividing by zero.
double ReciprocalSpan(double a, double b) {
    const double span = b - a;
    return span != 0.0 ? 1.0 / span : std::numeric_limits<double>::infinity();
}

// What 0.0 / 0.0 gives on this hardware (the default NaN, sign bit set, printed "-nan"):
// the work increase of a tree without pieces, as the log line has always shown it.
const double kZeroByZero = -std::numeric_limits<double>::quiet_NaN();

}  // namespace

void IntervalTree::SetDomain(double a, double b) {
    domainStart = a;
    domainEnd = b;
}

int IntervalTree::LevelOfLength(double length) const {
    double D = domainEnd - domainStart;
    // The level is the number of halvings l = 0, 1, ... (at most 20) for which
    // D * 2^-l >= 2 * length. For ordinary values it follows from the binary exponents alone:
    // with D = mD 2^eD and 2 length = mL 2^eL (m in [0.5, 1)) the test holds exactly for
    // l <= eD - eL - (mD < mL ? 1 : 0). Halving and doubling are exact there, so this equals
    // the loop below, which serves every other value.
    if (length == 0.0 && D >= 0.0) return kMaxTreeLevel;
    constexpr double kSmallest = 0x1p-900;  // D * 2^-20 and 2 * length stay normal above this
    constexpr double kLargest = 0x1p1000;   // 2 * length stays finite below this
    if (D >= kSmallest && D <= kLargest && length >= kSmallest && length <= kLargest) {
        // Exponent and mantissa fields of the two positive normal doubles: the biased exponents
        // differ as the frexp exponents do, and the mantissas compare as their fields.
        constexpr std::uint64_t kMantissa = (std::uint64_t(1) << 52) - 1;
        const double twoLength = 2.0 * length;
        std::uint64_t bitsD;
        std::uint64_t bitsL;
        std::memcpy(&bitsD, &D, sizeof(D));
        std::memcpy(&bitsL, &twoLength, sizeof(twoLength));
        const int deepest = static_cast<int>(bitsD >> 52) - static_cast<int>(bitsL >> 52) -
                            ((bitsD & kMantissa) < (bitsL & kMantissa) ? 1 : 0);
        return std::clamp(deepest + 1, 0, kMaxTreeLevel);
    }
    int level = 0;
    while (D >= 2.0 * length && level < kMaxTreeLevel) {
        D *= 0.5;
        ++level;
    }
    return level;
}

void IntervalTree::Build(const std::vector<HyperbolicPiece>& pieces) {
    Stopwatch stopwatch;
    const bool progress = GetTraceLevel() >= kTraceLevelProgress;

    // Histogram of natural levels; the levels are kept for the distribution.
    int histogram[kLengthHistogramSize] = {};
    std::vector<std::uint8_t>& natural = natural_;
    natural.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int level = LevelOfLength(pieces[i].t1 - pieces[i].t0);
        natural[i] = static_cast<std::uint8_t>(level);
        histogram[level] += 1;
    }
    if (GetTraceLevel() >= kTraceLevelHistogram) {
        TraceLog("Length histogram:\n");
        for (int i = 0; i < kLengthHistogramSize; ++i) TraceLog("  %d: %d / %d\n", i, histogram[i], 1 << i);
    }

    // Ideal work: every piece scanned on its own natural level.
    double ideal = 0.0;
    for (int i = 0; i < kLengthHistogramSize; ++i)
        ideal += static_cast<double>(histogram[i]) / static_cast<double>(1 << i);
    if (progress) TraceLog("Ideal average number of segments processed: %0.3lf\n", ideal);

    int L = 0;
    while (L < kMaxTreeLevel) {
        double work = 0.0;
        for (int i = 0; i < kLengthHistogramSize; ++i)
            work += static_cast<double>(histogram[i]) / static_cast<double>(1 << std::min(i, L));
        if (kTreeWorkIncrease * ideal >= work) {
            if (progress)
                TraceLog("Accepted [0..%d] levels with amount of work: %0.3lf  (increase = %0.3lf)\n", L, work,
                         ideal != 0.0 ? work / ideal : kZeroByZero);
            break;
        }
        ++L;
    }
    maxLevel = L;

    // Distribution in two passes: count the copies per cell, then place them, in input order,
    // into each level's contiguous storage.
    const double a = domainStart;
    const double inv = ReciprocalSpan(domainStart, domainEnd);
    const std::size_t levelCount = static_cast<std::size_t>(L) + 1;
    if (levels_.size() < levelCount) levels_.resize(levelCount);
    std::vector<Level>& levels = levels_;
    storedCount_ = 0;
    for (int l = 0; l <= L; ++l) levels[l].offsets.assign((std::size_t(1) << l) + 1, 0);
    // The cell range of each piece, computed once for both passes (cells of a level number at
    // most 2^20, so the bounds fit 32 bits; an empty range is kept as first = last).
    std::vector<CellSpan>& spans = spans_;
    spans.resize(pieces.size());
    std::size_t stored = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int level = std::min<int>(natural[i], L);
        const CellRange range = CellsOfPiece(pieces[i], a, inv, std::int64_t(1) << level);
        const std::int64_t last = std::max(range.first, range.last);
        spans[i] = CellSpan{static_cast<std::uint32_t>(std::min(range.first, last)), static_cast<std::uint32_t>(last)};
        std::uint32_t* counts = levels[level].offsets.data() + 1;
        for (std::int64_t c = range.first; c < range.last; ++c) counts[c] += 1;
        stored += static_cast<std::size_t>(std::max<std::int64_t>(range.last - range.first, 0));
    }
    if (stored > UINT32_MAX) throw std::length_error("interval tree too large");

    // Fill cursors of all levels in one array: the next free index of each cell.
    cursors_.resize((std::size_t(2) << L) - 1);
    std::uint32_t* levelCursors[kMaxTreeLevel + 1];
    std::uint32_t* cursor = cursors_.data();
    for (int l = 0; l <= L; ++l) {
        std::vector<std::uint32_t>& offsets = levels[l].offsets;
        for (std::size_t c = 1; c < offsets.size(); ++c) offsets[c] += offsets[c - 1];
        const std::size_t doubles = 5 * static_cast<std::size_t>(offsets.back());
        if (doubles > levels[l].capacity || !levels[l].data) {
            levels[l].data.reset();  // the old block goes first: the peak holds one of them
            levels[l].capacity = 0;
            levels[l].data.reset(new double[doubles]);
            levels[l].capacity = doubles;
        }
        levelCursors[l] = cursor;
        cursor = std::copy(offsets.begin(), offsets.end() - 1, cursor);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int level = std::min<int>(natural[i], L);
        const CellSpan span = spans[i];
        const std::uint32_t* offsets = levels[level].offsets.data();
        double* data = levels[level].data.get();
        const HyperbolicPiece& piece = pieces[i];
        for (std::uint32_t c = span.first; c < span.last; ++c) {
            const std::size_t begin = offsets[c];
            const std::size_t count = offsets[c + 1] - begin;
            double* base = data + 5 * begin;
            const std::size_t j = levelCursors[level][c]++ - begin;
            base[j] = piece.t0;
            base[count + j] = piece.t1;
            base[2 * count + j] = piece.d;
            base[3 * count + j] = piece.x0;
            base[4 * count + j] = piece.k;
        }
    }
    storedCount_ = stored;

    if (progress) {
        TraceLog("Number of pieces increased from %d to %d due to cell boundaries\n", static_cast<int>(pieces.size()),
                 static_cast<int>(stored));
        TraceLog("Finished building interval tree (%0.6lf)\n", stopwatch.ElapsedSeconds());
    }
}

IntervalTreeCell<double> IntervalTree::GetCell(int level, int index) const {
    const Level& storage = levels_[level];
    const std::size_t begin = storage.offsets[index];
    const std::size_t count = storage.offsets[index + 1] - begin;
    const double* base = storage.data.get() + 5 * begin;
    IntervalTreeCell<double> cell;
    cell.count = static_cast<int>(count);
    cell.t0 = base;
    cell.t1 = base + count;
    cell.d = base + 2 * count;
    cell.x0 = base + 3 * count;
    cell.k = base + 4 * count;
    return cell;
}

// The cell scans in vector registers of the widest kind the processor has (the calculator is
// compiled without fused multiply-adds, so every variant gives the same bits).
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
Point<double, 2>
IntervalTree::Query(double x) const {
    Point<double, 2> result(kNoPieceRadiusSquared, 0.0);
    const double span = domainEnd - domainStart;
    // A domain of length 0 answers from the first cell of every level: (x - a) / 0 is NaN or
    // an infinity, which the cell index below clamps; the product gives the same without a
    // division by zero.
    double u = span != 0.0 ? (x - domainStart) / span : (x - domainStart) * std::numeric_limits<double>::infinity();
    for (int l = 0; l <= maxLevel; ++l) {
        const int lastCell = (1 << l) - 1;
        const int index = std::min(lastCell, std::max(TruncateToInt(u), 0));
        const Point<double, 2> cell = GetCell(l, index).MinMaxAt(x);
        if (result[0] > cell[0]) result[0] = cell[0];
        if (cell[1] > result[1]) result[1] = cell[1];
        u *= 2.0;
    }
    return result;
}
