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
#include "VectorVariants.h"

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

// Domain lengths D and piece lengths for which the natural level follows from the binary
// exponents alone (LevelByExponents): D * 2^-20 and 2 * length stay normal above
// kLevelSmallest, 2 * length stays finite below kLevelLargest.
constexpr double kLevelSmallest = 0x1p-900;
constexpr double kLevelLargest = 0x1p1000;
constexpr std::uint64_t kMantissaBits = (std::uint64_t(1) << 52) - 1;
constexpr std::uint64_t kSignBit = std::uint64_t(1) << 63;

bool InExponentRange(double value) { return value >= kLevelSmallest && value <= kLevelLargest; }

std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof(value));
    return bits;
}

// The natural level for D and a length both in the exponent range: with D = mD 2^eD and
// 2 length = mL 2^eL (m in [0.5, 1)) the halving test D * 2^-l >= 2 * length holds exactly for
// l <= eD - eL - (mD < mL ? 1 : 0). The biased exponents of the two positive normal doubles
// differ as the frexp exponents do, and the mantissas compare as their fields.
int LevelByExponents(std::uint64_t bitsD, double length) {
    const std::uint64_t bitsL = BitsOf(2.0 * length);
    const int deepest = static_cast<int>(bitsD >> 52) - static_cast<int>(bitsL >> 52) -
                        ((bitsD & kMantissaBits) < (bitsL & kMantissaBits) ? 1 : 0);
    return std::clamp(deepest + 1, 0, kMaxTreeLevel);
}

// The first pass of Build leaves one code per piece: its natural level (or kLevelUnknown where
// the exponents did not decide it) in the bits of kLevelMask, and kSpanFromPiece where its span
// is to be computed from the piece once the level is known.
constexpr int kLevelMask = 0x1F;
constexpr int kLevelUnknown = kLevelMask;
constexpr int kSpanFromPiece = 0x80;
constexpr int kCodeLevels = kLevelMask + 1;  // histogram entries per lane, by code & kLevelMask

// The first pass counts the codes in one histogram per lane, for at most this many lanes.
constexpr int kTreeLanes = 4;

// The cells of level 20, on which the first pass computes the spans.
constexpr double kFinestCells = static_cast<double>(std::int64_t(1) << kMaxTreeLevel);

// The placing pass asks for each written slot's line this many slots ahead in each of the five
// arrays (four cache lines): the cells' arrays are written in many interleaved streams, more
// than the processor fetches ahead by itself.
constexpr std::size_t kPrefetchSlots = 32;

#if defined(__GNUC__)
// Vectors of Lanes values: doubles, comparison masks, bits and cell indices.
template <int Lanes>
struct LaneVectors {
    typedef double Doubles __attribute__((vector_size(8 * Lanes)));
    typedef std::int64_t Masks __attribute__((vector_size(8 * Lanes)));
    typedef std::uint64_t Bits __attribute__((vector_size(8 * Lanes)));
    typedef std::int32_t Ints __attribute__((vector_size(4 * Lanes)));
};

