// The dispatcher of sarnet.cpp with recording handlers: what each script call hands
// to its handler, and what it refuses before any handler runs.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "RecordingHandlers.h"
#include "ScriptValues.h"
#include "Unknown.h"
#include "sarnet.h"

using namespace Orvant;
using namespace testvalues;

namespace {

// One row of a test table: a script call and the traces it must leave. The outcome starts with
// "returns" for an answer, "error:" for a refused argument or count, and "service:" for an error
// raised by a handler.
struct DispatchCase {
    const char* what;
    std::int32_t functionId;
    std::vector<AllMemb> args;
    std::string outcome;                // Outcome() of the call
    std::string handler;                // the handler that ran; empty: none
    // Compared only when a handler is named, so rows that are refused leave it empty. Each entry
    // is a text with the parameter's kind and value, in the order in which the handler takes them.
    std::vector<std::string> received;  // its parameters after the result holder
};

// Runs each row against a cleared record and compares the answer, the handler and its parameters.
// The checks are all EXPECT, so one failing row does not keep the later ones from running, and
// callers get control back in any case.
void RunCases(const std::vector<DispatchCase>& cases) {
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a refused call would still show the handler of the row before it, and the
        // check for an empty handler name would fail.
        recording::Reset();
        // The row's own arguments were built with the table and are already counted here, so a
        // difference after the call comes from handles made during the call.
        const std::int64_t liveBefore = Unknown::LiveObjects();
        EXPECT_EQ(Outcome(&DispatchServiceFunction, c.functionId, c.args), c.outcome);
        // An empty name shows that the call ended before any handler ran, which the outcome text
        // alone cannot tell: ids without a handler answer VOID, and so does the remove row, whose
        // handler does run.
        EXPECT_EQ(recording::LastCall().handler, c.handler);
        if (!c.handler.empty()) {
            EXPECT_EQ(recording::LastCall().received, c.received);
        }
        // Every handle the call made is gone again, the result included.
        EXPECT_EQ(Unknown::LiveObjects(), liveBefore);
    }
}

// Three points in an array. The dispatcher hands the array on without looking into it; the row
// with Num(3) in its place reaches the handler too.
AllMemb Lcs() { return Arr({Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0)}); }

}  // namespace

// Ids 0 and 1 lead to one handler. The script gives fillHole before gapTolerance, the handler
// takes them the other way round: Num(2.6), Num(0.25) arrives as 0.25, int 3. The last argument is
// also read early: with a number as args[1] and a string as args[7], the error names the string.
TEST(Dispatcher, RotationalContourReadsDefaultsAndHandsGapToleranceBeforeFillHole) {
    // Shared by the first two rows, since both ids must hand over the same values. The last two
    // entries are not in the script call; they are the gapTolerance and fillHole filled in when
    // args[6] and args[7] are left out.
    const std::vector<std::string> sixArguments = {
        "holder Id#1", "point(1,2,3)", "vector(0,0,1)", "vector(1,0,0)", "0.5", "0.01", "0", "int 0"};
    // The Pt values are all alike in the script; the dispatcher turns args[1] into a point and
    // args[2] and args[3] into vectors. The entities in args[0] stay an unchecked holder, so even
    // Num(5) gets through, while a VOID origin is refused.
    RunCases({
        {"six arguments: fillHole 0, gapTolerance 0",
         0,
         {Id(1), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01)},
         "returns Array[String \"GetRotationalContour\"]",
         "GetRotationalContour",
         sixArguments},
        {"the second name runs the same handler the same way",
         1,
         {Id(1), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01)},
         "returns Array[String \"GetRotationalContour\"]",
         "GetRotationalContour",
         sixArguments},
        {"eight arguments: args[6] rounded is fillHole, args[7] gapTolerance",
         1,
         {Arr({Id(1), Id(2)}), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01), Num(2.6), Num(0.25)},
         "returns Array[String \"GetRotationalContour\"]",
         "GetRotationalContour",
         {"holder Array[Id#1, Id#2]", "point(1,2,3)", "vector(0,0,1)", "vector(1,0,0)", "0.5", "0.01", "0.25",
          "int 3"}},
        {"seven arguments: fillHole only",
         0,
         {Id(1), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01), Num(7)},
         "returns Array[String \"GetRotationalContour\"]",
         "GetRotationalContour",
         {"holder Id#1", "point(1,2,3)", "vector(0,0,1)", "vector(1,0,0)", "0.5", "0.01", "0", "int 7"}},
        {"entities reach the handler as the script gave them",
         0,
         {Num(5), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01)},
         "returns Array[String \"GetRotationalContour\"]",
         "GetRotationalContour",
         {"holder Real 5", "point(1,2,3)", "vector(0,0,1)", "vector(1,0,0)", "0.5", "0.01", "0", "int 0"}},
        {"five arguments",
         0,
         {Id(1), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5)},
         "error: Wrong number of arguments: 5 given, 6 to 8 expected",
         "",
         {}},
        {"nine arguments",
         0,
         {Id(1), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01), Num(0), Num(0), Num(0)},
         "error: Wrong number of arguments: 9 given, 6 to 8 expected",
         "",
         {}},
        {"args[7] is read before args[1]",
         0,
         {Id(1), Num(1), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01), Num(0), Str("x")},
         "error: Type error: Real expected but String given",
         "",
         {}},
        {"a direction that is no point",
         0,
         {Id(1), Pt(1, 2, 3), Num(1), Pt(1, 0, 0), Num(0.5), Num(0.01)},
         "error: Type error: Point expected but Real given",
         "",
         {}},
        {"a VOID origin",
         0,
         {Id(1), Void(), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01)},
         "error: Type error: value expected but VOID given",
         "",
         {}},
        {"a fillHole too large for an integer",
         0,
         {Id(1), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01), Num(1e30)},
         "error: The number 1e+30 cannot be used as an integer",
         "",
         {}},
    });
}

