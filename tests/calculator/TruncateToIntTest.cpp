/*
 * Compares the direct int versions of ceiling and floor with library rounding followed by
 * truncation, over hand-picked edge values and random ones.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "TruncateToInt.h"

namespace {

TEST(TruncateToIntTest, CeilAndFloorAreTheTruncationsOfTheLibraryRoundingTable) {
    // The grid and the tree round without the library calls; every value, ordinary or at the
    // ends of the int range, NaN and infinities, must give what the truncated library rounding
    // gives.
    const double inf = std::numeric_limits<double>::infinity();
    // Near the int limits the two roundings can land on different sides: 2147483647.5 has floor
    // 2147483647, which fits, but ceiling 2147483648, which does not. For -2147483648.5 only the
    // ceiling fits.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.0,
                                  -1.0,
                                  1.5,
                                  -1.5,
                                  2.0 - 1e-16,
                                  1e-300,
                                  -1e-300,
                                  std::nextafter(3.0, 4.0),
                                  std::nextafter(3.0, 2.0),
                                  2147483646.5,
                                  2147483647.0,
                                  2147483647.5,
                                  2147483648.0,
                                  -2147483647.5,
                                  -2147483648.0,
                                  -2147483648.5,
                                  -2147483649.0,
                                  -2147483649.5,
                                  1e19,
                                  -1e19,
                                  inf,
                                  -inf,
                                  std::numeric_limits<double>::quiet_NaN()};
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> scaled(-3e9, 3e9);
    std::uniform_real_distribution<double> small(-20.0, 20.0);
    // Even turns draw from a range wider than int, odd ones from -20 to 20, where fractions are
    // coarse enough to matter.
    for (int i = 0; i < 20000; ++i) values.push_back(i % 2 == 0 ? scaled(random) : small(random));
    for (const double value : values) {
        // Both sides are ints, so a NaN input still compares normally.
        EXPECT_EQ(CeilToInt(value), TruncateToInt(std::ceil(value))) << value;
        EXPECT_EQ(FloorToInt(value), TruncateToInt(std::floor(value))) << value;
    }
}

}  // namespace
