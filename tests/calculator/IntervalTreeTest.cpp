#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "CalculatorConstants.h"
#include "CalculatorTestSupport.h"
#include "IntervalTree.h"
#include "TruncateToInt.h"

namespace {

IntervalTree MakeTree(double a, double b, const std::vector<HyperbolicPiece>& pieces) {
    IntervalTree tree;
    tree.SetDomain(a, b);
    tree.Build(pieces);
    return tree;
}

HyperbolicPiece Constant(double t0, double t1, double d) { return HyperbolicPiece{t0, t1, d, 0, 0}; }

// Brute force over all pieces: the plain answer the tree must give.
constexpr auto& Scan = calculator_test::ScanPieces;

// The levels of a tree as the plain rule builds them, cell by cell: each piece's natural level
// by the halving loop, the deepest level L from the histogram, and every piece copied, in input
// order, into the cells of level min(natural, L) from the one holding its scaled start up to the
// last one beginning before its scaled end, that end found by stepping cell by cell.
struct ReferenceTree {
    int maxLevel = 0;
    std::vector<std::vector<std::vector<HyperbolicPiece>>> cells;  // [level][cell]
    int coarser = 0;                                               // pieces stored above their natural level
};

ReferenceTree BuildReference(double a, double b, const std::vector<HyperbolicPiece>& pieces) {
    const auto naturalLevel = [&](double length) {
        double D = b - a;
        int level = 0;
        while (D >= 2.0 * length && level < kMaxTreeLevel) {
            D *= 0.5;
            ++level;
        }
        return level;
    };
    int histogram[kLengthHistogramSize] = {};
    for (const HyperbolicPiece& piece : pieces) histogram[naturalLevel(piece.t1 - piece.t0)] += 1;
    double ideal = 0.0;
    for (int i = 0; i < kLengthHistogramSize; ++i) ideal += static_cast<double>(histogram[i]) / (1 << i);
    ReferenceTree tree;
    for (int& L = tree.maxLevel; L < kMaxTreeLevel; ++L) {
        double work = 0.0;
        for (int i = 0; i < kLengthHistogramSize; ++i)
            work += static_cast<double>(histogram[i]) / (1 << std::min(i, L));
        if (kTreeWorkIncrease * ideal >= work) break;
    }
    const int L = tree.maxLevel;
    tree.cells.resize(L + 1);
    for (int l = 0; l <= L; ++l) tree.cells[l].resize(std::size_t(1) << l);
    const double inv = b - a != 0.0 ? 1.0 / (b - a) : std::numeric_limits<double>::infinity();
    for (const HyperbolicPiece& piece : pieces) {
        const int natural = naturalLevel(piece.t1 - piece.t0);
        const int level = std::min(natural, L);
        tree.coarser += natural > level ? 1 : 0;
        const int n = 1 << level;
        const double lo = (piece.t0 - a) * inv * n;
        const double hi = (piece.t1 - a) * inv * n;
        const int first = std::max(TruncateToInt(lo), 0);
        int last = first < n ? first + 1 : n;
        while (hi > last && last < n) ++last;
        for (int c = first; c < last; ++c) tree.cells[level][c].push_back(piece);
    }
    return tree;
}

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof(x)) == 0; }

TEST(IntervalTreeTest, LevelOfLengthTable) {
    IntervalTree tree;
    tree.SetDomain(0.0, 8.0);
    const std::vector<std::pair<double, int>> rows = {
        {8.0, 0},    {5.0, 0},         {4.0, 1},
        {3.0, 1},    {2.0, 2},         {1.0, 3},
        {0.5, 4},    {8.0 / 1024, 10}, {8.0 / (1 << 20), 20},
        {1e-12, 20}, {0.0, 20},
    };
    for (const auto& row : rows) EXPECT_EQ(tree.LevelOfLength(row.first), row.second) << row.first;
    tree.SetDomain(3.0, 3.0);  // a domain of length 0: every piece on level 20
    EXPECT_EQ(tree.LevelOfLength(0.0), 20);
    EXPECT_EQ(tree.LevelOfLength(1.0), 0);
}