// Ids 2 and 3 share a handler, and the revolved flag comes from the id, not from an argument.
// Num(0), Num(2), Num(9) after the lcs under id 3 arrive as false, true, 2, 9: KeepId, the flag,
// then the two radii. Arguments left out become false or 0.
TEST(Dispatcher, LineAndArcsReadKeepIdRadiiAndRevolvedFlag) {
    // Reals are recorded with 17 significant digits, so 0.1 reads 0.10000000000000001; a value
    // that lost precision on the way would give another text. For an lcs that is no array, the
    // record holds the error met on first access, while the call itself still returns.
    RunCases({
        {"three arguments",
         2,
         {Id(4), Num(0.1), Lcs()},
         "returns Array[String \"ConvertToLineAndArcs\"]",
         "ConvertToLineAndArcs",
         {"id#4", "0.10000000000000001", "array Array[Point(0,0,0), Point(1,0,0), Point(0,1,0)]", "false", "false", "0",
          "0"}},
        {"four arguments: KeepId from the fourth, radii 0",
         2,
         {Id(4), Num(0.1), Lcs(), Num(1)},
         "returns Array[String \"ConvertToLineAndArcs\"]",
         "ConvertToLineAndArcs",
         {"id#4", "0.10000000000000001", "array Array[Point(0,0,0), Point(1,0,0), Point(0,1,0)]", "true", "false", "0",
          "0"}},
        {"the revolved variant with all six",
         3,
         {Id(4), Num(0.1), Lcs(), Num(0), Num(2), Num(9)},
         "returns Array[String \"ConvertToLineAndArcs\"]",
         "ConvertToLineAndArcs",
         {"id#4", "0.10000000000000001", "array Array[Point(0,0,0), Point(1,0,0), Point(0,1,0)]", "false", "true", "2",
          "9"}},
        {"an lcs that is no array reaches the handler, failing at its first access",
         2,
         {Id(4), Num(0.1), Num(3)},
         "returns Array[String \"ConvertToLineAndArcs\"]",
         "ConvertToLineAndArcs",
         {"id#4", "0.10000000000000001", "array: Uninitialized MemberPTR", "false", "false", "0", "0"}},
        {"two arguments", 2, {Id(4), Num(0.1)}, "error: Wrong number of arguments: 2 given, 3 to 6 expected", "", {}},
        {"seven arguments",
         3,
         {Id(4), Num(0.1), Lcs(), Num(0), Num(0), Num(0), Num(0)},
         "error: Wrong number of arguments: 7 given, 3 to 6 expected",
         "",
         {}},
        {"a curves argument that is no id",
         2,
         {Num(4), Num(0.1), Lcs()},
         "error: Type error: Id expected but Real given",
         "",
         {}},
        {"KeepId that is no number",
         2,
         {Id(4), Num(0.1), Lcs(), Str("yes")},
         "error: Type error: Real expected but String given",
         "",
         {}},
    });
}

