// The trace level is read once per process from QEL_TRACE_LEVEL, so these tests run in one
// process per level: CTest sets the variable and CALCULATOR_EXPECTED_TRACE_LEVEL, the level
// the process must read, for each registration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CalculatorTestSupport.h"
#include "RevolvedSolidCalculator.h"
#include "TimingRegistry.h"
#include "TraceLevel.h"
#include "TraceLog.h"

namespace {

using calculator_test::LogSince;
using calculator_test::LogSize;

// INT_MIN stands for an unset variable, since 0 is a real level. Text without a leading number
// also becomes 0 through atoi.
int ExpectedLevel() {
    const char* value = std::getenv("CALCULATOR_EXPECTED_TRACE_LEVEL");
    return value == nullptr ? INT_MIN : std::atoi(value);
}

// GTEST_SKIP returns from the function it stands in, so this has to be a macro expanded in the
// test body; inside a helper it would leave only the helper.
#define REQUIRE_EXPECTED_LEVEL() \
    if (ExpectedLevel() == INT_MIN) GTEST_SKIP() << "run through CTest, which sets the level"

// Blank lines in the middle are kept, but a final newline adds no extra entry, so the vector size
// equals the number of log lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    return lines;
}

const std::string kSeconds = R"(\(\d+\.\d{6}\))";

// The lines of a successful CalculateCurves followed by CalculatePolylines on a pierced
// solid with fillHoles 7, as patterns, at the given level.
std::vector<std::string> ExpectedLines(int level) {
    std::vector<std::string> lines;
    // Level 0 yields no lines, levels 1 and 2 just the curve summary, level 3 yields 22 lines, and
    // level 4 adds 22 histogram lines for a total of 44.
    const bool progress = level >= 3;
    // Both calculations log the same five opening lines, so this runs once for each. The histogram
    // stays outside because it is expected from the curve calculation alone.
    const auto start = [&]() {
        if (!progress) return;
        lines.push_back(R"(Computed domain interval \[0\.000; 5\.000\] along axis )" + kSeconds + ":");
        lines.push_back(R"(Intersection of axis and solid consists of 2 points )" + kSeconds);
        lines.push_back(R"(Filled inner holes in the axis-solid intersection \(7\))");
        lines.push_back(R"(Created and pushed \d+ hyperbolic pieces )" + kSeconds);
        lines.push_back(R"(Evaluated grid of 51 slices )" + kSeconds);
    };
    start();
    // Entry i ends in 2 to the power i: entry 3 must end in "/ 8" and the last one, entry 20, in
    // "/ 1048576".
    if (level >= 4) {
        lines.push_back("Length histogram:");
        for (int i = 0; i <= 20; ++i)
            lines.push_back("  " + std::to_string(i) + R"(: \d+ / )" + std::to_string(1 << i));
    }
    if (progress) {
        lines.push_back(R"(Ideal average number of segments processed: \d+\.\d{3})");
        lines.push_back(R"(Accepted \[0\.\.\d+\] levels with amount of work: \d+\.\d{3}  \(increase = \d+\.\d{3}\))");
        lines.push_back(R"(Number of pieces increased from \d+ to \d+ due to cell boundaries)");
        lines.push_back(R"(Finished building interval tree )" + kSeconds);
        lines.push_back(R"(Final number of slices evaluated is \d+)");
    }
    if (level >= 1) lines.push_back(R"(Curve approximation finished: \d+ and \d+ curves)");
    if (progress) {
        lines.push_back(R"(Constructed min/max profiles with \d+/\d+ curves )" + kSeconds);
        lines.push_back(R"(Finished calculating revolved solid with curves )" + kSeconds);
        lines.push_back("");
    }
    start();
    if (progress) {
        lines.push_back(R"(Constructed min/max profiles with 51 slices )" + kSeconds);
        lines.push_back(R"(Finished calculating revolved solid with polylines )" + kSeconds);
        lines.push_back("");
    }
    return lines;
}

TEST(TraceLevelProcessTest, ProcessReadsItsLevelFromTheEnvironment) {
    REQUIRE_EXPECTED_LEVEL();
    EXPECT_EQ(GetTraceLevel(), ExpectedLevel());
}

