// The script runner's syntax, built-ins, output format, errors and exit statuses,
// run as a user runs it: `orvant run SCRIPT` in a separate process.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <string>
#include <vector>

#include "ModelFiles.h"
#include "OrvantProcess.h"

using namespace orvanttest;

namespace {

// One row of a table test: a script and everything its run must leave behind. Both output streams
// are compared in full, so a stray extra line fails a row just as a missing one does.
struct ScriptCase {
    const char* name;
    std::string script;
    // 0 for a run that ends normally, 1 for an error while a statement is evaluated, 2 for a
    // script that does not parse. File and command-line errors also end with 2, in the tests
    // further down.
    int exitStatus;
    std::string out;
    std::string err;  // the whole of standard error
};

// Runs each row in a folder and a process of its own, so variables, files and entity ids cannot
// leak from one row into the next. The checks are EXPECT, not ASSERT: a failing row still shows
// its other differences, and the rows after it still run.
void ExpectRuns(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) {
        // The checks below are the same lines for every row, so without this label a failure would
        // not tell which script it belongs to.
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const RunResult result = RunScript(folder, c.script);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

// Seventeen significant digits are enough to read a double back unchanged, and they show its
// rounding: 0.1 comes out as 0.10000000000000001, while 0.5 has an exact binary form and stays
// 0.5. Strings are printed as script literals, with quotes and backslashes escaped again, so an
// empty string still shows as two quotes.
TEST(Runner, PrintsEveryKindOfValue) {
    ExpectRuns({
        {"numbers as %.17g", "print(1)\nprint(-2.5e-3)\nprint(0.1)\nprint(+.5)\nprint(1E3)\n", 0,
         "1\n-0.0025000000000000001\n0.10000000000000001\n0.5\n1000\n", ""},
        {"strings with escapes", "print(\"plain\")\nprint(\"a \\\"q\\\" \\\\ b\")\nprint(\"a#b\")\nprint(\"\")\n", 0,
         "\"plain\"\n\"a \\\"q\\\" \\\\ b\"\n\"a#b\"\n\"\"\n", ""},
        {"points and arrays", "print({1, -2, 3.5})\nprint([])\nprint([1, [2, \"x\"], {0, 0, 0}])\n", 0,
         "{1, -2, 3.5}\n[]\n[1, [2, \"x\"], {0, 0, 0}]\n", ""},
        {"VOID", "print(VOID)\n", 0, "VOID\n", ""},
        {"category query through the plug-in", "print(category(-1))\n", 0, "\"Sarnet_Functions\"\n", ""},
    });
}

// An array takes the values its expressions have at that moment: y = [x, x] with x = 1 still
// prints [1, 1] after x has become "two". In the comment row only the indented print(1) runs, so
// the tab before it, the comment after it and the carriage return must all be skipped.
TEST(Runner, StatementsVariablesAndComments) {
    ExpectRuns({
        {"assignment and reassignment", "x = 1\ny = [x, x]\nx = \"two\"\nprint(x)\nprint(y)\n", 0, "\"two\"\n[1, 1]\n",
         ""},
        {"comments, blank lines, tabs and CRLF", "# a comment\n\n\tprint(1) # after\r\n   \n#print(2)\n", 0, "1\n", ""},
        {"a bare expression is evaluated and dropped", "[1, 2]\n\"text\"\nprint(3)\n", 0, "3\n", ""},
        {"points take any number expression", "z = 7\nprint({z, z, -1})\n", 0, "{7, 7, -1}\n", ""},
        {"an empty script", "", 0, "", ""},
    });
}

// Two kinds of failure meet here. A bad index value, or a value that cannot be indexed, shows up
// when the statement runs and gives status 1; a missing bracket or an empty index is found by the
// parser and gives status 2.
TEST(Runner, IndexesArrays) {
    const std::string r = "r = [[1, 2], \"x\", {0, 0, 1}]\n";
    ExpectRuns({
        {"elements and nested elements", r + "print(r[0])\nprint(r[0][1])\nprint(r[1])\nprint(r[2])\n", 0,
         "[1, 2]\n2\n\"x\"\n{0, 0, 1}\n", ""},
        {"an index from a variable, of a literal and of a call's result",
         r + "i = 1\nprint(r[0][i])\nprint([5, 6][i])\nprint([[7]][0][0])\n", 0, "2\n6\n7\n", ""},
        {"an element shared with the array", r + "e = r[0]\nprint([e, e][1][0])\n", 0, "1\n", ""},
        {"index past the end", r + "print(r[3])\n", 1, "",
         "error: index 3 out of range: the array has 3 elements (line 2)\n"},
        {"negative index", r + "print(r[-1])\n", 1, "",
         "error: index -1 out of range: the array has 3 elements (line 2)\n"},
        {"index into an empty array", "print([][0])\n", 1, "",
         "error: index 0 out of range: the array has 0 elements (line 1)\n"},
        {"an index that is no whole number", r + "print(r[0.5])\n", 1, "",
         "error: an index must be a whole number, not 0.5 (line 2)\n"},
        {"an index that is a string", r + "print(r[\"0\"])\n", 1, "",
         "error: an index must be a whole number, not \"0\" (line 2)\n"},
        {"indexing a number", r + "print(r[0][1][0])\n", 1, "",
         "error: only an array can be indexed, not 2 (line 2)\n"},
        {"indexing a point", r + "print(r[2][0])\n", 1, "",
         "error: only an array can be indexed, not {0, 0, 1} (line 2)\n"},
        {"indexing VOID", "print(VOID[0])\n", 1, "", "error: only an array can be indexed, not VOID (line 1)\n"},
        {"an index without its bracket", r + "print(r[0)\n", 2, "",
         "syntax error: expected \"]\" after the index, found \")\" (line 2)\n"},
        {"an empty index", r + "print(r[])\n", 2, "", "syntax error: unexpected \"]\" (line 2)\n"},
    });
}

TEST(Runner, SyntaxErrorsStopBeforeAnythingRuns) {
    ExpectRuns({
        {"open call", "print(1)\nprint(1\n", 2, "",
         "syntax error: expected \",\" or \")\", found end of line (line 2)\n"},
        {"assignment without a value", "x = \n", 2, "", "syntax error: unexpected end of line (line 1)\n"},
        {"point with two coordinates", "p = {1, 2}\n", 2, "",
         "syntax error: a point has three coordinates, 2 given (line 1)\n"},
        {"unterminated string", "print(\"abc)\n", 2, "", "syntax error: unterminated string (line 1)\n"},
        {"unknown escape", "print(\"a\\n\")\n", 2, "",
         "syntax error: unknown escape in string (only \\\" and \\\\ are known) (line 1)\n"},
        {"bad number", "x = 1abc\n", 2, "", "syntax error: bad number \"1a\" (line 1)\n"},
        {"exponent without digits", "x = 1e+\n", 2, "", "syntax error: bad number \"1e+\" (line 1)\n"},
        {"number out of range", "x = 1e999\n", 2, "", "syntax error: number out of range \"1e999\" (line 1)\n"},
        {"assignment to VOID", "VOID = 1\n", 2, "", "syntax error: cannot assign to VOID (line 1)\n"},
        {"two statements on a line", "print(1) print(2)\n", 2, "",
         "syntax error: unexpected \"print\" after the expression (line 1)\n"},
        {"stray character", "x = 1 @\n", 2, "", "syntax error: unexpected character \"@\" (line 1)\n"},
        {"sign without a number", "x = -y\n", 2, "", "syntax error: unexpected character \"-\" (line 1)\n"},
        {"trailing comma", "x = [1,]\n", 2, "", "syntax error: unexpected \"]\" (line 1)\n"},
        {"nested too deeply", "x = " + std::string(300, '[') + std::string(300, ']') + "\n", 2, "",
         "syntax error: expression nested too deeply (line 1)\n"},
        {"a syntax error late in the script", "print(1)\nprint(2)\n)\n", 2, "",
         "syntax error: unexpected \")\" (line 3)\n"},
    });
}

// Unlike a syntax error, an error at run time keeps the output printed before it and drops the
// statements after it: the first row prints 1 but not 2. Argument counts are checked in two places
// with different wording: ZOKH_GetLcsOfPlanarCurve with three arguments is turned down by the
// host, with none by the plug-in.
TEST(Runner, ScriptErrorsStopTheRunWithExitStatusOne) {
    ExpectRuns({
        {"unknown variable after output", "print(1)\nprint(z)\nprint(2)\n", 1, "1\n",
         "error: unknown variable \"z\" (line 2)\n"},
        {"unknown function", "foo(1)\n", 1, "", "error: unknown function \"foo\" (line 1)\n"},
        {"built-in with a wrong count", "print(1, 2)\n", 1, "", "error: print takes 1 argument, 2 given (line 1)\n"},
        {"VOID inside an array", "x = [1, VOID]\n", 1, "", "error: An array cannot hold VOID (line 1)\n"},
        {"point coordinate not a number", "p = {1, \"a\", 3}\n", 1, "",
         "error: a point's coordinates must be numbers, coordinate 2 is \"a\" (line 1)\n"},
        {"type of a number", "type(1)\n", 1, "", "error: type: an entity id expected, 1 given (line 1)\n"},
        {"faces of a string", "faces(\"b\")\n", 1, "", "error: faces: an entity id expected, \"b\" given (line 1)\n"},
        {"load of a number", "load(3)\n", 1, "", "error: load: a file name (string) expected, 3 given (line 1)\n"},
        {"host's count check of a record", "ZOKH_DetectHoleInBrep(1, [], 3)\n", 1, "",
         "error: ZOKH_DetectHoleInBrep takes 2 arguments, 3 given (line 1)\n"},
        {"host's count check of optional arguments", "ZOKH_GetLcsOfPlanarCurve(1, 2, 3)\n", 1, "",
         "error: ZOKH_GetLcsOfPlanarCurve takes at most 2 arguments, 3 given (line 1)\n"},
        {"plug-in's count check", "ZOKH_GetLcsOfPlanarCurve()\n", 1, "",
         "error: Wrong number of arguments: 0 given, 1 to 2 expected (line 1)\n"},
        {"platform type error through the plug-in", "ZOKH_GetLcsOfPlanarCurve(\"c\")\n", 1, "",
         "error: Type error: Id expected but String given (line 1)\n"},
    });
}

// The box takes ids 1 to 19 (1 + 6 + 12), so the square must be 20. Type 1 is a B-rep and type 2 a
// curve array. The faces are asked for again after the second load to show that they keep their
// ids instead of drawing new ones from the counter.
TEST(Runner, LoadsModelsAndListsElementIds) {
    TempFolder folder;
    WriteBox(folder.Path() / "box.brep");
    // This model is loaded by its path in the folder, the box by its bare file name, so the script
    // covers both ways of naming a file.
    WriteEdges(folder.Path() / "square.brep",
               PolygonEdges({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0)}));
    // Ids come from one counter in a fresh process: the entity first, then its six
    // faces and twelve edges, then the next entity.
    const RunResult result = RunScript(folder,
                                       "b = load(\"box.brep\")\n"
                                       "print(b)\nprint(type(b))\nprint(faces(b))\nprint(edges(b))\n"
                                       "c = load(\"" +
                                           (folder.Path() / "square.brep").string() +
                                           "\")\n"
                                           "print(c)\nprint(type(c))\nprint(faces(b))\n");
    // Appending standard error puts the runner's own message into the test report, where the
    // status alone would not say what went wrong.
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(
        result.out,
        "#1\n1\n[2, 3, 4, 5, 6, 7]\n[8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19]\n#20\n2\n[2, 3, 4, 5, 6, 7]\n");
    EXPECT_EQ(result.err, "");
}

// Each kind of entity goes through each of the two formats and is loaded again. The type shows
// that a B-rep stays a B-rep and curves stay curves; the frame at the end also tests the geometry.
TEST(Runner, SavesBrepsAndCurveArraysAndReadsThemBack) {
    TempFolder folder;
    WriteBox(folder.Path() / "box.brep");
    WriteEdges(folder.Path() / "square.brep",
               PolygonEdges({gp_Pnt(0, 0, 2), gp_Pnt(1, 0, 2), gp_Pnt(1, 1, 2), gp_Pnt(0, 1, 2)}));
    const RunResult result = RunScript(folder,
                                       "b = load(\"box.brep\")\nc = load(\"square.brep\")\n"
                                       "save(b, \"box-copy.brep\")\nsave(b, \"box-copy.step\")\n"
                                       "save(c, \"square-copy.brep\")\nsave(c, \"square-copy.step\")\n"
                                       "print(type(load(\"box-copy.brep\")))\nprint(type(load(\"box-copy.step\")))\n"
                                       "print(type(load(\"square-copy.brep\")))\n"
                                       "s = load(\"square-copy.step\")\nprint(type(s))\n"
                                       "print(ZOKH_GetLcsOfPlanarCurve(s))\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string head = "1\n1\n2\n2\n";
    // Has to stop the test on failure: the substr further down starts at head.size(), 8 characters
    // in, and throws when the output is shorter than that.
    ASSERT_EQ(result.out.substr(0, head.size()), head);
    // The square came back through STEP with its plane z = 2.
    const std::vector<double> frame = NumbersIn(result.out.substr(head.size()));
    // Three points of three coordinates: an origin and two direction vectors. The exact count also
    // guards the indexing up to frame[8] below.
    ASSERT_EQ(frame.size(), 9u) << result.out;
    // Indices 2, 5 and 8 are the z parts. The origin must lie at the height of the square, and
    // both directions must have no z part, since the square is level. The tolerance allows for
    // rounding on the way through the text of the file.
    EXPECT_NEAR(frame[2], 2.0, 1e-9);
    EXPECT_NEAR(frame[5], 0.0, 1e-9);
    EXPECT_NEAR(frame[8], 0.0, 1e-9);
}

TEST(Runner, SavesAPictureOfACurveArray) {
    TempFolder folder;
    WriteBox(folder.Path() / "box.brep");
    WriteEdges(folder.Path() / "square.brep",
               PolygonEdges({gp_Pnt(0, 0, 2), gp_Pnt(10, 0, 2), gp_Pnt(10, 5, 2), gp_Pnt(0, 5, 2)}));
    // The upper-case extension checks that the format is recognised whatever its case. The file is
    // opened below under the same spelling, so the name must be kept as the script wrote it.
    const RunResult saved = RunScript(folder, "save(load(\"square.brep\"), \"square.SVG\")\nprint(1)\n");
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    std::ifstream in(folder.Path() / "square.SVG");
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of a string. If the file could not be opened, the text is empty
    // and the searches below fail.
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // One polyline per curve of the array.
    std::size_t polylines = 0;
    // Searching on from at + 1 moves past the tag just found, so each one counts once and the loop
    // ends at npos. The square has four sides, hence four.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_EQ(polylines, 4u) << svg;

    const RunResult refused = RunScript(folder, "save(load(\"box.brep\"), \"box.svg\")\n");
    // Status 1, not 2: the path is fine and the kind of entity is wrong, which makes it an error
    // of the script and not of a file.
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find("curve array only"), std::string::npos) << refused.err;
    // A refused save must not leave an empty or half-written picture behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "box.svg"));
}

// Status 2 is shared with syntax errors, but here the first print has already run, so its output
// tells the two apart.
TEST(Runner, FileErrorsEndWithExitStatusTwo) {
    TempFolder folder;
    WriteBox(folder.Path() / "box.brep");
    folder.Write("notes.txt", "not a model\n");
    folder.Write("broken.brep", "not a brep file\n");
    // Only the file name is looked for in the message, which leaves its wording free to change.
    const struct {
        const char* name;
        std::string line;
        std::string message;  // a part of the message
    } cases[] = {
        {"missing model", "load(\"missing.brep\")", "missing.brep"},
        {"unknown extension", "load(\"notes.txt\")", "notes.txt"},
        {"unreadable model", "load(\"broken.brep\")", "broken.brep"},
        {"save into a missing folder", "save(load(\"box.brep\"), \"no/such/folder/x.brep\")", "x.brep"},
        {"save with an unknown extension", "save(load(\"box.brep\"), \"x.iges\")", "x.iges"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing statement stands between two prints: the first proves that the script had
        // started, the second that it stopped, and the position fixes the reported line as 2.
        const RunResult result = RunScript(folder, "print(1)\n" + c.line + "\nprint(2)\n");
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "1\n");
        // A search backwards from position 0 can match only at the very start, so this tests a
        // prefix: the result is 0 or npos.
        EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("(line 2)\n"), std::string::npos) << result.err;
    }
}