// The count is tested before any argument is read: three strings give the count error, not a type
// error. After that the tolerance comes before the id, so Num(7) with Str("x") complains about the
// string although the id is wrong as well.
TEST(Dispatcher, PlanarCurveFrameReadsItsToleranceOrZero) {
    // The dispatcher sets no range for the tolerance, so -1 arrives as -1 and its meaning is left
    // to the handler. An id value without an id object also gets through; the failure shows only
    // when the handler side uses it.
    RunCases({
        {"one argument: tolerance 0",
         4,
         {Id(7)},
         "returns Array[String \"GetLcsOfPlanarCurve\"]",
         "GetLcsOfPlanarCurve",
         {"id#7", "0"}},
        {"two arguments",
         4,
         {Id(7), Num(0.001)},
         "returns Array[String \"GetLcsOfPlanarCurve\"]",
         "GetLcsOfPlanarCurve",
         {"id#7", "0.001"}},
        {"a negative tolerance is passed on",
         4,
         {Id(7), Num(-1)},
         "returns Array[String \"GetLcsOfPlanarCurve\"]",
         "GetLcsOfPlanarCurve",
         {"id#7", "-1"}},
        {"three arguments: refused before any is read",
         4,
         {Str("not read"), Str("not read"), Str("not read")},
         "error: Wrong number of arguments: 3 given, 1 to 2 expected",
         "",
         {}},
        {"no argument", 4, {}, "error: Wrong number of arguments: 0 given, 1 to 2 expected", "", {}},
        {"the tolerance is read before the id",
         4,
         {Num(7), Str("x")},
         "error: Type error: Real expected but String given",
         "",
         {}},
        {"an id without an id object reaches the handler",
         4,
         {AllMemb(new AId())},
         "returns Array[String \"GetLcsOfPlanarCurve\"]",
         "GetLcsOfPlanarCurve",
         {"id: Uninitialized UnknownPTR", "0"}},
    });
}

// Here the face array is checked up front, unlike the entity array of id 7 or the loops of ids 9
// and 10, where a value of the wrong type still reaches the handler. A number and VOID are both
// refused, each with its own text, and these texts are compared exactly.
TEST(Dispatcher, HoleFunctionsTestTheFaceArrayBeforeTheHandler) {
    // An empty face array is an array and is passed on. The remove row returns VOID although
    // RemoveHoleInBrep ran, so there the handler name and parameters are the proof that the call
    // arrived.
    RunCases({
        {"detect",
         5,
         {Id(9), Arr({Num(1), Num(2)})},
         "returns Array[String \"DetectHoleInBrep\"]",
         "DetectHoleInBrep",
         {"id#9", "array Array[Real 1, Real 2]"}},
        {"remove answers what its handler writes",
         6,
         {Id(9), Arr({})},
         "returns VOID",
         "RemoveHoleInBrep",
         {"id#9", "array Array[]"}},
        {"faces that are no array: the typed handle's text",
         5,
         {Id(9), Num(1)},
         "error: Type error: Array expected but Real given",
         "",
         {}},
        {"VOID faces", 6, {Id(9), Void()}, "error: Typfehler: MemberPTR Inkompatible Typen", "", {}},
        {"one argument", 5, {Id(9)}, "error: Wrong number of arguments: 1 given, exactly 2 expected", "", {}},
        {"three arguments",
         6,
         {Id(9), Arr({}), Arr({})},
         "error: Wrong number of arguments: 3 given, exactly 2 expected",
         "",
         {}},
        {"a brep that is no id", 5, {Str("b"), Arr({})}, "error: Type error: Id expected but String given", "", {}},
    });
}

