// Multi-level interval tree over the axial domain [a, b] for point queries of the minimal and
// maximal squared distance over all hyperbolic pieces. Level l is cut into 2^l equal cells;
// each piece is stored (unchanged) in every cell it overlaps on the one level whose cell size
// suits its length, so a query visits exactly one cell per level. The number of levels is
// chosen from a histogram of piece lengths so that the expected scan count stays within 1.3
// times the ideal. Read only while queried.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "HyperbolicPiece.h"
#include "IntervalTreeCell.h"
#include "Point.h"

class IntervalTree {
  public:
    IntervalTree() = default;

    void SetDomain(double a, double b);
    // Builds the levels from the pieces (replacing earlier ones); logs at trace levels 3 and 4.
    // The storage of earlier builds is reused where it is large enough, so a tree that is built
    // again for a like set of pieces allocates nothing.
    void Build(const std::vector<HyperbolicPiece>& pieces);
    // (minimal, maximal) squared distance at x over the stored pieces of the visited cells whose
    // closed interval contains x; (kNoPieceRadiusSquared, 0) when there is none. Positions below
    // a are answered from the first cell of each level, positions above b from the last. Only
    // after Build.
    Point<double, 2> Query(double x) const;
    // The natural level of a piece of this length: the deepest level (at most 20) whose cell size
    // is still at least the length; 20 for length 0 or a domain of length 0.
    int LevelOfLength(double length) const;

    double domainStart = 0.0;
    double domainEnd = 0.0;
    int maxLevel = 0;  // index of the deepest level, 0..20; valid after Build

    // Cell index of level level (for inspection).
    IntervalTreeCell<double> GetCell(int level, int index) const;
    // Total number of stored piece copies after Build.
    std::size_t StoredCount() const { return storedCount_; }

  private:
    // All cells of one level: cell c holds the pieces offsets[c] .. offsets[c + 1] - 1, its five
    // arrays back to back at data + 5 * offsets[c].
    struct Level {
        std::vector<std::uint32_t> offsets;
        std::unique_ptr<double[]> data;
        std::size_t capacity = 0;  // doubles allocated at data
    };

    // Levels 0..maxLevel are those of the last build; deeper ones only keep their storage.
    std::vector<Level> levels_;
    std::size_t storedCount_ = 0;
    // The cells [first, last) of one piece on a level.
    struct CellSpan {
        std::uint32_t first;
        std::uint32_t last;
    };
    // Scratch of Build, kept with its storage: a code (level and marks) and a cell span for each
    // piece, and the fill cursors of all cells.
    std::vector<std::uint8_t> codes_;
    std::vector<CellSpan> spans_;
    std::vector<std::uint32_t> cursors_;
};
