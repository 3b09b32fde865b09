// "ZOKH_GetRotationalContour" and "ZOKH_GetRotationalContourOfEnts" through the
// service's dispatcher, with a scripted calculator (ScriptedCalculator.h): the
// outcomes, the hole filling, the gaps and joins, the closing segments, the frame,
// the settings handed to the calculator and the readers' input, and that nothing
// made on the way outlives the call.
#include "GetRotationalContour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ContourFixtures.h"
#include "DisplayMeshes.h"
#include "Grundklasse.h"
#include "IwBSplineCurve.h"
#include "OVGrMesh.h"
#include "OVGrObject.h"
#include "OVServiceException.h"
#include "OVZeichnung.h"
#include "ScriptValues.h"
#include "ScriptedCalculator.h"
#include "Unknown.h"
#include "VantorConstants.h"

using namespace contour;
using scripted::Flat;
using scripted::Piece;

namespace {

// Many numbers below are chosen around this value: 0.0005 and 2.0008 against 2 lie within it,
// 0.0011 against 0 lies just beyond. A different default would need new numbers in those rows.
constexpr double kTol = Orvant::kDefaultModelingTolerance;  // 0.001: the gap tolerance in force is 0.01

// What one dispatcher call came to: a text that can be compared in a table, and the value itself
// for tests that look into the curves. After an error the value is empty.
struct Call {
    std::string outcome;
    AllMemb result;
};

// Folds the three ways a call can end into one text with a prefix: "returns", "error" for a thrown
// string, "service" for a service exception with its message and source. Any other exception
// passes through and fails the test.
Call Invoke(std::int32_t functionId, std::vector<AllMemb> args) {
    try {
        AllMemb result = Dispatch(functionId, std::move(args));
        return {"returns " + testvalues::Describe(result), result};
    } catch (const std::string& text) {
        // Errors in the types of the arguments arrive as a std::string thrown by value, so there
        // is nothing to release.
        return {"error: " + text, AllMemb()};
    } catch (Orvant::OVServiceException* raw) {
        // Service exceptions are thrown as raw pointers, and whoever catches one must delete it.
        // The unique_ptr does so even if building the text throws.
        const std::unique_ptr<Orvant::OVServiceException> error(raw);
        return {"service: " + error->GetMessage() + " [" + error->GetSourceFile() + "]", AllMemb()};
    }
}

// Six significant digits keep the expected texts short. Values under 1e-12 print as 0, so rounding
// noise or a negative zero from reversing or transforming a curve does not change the text.
std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", std::fabs(value) < 1e-12 ? 0.0 : value);
    return text;
}

// A curve in short form: "L x0,y0 x1,y1" for a line, "C x0,y0 x1,y1 y=a,b,c,d" for
// a cubic with its control points' y values, in the curve's own direction.
std::string Describe(const IwCurve& curve) {
    // Start and end follow the curve's own direction, so a piece walked backwards shows its larger
    // x first. The z value is not printed: with the default frame the contour lies in the plane z
    // = 0.
    const IwVector3d s = Start(curve);
    const IwVector3d e = End(curve);
    std::string text = std::string(curve.IsKindOf(IwLine_TYPE) ? "L " : "C ") + Text(s.x()) + "," + Text(s.y()) + " " +
                       Text(e.x()) + "," + Text(e.y());
    // The second test on the type keeps control values out of a line's text even if the kit's line
    // is itself a spline.
    if (const auto* spline = dynamic_cast<const IwBSplineCurve*>(&curve); spline && !curve.IsKindOf(IwLine_TYPE)) {
        text += " y=";
        // Control values come in stored order, so a reversed piece shows them reversed: {0.5, 0.6,
        // 0.7, 0.8} over 2 to 3 reads "C 3,0.8 2,0.5 y=0.8,0.7,0.6,0.5".
        for (ULONG i = 0; i < spline->GetNumberControlPoints(); ++i)
            text += (i ? "," : "") + Text(spline->GetControlPointsPointer()[i].y);
    }
    return text;
}

