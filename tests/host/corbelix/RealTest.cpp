/*
 * Checks how a Real gives its double as a 32-bit integer, a 64-bit integer, a boolean and the
 * plain value. Rows pair an input with the expected answers, and a refused conversion is
 * recognised by its error text.
 */
#include "Real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AllMemb.h"
#include "LiveObjects.h"

using namespace Orvant;

TEST(Real, RoundsHalvesAwayFromZeroAndRefusesWhatDoesNotFit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        bool intFits;
        // Compared only when intFits is true; the 0 in refused rows is a filler, and the same
        // holds for asLong.
        std::int32_t asInt;
        bool longFits;
        std::int64_t asLong;
    };
    // The range is tested on the rounded value: 2147483647.4 rounds down to the largest 32-bit
    // integer and fits, while 2147483647.5 rounds up to 2147483648 and fits only in 64 bits.
    // 9.3e18 lies above the 64-bit limit of about 9.22e18.
    const std::vector<Row> rows = {
        {0.0, true, 0, true, 0},
        {2.5, true, 3, true, 3},
        {-2.5, true, -3, true, -3},
        {2.4999, true, 2, true, 2},
        {-0.4, true, 0, true, 0},
        {17.0, true, 17, true, 17},
        {2147483647.4, true, 2147483647, true, 2147483647},
        {-2147483648.0, true, -2147483647 - 1, true, -2147483648LL},
        {2147483647.5, false, 0, true, 2147483648LL},
        {4294967296.0, false, 0, true, 4294967296LL},
        {9.3e18, false, 0, false, 0},
        {1e300, false, 0, false, 0},
        {nan, false, 0, false, 0},
        {-inf, false, 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const AllMemb holder(new Real(row.value));
        const Real& real = *holder->GetAsReal(false);
        // Only a fragment is matched, since the number in the text differs by row; the whole text
        // is checked once, for 1e300, in the next test.
        if (row.intFits)
            EXPECT_EQ(real.GetRoundedInt(), row.asInt);
        else
            EXPECT_NE(ThrownText([&] { real.GetRoundedInt(); }).find("cannot be used as an integer"),
                      std::string::npos);
        if (row.longFits)
            EXPECT_EQ(real.GetRoundedLong(), row.asLong);
        else
            EXPECT_NE(ThrownText([&] { real.GetRoundedLong(); }).find("cannot be used as an integer"),
                      std::string::npos);
    }
}

TEST(Real, ReadersAgreeAndBooleanIsNonZero) {
    struct Row {
        double value;
        bool flag;
    };
    // NaN must read as false although NaN != 0 is true in C++, so a bare comparison with zero
    // would not do.
    const std::vector<Row> rows = {{0.0, false}, {-0.0, false}, {1.0, true},
                                   {0.25, true}, {-3.0, true},  {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const AllMemb holder(new Real(row.value));
        const Real& real = *holder->GetAsReal(false);
        EXPECT_EQ(real.GetBool(), row.flag);
        // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct answer.
        if (!std::isnan(row.value)) {
            EXPECT_EQ(real.GetDouble(), row.value);
            EXPECT_EQ(real.GetVal(), row.value);
        }
    }
    EXPECT_EQ(ThrownText([] { Real(1e300).GetRoundedInt(); }), "The number 1e+300 cannot be used as an integer");
}
