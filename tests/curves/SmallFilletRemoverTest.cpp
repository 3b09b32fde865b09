// The small fillet remover: a table of chains through Run, each output checked
// curve by curve and both ways by dense sampling, then the validator, the plane test
// and a moved chain.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ConversionSupport.h"
#include "CurveConstants.h"
#include "CurvesInUpperHalfPlane.h"
#include "ForeignCurve.h"
#include "SmallFilletRemover.h"

using namespace Orvant;
using namespace curvetest;

namespace {

// A corner of two long lines: the first runs along +X into the origin, the second
// leaves it at `turnDegrees` (counter-clockwise); a fillet of `radius` between them
// (none for radius 0). The lines are `length` long from the corner.
void AppendCorner(IwContext& context, double turnDegrees, double radius, double length, CurveArray& out) {
    // The fillet touches each line at radius * tan(turn / 2) from the corner. At 90 degrees and
    // radius 0.005 that is 0.005, which gives a chord of about 0.0071.
    const double turn = turnDegrees * kPi / 180.0;
    const double back = radius * std::tan(turn / 2.0);
    const IwVector3d direction = P(std::cos(turn), std::sin(turn));
    out.Add(Line(context, P(-length, 0), P(-back, 0)));
    // The centre sits straight above the end of the first line, so the arc starts at -90 degrees
    // and sweeps by the turn. This holds for counter-clockwise turns; a clockwise corner is made
    // by mirroring the finished chain.
    if (radius > 0) out.Add(Arc(context, P(-back, radius), radius, -90.0, -90.0 + turnDegrees));
    out.Add(Line(context, direction * back, direction * length));
}

// What one output curve must be: a new segment between two points, or an
// unchanged copy of the input curve at an index (of the input as Run leaves it).
struct Expected {
    // Selects which of the other fields count: the two points for a segment, the index for a copy.
    bool segment;
    IwVector3d start, end;
    ULONG copyOf;
};
Expected Segment(const IwVector3d& a, const IwVector3d& b) { return {true, a, b, 0}; }
Expected CopyOf(ULONG index) { return {false, P(0, 0), P(0, 0), index}; }

// One row of the table: `build` fills an empty array with the input chain, and `expected` lists
// the output curves in order.
struct FilletCase {
    std::string name;
    std::function<void(IwContext&, CurveArray&)> build;
    bool closed;
    std::vector<Expected> expected;
};

class SmallFilletRemoverTest : public ::testing::Test {
  protected:
    // Runs after the test body has ended, when its local curve arrays are already destroyed, so
    // any object still alive was lost by the remover or by a test.
    void TearDown() override { EXPECT_EQ(context.GetLiveObjectCount(), 0u) << "kit objects leaked"; }

    // Runs a fresh remover with a plane tolerance of a tenth of the fillet tolerance, 0.001. The
    // default validator is empty and refuses nothing. For a closed chain Run may reorder `input`,
    // so indices taken before the call may no longer fit.
    long Remove(CurveArray& input, CurveArray& output, bool closed, ReplacementValidator validator = {}) {
        SmallFilletRemover remover(context, kTolerance);
        remover.SetEpsilon(kTolerance / 10.0);
        remover.SetValidator(validator);
        return remover.Run(input.curves, output.curves, closed);
    }