TEST(IntervalTreeTest, LevelOfLengthEqualsTheHalvingLoop) {
    // The halving loop itself, against the tree's exponent arithmetic, on values around powers
    // of two, tiny, huge, zero, negative and non-finite lengths and domains.
    const auto loop = [](double D, double length) {
        int level = 0;
        while (D >= 2.0 * length && level < 20) {
            D *= 0.5;
            ++level;
        }
        return level;
    };
    std::vector<double> lengths = {0.0, -0.0, -1.0, 1e-320, 1e-300, 0x1p-1000, 1e300, NAN, INFINITY, -INFINITY};
    std::vector<double> domains = {0.0, 1.0, 3.0, 100.0, 1e-3, 1e-280, 1e280, -2.0, INFINITY};
    for (int e = -30; e <= 4; ++e)
        for (double m : {1.0, 1.5, 0.75}) {
            const double value = std::ldexp(m, e);
            lengths.insert(lengths.end(), {value, std::nextafter(value, 0.0), std::nextafter(value, 1e9)});
        }
    std::mt19937 random(2);
    std::uniform_real_distribution<double> exponent(-25.0, 3.0);
    for (int i = 0; i < 20000; ++i) lengths.push_back(std::pow(2.0, exponent(random)) * 3.0);
    for (double D : domains) {
        IntervalTree tree;
        tree.SetDomain(1.0, 1.0 + D);
        const double actual = (1.0 + D) - 1.0;  // the domain length the tree computes
        for (double length : lengths) ASSERT_EQ(tree.LevelOfLength(length), loop(actual, length)) << D << " " << length;
    }
}

TEST(IntervalTreeTest, NumberOfLevelsTable) {
    struct Row {
        const char* what;
        std::vector<HyperbolicPiece> pieces;
        int maxLevel;
    };
    std::vector<HyperbolicPiece> shortPieces;  // natural level 3 (length 1 on [0, 8])
    for (int i = 0; i < 8; ++i) shortPieces.push_back(Constant(i, i + 1, 1));
    std::vector<HyperbolicPiece> mixed = shortPieces;  // plus one long piece at level 0
    mixed.push_back(Constant(0, 8, 1));
    std::vector<HyperbolicPiece> points;  // length 0: natural level 20
    for (int i = 0; i < 100; ++i) points.push_back(Constant(i * 0.08, i * 0.08, 1));
    const std::vector<Row> rows = {
        {"no pieces", {}, 0},
        {"all on level 0", {Constant(0, 5, 1), Constant(1, 8, 2)}, 0},
        // W* = 8 / 8 = 1; work(0) = 8, work(1) = 4, work(2) = 2, work(3) = 1 <= 1.3
        {"eight pieces of level 3", shortPieces, 3},
        // W* = 1 + 1 = 2; work(2) = 2 + 1 = 3 > 2.6, work(3) = 2 <= 2.6
        {"plus one long piece", mixed, 3},
        // W* = 100 / 2^20: no L below 20 is within 1.3 W*, so L = 20 is taken untested.
        {"points", points, 20},
    };
    for (const Row& row : rows) EXPECT_EQ(MakeTree(0, 8, row.pieces).maxLevel, row.maxLevel) << row.what;
}

TEST(IntervalTreeTest, EmptyTreeAnswersNoMaterial) {
    const IntervalTree tree = MakeTree(0, 1, {});
    for (double x : {0.0, 0.5, 1.0}) {
        const Point<double, 2> q = tree.Query(x);
        EXPECT_EQ(q[0], kNoPieceRadiusSquared);
        EXPECT_EQ(q[1], 0.0);
    }
}