TEST(Runner, DamagedModelFilesEndWithExitStatusTwo) {
    // The turned part saved by the runner itself, in both formats it writes: each
    // reads back with all its faces, and damaged copies of each are refused.
    TempFolder folder;
    std::filesystem::copy_file(DEMO_PART, folder.Path() / "part.brep");
    const RunResult saved = RunScript(folder,
                                      "p = load(\"part.brep\")\nsave(p, \"saved.brep\")\nsave(p, \"saved.step\")\n"
                                      "print(faces(p))\nprint(faces(load(\"saved.brep\")))\n"
                                      "print(faces(load(\"saved.step\")))\n");
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    std::vector<std::size_t> faceCounts;
    // Cuts the output into lines and counts the ids in each, so "[2, 3, 4]" gives 3. The condition
    // sets `end` before the body or the step reads it, and text after the last line break is not
    // counted.
    for (std::size_t start = 0, end; (end = saved.out.find('\n', start)) != std::string::npos; start = end + 1)
        faceCounts.push_back(NumbersIn(saved.out.substr(start, end - start)).size());
    ASSERT_EQ(faceCounts.size(), 3u) << saved.out;
    // Equal counts alone would also hold for three empty lists, so the original must first prove
    // to have a good number of faces.
    EXPECT_GT(faceCounts[0], 10u);
    EXPECT_EQ(faceCounts[1], faceCounts[0]);
    EXPECT_EQ(faceCounts[2], faceCounts[0]);

    std::vector<std::pair<std::string, std::string>> damaged;  // name, text
    for (const char* name : {"saved.brep", "saved.step"}) {
        // Binary mode keeps the bytes as they are on disk, so the cuts and flips below land on
        // real file positions.
        std::ifstream in(folder.Path() / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string whole = text.str();
        const std::string extension = std::filesystem::path(name).extension().string();
        // Keeps the first 30, 50 and 90 percent. Multiplying before dividing keeps the fraction:
        // 1005 bytes at 3 tenths give 3015 / 10 = 301.
        for (int tenths : {3, 5, 9})
            damaged.emplace_back("cut" + std::to_string(tenths) + extension,
                                 whole.substr(0, whole.size() * tenths / 10));
        std::string flipped = whole;
        // Changes five bytes spread over the last two thirds; in a text of 2100 bytes they are at
        // 700, 1000, 1300, 1600 and 1900. Flipping this bit turns a digit into a letter ('5'
        // becomes 'u') and leaves the length alone, so the damage shows only in the content. The
        // text must have at least seven bytes, or the step would be zero.
        for (std::size_t at = whole.size() / 3; at < whole.size(); at += whole.size() / 7)
            flipped[at] = static_cast<char>(flipped[at] ^ 0x40);
        damaged.emplace_back("flipped" + extension, flipped);
    }
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        folder.Write(name, text);
        const RunResult result = RunScript(folder, "print(1)\nload(\"" + name + "\")\nprint(2)\n");
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        EXPECT_EQ(result.out, "1\n");
        EXPECT_EQ(result.err.rfind("error: Cannot read \"", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
        // Status and opening words could match here too, so this makes sure that the message gives
        // another reason than a read that did not finish.
        EXPECT_EQ(result.err.find("did not finish"), std::string::npos) << result.err;
    }
}

// Zero is refused as a modelling tolerance but accepted as a display deflection, where it means
// automatic. 1e-300 is a valid number of 0 or more and is still turned down, by a later check with
// its own message. A value such as -1e-3 right after its option is read as the value, not as
// another option.
TEST(Runner, CommandLine) {
    TempFolder folder;
    // One script serves all the rows. What it prints comes from the plug-in, so a row that
    // succeeds also shows that the plug-in was loaded and answered.
    const std::string script = folder.Write("s.orv", "print(category(-1))\n").string();
    // Follows the message when the arguments themselves are wrong. Rows about a script or plug-in
    // that cannot be used expect just the opening words, as the rest may depend on paths and the
    // system.
    const std::string usage =
        "usage: orvant run SCRIPT [--plugin PATH] [--modeling-tolerance T] [--display-deflection D]\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitStatus;
        std::string out;
        std::string err;  // the start of standard error
    } cases[] = {
        {"no command", {}, 2, "", "orvant: no command given\n" + usage},
        {"unknown command", {"walk", script}, 2, "", "orvant: unknown command \"walk\"\n" + usage},
        {"no script", {"run"}, 2, "", "orvant: no script given\n" + usage},
        {"two scripts", {"run", script, script}, 2, "", "orvant: more than one script given\n" + usage},
        {"unknown option", {"run", script, "--fast"}, 2, "", "orvant: unknown option \"--fast\"\n" + usage},
        {"option without value", {"run", script, "--plugin"}, 2, "", "orvant: --plugin needs a value\n" + usage},
        {"tolerance not a number",
         {"run", script, "--modeling-tolerance", "abc"},
         2,
         "",
         "orvant: --modeling-tolerance needs a positive number, not \"abc\"\n" + usage},
        {"tolerance zero",
         {"run", script, "--modeling-tolerance", "0"},
         2,
         "",
         "orvant: --modeling-tolerance needs a positive number, not \"0\"\n" + usage},
        {"tolerance negative",
         {"run", "--modeling-tolerance", "-1e-3", script},
         2,
         "",
         "orvant: --modeling-tolerance needs a positive number, not \"-1e-3\"\n" + usage},
        {"deflection negative",
         {"run", script, "--display-deflection", "-0.1"},
         2,
         "",
         "orvant: --display-deflection needs a number of 0 or more, not \"-0.1\"\n" + usage},
        {"deflection given twice",
         {"run", script, "--display-deflection", "0", "--display-deflection", "0.1"},
         2,
         "",
         "orvant: --display-deflection given twice\n" + usage},
        {"deflection below the host's smallest",
         {"run", script, "--display-deflection", "1e-300"},
         2,
         "",
         "orvant: --display-deflection: "},
        {"deflection automatic", {"run", script, "--display-deflection", "0"}, 0, "\"Sarnet_Functions\"\n", ""},
        {"missing script", {"run", (folder.Path() / "none.orv").string()}, 2, "", "orvant: cannot read the script"},
        {"script is a folder", {"run", folder.Path().string()}, 2, "", "orvant: cannot read the script"},
        {"missing plug-in",
         {"run", script, "--plugin", (folder.Path() / "none.so").string()},
         2,
         "",
         "orvant: cannot load the plug-in"},
        {"library that is no plug-in",
         {"run", script, "--plugin", "libm.so.6"},
         2,
         "",
         "orvant: \"libm.so.6\" is no service plug-in"},
        {"plug-in given explicitly, options first",
         {"run", "--plugin", SARNET_PLUGIN_PATH, "--modeling-tolerance", "0.01", script},
         0,
         "\"Sarnet_Functions\"\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = RunOrvant(c.args);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.out, c.out);
        // Compares only as many characters as the row gives; a shorter standard error is taken
        // whole and then differs.
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << result.err;
        // An empty expectation would match any text in the prefix comparison above, so rows that
        // succeed need this second check that standard error is really empty.
        if (c.err.empty()) {
            EXPECT_EQ(result.err, "");
        }
    }
}

}  // namespace