// A cubic whose knots run backwards: the kit keeps it as an invalid curve, which no
// operation accepts, so it cannot be tessellated.
IwCurve* InvalidCurve() {
    // The points themselves form a plain straight run at y = 1, so the knots below are the one
    // thing that makes the curve unusable.
    const IwControlPoint points[4] = {{0, 1, 0, IwControlPoint::kNoWeight},
                                      {1, 1, 0, IwControlPoint::kNoWeight},
                                      {2, 1, 0, IwControlPoint::kNoWeight},
                                      {3, 1, 0, IwControlPoint::kNoWeight}};
    const double knots[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    // Made in the global context and therefore part of the count in TearDown. It has to be put
    // into an entity, which EraseAll then removes.
    return new (Orvant::Utilities::m_globalContext) IwBSplineCurve(3, 3, 7, 3, points, knots);
}

// One text per curve in the order of the contour, so a single comparison covers number, order,
// direction and shape.
std::vector<std::string> Describe(const CurveArray& curves) {
    std::vector<std::string> texts;
    for (ULONG i = 0; i < curves.GetSize(); ++i) texts.push_back(Describe(*curves[i]));
    return texts;
}

// Every test starts from an empty database and the scripted two-piece default, and
// ends with every kit object of the global context and every script value freed.
class RotationalContour : public ::testing::Test {
  protected:
    // The order matters: old entities go first, then both baselines are taken, and the default
    // curve entity is made last. It is therefore not in the baselines and has to be gone again
    // before TearDown compares them.
    void SetUp() override {
        CADEntity::EraseAll();
        scripted::ResetScript();
        m_kitObjects = Orvant::Utilities::m_globalContext.GetLiveObjectCount();
        m_values = Orvant::Unknown::LiveObjects();
        m_curves = CurvesEntity({Line(0, 1, 0, 1, 1, 0)});
    }
    void TearDown() override {
        // The handle is a member and would outlive the checks below, so it is emptied by hand
        // before the live values are counted.
        m_curves = UnknownPTR<OVId>();
        CADEntity::EraseAll();
        EXPECT_EQ(scripted::Recorded().alive, 0) << "a calculator outlived its call";
        EXPECT_EQ(Orvant::Utilities::m_globalContext.GetLiveObjectCount(), m_kitObjects);
        EXPECT_EQ(Orvant::Unknown::LiveObjects(), m_values);
        // The mesh reader works with the drawing's state, so a state left switched on here means
        // that it, or a test that set it, did not put it back.
        EXPECT_FALSE(Orvant::Grundklasse::GetZeichnung()->GetState());
    }

    // A call on the default curve-array entity with the default frame, and the
    // contour it answers (empty unless it answers one).
    std::vector<std::string> Contour(int fillHole = -1, double gapTolerance = -1.0) {
        // Negative defaults leave the optional arguments out of the call, which is not the same
        // input as passing 0. Step 0.1 and fit tolerance 0.01 do not shape the answer, as the
        // scripted pieces do that.
        const Call call = Invoke(0, ContourArgs(IdValue(m_curves), ContourFrame(), 0.1, 0.01, fillHole, gapTolerance));
        const CurveArray* curves = ResultCurves(call.result);
        EXPECT_NE(curves, nullptr) << call.outcome;
        // When no contour comes back, the outcome text stands in as the only element. The caller's
        // comparison then fails and shows the reason, and no null pointer is followed.
        return curves != nullptr ? Describe(*curves) : std::vector<std::string>{call.outcome};
    }

    // A single line from (0, 1, 0) to (1, 1, 0). It just has to be a curve array that can be
    // turned into a polyline, so that a call reaches the calculator; the contour itself comes from
    // the script.
    UnknownPTR<OVId> m_curves;

  private:
    // Both baselines are taken in SetUp before the default entity exists and compared in TearDown
    // after it is gone.
    std::size_t m_kitObjects = 0;
    std::int64_t m_values = 0;
};

// ---------------------------------------------------------------------------------
// Outcomes.

TEST_F(RotationalContour, AnswersAContourVoidOrAnErrorAsTheInputSays) {
    // Walks one table through every kind of answer and checks after each row that the database,
    // the kit's objects and the calculators are back where they were. What differs between rows is
    // the input, the scripted pieces and how far the call gets.
    const UnknownPTR<OVId> tube = BrepEntity(Tube(0, 10, 2, 5));
    const UnknownPTR<OVId> unusable = CurvesEntity({InvalidCurve()});
    const ContourFrame frame;
    struct Row {
        const char* what;
        std::int32_t functionId;
        std::vector<AllMemb> args;
        std::string outcome;  // "contour": an id of a new curve-array entity
        bool calculated;      // CalculateCurves was reached
        bool succeed = true;  // what the scripted calculation answers
        // The default script describes a short tube: over x from 0 to 1 the inner distance from
        // the axis is 1 and the outer one 2. Rows that test the profiles replace these two lists.
        std::vector<Piece> internal = {Flat(0, 1, 1)};
        std::vector<Piece> external = {Flat(0, 1, 2)};
    };
    // Some rows fix the order of the checks. With neither profile the external one is named, so it
    // is looked at first. A bad frame or fit tolerance is refused before the calculation, and
    // missing input answers VOID, not an error.
    const std::vector<Row> rows = {
        {"one curve array", 0, ContourArgs(IdValue(m_curves), frame, 0.1, 0.01), "contour", true},
        {"one B-rep", 0, ContourArgs(IdValue(tube), frame, 0.1, 0.01), "contour", true},
        {"an array of both, by the other name", 1,
         ContourArgs(Arr({IdValue(tube), IdValue(m_curves)}), frame, 0.1, 0.01), "contour", true},
        {"an empty id array", 1, ContourArgs(Arr({}), frame, 0.1, 0.01), "returns VOID", false},
        {"curves that all fail to tessellate", 0, ContourArgs(IdValue(unusable), frame, 0.1, 0.01), "returns VOID",
         false},
        {"curves with a fit tolerance of 0, refused before any tessellation", 0,
         ContourArgs(IdValue(m_curves), frame, 0.1, 0.0), "service: fitTolerance must be a positive number [sarnet]",
         false},
        {"an array whose only curve array fails", 1, ContourArgs(Arr({IdValue(unusable)}), frame, 0.1, 0.01),
         "returns VOID", false},
        {"entities neither an id nor an array", 0, ContourArgs(Pt(0, 0, 0), frame, 0.1, 0.01),
         "error: Type error: Array expected but Point given", false},
        {"an array element that is no id", 1, ContourArgs(Arr({Num(3)}), frame, 0.1, 0.01),
         "error: Type error: Id expected but Real given", false},
        {"the calculation fails", 0, ContourArgs(IdValue(m_curves), frame, 0.1, 0.01),
         "service: RevolvedSolidCalculator returned error [sarnet]", true, false},
        {"no external pieces",
         0,
         ContourArgs(IdValue(m_curves), frame, 0.1, 0.01),
         "service: No curves in external profile [sarnet]",
         true,
         true,
         {Flat(0, 1, 1)},
         {}},
        {"no internal pieces",
         0,
         ContourArgs(IdValue(m_curves), frame, 0.1, 0.01),
         "service: No curves in internal profile [sarnet]",
         true,
         true,
         {},
         {Flat(0, 1, 2)}},
        {"no pieces at all",
         0,
         ContourArgs(IdValue(m_curves), frame, 0.1, 0.01),
         "service: No curves in external profile [sarnet]",
         true,
         true,
         {},
         {}},
        {"parallel axes", 0, ContourArgs(IdValue(m_curves), {{0, 0, 0}, {1, 0, 0}, {-2, 0, 0}}, 0.1, 0.01),
         "service: Bad pair of X and Y axes given [sarnet]", false},
        {"no direction", 0, ContourArgs(IdValue(m_curves), {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}, 0.1, 0.01),
         "service: Bad pair of X and Y axes given [sarnet]", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the records as well as the script, so the counts at the end of the loop belong to
        // this row alone.
        scripted::ResetScript();
        scripted::NextScript().succeed = row.succeed;
        scripted::NextScript().internal = row.internal;
        scripted::NextScript().external = row.external;
        const std::size_t entities = CADEntity::Count();
        // Taken after the row's entities were made and before the call, so any difference
        // afterwards stems from the call.
        const std::size_t kitObjects = Orvant::Utilities::m_globalContext.GetLiveObjectCount();
        const Call call = Invoke(row.functionId, row.args);
        if (row.outcome == "contour") {
            ASSERT_NE(ResultCurves(call.result), nullptr) << call.outcome;
            EXPECT_EQ(CADEntity::Count(), entities + 1);
            // The new entity holds the contour's curves. It is erased before the kit's objects are
            // counted, so what remains in the count would be a leak.
            EXPECT_TRUE(CADEntity::Erase(ResultNumber(call.result)));
        } else {
            EXPECT_EQ(call.outcome, row.outcome);
            EXPECT_EQ(CADEntity::Count(), entities);  // nothing handed over
        }
        EXPECT_EQ(Orvant::Utilities::m_globalContext.GetLiveObjectCount(), kitObjects);
        // Tells apart calls that end before the calculation from those that fail in it or after
        // it, which the outcome text alone does not always show.
        EXPECT_EQ(scripted::Recorded().curveCalculations, row.calculated ? 1 : 0);
        // Holds for the rows that throw too, so the calculator must be released on the way out of
        // an exception.
        EXPECT_EQ(scripted::Recorded().alive, 0);
    }
}

// The number is read before the entity is erased, so the new id is well formed and names something
// that did exist. Both entry points must answer a service error, unlike unusable curves, which
// give VOID.
TEST_F(RotationalContour, AnIdThatNamesNoEntityIsAnError) {
    const std::int64_t gone = m_curves->GetOVId();
    ASSERT_TRUE(CADEntity::Erase(gone));
    const AllMemb missing(UnknownPTR<OVId>(new OVId(gone)));
    const ContourFrame frame;
    EXPECT_EQ(Invoke(0, ContourArgs(missing, frame, 0.1, 0.01)).outcome, "service: Entity not found [sarnet]");
    EXPECT_EQ(Invoke(1, ContourArgs(Arr({missing}), frame, 0.1, 0.01)).outcome, "service: Entity not found [sarnet]");
    EXPECT_EQ(scripted::Recorded().curveCalculations, 0);
}

// Guards the way the answers for the single entities are combined: one success is enough. If the
// last answer simply replaced the earlier ones, the order usable, unusable would wrongly end in
// VOID.
TEST_F(RotationalContour, AnyEntityOfAnArrayThatDeliversInputStartsTheCalculation) {
    // Whether the usable entity comes first or last, the calculation runs.
    const UnknownPTR<OVId> unusable = CurvesEntity({InvalidCurve()});
    for (const std::vector<AllMemb>& elements :
         {std::vector<AllMemb>{IdValue(m_curves), IdValue(unusable)}, {IdValue(unusable), IdValue(m_curves)}}) {
        scripted::ResetScript();
        const Call call = Invoke(1, ContourArgs(Arr(elements), ContourFrame(), 0.1, 0.01));
        EXPECT_NE(ResultCurves(call.result), nullptr) << call.outcome;
        // The usable entity has one line and gives one polyline; the invalid curve must add none.
        EXPECT_EQ(scripted::Recorded().polylineCalls, 1);
        EXPECT_TRUE(CADEntity::Erase(ResultNumber(call.result)));
    }
}

// ---------------------------------------------------------------------------------
// Profiles, fill marks, gaps, joins and closing segments.

TEST_F(RotationalContour, FillHoleFlattensTheInternalPiecesItsBitsName) {
    // Internal pieces 1 and 3 lie on the axis (no control value farther than tol from
    // it; piece 4 only touches it at its ends): the pieces before the first are bit
    // 1's, those from the first to the last bit 2's, those after the last bit 4's.
    // Intervals meet, so no piece is joined, whatever its ends.
    const std::vector<Piece> internal = {Flat(0, 1, 1.0),
                                         {1, 2, {0, kTol, 0.0005, 0}},
                                         {2, 3, {0.5, 0.6, 0.7, 0.8}},
                                         Flat(3, 4, 0.0),
                                         {4, 5, {0.0, 1.5, 1.5, 0.0}}};
    // One outer piece at distance 3 covers the whole length, so differences between rows come from
    // the internal pieces alone.
    const std::vector<Piece> external = {Flat(0, 5, 3.0)};
    // Listed in the order of the internal pieces, but each text runs backwards, because the
    // contour returns along the internal profile from high x to low x.
    const std::vector<std::string> pieceTexts = {"C 1,1 0,1 y=1,1,1,1", "C 2,0 1,0 y=0,0.0005,0.001,0",
                                                 "C 3,0.8 2,0.5 y=0.8,0.7,0.6,0.5", "C 4,0 3,0 y=0,0,0,0",
                                                 "C 5,0 4,0 y=0,1.5,1.5,0"};
    // Flattening sets all four control values to 0 and keeps the interval. Piece 2, at 0.5 to 0.8,
    // is flattened too although it is off the axis, since it lies between pieces 1 and 3.
    const std::vector<std::string> flatTexts = {"C 1,0 0,0 y=0,0,0,0", "C 2,0 1,0 y=0,0,0,0", "C 3,0 2,0 y=0,0,0,0",
                                                "C 4,0 3,0 y=0,0,0,0", "C 5,0 4,0 y=0,0,0,0"};
    struct Row {
        int fillHole;  // -1: not given
        std::vector<bool> flattened;
    };
    // Bits combine freely: 7 is 1 + 2 + 4 and flattens everything, 5 is 1 + 4 and leaves the
    // middle alone. 8 has none of the three bits and acts like 0.
    const std::vector<Row> rows = {
        {-1, {false, false, false, false, false}}, {0, {false, false, false, false, false}},
        {1, {true, false, false, false, false}},   {2, {false, true, true, true, false}},
        {4, {false, false, false, false, true}},   {7, {true, true, true, true, true}},
        {5, {true, false, false, false, true}},    {8, {false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("fillHole " + std::to_string(row.fillHole));
        scripted::ResetScript();
        scripted::NextScript().internal = internal;
        scripted::NextScript().external = external;
        // The contour goes out along the external profile and drops to the inner one at x = 5.
        // That segment is the same in every row, as the last internal piece ends at distance 0
        // whether flattened or not.
        std::vector<std::string> expected = {"C 0,3 5,3 y=3,3,3,3", "L 5,3 5,0"};
        // Counts down with the test before the decrement, so the unsigned index takes the values 4
        // to 0 and the loop ends without using a wrapped value.
        for (std::size_t i = internal.size(); i-- > 0;)
            expected.push_back(row.flattened[i] ? flatTexts[i] : pieceTexts[i]);
        // The closing segment starts where the first internal piece now begins: at 0 if bit 1
        // flattened it, otherwise at its own distance 1.
        expected.push_back(row.flattened[0] ? "L 0,0 0,3" : "L 0,1 0,3");
        // Runs both forms of the call: with the argument left out and with it given. The gap
        // tolerance of 0 passed along has no effect, being below ten tol.
        if (row.fillHole < 0)
            EXPECT_EQ(Contour(), expected);
        else
            EXPECT_EQ(Contour(row.fillHole, 0.0), expected);
    }
}

TEST_F(RotationalContour, FillHoleChangesNothingWithoutAnInternalPieceOnTheAxis) {
    // 0.0011 lies just beyond tol: no piece is on the axis, so no bit applies.
    scripted::NextScript().internal = {Flat(0, 1, 1.0), Flat(1, 2, 0.0011)};
    scripted::NextScript().external = {Flat(0, 2, 3.0)};
    // With all three bits set both pieces keep their values. The jump at x = 1 from 0.0011 to 1
    // gets no segment, because the intervals of the two pieces meet there.
    EXPECT_EQ(Contour(7, 0.0), (std::vector<std::string>{"C 0,3 2,3 y=3,3,3,3", "L 2,3 2,0.0011",
                                                         "C 2,0.0011 1,0.0011 y=0.0011,0.0011,0.0011,0.0011",
                                                         "C 1,1 0,1 y=1,1,1,1", "L 0,1 0,3"}));
}

// Whether a segment is added depends first on the intervals along the axis, not on how far apart
// the ends are. Touching intervals may jump freely, which is how a step in the profile appears.
TEST_F(RotationalContour, JoinsPiecesOnlyWhereTheirIntervalsDoNotMeet) {
    struct Row {
        const char* what;
        std::vector<Piece> external;
        std::vector<std::string> externalPart;  // the contour's curves up to the closing segment
    };
    // The gap is the next start minus the last end. For 1 and 1.005 that is 0.005, within the 0.01
    // in force, so a segment bridges it. For 1 and 0.9 it is negative: never too large, but the
    // ends are apart, so a segment joins them as well.
    const std::vector<Row> rows = {
        {"intervals meet, ends apart: no join",
         {Flat(0, 1, 2), Flat(1, 2, 3)},
         {"C 0,2 1,2 y=2,2,2,2", "C 1,3 2,3 y=3,3,3,3"}},
        {"a gap of 0.005 is bridged",
         {Flat(0, 1, 2), Flat(1.005, 2, 2)},
         {"C 0,2 1,2 y=2,2,2,2", "L 1,2 1.005,2", "C 1.005,2 2,2 y=2,2,2,2"}},
        {"a gap of 0.0005 with the ends within tol needs no segment",
         {Flat(0, 1, 2), Flat(1.0005, 2, 2)},
         {"C 0,2 1,2 y=2,2,2,2", "C 1.0005,2 2,2 y=2,2,2,2"}},
        {"overlapping intervals are joined, not reported",
         {Flat(0, 1, 2), Flat(0.9, 2, 3)},
         {"C 0,2 1,2 y=2,2,2,2", "L 1,2 0.9,3", "C 0.9,3 2,3 y=3,3,3,3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        scripted::ResetScript();
        scripted::NextScript().internal = {Flat(0, 2, 1)};
        scripted::NextScript().external = row.external;
        std::vector<std::string> expected = row.externalPart;
        // The rest of the contour follows from the row: down from the last outer control value at
        // x = 2, back along the inner profile at 1, and up to the first outer value at x = 0. In
        // the first row these are "L 2,3 2,1" and "L 0,1 0,2".
        expected.insert(expected.end(), {"L 2," + Text(row.external.back().r[3]) + " 2,1", "C 2,1 0,1 y=1,1,1,1",
                                         "L 0,1 0," + Text(row.external.front().r[0])});
        EXPECT_EQ(Contour(0, 0.0), expected);
    }
}

TEST_F(RotationalContour, AddsNoClosingSegmentWhereTheProfilesMeet) {
    struct Row {
        const char* what;
        std::vector<Piece> internal;
        std::vector<std::string> expected;
    };
    // Each end is judged alone against the outer distance of 2. A start of 2.0008 is off by
    // 0.0008, within tol of 0.001, so its segment is left out. The curve is not moved to close the
    // remainder: its text still ends at 2.0008.
    const std::vector<Row> rows = {
        {"both ends meet", {{0, 2, {2, 1, 1, 2}}}, {"C 0,2 2,2 y=2,2,2,2", "C 2,2 0,2 y=2,1,1,2"}},
        {"the start meets within tol",
         {{0, 2, {2.0008, 1, 1, 1}}},
         {"C 0,2 2,2 y=2,2,2,2", "L 2,2 2,1", "C 2,1 0,2.0008 y=1,1,1,2.0008"}},
        {"the end meets within tol",
         {{0, 2, {1, 1, 1, 1.9995}}},
         {"C 0,2 2,2 y=2,2,2,2", "C 2,1.9995 0,1 y=1.9995,1,1,1", "L 0,1 0,2"}},
        {"the end meets, the start does not",
         {{0, 2, {1, 1, 1, 2}}},
         {"C 0,2 2,2 y=2,2,2,2", "C 2,2 0,1 y=2,1,1,1", "L 0,1 0,2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        scripted::ResetScript();
        scripted::NextScript().internal = row.internal;
        scripted::NextScript().external = {Flat(0, 2, 2)};
        EXPECT_EQ(Contour(), row.expected);
    }
}

TEST_F(RotationalContour, AGapLargerThanTheGapToleranceIsReportedWithThreeElements) {
    const char* const message =
        "Detected a large gap along axis near point {%s, 0.000, 0.000}, gapSize = %s. Check "
        "if solids are disconnected or try to increase gapTolerance = %s. ";
    // Builds the exact outcome text. The message's numbers are passed as finished strings because
    // the message rounds them, while the point and the size after it carry the full values.
    const auto Expected = [&](const char* x, const char* size, const char* tolerance, double px, double gap) {
        // The pattern has well under 200 characters and the inserted numbers are short, so 400
        // leaves ample room.
        char text[400];
        std::snprintf(text, sizeof text, message, x, size, tolerance);
        return "returns Array[String \"" + std::string(text) + "\", Point(" + testvalues::Number(px) + ",0,0), Real " +
               testvalues::Number(gap) + "]";
    };
    struct Row {
        const char* what;
        std::vector<Piece> internal;
        std::vector<Piece> external;
        double gapTolerance;  // script argument; negative: not given
        std::string outcome;  // "contour" or the exact outcome
    };
    // The position is the middle of the gap: from 1 to 1.02 it is 1.01. The size is written as
    // 1.02 - 1.0 because that difference is not exactly the double 0.02. The tolerance in force is
    // the larger of the script's value and ten tol, so 0.002 still gives 0.01. A gap of 0.5 equals
    // a tolerance of 0.5 exactly in binary, which shows that only a larger gap is reported.
    const std::vector<Row> rows = {
        {"0.02 in the external profile",
         {Flat(0, 2.02, 1)},
         {Flat(0, 1, 2), Flat(1.02, 2.02, 2)},
         -1.0,
         Expected("1.010", "0.02", "0.01", 1.01, 1.02 - 1.0)},
        {"0.02 in the internal profile first, though the external one has a larger",
         {Flat(0, 1, 1), Flat(1.02, 3, 1)},
         {Flat(0, 1, 2), Flat(1.5, 3, 2)},
         0.0,
         Expected("1.010", "0.02", "0.01", 1.01, 1.02 - 1.0)},
        {"only the first of two gaps",
         {Flat(0, 1, 1), Flat(1.5, 2, 1), Flat(3, 4, 1)},
         {Flat(0, 4, 2)},
         0.0,
         Expected("1.250", "0.5", "0.01", 1.25, 0.5)},
        {"a gap equal to the gap tolerance is bridged",
         {Flat(0, 2, 1)},
         {Flat(0, 1, 2), Flat(1.5, 2, 2)},
         0.5,
         "contour"},
        {"a script gap tolerance above it bridges it",
         {Flat(0, 2.02, 1)},
         {Flat(0, 1, 2), Flat(1.02, 2.02, 2)},
         0.05,
         "contour"},
        {"a script gap tolerance below ten tol changes nothing",
         {Flat(0, 2.02, 1)},
         {Flat(0, 1, 2), Flat(1.02, 2.02, 2)},
         0.002,
         Expected("1.010", "0.02", "0.01", 1.01, 1.02 - 1.0)},
        {"the gap tolerance in force stands in the message",
         {Flat(0, 5, 1)},
         {Flat(0, 1, 2), Flat(3, 5, 2)},
         1.5,
         Expected("2.000", "2", "1.5", 2.0, 2.0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        scripted::ResetScript();
        scripted::NextScript().internal = row.internal;
        scripted::NextScript().external = row.external;
        const std::size_t entities = CADEntity::Count();
        // A negative value leaves out both optional arguments. Otherwise fillHole is passed as 0,
        // since the gap tolerance comes after it in the parameter list.
        const std::vector<AllMemb> args =
            row.gapTolerance < 0.0 ? ContourArgs(IdValue(m_curves), ContourFrame(), 0.1, 0.01)
                                   : ContourArgs(IdValue(m_curves), ContourFrame(), 0.1, 0.01, 0, row.gapTolerance);
        const Call call = Invoke(0, args);
        if (row.outcome == "contour") {
            EXPECT_NE(ResultCurves(call.result), nullptr) << call.outcome;
        } else {
            EXPECT_EQ(call.outcome, row.outcome);
            // A gap report must not leave a contour entity behind, although part of the curves may
            // have been made before the gap was found.
            EXPECT_EQ(CADEntity::Count(), entities);
            Orvant::Members* value = call.result;
            ASSERT_NE(value, nullptr);
            // The report is a plain array without a type name; Describe would not show one, so it
            // is checked here.
            EXPECT_EQ(value->GetAsArray(false)->GetTypeName(), "");
        }
    }
}

// The direction has length 2 on purpose. The gap from 1 to 3 has its middle at 2, and (1, 2, 3)
// plus 2 along the unit direction is (1, 2, 5). Using the direction as given would end at z = 7.
TEST_F(RotationalContour, TheGapPositionLiesOnTheAxisOfTheFrameInWorldCoordinates) {
    scripted::NextScript().internal = {Flat(0, 4, 1)};
    scripted::NextScript().external = {Flat(0, 1, 2), Flat(3, 4, 2)};
    const ContourFrame frame{{1, 2, 3}, {0, 0, 2}, {1, 0, 0}};
    const Call call = Invoke(0, ContourArgs(IdValue(m_curves), frame, 0.1, 0.01));
    EXPECT_EQ(call.outcome,
              "returns Array[String \"Detected a large gap along axis near point {1.000, 2.000, 5.000}, gapSize = 2. "
              "Check if solids are disconnected or try to increase gapTolerance = 0.01. \", Point(1,2,5), Real 2]");
}

// ---------------------------------------------------------------------------------
// Frame, settings and input.

TEST_F(RotationalContour, WorksInTheFrameOfTheAxisAndAnswersWorldCurves) {
    // Direction and second vector need be neither unit nor orthogonal: the frame
    // makes them so. X = (0, 0, 1), Y = (1, 0, 0) at (1, 2, 3).
    scripted::NextScript().internal = {Flat(0, 2, 1)};
    // Together with the inner piece this makes a tube from x = 0 to 2 with distances 1 and 3,
    // which gives four curves: outer, closing, inner, closing.
    scripted::NextScript().external = {Flat(0, 2, 3)};
    // The second vector (1, 0, 5) leans along the axis. Taking out its part along (0, 0, 1) leaves
    // (1, 0, 0) as the Y direction.
    const Call call = Invoke(0, ContourArgs(IdValue(m_curves), {{1, 2, 3}, {0, 0, 2}, {1, 0, 5}}, 0.25, 0.02));
    ASSERT_EQ(scripted::Recorded().axes.size(), 1u);
    // The calculator receives the origin and the direction already brought to unit length: (0, 0,
    // 2) arrives as (0, 0, 1).
    EXPECT_EQ(scripted::Recorded().axes[0], (std::array<double, 6>{1, 2, 3, 0, 0, 1}));
    const CurveArray* curves = ResultCurves(call.result);
    ASSERT_NE(curves, nullptr) << call.outcome;
    ASSERT_EQ(curves->GetSize(), 4u);
    // Local (x, y) goes to (1 + y, 2, 3 + x).
    const std::vector<std::pair<IwVector3d, IwVector3d>> ends = {
        {{4, 2, 3}, {4, 2, 5}}, {{4, 2, 5}, {2, 2, 5}}, {{2, 2, 5}, {2, 2, 3}}, {{2, 2, 3}, {4, 2, 3}}};
    // The first outer point shows the mapping: local (0, 3) becomes (1 + 3, 2, 3 + 0) = (4, 2, 3).
    // The third curve runs from z = 5 back to z = 3, as the inner profile is walked backwards.
    for (ULONG i = 0; i < curves->GetSize(); ++i) {
        EXPECT_LT(Start(*(*curves)[i]).DistanceBetween(ends[i].first), 1e-12) << i;
        EXPECT_LT(End(*(*curves)[i]).DistanceBetween(ends[i].second), 1e-12) << i;
        // The curves live on in the new entity after the call, so they must belong to the global
        // context and not to one that ends with the call.
        EXPECT_EQ((*curves)[i]->GetContext(), &Orvant::Utilities::m_globalContext);
    }
    EXPECT_LT(LargestLoopGap(*curves), 1e-12);
}

TEST_F(RotationalContour, HandsTheCalculatorTheScriptsSettingsAndDerivedTolerances) {
    // Twice the default, so that values derived from the tolerance can be told from fixed ones.
    // The setting is global to the process.
    Orvant::Utilities::SetModelingBrepTolerance(0.002);
    scripted::NextScript().internal = {Flat(0, 1, 1)};
    scripted::NextScript().external = {Flat(0, 1, 2), Flat(1.03, 2, 2)};  // 0.03 > ten tol = 0.02
    // The scripted gap forces a report, which is how the gap tolerance in force becomes readable:
    // its message names ten times 0.002. The step and the fit tolerance differ, so swapping them
    // would be noticed.
    const Call call = Invoke(0, ContourArgs(IdValue(m_curves), ContourFrame(), 0.375, 0.0125, 0, 0.0));
    // Put back straight after the call and before any check, so that no later test runs with the
    // changed tolerance.
    Orvant::Utilities::SetModelingBrepTolerance(Orvant::kDefaultModelingTolerance);
    const scripted::Record& record = scripted::Recorded();
    // Exact comparison is right here, as the script's numbers should be handed on unchanged.
    EXPECT_EQ(record.steps, std::vector<double>{0.375});
    EXPECT_EQ(record.tolerances, std::vector<double>{0.0125});
    // Stays at 0.001 while the modelling tolerance is 0.002, so a smallest step set to that
    // tolerance would fail here.
    EXPECT_EQ(record.minSteps, std::vector<double>{0.001});
    // The service flattens and joins the pieces itself after the calculation. It must not also ask
    // the calculator to fill holes, compute polylines or reset.
    EXPECT_EQ(record.fillHoleCalls, 0);
    EXPECT_EQ(record.polylineCalculations, 0);
    EXPECT_EQ(record.resets, 0);
    EXPECT_NE(call.outcome.find("gapTolerance = 0.02. "), std::string::npos) << call.outcome;
}

TEST_F(RotationalContour, FeedsCurvesAsPolylinesWithinTheFitTolerance) {
    // A straight line comes as its two ends; a curved cubic as at least ten points
    // within the fit tolerance of the curve.
    const IwControlPoint points[4] = {{0, 1, 0, IwControlPoint::kNoWeight},
                                      {1, 3, 0, IwControlPoint::kNoWeight},
                                      {2, -1, 0, IwControlPoint::kNoWeight},
                                      {3, 1, 0, IwControlPoint::kNoWeight}};
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    // The raw pointer stays usable for the checks at the end because the entity made from it lives
    // until TearDown.
    IwCurve* cubic = new (Orvant::Utilities::m_globalContext) IwBSplineCurve(3, 3, 7, 3, points, knots);
    const UnknownPTR<OVId> curves = CurvesEntity({Line(0, 2, 0, 4, 2, 0), cubic});
    const Call call = Invoke(0, ContourArgs(IdValue(curves), ContourFrame(), 0.1, 0.001));
    ASSERT_NE(ResultCurves(call.result), nullptr) << call.outcome;
    const scripted::Record& record = scripted::Recorded();
    ASSERT_EQ(record.polylines.size(), 2u);
    // Coordinates are stored flat, three per point, so a line with two ends gives six numbers.
    EXPECT_EQ(record.polylines[0], (std::vector<double>{0, 2, 0, 4, 2, 0}));
    const std::vector<double>& polyline = record.polylines[1];
    // Thirty numbers are ten points of three coordinates.
    ASSERT_GE(polyline.size(), 30u);
    // Each step looks at two neighbouring points, six numbers from i on, so the last start must
    // leave five more behind it.
    for (std::size_t i = 0; i + 5 < polyline.size(); i += 3) {  // the chord's middle lies near the curve
        // The middle of a chord is tested because the points themselves may lie on the curve
        // however coarse the polyline is; the deviation shows between them. All control points
        // have z = 0, hence the fixed 0.
        const IwVector3d middle((polyline[i] + polyline[i + 3]) / 2, (polyline[i + 1] + polyline[i + 4]) / 2, 0);
        bool found = false;
        double t = 0, distance = 0;
        cubic->DropPoint(cubic->GetNaturalInterval(), middle, 0.001, found, t, distance);
        // The small addition allows for rounding in the projection, not for a coarser polyline.
        EXPECT_LE(distance, 0.001 + 1e-9) << i;
    }
}

// Rebuilds the expected input from the entity's own display mesh after the call and compares it
// number for number, so a change in order, a lost mesh or a shifted index would show.
TEST_F(RotationalContour, FeedsTheDisplayMeshOfABrepOneCallPerMesh) {
    const UnknownPTR<OVId> tube = BrepEntity(Tube(0, 10, 2, 5));
    const Call call = Invoke(0, ContourArgs(IdValue(tube), ContourFrame(), 0.1, 0.01));
    ASSERT_NE(ResultCurves(call.result), nullptr) << call.outcome;
    const UnknownPTR<Orvant::OVGrObject> graphic = tube->GetOVGrObject(false, false);
    ASSERT_TRUE(graphic->HasData());  // the handler's update made the display mesh
    int meshes = 0;
    std::vector<double> xyz;
    std::vector<int> indices;
    for (Orvant::OVGraphicPrimitive* primitive : graphic->GetGraphicInfo()->GetPrimitives()) {
        const auto* mesh = dynamic_cast<const Orvant::OVGrMesh*>(primitive);
        // The reader is expected to feed every primitive of the tube, so one that is no mesh ends
        // the test and is not skipped.
        ASSERT_NE(mesh, nullptr);
        ++meshes;
        for (std::int32_t i = 0; i < mesh->GetNofPositions(); ++i)
            xyz.insert(xyz.end(), mesh->GetPositionAt(i), mesh->GetPositionAt(i) + 3);
        // Starts at 0 for each mesh; GetNextFace moves it on to the following face, so it must not
        // be changed in the loop.
        std::int32_t cursor = 0;
        for (std::int32_t f = 0; f < mesh->GetNumberOfFaces(); ++f) {
            // Skips the first entry of a face and takes the three after it as the corners of a
            // triangle.
            const std::int32_t* face = mesh->GetNextFace(cursor);
            indices.insert(indices.end(), face + 1, face + 4);
        }
    }
    const scripted::Record& record = scripted::Recorded();
    EXPECT_EQ(meshes, 4);  // inner and outer wall, two end rings
    EXPECT_EQ(record.triangleCalls, meshes);
    EXPECT_EQ(record.triangleXyz, xyz);
    // Indices are compared as they stand in each mesh: every call refers to the positions of its
    // own mesh, so nothing is added for the meshes before it.
    EXPECT_EQ(record.triangleIndices, indices);
    EXPECT_EQ(record.triangles * 3, static_cast<int>(indices.size()));
}

// ---------------------------------------------------------------------------------
// The readers and helpers on their own.

TEST_F(RotationalContour, MeshReaderUpdatesTheGraphicAndRestoresTheDrawingState) {
    const UnknownPTR<OVId> tube = BrepEntity(Tube(0, 10, 2, 5));
    Orvant::OVZeichnung& drawing = *Orvant::Grundklasse::GetZeichnung();
    // Run with the state off and on, as a reader that simply switched it off at the end would pass
    // with just the first.
    for (const bool state : {false, true}) {
        SCOPED_TRACE(state);
        // Reports a changed kernel entity in each round, so the second does not merely find the
        // graphic that the first brought up to date.
        CADEntity::GetFromId(tube, true, true)->NotifyChange(Orvant::kChangeKernelEntity, Orvant::kChangeInPlace);
        drawing.SetState(state);
        std::unique_ptr<RevolvedSolidCalculatorInterface> calculator(CreateRevolvedSolidCalculator());
        // Cleared by hand, because the count would otherwise run on from the first round to 8.
        scripted::Recorded().triangleCalls = 0;
        EXPECT_TRUE(Orvant::AddEntityMeshToCalculator(tube, calculator.get()));
        EXPECT_EQ(drawing.GetState(), state);
        EXPECT_EQ(scripted::Recorded().triangleCalls, 4);
    }
    // Ends with the value that TearDown expects.
    drawing.SetState(false);

    // A curve array's graphic object has no data, nor has that of a missing entity.
    std::unique_ptr<RevolvedSolidCalculatorInterface> calculator(CreateRevolvedSolidCalculator());
    // No mesh is an ordinary answer here, not an error: false tells the caller that this entity
    // delivered nothing this way.
    EXPECT_FALSE(Orvant::AddEntityMeshToCalculator(m_curves, calculator.get()));
    EXPECT_FALSE(Orvant::AddEntityMeshToCalculator(UnknownPTR<OVId>(new OVId(999999)), calculator.get()));
    // An empty handle is different from an id without an entity: it throws a string from the
    // handle itself, before any graphic is looked up.
    try {
        Orvant::AddEntityMeshToCalculator(UnknownPTR<OVId>(), calculator.get());
        ADD_FAILURE() << "no error for an empty handle";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "Uninitialized UnknownPTR");
    }
}

TEST_F(RotationalContour, CurvesReaderRefusesWhatIsNoCurveArray) {
    const UnknownPTR<OVId> tube = BrepEntity(Tube(0, 10, 2, 5));
    std::unique_ptr<RevolvedSolidCalculatorInterface> calculator(CreateRevolvedSolidCalculator());
    // Three kinds of wrong id, namely an entity of another type, a number without an entity and an
    // empty handle, must all end in the same error. The mesh reader, by contrast, answers false
    // for a missing entity and throws a string for an empty handle.
    for (const UnknownPTR<OVId>& id : {tube, UnknownPTR<OVId>(new OVId(999999)), UnknownPTR<OVId>()}) {
        try {
            Orvant::AddCurvesToCalculator(id, calculator.get(), 0.01);
            ADD_FAILURE() << "no error";
        } catch (Orvant::OVServiceException* raw) {
            const std::unique_ptr<Orvant::OVServiceException> error(raw);
            EXPECT_EQ(error->GetMessage(), "Not a curves array");
            EXPECT_EQ(error->GetSourceFile(), "sarnet");
        }
    }
    EXPECT_TRUE(Orvant::AddCurvesToCalculator(m_curves, calculator.get(), 0.01));
    // A curve array that cannot be turned into polylines answers false and does not throw. A call
    // through the dispatcher with such a tolerance does not get this far, as it is refused
    // earlier.
    EXPECT_FALSE(Orvant::AddCurvesToCalculator(m_curves, calculator.get(), -1.0));
}

TEST_F(RotationalContour, GetCurveEndPointAnswersEitherEnd) {
    // This line is put into no entity, so the test owns it and must free it before TearDown counts
    // the kit's objects.
    std::unique_ptr<IwCurve> line(Line(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(Orvant::GetCurveEndPoint(line.get(), false), IwVector3d(1, 2, 3));
    EXPECT_EQ(Orvant::GetCurveEndPoint(line.get(), true), IwVector3d(4, 5, 6));
    // No curve gives a point that is marked as not set, so a caller has to ask IsInitialized
    // before using it.
    EXPECT_FALSE(Orvant::GetCurveEndPoint(nullptr, true).IsInitialized());
}

// Covers two dangers of a message whose pattern may be replaced: a number far longer than
// expected, and a pattern whose conversions do not fit the five doubles passed to it.
TEST(GapMessage, IsFormattedWhateverTheLengthAndRefusesAFaultyPattern) {
    const IwVector3d p(1.5, -2.25, 1e300);
    const std::string huge = Orvant::FormatGapMessage(Orvant::kGapMessageTemplate, p, 0.02, 0.01);
    // At three decimals 1e300 alone takes 305 characters, so a fixed buffer of 400 would cut the
    // text.
    EXPECT_GT(huge.size(), 400u);
    // Searching backwards from position 0 can match just at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(huge.rfind("Detected a large gap along axis near point {1.500, -2.250, 1", 0), 0u);
    const std::string tail =
        "}, gapSize = 0.02. Check if solids are disconnected or try to increase gapTolerance = 0.01. ";
    // Guards the subtraction in the next line, which would wrap around if the text were shorter
    // than the tail.
    ASSERT_GT(huge.size(), tail.size());
    EXPECT_EQ(huge.substr(huge.size() - tail.size()), tail);

    struct Row {
        const char* pattern;
        std::string text;
    };
    const IwVector3d q(1, 2, 3);
    // The built-in message with the same numbers, which is the answer a refused pattern must fall
    // back to.
    const std::string untranslated = Orvant::FormatGapMessage(Orvant::kGapMessageTemplate, q, 0.5, 0.01);
    // A pattern is used if it has exactly five conversions for floating-point values; "%%" counts
    // as plain text. The refused rows have four or six conversions, expect a string or an integer,
    // let "*" take an extra argument, store through a pointer with "%n", or end in a lone "%".
    // With printf rules such a mismatch is undefined behaviour, so it has to be found before
    // formatting.
    const std::vector<Row> rows = {
        {"Spalt bei %.1f %.1f %.1f: %g (%g)", "Spalt bei 1.0 2.0 3.0: 0.5 (0.01)"},
        {"100%% %lf %lf %lf %G %e", "100% 1.000000 2.000000 3.000000 0.5 1.000000e-02"},
        {"%s %f %f %f %g", untranslated},
        {"%f %f %f %g", untranslated},
        {"%f %f %f %g %g %g", untranslated},
        {"%*f %f %f %g %g", untranslated},
        {"%n %f %f %g %g", untranslated},
        {"%d %f %f %g %g", untranslated},
        {"trailing %", untranslated},
    };
    for (const Row& row : rows) EXPECT_EQ(Orvant::FormatGapMessage(row.pattern, q, 0.5, 0.01), row.text) << row.pattern;
}

}  // namespace