    // Call this with the same input array after Run, because the copy indices refer to the order
    // Run leaves behind. The size check comes first and stops the function, so `expected[i]` stays
    // in range.
    void ExpectOutput(const CurveArray& input, const CurveArray& output, const std::vector<Expected>& expected) {
        ASSERT_EQ(output.Size(), expected.size());
        for (ULONG i = 0; i < output.Size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(output[i], nullptr);
            EXPECT_EQ(output[i]->GetContext(), &context);
            IwVector3d s, e;
            output[i]->GetEnds(s, e);
            const Expected& x = expected[i];
            if (x.segment) {
                EXPECT_TRUE(output[i]->IsKindOf(IwLine_TYPE));
                EXPECT_NEAR((s - x.start).Length(), 0.0, 1e-9);
                EXPECT_NEAR((e - x.end).Length(), 0.0, 1e-9);
            } else {
                IwCurve* original = input[x.copyOf];
                // A copy must be a separate object, since input and output are held by different
                // arrays.
                EXPECT_NE(output[i], original);
                EXPECT_EQ(output[i]->IsKindOf(IwCircle_TYPE), original->IsKindOf(IwCircle_TYPE));
                EXPECT_EQ(output[i]->IsKindOf(IwBSplineCurve_TYPE), original->IsKindOf(IwBSplineCurve_TYPE));
                IwVector3d os, oe;
                original->GetEnds(os, oe);
                // The ends are compared exactly: a curve that was not replaced must come through
                // without any rounding, unlike the computed corners above.
                EXPECT_EQ(s, os);
                EXPECT_EQ(e, oe);
            }
        }
        // Correct ends do not prove the right shape in between, so the whole output is also held
        // against the input within the fillet tolerance.
        ExpectWithinTolerance(input.curves, output.curves, kTolerance, "fillet removal");
    }

    static constexpr double kTolerance = 0.01;
    IwContext context;
};

}  // namespace

TEST_F(SmallFilletRemoverTest, ChainsLoseTheirSmallFillets) {
    // Must equal the fixture's kTolerance: the rows scale their geometry by this value while
    // Remove uses the constant.
    const double tol = 0.01;
    const IwVector3d up50 = P(0, 50);
    auto at = [](double degrees, double length) {
        return P(length * std::cos(degrees * kPi / 180.0), length * std::sin(degrees * kPi / 180.0));
    };
    // For the corner rows the chord of the fillet is 2 * radius * sin(turn / 2). At 90 degrees
    // radius 0.005 gives 0.0071, below 0.01, and radius 0.02 gives 0.028, above it. At 5 and 6
    // degrees radius 0.05 gives about 0.0044 and 0.0052, both below, so there the angle between
    // the lines decides and not the chord.
    const std::vector<FilletCase> cases = {
        {"empty chain", [](IwContext&, CurveArray&) {}, false, {}},
        {"no long line: arcs and short lines",
         [tol](IwContext& c, CurveArray& in) {
             in.Add(Arc(c, P(0, 0), 1.0, 0.0, 90.0));
             // This line is 0.05 long, five times the tolerance, and still does not count as long,
             // so the chain has nothing to extend to a corner.
             in.Add(Line(c, P(0, 1), P(-5 * tol, 1)));
             in.Add(Arc(c, P(-5 * tol, 2), 1.0, 270.0, 180.0));
         },
         false,
         {CopyOf(0), CopyOf(1), CopyOf(2)}},
        {"right angle, fillet chord below the tolerance",
         [](IwContext& c, CurveArray& in) { AppendCorner(c, 90.0, 0.005, 50.0, in); },
         false,
         {Segment(P(-50, 0), P(0, 0)), Segment(P(0, 0), up50)}},
        {"right angle, fillet chord above the tolerance",
         [](IwContext& c, CurveArray& in) { AppendCorner(c, 90.0, 0.02, 50.0, in); },
         false,
         {CopyOf(0), CopyOf(1), CopyOf(2)}},
        {"right angle, chamfer of two short lines",
         [tol](IwContext& c, CurveArray& in) {
             // The two short lines span from (-0.004, 0) to (0, 0.004), a chord of about 0.0057.
             // The run is judged as a whole, so it needs no arc to be replaced.
             in.Add(Line(c, P(-50, 0), P(-0.4 * tol, 0)));
             in.Add(Line(c, P(-0.4 * tol, 0), P(-0.1 * tol, 0.1 * tol)));
             in.Add(Line(c, P(-0.1 * tol, 0.1 * tol), P(0, 0.4 * tol)));
             in.Add(Line(c, P(0, 0.4 * tol), P(0, 50)));
         },
         false,
         {Segment(P(-50, 0), P(0, 0)), Segment(P(0, 0), up50)}},
        {"lines meeting at 5 degrees",
         [](IwContext& c, CurveArray& in) { AppendCorner(c, 5.0, 0.05, 50.0, in); },
         false,
         {CopyOf(0), CopyOf(1), CopyOf(2)}},
        {"lines meeting at 6 degrees",
         [](IwContext& c, CurveArray& in) { AppendCorner(c, 6.0, 0.05, 50.0, in); },
         false,
         {Segment(P(-50, 0), P(0, 0)), Segment(P(0, 0), at(6.0, 50.0))}},
        {"two adjacent long lines",
         [](IwContext& c, CurveArray& in) { AppendCorner(c, 90.0, 0.0, 50.0, in); },
         false,
         {CopyOf(0), CopyOf(1)}},
        {"open chain beginning and ending with fillet runs",
         [](IwContext& c, CurveArray& in) {
             // This arc ends at (-50, 0), where the first long line starts. It has a long line on
             // one side only, so there is no corner to form and it is copied, as is the arc at the
             // other end.
             in.Add(Arc(c, P(-50, 3), 3.0, 180.0, 270.0));
             AppendCorner(c, 90.0, 0.005, 50.0, in);
             in.Add(Arc(c, P(-3, 50), 3.0, 0.0, 90.0));
         },
         false,
         {CopyOf(0), Segment(P(-50, 0), P(0, 0)), Segment(P(0, 0), up50), CopyOf(4)}},
        {"fillet run holding a curve that is no kit B-spline",
         [tol](IwContext& c, CurveArray& in) {
             in.Add(Line(c, P(-50, 0), P(-0.4 * tol, 0)));
             // The gap is the same 0.0057 as in the chamfer row, where the join is made, so the
             // type of this curve is what keeps the chain unchanged.
             in.Add(new (c) ForeignCurve(c, P(-0.4 * tol, 0), P(0, 0.4 * tol)));
             in.Add(Line(c, P(0, 0.4 * tol), P(0, 50)));
         },
         false,
         {CopyOf(0), CopyOf(1), CopyOf(2)}},
        {"closed chain with one long line",
         [](IwContext& c, CurveArray& in) {
             // The half circle has the same line at both of its ends, so there is no second line
             // to meet. The chain must come back as it was, even though it is closed.
             in.Add(Arc(c, P(0, 0), 5.0, 0.0, 180.0));
             in.Add(Line(c, P(-5, 0), P(5, 0)));
         },
         true,
         {CopyOf(0), CopyOf(1)}},
    };
    for (const FilletCase& row : cases) {
        SCOPED_TRACE(row.name);
        CurveArray input, output;
        row.build(context, input);
        ASSERT_EQ(Remove(input, output, row.closed), kStatusSuccess);
        ExpectOutput(input, output, row.expected);
    }
}

