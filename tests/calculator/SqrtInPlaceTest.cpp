/*
 * Checks SqrtInPlace on a single double and on a pointer range, and ComponentSqrt on the
 * coordinates of a Point, against std::sqrt or a known root.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "SqrtInPlace.h"

namespace {

// Comparing bytes tells 0.0 from -0.0, which == treats as equal.
bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof(double)) == 0; }

TEST(SqrtInPlaceTest, OneValueARangeAndAPointAgreeWithTheLibraryRoot) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {0.0, -0.0, 1.0,         2.0, 4.0, 1e-310, 3.4028234663852886e37,
                                        inf, -1.0, std::nan("")};
    for (double value : values) {
        double one = value;
        SqrtInPlace(one);
        // A NaN input may yield any NaN, but the root of -1.0 must have the very bits that
        // std::sqrt returns.
        EXPECT_TRUE(SameBits(one, std::sqrt(value)) || (std::isnan(one) && std::isnan(value))) << value;
    }
    // The range is changed in place, exactly within its bounds.
    std::vector<double> range = {-7.0, 9.0, 16.0, 2.0, 25.0, -7.0};
    // The end pointer is exclusive: elements 1 to 4 are rooted, and the -7.0 at either end would
    // turn into NaN if the call strayed outside.
    SqrtInPlace(range.data() + 1, range.data() + 5);
    const std::vector<double> expected = {-7.0, 3.0, 4.0, std::sqrt(2.0), 5.0, -7.0};
    for (std::size_t i = 0; i < range.size(); ++i) EXPECT_TRUE(SameBits(range[i], expected[i])) << i;
    SqrtInPlace(range.data(), range.data());  // an empty range changes nothing
    EXPECT_EQ(range[0], -7.0);

    const Point<double, 2> root = ComponentSqrt(Point<double, 2>(3.4028234663852886e37, 0.0));
    EXPECT_EQ(root[0], std::sqrt(3.4028234663852886e37));  // kNoPieceRadius
    EXPECT_TRUE(SameBits(root[1], 0.0));
    EXPECT_TRUE(std::isnan(ComponentSqrt(Point<double, 2>(-1.0, 4.0))[0]));
    EXPECT_EQ(ComponentSqrt(Point<double, 2>(-1.0, 4.0))[1], 2.0);
}

}  // namespace