// The dispatcher unpacks the axis itself: element 0 becomes the point, element 1 the direction.
// Arr({Pt(0, 0, 5), Pt(0, 0, 1)}) arrives as point(0,0,5) and vector(0,0,1). A pair with one
// element fails on index 1, and a bare point in place of the pair fails as no array.
TEST(Dispatcher, RevolveDuplicateReadsTheAxisPairFirst) {
    // The direction is handed over as given; whether it is usable is not tested here. Entities
    // that are no array are no error at this stage either, and the record shows the failure on
    // access in their place.
    RunCases({
        {"ids and axis",
         7,
         {Arr({Id(1), Id(2)}), Arr({Pt(0, 0, 5), Pt(0, 0, 1)})},
         "returns Array[String \"DetectRevolveDuplicate\"]",
         "DetectRevolveDuplicate",
         {"array Array[Id#1, Id#2]", "point(0,0,5)", "vector(0,0,1)"}},
        {"entities that are no array reach the handler",
         7,
         {Id(1), Arr({Pt(0, 0, 5), Pt(0, 0, 1)})},
         "returns Array[String \"DetectRevolveDuplicate\"]",
         "DetectRevolveDuplicate",
         {"array: Uninitialized MemberPTR", "point(0,0,5)", "vector(0,0,1)"}},
        {"an axis that is no array",
         7,
         {Arr({}), Pt(0, 0, 1)},
         "error: Type error: Array expected but Point given",
         "",
         {}},
        {"an axis of one point",
         7,
         {Arr({}), Arr({Pt(0, 0, 5)})},
         "error: Array index 1 is out of range (the array has 1 elements)",
         "",
         {}},
        {"an axis element that is no point",
         7,
         {Arr({}), Arr({Num(0), Pt(0, 0, 1)})},
         "error: Type error: Point expected but Real given",
         "",
         {}},
        {"one argument", 7, {Arr({})}, "error: Wrong number of arguments: 1 given, exactly 2 expected", "", {}},
    });
}

// Ids 8 to 10 end in methods that are given the id in args[0] and whose returned array becomes the
// script's answer. An exact argument count is required for each, with no defaults.
TEST(Dispatcher, FeatureMethodsGetTheirArgumentsAndTheirArrayIsTheResult) {
    // Loops and texts of the wrong type reach the method and fail only on access, but a VOID text
    // is refused at once. The second argument of bisect stays a holder and may be a number or an
    // id. The loops of the through row have one and two elements, so swapping them would show.
    RunCases({
        {"bisect",
         8,
         {Id(3), Num(17), Arr({Id(21), Num(23)}), Str("base"), Str("feature")},
         "returns Array[String \"BisectAndRebuild\"]",
         "BisectAndRebuild",
         {"id#3", "holder Real 17", "array Array[Id#21, Real 23]", "string \"base\"", "string \"feature\""}},
        {"bisect with a VOID rebuild text",
         8,
         {Id(3), Id(17), Arr({}), Str("base"), Void()},
         "error: Type error: value expected but VOID given",
         "",
         {}},
        {"bisect with texts that are no strings reaches the method",
         8,
         {Id(3), Id(17), Arr({}), Num(1), Num(2)},
         "returns Array[String \"BisectAndRebuild\"]",
         "BisectAndRebuild",
         {"id#3", "holder Id#17", "array Array[]", "string: Uninitialized MemberPTR",
          "string: Uninitialized MemberPTR"}},
        {"bisect with four arguments",
         8,
         {Id(3), Num(17), Arr({}), Str("base")},
         "error: Wrong number of arguments: 4 given, exactly 5 expected",
         "",
         {}},
        {"blind",
         9,
         {Id(3), Arr({Num(1)})},
         "returns Array[String \"CreateBlindFeature\"]",
         "CreateBlindFeature",
         {"id#3", "array Array[Real 1]"}},
        {"blind with a loop that is no array",
         9,
         {Id(3), Str("x")},
         "returns Array[String \"CreateBlindFeature\"]",
         "CreateBlindFeature",
         {"id#3", "array: Uninitialized MemberPTR"}},
        {"blind with three arguments",
         9,
         {Id(3), Arr({}), Arr({})},
         "error: Wrong number of arguments: 3 given, exactly 2 expected",
         "",
         {}},
        {"through: loops in script order",
         10,
         {Id(3), Arr({Num(1)}), Arr({Num(2), Num(3)})},
         "returns Array[String \"CreateThroughFeature\"]",
         "CreateThroughFeature",
         {"id#3", "array Array[Real 1]", "array Array[Real 2, Real 3]"}},
        {"through with two arguments",
         10,
         {Id(3), Arr({})},
         "error: Wrong number of arguments: 2 given, exactly 3 expected",
         "",
         {}},
    });
}