TEST_F(SmallFilletRemoverTest, ClosedRectangleListedFromAFilletGetsSharpCorners) {
    const double r = 0.005;
    // Corners of a 40 x 20 rectangle, counter-clockwise; each corner's fillet comes
    // before the line that leaves it, and the list starts with a fillet.
    const std::vector<IwVector3d> corners = {P(0, 0), P(40, 0), P(40, 20), P(0, 20)};
    CurveArray input, output;
    std::vector<IwCurve*> lines;
    for (int k = 0; k < 4; ++k) {
        const IwVector3d corner = corners[static_cast<size_t>(k)];
        const IwVector3d next = corners[static_cast<size_t>((k + 1) % 4)];
        // For corner 0 `along` is (1, 0) and `before` is (0, -1), down the left side. The fillet
        // centre is then (r, r), and the arc from 180 to 270 degrees runs from (0, r) to (r, 0),
        // where the next line begins.
        const IwVector3d along = (next - corner) / (next - corner).Length();
        const IwVector3d before = P(along.y(), -along.x());  // direction of the previous line
        const double startDegrees = 90.0 * k + 180.0;
        input.Add(Arc(context, corner + along * r - before * r, r, startDegrees, startDegrees + 90.0));
        input.Add(Line(context, corner + along * r, next - along * r));
        // Remembers the line pointers, so that the rotation of the input can be checked by
        // identity.
        lines.push_back(input[input.Size() - 1]);
    }
    ASSERT_EQ(Remove(input, output, true), kStatusSuccess);
    // The input was rotated to start at its first long line, cyclic order kept.
    EXPECT_EQ(input[0], lines[0]);
    EXPECT_EQ(input[2], lines[1]);
    // The fillet that was listed first has moved to the end, so the run at the origin now lies
    // between the last line and the first and can be replaced like the others.
    EXPECT_EQ(input[7]->IsKindOf(IwCircle_TYPE), true);
    ExpectOutput(input, output,
                 {Segment(corners[0], corners[1]), Segment(corners[1], corners[2]), Segment(corners[2], corners[3]),
                  Segment(corners[3], corners[0])});
    // The last segment must end where the first starts, which shows that the corner across the
    // wrap was computed once for both lines.
    EXPECT_TRUE(IsConnected(output.curves, 1e-9, true));

    // Listed the same way but open, no join wraps around: the corner at the origin
    // keeps its fillet (the first fillet leads, the last line trails).
    CurveArray openIn, openOut;
    for (int k = 0; k < 8; ++k) {
        IwCurve* copy = nullptr;
        // Index (k + 7) % 8 undoes the rotation: k = 0 takes the fillet now at 7, k = 1 the line
        // at 0. Copies are needed because `input` still holds its own curves.
        input[static_cast<ULONG>((k + 7) % 8)]->Copy(context, copy);
        openIn.Add(copy);
    }
    ASSERT_EQ(Remove(openIn, openOut, false), kStatusSuccess);
    ExpectOutput(openIn, openOut,
                 {CopyOf(0), Segment(P(r, 0), corners[1]), Segment(corners[1], corners[2]),
                  Segment(corners[2], corners[3]), Segment(corners[3], P(0, r))});
}

