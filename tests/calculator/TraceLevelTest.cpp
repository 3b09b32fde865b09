/*
 * Checks how the trace level is parsed from the environment and that the cached level ignores
 * later environment changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CalculatorTestSupport.h"
#include "TraceLevel.h"

namespace {

TEST(TraceLevelTest, ReadTraceLevelConvertsAsAtoi) {
    const calculator_test::ScopedEnvironmentVariable variable("QEL_TRACE_LEVEL");
    struct Row {
        const char* value;  // null: unset
        int level;
    };
    // Unset and empty give -1, text without a leading number gives 0, and overflow clamps to the
    // int maximum.
    const std::vector<Row> rows = {
        {nullptr, -1}, {"", -1},  {"3", 3},
        {"  4", 4},    {"7x", 7}, {"abc", 0},
        {"-2", -2},    {"+5", 5}, {"99999999999", 2147483647},
    };
    for (const Row& row : rows) {
        variable.Set(row.value);
        EXPECT_EQ(ReadTraceLevel(), row.level) << (row.value ? row.value : "<unset>");
    }
}

TEST(TraceLevelTest, GetTraceLevelIsCachedAndSetTraceLevelOverwritesIt) {
    const calculator_test::ScopedEnvironmentVariable variable("QEL_TRACE_LEVEL");
    const int before = GetTraceLevel();
    // Must differ from the cached level, or a second read of the environment would go unnoticed.
    variable.Set(before == 42 ? "41" : "42");
    EXPECT_EQ(GetTraceLevel(), before);  // a later change of the environment has no effect
    SetTraceLevel(17);
    EXPECT_EQ(GetTraceLevel(), 17);
    // The level outlives this test, so the old one is put back.
    SetTraceLevel(before);
    EXPECT_EQ(GetTraceLevel(), before);
}

}  // namespace
