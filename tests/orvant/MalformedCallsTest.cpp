// Malformed calls of all eleven script functions through the runner: each ends the
// run with a script error (exit status 1), never with a crash.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ModelFiles.h"
#include "OrvantProcess.h"

using namespace orvanttest;

namespace {

struct MalformedCall {
    std::string call;
    std::string message;  // the message, or a part of it; empty: any script error
};

// b: a B-rep, c: a curve array, on lines 1 and 2; the call is line 3.
const char* const kPrologue = "b = load(\"box.brep\")\nc = load(\"curves.brep\")\n";

// Starts the error for too few arguments where a function accepts a range of counts. Too many
// gives "takes at most" instead, and a function with a fixed count says "takes N arguments" in
// both cases.
const std::string kCount = "Wrong number of arguments: ";
// Used alone, it pins only the kind of error; with a tail such as "Id expected but Real given" it
// pins the two types as well.
const std::string kType = "Type error: ";

TEST(MalformedCalls, EveryFunctionEndsInAScriptError) {
    // A row that expects a type error must still pass an accepted number of arguments, or the
    // count error could come up in its place: ZOKH_GetLcsOfPlanarCurve(5) gives one argument where
    // 1 to 2 are allowed, so the complaint is about the 5. Where "Uninitialized MemberPTR" is
    // expected, a number, string or point stands in place of a list, and the message comes without
    // the type error prefix.
    const std::vector<MalformedCall> calls = {
        // 0 ZOKH_GetRotationalContour: 6 to 8 arguments
        {"ZOKH_GetRotationalContour()", kCount + "0 given, 6 to 8 expected"},
        {"ZOKH_GetRotationalContour(b, {0,0,0}, {1,0,0}, {0,1,0}, 1, 0.1, 0, 0, 9)",
         "ZOKH_GetRotationalContour takes at most 8 arguments, 9 given"},
        {"ZOKH_GetRotationalContour(b, 1, {1,0,0}, {0,1,0}, 1, 0.1)", kType + "Point expected but Real given"},
        {"ZOKH_GetRotationalContour(b, {0,0,0}, {1,0,0}, {0,1,0}, \"step\", 0.1)", kType},
        {"ZOKH_GetRotationalContour(b, {0,0,0}, VOID, {0,1,0}, 1, 0.1)", kType},
        {"ZOKH_GetRotationalContour(b, {0,0,0}, {1,0,0}, {0,1,0}, 1, 0.1, 1e12)", "cannot be used as an integer"},
        // 1 ZOKH_GetRotationalContourOfEnts
        {"ZOKH_GetRotationalContourOfEnts([b], {0,0,0}, {1,0,0}, {0,1,0}, 1)", kCount + "5 given, 6 to 8 expected"},
        {"ZOKH_GetRotationalContourOfEnts([b], {0,0,0}, {1,0,0}, [0,1,0], 1, 0.1)", kType},
        // 2 ZOKH_ConvertToLineAndArcs: 3 to 6 arguments
        {"ZOKH_ConvertToLineAndArcs(c, 0.1)", kCount + "2 given, 3 to 6 expected"},
        {"ZOKH_ConvertToLineAndArcs(c, 0.1, [], 0, 0, 0, 0)",
         "ZOKH_ConvertToLineAndArcs takes at most 6 arguments, 7 given"},
        {"ZOKH_ConvertToLineAndArcs(c, \"tol\", [{0,0,0}, {1,0,0}, {0,1,0}])", kType},
        {"ZOKH_ConvertToLineAndArcs(1, 0.1, [{0,0,0}, {1,0,0}, {0,1,0}])", kType + "Id expected but Real given"},
        {"ZOKH_ConvertToLineAndArcs(c, 0.1, [{0,0,0}, {1,0,0}, {0,1,0}], \"yes\")", kType},
        // 3 ZOKH_ConvertToLineAndArcsRevolved
        {"ZOKH_ConvertToLineAndArcsRevolved()", kCount + "0 given, 3 to 6 expected"},
        {"ZOKH_ConvertToLineAndArcsRevolved(c, 0.1, [{0,0,0}, {1,0,0}, {0,1,0}], 0, {1,2,3})", kType},
        // 4 ZOKH_GetLcsOfPlanarCurve: 1 to 2 arguments
        {"ZOKH_GetLcsOfPlanarCurve()", kCount + "0 given, 1 to 2 expected"},
        {"ZOKH_GetLcsOfPlanarCurve(c, 0, 0)", "ZOKH_GetLcsOfPlanarCurve takes at most 2 arguments, 3 given"},
        {"ZOKH_GetLcsOfPlanarCurve(5)", kType + "Id expected but Real given"},
        {"ZOKH_GetLcsOfPlanarCurve(VOID)", kType},
        {"ZOKH_GetLcsOfPlanarCurve([c])", kType},
        {"ZOKH_GetLcsOfPlanarCurve(c, \"tol\")", kType},
        {"ZOKH_GetLcsOfPlanarCurve(b)", "Not a curves array"},
        // 5 ZOKH_DetectHoleInBrep: exactly 2
        {"ZOKH_DetectHoleInBrep(b)", "ZOKH_DetectHoleInBrep takes 2 arguments, 1 given"},
        {"ZOKH_DetectHoleInBrep(b, [], 1)", "ZOKH_DetectHoleInBrep takes 2 arguments, 3 given"},
        {"ZOKH_DetectHoleInBrep(b, 5)", kType},
        {"ZOKH_DetectHoleInBrep(5, [])", kType},
        // 6 ZOKH_RemoveHoleInBrep
        {"ZOKH_RemoveHoleInBrep()", "ZOKH_RemoveHoleInBrep takes 2 arguments, 0 given"},
        {"ZOKH_RemoveHoleInBrep(b, \"faces\")", kType},
        {"ZOKH_RemoveHoleInBrep(\"b\", [1])", kType},
        // 7 ZOKH_DetectRevolveDuplicate: exactly 2
        {"ZOKH_DetectRevolveDuplicate([b])", "ZOKH_DetectRevolveDuplicate takes 2 arguments, 1 given"},
        {"ZOKH_DetectRevolveDuplicate([b], 5)", kType},
        {"ZOKH_DetectRevolveDuplicate([b], [{0,0,0}])", "out of range"},
        {"ZOKH_DetectRevolveDuplicate([b], [1, 2])", kType},
        {"ZOKH_DetectRevolveDuplicate([b], [{0,0,0}, \"z\"])", kType},
        // 8 ZOKH_BisectAndRebuild: exactly 5
        {"ZOKH_BisectAndRebuild(b, 1, [], \"IW_RB_NONE\")", "ZOKH_BisectAndRebuild takes 5 arguments, 4 given"},
        {"ZOKH_BisectAndRebuild(1, 1, [], \"IW_RB_NONE\", \"IW_RB_NONE\")", kType + "Id expected but Real given"},
        {"ZOKH_BisectAndRebuild(b, 1, 5, \"IW_RB_NONE\", \"IW_RB_NONE\")", "Uninitialized MemberPTR"},
        // 9 ZOKH_CreateBlindFeature: exactly 2
        {"ZOKH_CreateBlindFeature(b)", "ZOKH_CreateBlindFeature takes 2 arguments, 1 given"},
        {"ZOKH_CreateBlindFeature(\"b\", [])", kType},
        {"ZOKH_CreateBlindFeature(b, 5)", "Uninitialized MemberPTR"},
        {"ZOKH_CreateBlindFeature(b, \"edges\")", "Uninitialized MemberPTR"},
        // 10 ZOKH_CreateThroughFeature: exactly 3
        {"ZOKH_CreateThroughFeature(b, [])", "ZOKH_CreateThroughFeature takes 3 arguments, 2 given"},
        {"ZOKH_CreateThroughFeature({0,0,0}, [], [])", kType},
        {"ZOKH_CreateThroughFeature(b, 5, [1])", "Uninitialized MemberPTR"},
        {"ZOKH_CreateThroughFeature(b, [1], {0,0,0})", "Uninitialized MemberPTR"},
    };
    // All rows share this folder and its two input files, which is possible because no script here
    // saves anything.
    TempFolder folder;
    WriteBox(folder.Path() / "box.brep");
    // A single edge is enough for c to load as a curve array.
    WriteEdges(folder.Path() / "curves.brep", {LineEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0))});
    const std::regex oneError("error: [^\n]+ \\(line 3\\)\n");
    for (const MalformedCall& c : calls) {
        // Rows have no names, so the call itself identifies a failing one. The checks below are
        // EXPECTs, which lets the remaining rows run after a failure.
        SCOPED_TRACE(c.call);
        const RunResult result = RunScript(folder, kPrologue + c.call + "\nprint(\"not reached\")\n");
        EXPECT_EQ(result.exitStatus, 1);
        // Empty output shows that the script stopped at the call, before the print.
        EXPECT_EQ(result.out, "");
        // The match must cover the whole of stderr, so a second message or stray output fails the
        // row, which a search would let through.
        EXPECT_TRUE(std::regex_match(result.err, oneError)) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