TEST(TraceLevelProcessTest, LogLinesFollowTheTraceLevel) {
    REQUIRE_EXPECTED_LEVEL();
    RevolvedSolidCalculator calculator;
    // 16 sectors: few enough levels in the tree for the "Accepted" line (L < 20).
    calculator_test::MakeCylinder(0, 5, 2, 16).AddTo(calculator);
    calculator_test::SetUpZAxis(calculator, 0.1, 0.001, 0.0005);
    calculator.SetFillHoles(7);
    // The size is noted before the first calculation, so the lines of both calls are read back
    // together and earlier output is left out.
    const std::size_t before = LogSize();
    CurveResult a, b;
    ASSERT_TRUE(calculator.CalculateCurves(&a, &b));
    PolylineResult polylines;
    ASSERT_TRUE(calculator.CalculatePolylines(&polylines));
    const std::vector<std::string> lines = Lines(LogSince(before));
    const std::vector<std::string> expected = ExpectedLines(ExpectedLevel());
    // The sizes must agree before the loop, which indexes both vectors with the same i. There
    // regex_match needs the whole line to fit the pattern, not just a part of it.
    ASSERT_EQ(lines.size(), expected.size()) << LogSince(before);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i])))
            << "line " << i << ": \"" << lines[i] << "\" against " << expected[i];
}

TEST(TraceLevelProcessTest, ErrorLineIsWrittenAtEveryLevel) {
    REQUIRE_EXPECTED_LEVEL();
    RevolvedSolidCalculator calculator;
    calculator_test::TriangleMesh inward =
        calculator_test::MakeBox(Point<double, 3>(-1, -1, 0), Point<double, 3>(1, 1, 2));
    inward.Flip();
    inward.AddTo(calculator);
    calculator_test::SetUpZAxis(calculator, 0.1, 0.001, 0.0005);
    const std::size_t before = LogSize();
    PolylineResult polylines;
    ASSERT_TRUE(calculator.CalculatePolylines(&polylines));  // the calculation still succeeds
    const std::vector<std::string> lines = Lines(LogSince(before));
    // From level 3 on, the domain interval line comes first and pushes the error to index 1. Below
    // that the error must be the sole line, since a polyline run logs nothing else at those
    // levels.
    const std::size_t errorLine = ExpectedLevel() >= 3 ? 1 : 0;  // after the r0 line
    ASSERT_GT(lines.size(), errorLine);
    EXPECT_EQ(lines[errorLine], "ERROR: failed to intersect rotation axis with input solid!");
    if (ExpectedLevel() < 3) {
        EXPECT_EQ(lines.size(), 1u);
    }
    // The whole domain, widened, counts as inside: every slice has minimal distance 0.
    for (int i = 0; i < polylines.sliceCount; ++i) EXPECT_EQ(polylines.rmin[i], 0.0);
}

TEST(TraceLevelProcessTest, LogFileIsTruncatedAtTheFirstLineOfTheProcess) {
    // Truncation belongs to the first logged line, so it can no longer be observed once the
    // process has logged.
    if (std::filesystem::exists("RevolvedSolidCalculatorLog.txt"))
        GTEST_SKIP() << "this process has logged already; CTest runs each test in its own process";
    { std::ofstream("RevolvedSolidCalculatorLog.txt") << "stale content of an earlier process\n"; }
    // The temporary stream above is destroyed at its semicolon, so the stale text is in the file
    // before this call opens the log.
    TraceLog("first line %d\n", 1);
    // Reading from offset 0 covers the whole file, so any surviving stale text would break the
    // equality.
    EXPECT_EQ(LogSince(0), "first line 1\n");
}

TEST(TraceLevelProcessTest, TimingsFileFollowsTheTraceLevel) {
    REQUIRE_EXPECTED_LEVEL();
    // A leftover file would look like fresh output and fail the check at level 0.
    std::filesystem::remove("RevolvedSolidCalculatorTimings.txt");
    GetTimingRegistry().Clear();
    RecordTiming("OneStep", 0.5);
    WriteTimings();
    EXPECT_EQ(std::filesystem::exists("RevolvedSolidCalculatorTimings.txt"), ExpectedLevel() >= 1);
    // Unlike the file, the emptying must not depend on the level.
    EXPECT_TRUE(GetTimingRegistry().GetEntries().empty());
}

}  // namespace
