/*
 * Checks the inside test against sorted entry and exit parameters on the axis: an empty set
 * contains nothing, and each stretch excludes its entry but includes its exit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "IsAxisPointInside.h"

namespace {

TEST(IsAxisPointInsideTest, EntryIsOutsideExitIsInside) {
    HyperbolicPieceSet set;
    EXPECT_FALSE(IsAxisPointInside(set, 0.0));
    set.SetAxisParameters({2, 5, 7, 8});
    const std::vector<std::pair<double, bool>> rows = {
        {1.0, false}, {2.0, false}, {2.5, true}, {5.0, true},  {5.5, false},
        {7.0, false}, {7.5, true},  {8.0, true}, {9.0, false},
    };
    for (const auto& row : rows) EXPECT_EQ(IsAxisPointInside(set, row.first), row.second) << row.first;
}

}  // namespace
