/*
 * Checks how the ends of curve pieces are found and matched to a junction point, from tests on one
 * or two curves up to a search over a list and an index that must agree with it. The tests build
 * small lines and arcs in the fixture's context and register them with Keep, so expected
 * parameters and distances can be worked out by hand. The last test drives the list scan and the
 * index side by side, taking the same piece from both between rounds of probes.
 */
#include "FindJunctionCandidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "TracerFixtures.h"

namespace {

using namespace tracertest;
using namespace Orvant::tracer;

class FindJunctionCandidatesTest : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so the context still exists while its
    // curves are deleted. The count must then be zero, so a curve created in this context without
    // Keep fails the test.
    void TearDown() override {
        for (IwCurve* c : curves) delete c;
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
    IwCurve* Keep(IwCurve* c) {
        curves.push_back(c);
        return c;
    }
    IwContext context;
    std::vector<IwCurve*> curves;
};

TEST_F(FindJunctionCandidatesTest, OppositeEndOfAPiece) {
    IwCurve* line = Keep(Line(context, P(0, 0), P(2, 0)));  // parameters [0, 2]
    struct Row {
        double t;
        double opposite;
    };
    // Only the exact start parameter leads to the far end at 2. The middle, and even 1e-9 past the
    // start, count as not being the start and lead back to 0.
    for (const Row& row : std::vector<Row>{{0.0, 2.0}, {2.0, 0.0}, {1.0, 0.0}, {1e-9, 0.0}}) {
        const CurvePoint end = OppositeEnd(line, row.t);
        EXPECT_EQ(end.param, row.opposite) << row.t;
        EXPECT_EQ(end.point, P(row.opposite, 0)) << row.t;
        EXPECT_EQ(OppositeEndPoint(line, row.t), P(row.opposite, 0));
    }
    EXPECT_FALSE(OppositeEnd(nullptr, 0.0).point.IsInitialized());
}

TEST_F(FindJunctionCandidatesTest, EndTestsIncludeTheirBounds) {
    IwCurve* line = Keep(Line(context, P(0, 0), P(4, 0)));
    const CurveEnds ends = GetCurveEnds(line);
    EXPECT_EQ(ends.interval.GetMax(), 4.0);
    EXPECT_EQ(ends.startPoint, P(0, 0));
    EXPECT_EQ(ends.endPoint, P(4, 0));
    struct Row {
        IwVector3d point;
        bool atEnd;
    };
    // The fifth row lies sqrt(0.5), about 0.707, from the start, so a test per coordinate would
    // wrongly accept it.
    const std::vector<Row> rows = {
        {P(0, 0), true},      {P(4.5, 0), true},  // exactly the tolerance off: inside
        {P(0, 0.5), true},    {IwVector3d(4, 0, -0.5), true},
        {P(0.5, 0.5), false},  // each coordinate within, the distance not
        {P(2, 0), false},     {P(-0.5000001, 0), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsAtCurveEnd(line, row.point, 0.5), row.atEnd) << row.point.x() << ", " << row.point.y();
    EXPECT_FALSE(IsAtCurveEnd(nullptr, P(0, 0), 1.0));
    EXPECT_TRUE(PointsNear(P(1, 1), P(1, 1), 0.0));

    // The starts differ by 0.25, which 0.5 admits and 0.1 does not. The reversed line matches only
    // if ends may pair crosswise, and the last one shares its start but ends 1 away from (4, 0).
    IwCurve* same = Keep(Line(context, P(0, 0.25), P(4, 0)));
    IwCurve* reversed = Keep(Line(context, P(4, 0), P(0, 0)));
    IwCurve* other = Keep(Line(context, P(0, 0), P(3, 0)));
    EXPECT_TRUE(CurvesShareEnds(line, same, 0.5));
    EXPECT_FALSE(CurvesShareEnds(line, same, 0.1));
    EXPECT_TRUE(CurvesShareEnds(line, reversed, 1e-12));
    EXPECT_FALSE(CurvesShareEnds(line, other, 0.5));
    EXPECT_FALSE(CurvesShareEnds(line, nullptr, 0.5));
}

TEST_F(FindJunctionCandidatesTest, NearestPieceFirstThenThoseWithinTheTolerance) {
    const IwVector3d junction = P(0, 0);
    IwCurve* farAway = Keep(Line(context, P(5, 5), P(3, 0)));          // nearest end (3, 0), d = 3
    IwCurve* touching = Keep(Line(context, P(0, 0), P(0, 2)));         // start at the junction
    IwCurve* alsoTouching = Keep(Line(context, P(-2, 0), P(0, 0)));    // end at the junction
    IwCurve* close = Keep(Line(context, P(0.25, 0), P(1, 1)));         // d = 0.25
    IwCurve* atTolerance = Keep(Line(context, P(0, -0.5), P(0, -3)));  // d = 0.5, not strictly less
    // A closed piece with both ends at the junction takes its end b.
    IwCurve* loop = Keep(Arc(context, P(0, 1), 1.0, -90, 270));

    // The result is ordered by distance, so the loop, last in the list, comes before the piece at
    // 0.25. Unlike IsAtCurveEnd, the bound is excluded here: the piece at exactly 0.5 is left out.
    std::vector<JunctionCandidate> found =
        FindJunctionCandidates(junction, {farAway, touching, alsoTouching, close, atTolerance, loop}, 0.5);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].curve, touching);  // equal distances keep the list's order
    EXPECT_EQ(found[0].param, 0.0);
    EXPECT_EQ(found[1].curve, alsoTouching);
    EXPECT_EQ(found[1].param, 2.0);
    EXPECT_EQ(found[2].curve, loop);
    EXPECT_EQ(found[2].param, loop->GetNaturalInterval().GetMax());
    EXPECT_EQ(found[3].curve, close);