TEST_F(SmallFilletRemoverTest, ValidatorCanRefuseAJoin) {
    // A V whose sharp corner lies below the X axis while its fillet stays above: the
    // half-plane validator refuses the join, an empty validator takes it.
    const double tol = kTolerance;
    // With a half angle of 30 degrees the centre lies at y = -0.003 + 0.005 / 0.5 = 0.007, so the
    // lowest point of the fillet is at 0.002, above the axis, while the apex is at -0.003. The
    // fillet's chord is about 0.0087, below the tolerance, so size alone would allow the join.
    const double opening = 60.0 * kPi / 180.0;
    const double r = 0.5 * tol;
    const double apexY = -0.3 * tol;
    const IwVector3d apex = P(0, apexY);
    const IwVector3d left = P(-std::sin(opening / 2), std::cos(opening / 2));
    const IwVector3d right = P(std::sin(opening / 2), std::cos(opening / 2));
    const double tangent = r / std::tan(opening / 2);
    const IwVector3d centre = apex + P(0, r / std::sin(opening / 2));
    auto build = [&](CurveArray& in) {
        in.Add(Line(context, apex + left * 30.0, apex + left * tangent));
        const IwVector3d a = apex + left * tangent - centre, b = apex + right * tangent - centre;
        // The angles come out as 210 and 330 degrees, so the arc passes through 270, its lowest
        // point, and bulges towards the apex.
        in.Add(Arc(context, centre, r, std::atan2(a.y(), a.x()) * 180.0 / kPi + 360.0,
                   std::atan2(b.y(), b.x()) * 180.0 / kPi + 360.0));
        in.Add(Line(context, apex + right * tangent, apex + right * 30.0));
    };
    // Judges the first array alone and ignores the B-splines it is also given.
    ReplacementValidator upper = [](IwCurve** c, unsigned long n, IwBSplineCurve**, unsigned long) {
        return CurvesInUpperHalfPlane(c, n);
    };
    CurveArray input, output, refused;
    build(input);
    IwCurve* fillet = input[1];
    // Makes sure the fillet itself passes the half-plane test, so that the later refusal can come
    // only from the sharp corner.
    ASSERT_TRUE(CurvesInUpperHalfPlane(&fillet, 1));
    ASSERT_EQ(Remove(input, output, false), kStatusSuccess);
    ExpectOutput(input, output, {Segment(apex + left * 30.0, apex), Segment(apex, apex + right * 30.0)});
    // The same input serves again: the first run left its curves in place and put new ones in the
    // output.
    ASSERT_EQ(Remove(input, refused, false, upper), kStatusSuccess);
    ExpectOutput(input, refused, {CopyOf(0), CopyOf(1), CopyOf(2)});

    // This corner is one the table shows being replaced, so keeping all three curves proves that
    // the validator has the last word on a plain right angle too.
    ReplacementValidator refuseAll = [](IwCurve**, unsigned long, IwBSplineCurve**, unsigned long) { return false; };
    CurveArray corner, cornerOut;
    AppendCorner(context, 90.0, 0.005, 50.0, corner);
    ASSERT_EQ(Remove(corner, cornerOut, false, refuseAll), kStatusSuccess);
    ExpectOutput(corner, cornerOut, {CopyOf(0), CopyOf(1), CopyOf(2)});
}