// An id without a handler answers VOID and its arguments are not looked at, not even their count:
// id -2 is given two VOIDs. Id -1 is different, it needs exactly one number and compares it after
// rounding, so -1.3 becomes -1 and gets the name.
TEST(Dispatcher, OtherIdsAnswerVoidAndTheCategoryQueryItsName) {
    // Category numbers at both ends of the 32-bit range still convert and answer VOID; compare the
    // fillHole of 1e30 above, which is too large and raises an error.
    RunCases({
        {"id 11 reads nothing", 11, {}, "returns VOID", "", {}},
        {"id -2 reads nothing", -2, {Void(), Void()}, "returns VOID", "", {}},
        {"the largest id", INT_MAX, {}, "returns VOID", "", {}},
        {"the smallest id", INT_MIN, {}, "returns VOID", "", {}},
        {"category -1", -1, {Num(-1)}, "returns String \"Sarnet_Functions\"", "", {}},
        {"category -1 after rounding", -1, {Num(-1.3)}, "returns String \"Sarnet_Functions\"", "", {}},
        {"a category the library does not have", -1, {Num(-2)}, "returns VOID", "", {}},
        {"a platform category", -1, {Num(0)}, "returns VOID", "", {}},
        {"the largest category number", -1, {Num(2147483647)}, "returns VOID", "", {}},
        {"the smallest category number", -1, {Num(-2147483648.0)}, "returns VOID", "", {}},
        {"a query without its number", -1, {}, "error: Wrong number of arguments: 0 given, exactly 1 expected", "", {}},
        {"a query whose number is no number",
         -1,
         {Str("x")},
         "error: Type error: Real expected but String given",
         "",
         {}},
    });
}

// A handler's error passes through the dispatcher unchanged, and the dispatcher's own
// handles are let go on the way.
TEST(Dispatcher, HandlerErrorsPassThroughAndLeaveNothingBehind) {
    // Compared in full, so the dispatcher may neither wrap the text nor replace it with one of its
    // own.
    const std::string failure = "service: handler failed [test]";
    // Set once for the whole table: RunCases calls Reset before each row, and every row still
    // expects the failure, so Reset must leave this switch alone.
    recording::SetHandlersThrow(true);
    // The arguments are all acceptable, so each call gets as far as its handler, and the
    // parameters are recorded before the throw. The live-object check in RunCases then shows that
    // unwinding released the handles. The bisect row also passes VOID as its holder, which is
    // allowed there, unlike a VOID text.
    RunCases({
        {"contour",
         0,
         {Id(1), Pt(1, 2, 3), Pt(0, 0, 1), Pt(1, 0, 0), Num(0.5), Num(0.01), Num(1), Num(0)},
         failure,
         "GetRotationalContour",
         {"holder Id#1", "point(1,2,3)", "vector(0,0,1)", "vector(1,0,0)", "0.5", "0.01", "0", "int 1"}},
        {"lines and arcs",
         3,
         {Id(4), Num(0.1), Lcs(), Num(1), Num(1), Num(2)},
         failure,
         "ConvertToLineAndArcs",
         {"id#4", "0.10000000000000001", "array Array[Point(0,0,0), Point(1,0,0), Point(0,1,0)]", "true", "true", "1",
          "2"}},
        {"frame", 4, {Id(7), Num(0.5)}, failure, "GetLcsOfPlanarCurve", {"id#7", "0.5"}},
        {"hole", 5, {Id(9), Arr({Num(1)})}, failure, "DetectHoleInBrep", {"id#9", "array Array[Real 1]"}},
        {"duplicates",
         7,
         {Arr({Id(1)}), Arr({Pt(0, 0, 0), Pt(1, 0, 0)})},
         failure,
         "DetectRevolveDuplicate",
         {"array Array[Id#1]", "point(0,0,0)", "vector(1,0,0)"}},
        {"bisect",
         8,
         {Id(3), Void(), Arr({}), Str("a"), Str("b")},
         failure,
         "BisectAndRebuild",
         {"id#3", "holder VOID", "array Array[]", "string \"a\"", "string \"b\""}},
        {"through",
         10,
         {Id(3), Arr({}), Arr({})},
         failure,
         "CreateThroughFeature",
         {"id#3", "array Array[]", "array Array[]"}},
    });
    // The switch outlives this test, so it is put back; otherwise handlers called by later tests
    // in the same process would throw too.
    recording::SetHandlersThrow(false);
}