    // Across a gap the nearest piece is taken whatever its distance.
    found = FindJunctionCandidates(junction, {farAway, atTolerance, nullptr}, 0.5);
    // The nearest piece is 0.5 away, not within the tolerance, so it is returned alone; the null
    // entry is skipped.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].curve, atTolerance);
    EXPECT_EQ(found[0].param, 0.0);
    EXPECT_TRUE(FindJunctionCandidates(junction, {}, 0.5).empty());
}

}  // namespace

namespace {

// The index answers what the list scan answers over the pieces not yet taken, at
// junctions and across gaps: pieces that share ends, short pieces with both ends
// near, a closed piece, pieces at equal distance and far ones, taken one by one.
TEST_F(FindJunctionCandidatesTest, IndexAnswersAsTheScanOverTheRemainingPieces) {
    const double tolerance = 1e-3;
    std::vector<IwCurve*> pieces = {
        Keep(Line(context, P(0, 0), P(1, 0))),
        Keep(Line(context, P(1, 0), P(1, 1))),
        Keep(Line(context, P(1, 1 + 4e-4), P(0, 1))),
        Keep(Line(context, P(0, 1), P(0, 0))),
        Keep(Line(context, P(1, 0), P(1 + 5e-4, 0))),
        Keep(Arc(context, P(3, 0), 0.5, 0, 360)),
        Keep(Line(context, P(1, 0), P(2, -1))),
        Keep(Line(context, P(2, -1), P(1, 0))),
        Keep(Line(context, P(5, 5), P(6, 5))),
        nullptr,
        Keep(Line(context, P(1 - 9e-4, 0), P(1 - 9e-4, -2))),
    };
    // The point (5.5, 5.2) is equally far from both ends of the piece from (5, 5) to (6, 5), so
    // scan and index must also break that tie alike.
    std::vector<IwVector3d> probes = {P(0, 0),  P(1, 0),     P(1, 1),   P(1, 1 + 2e-4), P(0, 1),        P(3.5, 0),
                                      P(2, -1), P(5.5, 5.2), P(10, 10), P(1 + 5e-4, 0), P(1 - 9e-4, -2)};
    JunctionIndex index(pieces, tolerance);
    std::vector<IwCurve*> remaining = pieces;
    const auto same = [](const std::vector<JunctionCandidate>& a, const std::vector<JunctionCandidate>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].curve != b[i].curve || a[i].param != b[i].param) return false;
        return true;
    };
    // One round more than there are pieces, so the answers are compared both before the first
    // removal and after the last.
    for (size_t step = 0; step <= pieces.size(); ++step) {
        for (const IwVector3d& p : probes)
            EXPECT_TRUE(same(index.Candidates(p), FindJunctionCandidates(p, remaining, tolerance)))
                << "step " << step << " at (" << p.x() << ", " << p.y() << ")";
        if (step < pieces.size()) {
            // Take the pieces in a scrambled order.
            IwCurve* taken = pieces[(step * 7) % pieces.size()];
            // With 11 pieces, steps of 7 visit each index once: 0, 7, 3, 10, 6, 2, 9, 5, 1, 8, 4.
            // A piece count divisible by 7 would repeat some and never take others. Index 9 is the
            // null entry, so taking null is exercised too.
            index.Take(taken);
            remaining.erase(std::remove(remaining.begin(), remaining.end(), taken), remaining.end());
        }
    }
    EXPECT_TRUE(index.Candidates(P(0, 0)).empty());
}

}  // namespace