TEST(IntervalTreeTest, BoundaryCellsAndQueriesAtEnds) {
    // Domain [0, 8]; eight filler pieces [i, i + 1] (d = 10 + i) and two test pieces, all of
    // natural level 3 (cells of length 1): [3, 4] ends exactly on the boundary of cell 4, and
    // [3.5, 4.5] crosses it.
    std::vector<HyperbolicPiece> pieces;
    for (int i = 0; i < 8; ++i) pieces.push_back(Constant(i, i + 1, 10 + i));
    pieces.push_back(Constant(3.0, 4.0, 1.0));
    pieces.push_back(Constant(3.5, 4.5, 2.0));
    const IntervalTree tree = MakeTree(0, 8, pieces);
    ASSERT_EQ(tree.maxLevel, 3);
    EXPECT_EQ(tree.StoredCount(), pieces.size() + 1);
    EXPECT_EQ(tree.GetCell(3, 3).count, 3);  // filler [3, 4], [3, 4], [3.5, 4.5]
    EXPECT_EQ(tree.GetCell(3, 4).count, 2);  // filler [4, 5], [3.5, 4.5]
    EXPECT_EQ(tree.GetCell(3, 2).count, 1);
    EXPECT_EQ(tree.GetCell(0, 0).count, 0);

    struct Row {
        double x;
        double min, max;  // squared
    };
    const std::vector<Row> rows = {
        {3.0, 1.0, 169.0},    // t0 of [3, 4] and of its filler (cell 3; filler [2, 3] is not seen)
        {3.75, 1.0, 169.0},   // inside all three pieces of cell 3
        {4.0, 4.0, 196.0},    // t1 of [3, 4]: the query lands in cell 4, which does not hold it
        {4.5, 4.0, 196.0},    // t1 of [3.5, 4.5], in cell 4
        {5.0, 225.0, 225.0},  // cell 5 only: filler [4, 5] is not seen
        {0.0, 100.0, 100.0},  // x = a: first cell
        {8.0, 289.0, 289.0},  // x = b: last cell
    };
    for (const Row& row : rows) {
        const Point<double, 2> q = tree.Query(row.x);
        EXPECT_EQ(q[0], row.min) << row.x;
        EXPECT_EQ(q[1], row.max) << row.x;
    }
}

TEST(IntervalTreeTest, PieceStartingExactlyAtTheDomainEndIsStoredNowhere) {
    // [0, 8] on level 0 and [8, 8] of natural level 20: L = 2 (work 1.25 <= 1.3 W*); the second
    // piece's scaled start is exactly n = 4, so it lands in no cell.
    const IntervalTree tree = MakeTree(0, 8, {Constant(0, 8, 1), Constant(8, 8, 2)});
    EXPECT_EQ(tree.maxLevel, 2);
    EXPECT_EQ(tree.StoredCount(), 1u);
    EXPECT_EQ(tree.Query(8.0)[1], 1.0);
}

TEST(IntervalTreeTest, CellScanEqualsThePlainLoopAlsoWithNaN) {
    // Cells of 0 to 40 pieces (whole vector steps and remainders); some cells hold a piece whose
    // squared distance is NaN, which the plain loop lets through in its own way.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int count = 0; count <= 40; ++count) {
        for (int withNaN = 0; withNaN < 2; ++withNaN) {
            std::vector<double> t0(count), t1(count), d(count), x0(count), k(count);
            for (int j = 0; j < count; ++j) {
                t0[j] = unit(random);
                t1[j] = t0[j] + unit(random);
                d[j] = unit(random);
                x0[j] = unit(random);
                k[j] = unit(random);
            }
            if (withNaN && count > 0) d[count / 2] = NAN, t0[count / 2] = 0.0, t1[count / 2] = 2.0;
            const IntervalTreeCell<double> cell{count, t0.data(), t1.data(), d.data(), x0.data(), k.data()};
            for (double x : {0.1, 0.5, 0.9, 1.3}) {
                double minimum = kNoPieceRadiusSquared, maximum = 0.0;
                for (int j = 0; j < count; ++j) {
                    if (t0[j] > x || x > t1[j]) continue;
                    const double across = (x - x0[j]) * k[j];
                    const double r2 = d[j] * d[j] + across * across;
                    if (!(r2 > minimum)) minimum = r2;
                    if (!(maximum > r2)) maximum = r2;
                }
                const Point<double, 2> scanned = cell.MinMaxAt(x);
                EXPECT_TRUE(scanned[0] == minimum || (std::isnan(scanned[0]) && std::isnan(minimum)))
                    << count << " " << withNaN << " " << x;
                EXPECT_TRUE(scanned[1] == maximum || (std::isnan(scanned[1]) && std::isnan(maximum)))
                    << count << " " << withNaN << " " << x;
            }
        }
    }
}