// The first pass of Build over the pieces, Lanes at a time in vector registers (the calculator is
// compiled without fused multiply-adds, so every width and variant gives the same bits). For
// each piece: the natural level by the exponents where they decide it, and the span on level 20
// where both scaled ends lie within [0, 2^20], else the marks; the codes are counted in one
// histogram per lane (kCodeLevels entries each). Returns the number of pieces done, a multiple
// of Lanes.
template <int Lanes, typename Span>
CALCULATOR_ALWAYS_INLINE std::size_t FirstPassLanes(const HyperbolicPiece* pieces, std::size_t count, double a,
                                                    double inv, double D, std::uint8_t* codes, Span* spans,
                                                    int* histograms) {
    typedef typename LaneVectors<Lanes>::Doubles Doubles;
    typedef typename LaneVectors<Lanes>::Masks Masks;
    typedef typename LaneVectors<Lanes>::Bits Bits;
    typedef typename LaneVectors<Lanes>::Ints Ints;
    // The lanes compute in doubles, where every kind of vector unit compares and selects: x + 2^52
    // - 2^52 is an integer within 1 of x for x in [0, 2^51] (the nearest one in the default
    // rounding), so one comparison corrects it to floor(x) or to ceil(x); the field e of a double
    // (e < 2^52) is the double with the bits of 2^52 and e, minus 2^52; and two mantissa fields
    // compare as the doubles in [1, 2) that have them.
    constexpr double kInteger = 0x1p52;
    const Bits integerBits = Bits{} + BitsOf(kInteger), oneBits = Bits{} + BitsOf(1.0);
    const std::uint64_t bitsD = BitsOf(D);
    const double exponentD = static_cast<double>(bitsD >> 52);
    const Doubles mantissaD = reinterpret_cast<Doubles>(oneBits | (bitsD & kMantissaBits));
    const Masks byExponents = Masks{} + (InExponentRange(D) ? -1 : 0);
    const Doubles zero = Doubles{}, one = zero + 1.0, deepest = zero + kMaxTreeLevel, finest = zero + kFinestCells;
    std::size_t i = 0;
    for (; i + Lanes <= count; i += Lanes) {
        Doubles t0, t1;
        for (int k = 0; k < Lanes; ++k) {
            t0[k] = pieces[i + k].t0;
            t1[k] = pieces[i + k].t1;
        }
        // The natural level (LevelByExponents), also for a length of 0 (of either sign), whose
        // fields without the sign are 0, which gives level 20 as the halving does.
        const Doubles length = t1 - t0;
        const Bits bitsL = reinterpret_cast<Bits>(2.0 * length) & ~kSignBit;
        const Doubles exponentL = reinterpret_cast<Doubles>(integerBits | (bitsL >> 52)) - kInteger;
        const Doubles mantissaL = reinterpret_cast<Doubles>(oneBits | (bitsL & kMantissaBits));
        Doubles level = (exponentD + 1.0) - exponentL - (mantissaD < mantissaL ? one : zero);
        level = level < zero ? zero : level;
        level = level > deepest ? deepest : level;
        const Masks exact = byExponents & (((length >= kLevelSmallest) | (length == 0.0)) & (length <= kLevelLargest));
        // The span on level 20 (CellsOfPiece for ends within [0, 2^20], where first < last or
        // first = last = 2^20); the clamped ends keep the conversions defined in the other lanes.
        const Doubles lo = (t0 - a) * inv * kFinestCells;
        const Doubles hi = (t1 - a) * inv * kFinestCells;
        const Masks inside = (lo >= 0.0) & (lo <= kFinestCells) & (hi >= 0.0) & (hi <= kFinestCells);
        const Doubles loInside = lo > zero ? (lo < finest ? lo : finest) : zero;
        const Doubles hiInside = hi > zero ? (hi < finest ? hi : finest) : zero;
        const Doubles nearLo = (loInside + kInteger) - kInteger;
        const Doubles first = nearLo > loInside ? nearLo - 1.0 : nearLo;
        const Doubles nearHi = (hiInside + kInteger) - kInteger;
        const Doubles ceilHi = nearHi < hiInside ? nearHi + 1.0 : nearHi;
        Doubles last = first + 1.0;
        last = ceilHi > last ? ceilHi : last;
        last = last < finest ? last : finest;
        Doubles code = exact ? level : zero + kLevelUnknown;
        code = inside ? code : code + kSpanFromPiece;
        const Ints codes4 = __builtin_convertvector(code, Ints);
        const Ints firstCells = __builtin_convertvector(first, Ints);
        const Ints lastCells = __builtin_convertvector(last, Ints);
        for (int k = 0; k < Lanes; ++k) {
            codes[i + k] = static_cast<std::uint8_t>(codes4[k]);
            spans[i + k] = Span{static_cast<std::uint32_t>(firstCells[k]), static_cast<std::uint32_t>(lastCells[k])};
            histograms[k * kCodeLevels + (codes4[k] & kLevelMask)] += 1;
        }
    }
    return i;
}

#if defined(__x86_64__)
// Four lanes where the processor has AVX2, two (SSE2) otherwise: wider vectors than the
// registers would be split and spilled.
template <typename Span>
__attribute__((target("avx2"))) std::size_t FirstPassAvx2(const HyperbolicPiece* pieces, std::size_t count, double a,
                                                          double inv, double D, std::uint8_t* codes, Span* spans,
                                                          int* histograms) {
    return FirstPassLanes<4>(pieces, count, a, inv, D, codes, spans, histograms);
}
#endif

