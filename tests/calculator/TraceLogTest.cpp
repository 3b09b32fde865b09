/*
 * Checks trace output by noting the log's size, writing, and comparing what was appended since.
 */
#include <gtest/gtest.h>

#include <string>

#include "CalculatorTestSupport.h"
#include "TraceLog.h"

namespace {

using calculator_test::LogSince;
using calculator_test::LogSize;

TEST(TraceLogTest, WritesTheFormattedTextAsIsAndFlushes) {
    const std::size_t before = LogSize();
    TraceLog("value %d and %0.3lf", 7, 2.5);
    TraceLog("|next\n");
    // The second call continues the same line: nothing is inserted between the two texts.
    EXPECT_EQ(LogSince(before), "value 7 and 2.500|next\n");
    EXPECT_EQ(&GetLogStream(), &GetLogStream());
}

TEST(TraceLogTest, CutsALongLineTo65535Characters) {
    const std::size_t before = LogSize();
    const std::string longText(70000, 'x');
    TraceLog("%s", longText.c_str());
    TraceLog("\n");
    const std::string written = LogSince(before);
    // The 65535 characters kept, plus the newline from the separate call.
    EXPECT_EQ(written.size(), 65535u + 1u);
    EXPECT_EQ(written.substr(0, 65535), std::string(65535, 'x'));
}

}  // namespace