TEST(IntervalTreeTest, CellScanSkipsPiecesNotContainingX) {
    const double t0[] = {0, 1, 2}, t1[] = {1, 3, 2.5}, d[] = {1, 2, 3}, x0[] = {0, 2, 0}, k[] = {0, 1, 0};
    const IntervalTreeCell<double> cell{3, t0, t1, d, x0, k};
    const Point<double, 2> at1 = cell.MinMaxAt(1.0);  // pieces 0 and 1: 1 and 4 + 1
    EXPECT_EQ(at1[0], 1.0);
    EXPECT_EQ(at1[1], 5.0);
    const Point<double, 2> at4 = cell.MinMaxAt(4.0);
    EXPECT_EQ(at4[0], kNoPieceRadiusSquared);
    EXPECT_EQ(at4[1], 0.0);
}

TEST(IntervalTreeTest, QueriesEqualABruteForceScan) {
    // Random pieces of many lengths, some outside the domain, some of length 0; queries at
    // random positions must give exactly the plain scan's answer.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> position(-2.0, 22.0), unit(0.0, 1.0);
    std::vector<HyperbolicPiece> pieces;
    for (int i = 0; i < 3000; ++i) {
        const double t0 = position(random);
        const double length = i % 10 == 0 ? 0.0 : std::pow(10.0, -4.0 * unit(random)) * 8.0;
        pieces.push_back(
            HyperbolicPiece{t0, t0 + length, 3 * unit(random), position(random), i % 4 == 0 ? 0.0 : unit(random)});
    }
    const IntervalTree tree = MakeTree(0, 20, pieces);
    EXPECT_GT(tree.maxLevel, 3);
    for (int i = 0; i < 5000; ++i) {
        const double x = 20.0 * unit(random);
        const Point<double, 2> q = tree.Query(x), expected = Scan(pieces, x);
        ASSERT_EQ(q[0], expected[0]) << x;
        ASSERT_EQ(q[1], expected[1]) << x;
    }
}