template <typename Span>
std::size_t FirstPass(const HyperbolicPiece* pieces, std::size_t count, double a, double inv, double D,
                      std::uint8_t* codes, Span* spans, int* histograms) {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) return FirstPassAvx2(pieces, count, a, inv, D, codes, spans, histograms);
#endif
    return FirstPassLanes<2>(pieces, count, a, inv, D, codes, spans, histograms);
}
#else
// Without vector types the first pass leaves every piece to the scalar code of Build.
template <typename Span>
std::size_t FirstPass(const HyperbolicPiece*, std::size_t, double, double, double, std::uint8_t*, Span*, int*) {
    return 0;
}
#endif

}  // namespace

void IntervalTree::SetDomain(double a, double b) {
    domainStart = a;
    domainEnd = b;
}

int IntervalTree::LevelOfLength(double length) const {
    double D = domainEnd - domainStart;
    // The level is the number of halvings l = 0, 1, ... (at most 20) for which
    // D * 2^-l >= 2 * length. For ordinary values it follows from the binary exponents alone
    // (halving and doubling are exact there, so this equals the loop below, which serves every
    // other value).
    if (length == 0.0 && D >= 0.0) return kMaxTreeLevel;
    if (InExponentRange(D) && InExponentRange(length)) return LevelByExponents(BitsOf(D), length);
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
    const double a = domainStart;
    const double inv = ReciprocalSpan(domainStart, domainEnd);

    // First pass: the natural level of each piece (for the histogram) and its cells on level 20.
    // Where both scaled ends lie within [0, 2^20] there, its cells on every level l follow from
    // these without the piece (coarser below); those of any other piece, and of the few pieces
    // after the last whole group of lanes, are computed from the piece once its level is known.
    // Where the exponents do not decide the natural level, LevelOfLength does.
    //
    // The scaled ends on level l are those on level 20 divided by m = 2^(20 - l) exactly (each is
    // the same double times 2^l or 2^20; one that comes out subnormal on level l is below 1 on both
    // levels, where first = 0 and last = 1 either way). For 0 <= lo < 2^20 and hi <= 2^20 the
    // clamp to the cell count never acts, so first = floor(lo) and last = max(first + 1, ceil(hi))
    // on both levels; and floor(floor(x) / m) = floor(x / m), ceil(ceil(x) / m) = ceil(x / m) for
    // x >= 0, ceil((first + 1) / m) = floor(first / m) + 1: the span on level l is
    // [floor(first / m), ceil(last / m)). lo = 2^20 gives the empty span [2^20, 2^20] there, and
    // [2^l, 2^l] on level l, as the rule gives.
    const auto coarser = [](CellSpan span, int shift) {
        const std::uint32_t m = std::uint32_t(1) << shift;  // last <= 2^20
        return CellSpan{span.first >> shift, (span.last + m - 1) >> shift};
    };
    std::vector<std::uint8_t>& codes = codes_;
    std::vector<CellSpan>& spans = spans_;
    codes.resize(pieces.size());
    spans.resize(pieces.size());
    int laneHistograms[kTreeLanes * kCodeLevels] = {};
    const std::size_t lanesDone = FirstPass(pieces.data(), pieces.size(), a, inv, domainEnd - domainStart, codes.data(),
                                            spans.data(), laneHistograms);
    int histogram[kLengthHistogramSize] = {};
    int unknownLevels = 0;
    for (int k = 0; k < kTreeLanes; ++k) {
        for (int i = 0; i < kLengthHistogramSize; ++i) histogram[i] += laneHistograms[k * kCodeLevels + i];
        unknownLevels += laneHistograms[k * kCodeLevels + kLevelUnknown];
    }
    for (std::size_t i = 0; i < lanesDone && unknownLevels > 0; ++i) {
        if ((codes[i] & kLevelMask) != kLevelUnknown) continue;
        const int level = LevelOfLength(pieces[i].t1 - pieces[i].t0);
        codes[i] = static_cast<std::uint8_t>((codes[i] & kSpanFromPiece) | level);
        histogram[level] += 1;
        unknownLevels -= 1;
    }
    for (std::size_t i = lanesDone; i < pieces.size(); ++i) {
        const int level = LevelOfLength(pieces[i].t1 - pieces[i].t0);
        codes[i] = static_cast<std::uint8_t>(level | kSpanFromPiece);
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

    // Distribution in two more passes: count the copies per cell, then place them, in input
    // order, into each level's contiguous storage. The count runs on the spans, as differences:
    // a span [first, last) adds 1 at offsets[first + 1] and subtracts 1 at offsets[last + 1]
    // (hence one more entry during the count), and two running sums turn these into the copies
    // per cell and then into the cells' offsets. A span computed from the piece is that of its
    // level (an empty one kept as [0, 0)), and its code keeps the mark with that level for the
    // placing pass.
    const std::size_t levelCount = static_cast<std::size_t>(L) + 1;
    if (levels_.size() < levelCount) levels_.resize(levelCount);
    std::vector<Level>& levels = levels_;
    storedCount_ = 0;
    // The passes work on plain pointers: stores through the codes' bytes would otherwise make the
    // compiler read every vector's bounds again after each of them.
    const std::size_t pieceCount = pieces.size();
    const HyperbolicPiece* const pieceData = pieces.data();
    std::uint8_t* const codeData = codes.data();
    CellSpan* const spanData = spans.data();
    std::uint32_t* levelOffsets[kMaxTreeLevel + 1];
    for (int l = 0; l <= L; ++l) {
        levels[l].offsets.assign((std::size_t(1) << l) + 2, 0);
        levelOffsets[l] = levels[l].offsets.data();
    }
    std::size_t stored = 0;
    for (std::size_t i = 0; i < pieceCount; ++i) {
        const int code = codeData[i];
        const int level = std::min(code & kLevelMask, L);
        CellSpan span;
        if (code & kSpanFromPiece) {
            const CellRange range = CellsOfPiece(pieceData[i], a, inv, std::int64_t(1) << level);
            span = range.first < range.last
                       ? CellSpan{static_cast<std::uint32_t>(range.first), static_cast<std::uint32_t>(range.last)}
                       : CellSpan{0, 0};
            spanData[i] = span;
            codeData[i] = static_cast<std::uint8_t>(level | kSpanFromPiece);
        } else {
            span = coarser(spanData[i], kMaxTreeLevel - level);
        }
        std::uint32_t* differences = levelOffsets[level];
        differences[span.first + 1] += 1;
        differences[span.last + 1] -= 1;
        stored += span.last - span.first;
    }
    if (stored > UINT32_MAX) throw std::length_error("interval tree too large");

    // Fill cursors of all levels in one array: the next free index of each cell.
    cursors_.resize((std::size_t(2) << L) - 1);
    std::uint32_t* levelCursors[kMaxTreeLevel + 1];
    std::uint32_t* cursor = cursors_.data();
    for (int l = 0; l <= L; ++l) {
        std::vector<std::uint32_t>& offsets = levels[l].offsets;
        std::uint32_t copies = 0;  // in cell c - 1
        std::uint32_t offset = 0;
        for (std::uint32_t& entry : offsets) {
            copies += entry;
            offset += copies;
            entry = offset;
        }
        offsets.pop_back();  // the entry of the differences only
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
    double* levelData[kMaxTreeLevel + 1];
    for (int l = 0; l <= L; ++l) levelData[l] = levels[l].data.get();
    for (std::size_t i = 0; i < pieceCount; ++i) {
        const int code = codeData[i];
        const int level = std::min(code & kLevelMask, L);
        const CellSpan span = coarser(spanData[i], code & kSpanFromPiece ? 0 : kMaxTreeLevel - level);
        const std::uint32_t* offsets = levelOffsets[level];
        std::uint32_t* cursors = levelCursors[level];
        double* data = levelData[level];
        const HyperbolicPiece& piece = pieceData[i];
        for (std::uint32_t c = span.first; c < span.last; ++c) {
            const std::size_t begin = offsets[c];
            const std::size_t count = offsets[c + 1] - begin;
            double* base = data + 5 * begin;
            const std::size_t j = cursors[c]++ - begin;
            base[j] = piece.t0;
            base[count + j] = piece.t1;
            base[2 * count + j] = piece.d;
            base[3 * count + j] = piece.x0;
            base[4 * count + j] = piece.k;
#if defined(__GNUC__)
            if (j + kPrefetchSlots < count) {
                for (int field = 0; field < 5; ++field) __builtin_prefetch(base + field * count + j + kPrefetchSlots);
            }
#endif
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

// The cell scans in vector registers of the widest kind the processor has.
CALCULATOR_WIDEST_VECTORS Point<double, 2> IntervalTree::Query(double x) const {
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