TEST_F(SmallFilletRemoverTest, CurvesOffThePlaneAreRefused) {
    struct Row {
        double z;
        long status;
    };
    // Has to match the value Remove sets. The rows show that the limit is inclusive: an offset of
    // 0.001 passes and 0.002 is refused.
    const double epsilon = kTolerance / 10.0;
    const std::vector<Row> rows = {{2 * epsilon, kStatusNotInXYPlane}, {epsilon, kStatusSuccess}};
    for (const Row& row : rows) {
        CurveArray input, output;
        AppendCorner(context, 90.0, 0.005, 50.0, input);
        // The start lies in the plane and the far end at height z, so looking at start points
        // would miss it. The corner before it is a normal one, so a refusal must cover the whole
        // chain.
        input.Add(Line(context, P(0, 50), P(10, 50, row.z)));
        // Counted after the input is built, so an equal count after a refusal means that no
        // partial output or temporary curve was left behind.
        const size_t before = context.GetLiveObjectCount();
        EXPECT_EQ(Remove(input, output, false), row.status);
        if (row.status == kStatusNotInXYPlane) {
            EXPECT_EQ(output.Size(), 0u);
            EXPECT_EQ(context.GetLiveObjectCount(), before);
        }
    }
}

TEST_F(SmallFilletRemoverTest, MovedChainGivesTheMovedCorners) {
    // Turns the chain by 2.1 radians and moves the origin to (12, -7), so that no line stays
    // parallel to an axis and the corner is away from the origin.
    IwAxis2Placement move(P(12, -7), P(std::cos(2.1), std::sin(2.1)), P(-std::sin(2.1), std::cos(2.1)));
    for (double turn : {90.0, 30.0, -120.0}) {
        SCOPED_TRACE(turn);
        CurveArray input, output;
        // The chords are about 0.0057, 0.0021 and 0.0069 for turns of 90, 30 and 120 degrees, all
        // below the tolerance, so a join is expected each time.
        AppendCorner(context, std::fabs(turn), 0.004, 20.0, input);
        if (turn < 0) {
            // Mirror in X: a clockwise corner.
            IwVector3d mirror(1, -1, 1);
            // Mirroring comes before the move, while the corner is still at the origin and the
            // first line on the X axis. Both stay in place and just the turn changes sign.
            for (ULONG i = 0; i < input.Size(); ++i)
                ASSERT_EQ(input[i]->Transform(IwAxis2Placement(), &mirror), IW_SUCCESS);
        }
        for (ULONG i = 0; i < input.Size(); ++i) ASSERT_EQ(input[i]->Transform(move), IW_SUCCESS);
        ASSERT_EQ(Remove(input, output, false), kStatusSuccess);
        IwVector3d corner;
        // The sharp corner was at the origin before the move, so its image is the exact point
        // where both segments must meet.
        move.TransformPoint(P(0, 0), corner);
        IwVector3d a, b;
        // The outer ends are read from the moved input, since removing the fillet may change the
        // lines at the corner but not at their far ends.
        input[0]->GetEnds(a, b);
        IwVector3d c, d;
        input.curves.GetLast()->GetEnds(c, d);
        ExpectOutput(input, output, {Segment(a, corner), Segment(corner, d)});
    }
}