TEST(IntervalTreeTest, RebuiltTreeEqualsANewOne) {
    // One tree rebuilt on sets of other sizes, level counts and domains (and on one set twice)
    // keeps no trace of an earlier build: every cell and every answer equals a new tree's.
    std::mt19937 random(13);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto makePieces = [&](int count, double minLength) {
        std::vector<HyperbolicPiece> pieces;
        for (int i = 0; i < count; ++i) {
            const double t0 = 10.0 * unit(random);
            const double length = minLength * std::pow(10.0, 3.0 * unit(random));
            pieces.push_back(HyperbolicPiece{t0, t0 + length, unit(random), 5.0, unit(random)});
        }
        return pieces;
    };
    struct Build {
        double a, b;
        std::vector<HyperbolicPiece> pieces;
    };
    const std::vector<HyperbolicPiece> many = makePieces(4000, 1e-4);
    const std::vector<Build> builds = {{0, 10, many},
                                       {0, 10, many},
                                       {0, 10, makePieces(50, 1.0)},
                                       {-1, 12, makePieces(6000, 1e-5)},
                                       {0, 10, {}},
                                       {2, 8, makePieces(300, 1e-2)}};
    IntervalTree reused;
    for (std::size_t n = 0; n < builds.size(); ++n) {
        const Build& build = builds[n];
        reused.SetDomain(build.a, build.b);
        reused.Build(build.pieces);
        const IntervalTree fresh = MakeTree(build.a, build.b, build.pieces);
        ASSERT_EQ(reused.maxLevel, fresh.maxLevel) << n;
        ASSERT_EQ(reused.StoredCount(), fresh.StoredCount()) << n;
        for (int l = 0; l <= fresh.maxLevel; ++l) {
            for (int c = 0; c < (1 << l); ++c) {
                const IntervalTreeCell<double> x = reused.GetCell(l, c), y = fresh.GetCell(l, c);
                ASSERT_EQ(x.count, y.count) << n << " " << l << " " << c;
                for (int j = 0; j < x.count; ++j) {
                    ASSERT_EQ(x.t0[j], y.t0[j]);
                    ASSERT_EQ(x.t1[j], y.t1[j]);
                    ASSERT_EQ(x.d[j], y.d[j]);
                    ASSERT_EQ(x.x0[j], y.x0[j]);
                    ASSERT_EQ(x.k[j], y.k[j]);
                }
            }
        }
        for (int i = 0; i < 500; ++i) {
            const double x = build.a + (build.b - build.a) * unit(random);
            const Point<double, 2> q = reused.Query(x), expected = Scan(build.pieces, x);
            ASSERT_EQ(q[0], expected[0]) << n << " " << x;
            ASSERT_EQ(q[1], expected[1]) << n << " " << x;
        }
    }
}

