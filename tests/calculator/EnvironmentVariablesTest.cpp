/*
 * Checks how single environment variables are read with a fallback and how variables sharing a
 * prefix are collected into a map. Both tests run a table of rows against variables held by
 * ScopedEnvironmentVariable objects. In the first, each row sets the shared variable anew before
 * reading it as text and as a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CalculatorTestSupport.h"
#include "EnvironmentVariables.h"

namespace {

using calculator_test::ScopedEnvironmentVariable;

TEST(EnvironmentVariablesTest, SingleVariablesWithFallbacks) {
    const ScopedEnvironmentVariable variable("SARNET_ENV_TEST_VALUE");
    struct Row {
        const char* value;  // null: unset
        std::string text;   // GetEnvString with the fallback "fallback"
        double number;      // GetEnvDouble with the fallback -7.5
    };
    // A number is taken from the leading part that parses: "  -1e3mm" gives -1000, "1,5" stops at
    // the comma, and "0x1p3" is 1 * 2^3 = 8. The text keeps its spaces.
    const std::vector<Row> rows = {
        {nullptr, "fallback", -7.5}, {"", "fallback", -7.5}, {"2.5", "2.5", 2.5}, {"  -1e3mm", "  -1e3mm", -1000.0},
        {"abc", "abc", -7.5},        {"1,5", "1,5", 1.0},    {" ", " ", -7.5},    {"0x1p3", "0x1p3", 8.0},
        {"inf", "inf", HUGE_VAL},
    };
    for (const Row& row : rows) {
        // A std::string must not be built from a null pointer, so the unset row gets a label.
        const std::string shown = row.value ? row.value : "<unset>";
        variable.Set(row.value);
        EXPECT_EQ(GetEnvString("SARNET_ENV_TEST_VALUE", "fallback"), row.text) << shown;
        EXPECT_EQ(GetEnvDouble("SARNET_ENV_TEST_VALUE", -7.5), row.number) << shown;
    }
}

TEST(EnvironmentVariablesTest, ByPrefixTable) {
    const ScopedEnvironmentVariable a("SARNET_PREFIX_TEST_A"), b("SARNET_PREFIX_TEST_B"), other("SARNET_PREFIXTEST_C"),
        empty("SARNET_PREFIX_TEST_E");
    a.Set("1");
    b.Set("x=y");
    other.Set("3");
    empty.Set("");
    using Map = std::map<std::string, std::string>;
    struct Row {
        std::string prefix;
        bool strip;
        Map expected;
    };
    // The prefix is matched against the whole NAME=value entry, so it may reach past the name.
    // What remains is split at the first "=", which keeps "x=y" whole as the value of B.
    const std::vector<Row> rows = {
        {"SARNET_PREFIX_TEST_", true, {{"A", "1"}, {"B", "x=y"}, {"E", ""}}},
        {"SARNET_PREFIX_TEST_",
         false,
         {{"SARNET_PREFIX_TEST_A", "1"}, {"SARNET_PREFIX_TEST_B", "x=y"}, {"SARNET_PREFIX_TEST_E", ""}}},
        {"SARNET_PREFIX", true, {{"_TEST_A", "1"}, {"_TEST_B", "x=y"}, {"TEST_C", "3"}, {"_TEST_E", ""}}},
        {"SARNET_PREFIX_TEST_B=", true, {{"x", "y"}}},  // "x=y" is left, split at its "="
        {"SARNET_PREFIX_TEST_A=", true, {}},            // "1" has no "=": skipped
        {"SARNET_PREFIX_TEST_A=1", false, {{"SARNET_PREFIX_TEST_A", "1"}}},
        {"SARNET_NO_SUCH_PREFIX_", false, {}},
    };
    for (const Row& row : rows) {
        // The stale entry must vanish, even when nothing matches: the map is replaced, not added
        // to.
        Map out = {{"stale", "entry"}};
        GetEnvByPrefix(out, row.prefix, row.strip);
        EXPECT_EQ(out, row.expected) << row.prefix << (row.strip ? " stripped" : "");
    }
}

}  // namespace
