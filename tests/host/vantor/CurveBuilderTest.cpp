/*
 * Tests how SplitCurvesWithEachOther cuts a set of curves at the points where they meet. It
 * returns one group per input, in input order, and each group lists pieces with their parameter
 * ranges. The pieces are new curves in the global context that the caller must delete, while the
 * inputs stay in the fixture's context and are freed in TearDown. How near counts as meeting is
 * set by the global modelling tolerance, so it has to be set before the call.
 */
#include "CurveBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "IwCircle.h"
#include "IwLine.h"
#include "Utilities.h"
#include "VantorConstants.h"
#include "VantorTestSupport.h"

using namespace Orvant;
using namespace vantortest;

namespace {

// Parameters are degrees from the x axis: 0 is the point at centre + (radius, 0), and the curve
// runs counter-clockwise from there. The caller owns the result.
IwCurve* MakeCircle(IwContext& context, const IwVector3d& centre, double radius) {
    const IwAxis2Placement frame(centre, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    return new (context) IwCircle(frame, IwExtent1d(0, 360), radius);
}

// A failed evaluation is recorded but does not stop the test: the ASSERT macros return without a
// value and so cannot be used in a function that returns a point.
IwVector3d PointOf(const IwCurve& curve, double t) {
    IwVector3d p;
    EXPECT_EQ(curve.EvaluatePoint(t, p), IW_SUCCESS);
    return p;
}

class CurveBuilderTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The tolerance is global to the process; without this reset a test that changes it would
        // alter the splits of the tests after it.
        Utilities::SetModelingBrepTolerance(kDefaultModelingTolerance);
        for (IwCurve* c : inputs) delete c;
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
    IwContext context;
    std::vector<IwCurve*> inputs;
};

TEST_F(CurveBuilderTest, SplitsCurvesWhereTheyMeet) {
    struct Case {
        std::string name;
        std::function<std::vector<IwCurve*>(IwContext&)> make;
        // Per input curve, the points where it is split, in parameter order.
        std::vector<std::vector<IwVector3d>> splits;
    };
    const double r = 0.8;
    // The line x = 1.5 passes 0.5 left of the centre, and 0.25 is the square of that. So h =
    // sqrt(0.64 - 0.25), about 0.6245, and the crossings lie near y = 0.3755 and y = 1.6245.
    const double h = std::sqrt(r * r - 0.25);  // the circle about (2, 1) meets x = 1.5 at y = 1 +- h
    const std::vector<Case> cases = {
        {"crossing lines",
         [](IwContext& c) {
             return std::vector<IwCurve*>{MakeLine(c, {0, 0, 0}, {2, 2, 0}), MakeLine(c, {0, 2, 0}, {2, 0, 0})};
         },
         {{{1, 1, 0}}, {{1, 1, 0}}}},
        {"T-junction",
         [](IwContext& c) {
             // The second line ends on the first. Only the first is split, since a cut at the
             // other's own end would leave a piece without length.
             return std::vector<IwCurve*>{MakeLine(c, {0, 0, 0}, {4, 0, 0}), MakeLine(c, {1, 3, 0}, {1, 0, 0})};
         },
         {{{1, 0, 0}}, {}}},
        {"end within the modelling tolerance",
         [](IwContext& c) {
             // The gap is 5e-4 here and 2e-3 in the next row; the default tolerance lies between
             // the two, so just this row gives a split.
             return std::vector<IwCurve*>{MakeLine(c, {0, 0, 0}, {4, 0, 0}), MakeLine(c, {1, 3, 0}, {1, 5e-4, 0})};
         },
         {{{1, 0, 0}}, {}}},
        {"end beyond the modelling tolerance",
         [](IwContext& c) {
             return std::vector<IwCurve*>{MakeLine(c, {0, 0, 0}, {4, 0, 0}), MakeLine(c, {1, 3, 0}, {1, 2e-3, 0})};
         },
         {{}, {}}},
        {"collinear overlap",
         [](IwContext& c) {
             // The lines share x = 1 to 3 and run in opposite directions. Each is cut where the
             // other one ends inside it, and the shared stretch stays as a piece in both groups.
             return std::vector<IwCurve*>{MakeLine(c, {0, 0, 0}, {3, 0, 0}), MakeLine(c, {4, 0, 0}, {1, 0, 0})};
         },
         {{{1, 0, 0}}, {{3, 0, 0}}}},
        {"circle over a side",
         [r](IwContext& c) {
             // The line runs upwards and meets the lower crossing first. The circle starts at
             // (2.8, 1) and turns counter-clockwise, so it comes to the upper one first; hence the
             // reversed order of its splits.
             return std::vector<IwCurve*>{MakeLine(c, {1.5, 0, 0}, {1.5, 2, 0}), MakeCircle(c, {2, 1, 0}, r)};
         },
         {{{1.5, 1 - h, 0}, {1.5, 1 + h, 0}}, {{1.5, 1 + h, 0}, {1.5, 1 - h, 0}}}},
        {"null and disjoint curves",
         [](IwContext& c) {
             // A null input still takes a place in the result, as an empty group, so that groups
             // and inputs keep the same index.
             return std::vector<IwCurve*>{nullptr, MakeLine(c, {0, 0, 0}, {1, 0, 0}),
                                          MakeLine(c, {0, 1, 0}, {1, 1, 0})};
         },
         {{}, {}, {}}},
    };
    IwContext& global = Utilities::m_globalContext;
    for (const Case& row : cases) {
        for (IwCurve* c : inputs) delete c;
        inputs = row.make(context);
        // The inputs live in the other context, so a rise of this count comes from the split
        // alone.
        const size_t before = global.GetLiveObjectCount();
        const auto groups = CurveBuilder::SplitCurvesWithEachOther(inputs);
        ASSERT_EQ(groups.size(), inputs.size()) << row.name;
        size_t pieces = 0;
        for (size_t i = 0; i < inputs.size(); ++i) {
            const auto& group = groups[i];
            if (inputs[i] == nullptr) {
                EXPECT_TRUE(group.empty()) << row.name;
                continue;
            }
            // n split points leave n + 1 pieces; a curve that meets nothing comes back as one
            // piece.
            ASSERT_EQ(group.size(), row.splits[i].size() + 1) << row.name << " curve " << i;
            const IwExtent1d natural = inputs[i]->GetNaturalInterval();
            EXPECT_EQ(group.front().second.GetMin(), natural.GetMin()) << row.name;
            EXPECT_EQ(group.back().second.GetMax(), natural.GetMax()) << row.name;
            for (size_t k = 0; k < group.size(); ++k) {
                const IwCurve* piece = group[k].first;
                const IwExtent1d range = group[k].second;
                ASSERT_NE(piece, nullptr);
                EXPECT_EQ(piece->GetContext(), &global);
                // Even a curve without a split comes back as a copy, so deleting the pieces cannot
                // hit an input.
                EXPECT_NE(piece, inputs[i]);
                EXPECT_NEAR(piece->GetNaturalInterval().GetMin(), range.GetMin(), 1e-12) << row.name;
                EXPECT_NEAR(piece->GetNaturalInterval().GetMax(), range.GetMax(), 1e-12) << row.name;
                // The piece is the input curve over its range.
                for (double f : {0.0, 0.3, 0.5, 1.0}) {
                    // The same parameter is used on both curves: a piece keeps the parameters of
                    // its input and does not start again at zero.
                    const double t = range.Evaluate(f);
                    EXPECT_LT(PointOf(*piece, t).DistanceBetween(PointOf(*inputs[i], t)), 1e-9) << row.name;
                }
                if (k + 1 < group.size()) {
                    // Exact equality: neighbouring ranges share their boundary, with neither gap
                    // nor overlap.
                    EXPECT_EQ(range.GetMax(), group[k + 1].second.GetMin());
                    EXPECT_LT(PointOf(*inputs[i], range.GetMax()).DistanceBetween(row.splits[i][k]), 1e-3)
                        << row.name << " curve " << i << " split " << k;
                }
            }
            pieces += group.size();
        }
        // One live object per piece, so no helper curve of the splitting is left behind.
        EXPECT_EQ(global.GetLiveObjectCount(), before + pieces) << row.name;
        for (const auto& group : groups)
            for (const auto& piece : group) delete piece.first;
        EXPECT_EQ(global.GetLiveObjectCount(), before) << row.name;
    }
}

// A grid of lines in scrambled order: every line meets every line across, and a
// last upright whose box stays 5e-4 (less than the modelling tolerance) to the right
// of the crossbars' ends is split where each of them ends near it. So the pairs the
// sweep over the boxes hands to the kit are all the pairs that meet.
TEST_F(CurveBuilderTest, EveryMeetingPairOfAGridIsFound) {
    const int k = 12;
    for (int n = 0; n < 2 * k + 1; ++n) {
        // 7 and 2 * k + 1 = 25 have no common factor, so each i from 0 to 24 comes up once: 0, 7,
        // 14, 21, 3 and so on. Values below 12 make crossbars, 12 to 23 uprights, and 24 the last
        // upright.
        const int i = (n * 7) % (2 * k + 1);  // scrambled
        if (i < k)
            inputs.push_back(MakeLine(context, {0, i + 0.5, 0}, {k + 1.0, i + 0.5, 0}));  // crossbar
        else if (i < 2 * k)
            inputs.push_back(MakeLine(context, {i - k + 0.5, k + 1.0, 0}, {i - k + 0.5, 0, 0}));  // upright
        else
            inputs.push_back(MakeLine(context, {k + 1.0 + 5e-4, 0, 0}, {k + 1.0 + 5e-4, k + 1.0, 0}));
    }
    const auto groups = CurveBuilder::SplitCurvesWithEachOther(inputs);
    ASSERT_EQ(groups.size(), inputs.size());
    // The counts do not depend on the scrambled order: for k = 12 each of the 25 lines must come
    // back in 13 pieces.
    for (size_t n = 0; n < groups.size(); ++n) {
        // A crossbar crosses k uprights and ends near the last one (no split there);
        // an upright crosses k crossbars; the last upright is met by k crossbar ends.
        EXPECT_EQ(static_cast<int>(groups[n].size()), k + 1) << "input " << n;
        for (const auto& piece : groups[n]) delete piece.first;
    }
}

TEST_F(CurveBuilderTest, InputsStayAsTheyAre) {
    inputs = {MakeLine(context, {0, 0, 0}, {2, 2, 0}), MakeLine(context, {0, 2, 0}, {2, 0, 0})};
    const auto groups = CurveBuilder::SplitCurvesWithEachOther(inputs);
    for (IwCurve* c : inputs) {
        IwVector3d s, e;
        ASSERT_EQ(c->GetEnds(s, e), IW_SUCCESS);
        // Each diagonal is sqrt(4 + 4) long. Had an input been trimmed in place at the crossing
        // (1, 1), it would measure only sqrt(2).
        EXPECT_NEAR(s.DistanceBetween(e), std::sqrt(8.0), 1e-15);
        EXPECT_EQ(c->GetContext(), &context);
    }
    for (const auto& group : groups)
        for (const auto& piece : group) delete piece.first;
}

TEST_F(CurveBuilderTest, FollowsTheModellingTolerance) {
    // The second line stops 0.05 above the first: too far for the default tolerance, near enough
    // for the 0.1 set next.
    inputs = {MakeLine(context, {0, 0, 0}, {4, 0, 0}), MakeLine(context, {1, 3, 0}, {1, 0.05, 0})};
    Utilities::SetModelingBrepTolerance(0.1);
    const auto groups = CurveBuilder::SplitCurvesWithEachOther(inputs);
    // The first line is cut at x = 1; the second merely ends there and stays whole.
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[1].size(), 1u);
    for (const auto& group : groups)
        for (const auto& piece : group) delete piece.first;
}

}  // namespace