TEST(IntervalTreeTest, CellsEqualTheCellByCellRule) {
    // The tree derives most pieces' cells from their cells on level 20 and computes the others
    // from the piece; every cell must hold what the plain rule puts there. The sets put ends on
    // (and just beside) cell boundaries of the natural and of coarser levels, outside the domain,
    // at infinities and NaN; they have lengths of 0, -0, negative, subnormal and far beyond the
    // domain, domains of length 0, huge, tiny and reversed (where the exponents do not decide the
    // levels), and sizes that leave 0 to 3 pieces beyond the last group of vector lanes.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Pieces with ends on boundaries of the cells of 2^-m of the domain (m = coarsest..22, some
    // just beside one) and lengths of whole cells or random, plus the given special ones.
    const auto makePieces = [&](double a, double b, int count, int coarsest,
                                std::vector<std::pair<double, double>> special) {
        std::vector<HyperbolicPiece> pieces;
        std::uniform_int_distribution<int> grid(coarsest, 22);
        for (int i = 0; i < count; ++i) {
            const int m = grid(random);
            const double cell = (b - a) / std::ldexp(1.0, m);
            double t0 = a + std::floor(unit(random) * (std::ldexp(1.0, m) + 2.0) - 1.0) * cell;
            if (i % 7 == 3) t0 = std::nextafter(t0, i % 2 ? inf : -inf);
            const double length = i % 5 == 0 ? unit(random) * cell : std::ldexp(cell, -(i % 4));
            special.emplace_back(t0, i % 11 == 0 ? t0 : t0 + length);
        }
        for (const auto& ends : special)
            pieces.push_back(HyperbolicPiece{ends.first, ends.second, unit(random), unit(random), unit(random)});
        return pieces;
    };
    const std::vector<std::pair<double, double>> specials = {
        {0.0, 0.0},      {0.0, -0.0},         {-0.0, 0.0},         {8.0, 8.0},           {8.0, 9.0},
        {-1.0, 0.0},     {-1.0, 0.5},         {7.5, 100.0},        {-inf, 1.0},          {1.0, inf},
        {-inf, inf},     {nan, 1.0},          {1.0, nan},          {nan, nan},           {3.0, 2.0},
        {-2.0, -3.0},    {1.0, 1.0 + 1e-310}, {2.0, 2.0 + 1e-300}, {4.0, 4.0 + 0x1p-20}, {-1e300, 1e300},
        {-1e306, 1e306}, {inf, inf},          {-inf, -inf},        {0.5, 0.5 + 0x1p-19}, {6.0, 8.0}};
    // Those of them that leave the deepest levels to the short pieces (no length of level 0).
    const std::vector<std::pair<double, double>> shortSpecials = {
        {0.0, 0.0},           {0.0, -0.0},          {-0.0, 0.0},          {8.0, 8.0},
        {3.0, 2.0},           {-2.0, -3.0},         {1.0, 1.0 + 1e-310},  {2.0, 2.0 + 1e-300},
        {4.0, 4.0 + 0x1p-20}, {0.5, 0.5 + 0x1p-19}, {8.0, 8.0 + 0x1p-17}, {-0x1p-18, 0.0}};
    struct Row {
        const char* what;
        double a, b;
        std::vector<HyperbolicPiece> pieces;
        int minLevel, maxLevel;  // the range of L the set is made for
    };
    std::vector<HyperbolicPiece> coarse = makePieces(0, 8, 403, 0, specials);  // short pieces above many long ones
    for (int i = 0; i < 600; ++i) coarse.push_back(Constant(8.0 * unit(random), 8.0, 1.0));
    const std::vector<Row> rows = {
        {"coarse levels", 0, 8, coarse, 0, 3},
        {"deep levels", 0, 8, makePieces(0, 8, 4001, 13, shortSpecials), 13, 20},
        {"uneven domain", 0.1, 7.3, makePieces(0.1, 7.3, 3002, 0, specials), 1, 20},
        {"domain of length 0", 3, 3, makePieces(3, 3, 41, 0, specials), 0, 20},
        {"huge domain", -1e305, 1e305, makePieces(-1e305, 1e305, 402, 0, specials), 1, 20},
        {"tiny domain", 0, 1e-300, makePieces(0, 1e-300, 401, 0, specials), 1, 20},
        {"reversed domain", 5, -1, makePieces(5, -1, 403, 0, specials), 0, 20},
    };
    for (const Row& row : rows) {
        const IntervalTree tree = MakeTree(row.a, row.b, row.pieces);
        const ReferenceTree reference = BuildReference(row.a, row.b, row.pieces);
        ASSERT_EQ(tree.maxLevel, reference.maxLevel) << row.what;
        EXPECT_GE(tree.maxLevel, row.minLevel) << row.what;
        EXPECT_LE(tree.maxLevel, row.maxLevel) << row.what;
        EXPECT_GT(reference.coarser, 0) << row.what;  // pieces stored above their natural level
        std::size_t stored = 0;
        for (int l = 0; l <= reference.maxLevel; ++l) {
            for (std::size_t c = 0; c < reference.cells[l].size(); ++c) {
                const std::vector<HyperbolicPiece>& expected = reference.cells[l][c];
                const IntervalTreeCell<double> cell = tree.GetCell(l, static_cast<int>(c));
                ASSERT_EQ(static_cast<std::size_t>(cell.count), expected.size()) << row.what << " " << l << " " << c;
                for (std::size_t j = 0; j < expected.size(); ++j) {
                    ASSERT_TRUE(SameBits(cell.t0[j], expected[j].t0) && SameBits(cell.t1[j], expected[j].t1) &&
                                SameBits(cell.d[j], expected[j].d) && SameBits(cell.x0[j], expected[j].x0) &&
                                SameBits(cell.k[j], expected[j].k))
                        << row.what << " " << l << " " << c << " " << j;
                }
                stored += expected.size();
            }
        }
        EXPECT_EQ(tree.StoredCount(), stored) << row.what;
    }
}

}  // namespace
