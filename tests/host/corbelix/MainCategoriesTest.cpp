/*
 * Checks that a category record turns into an array of display name, id and table name, and that
 * it throws when the id has no name or a pointer is null. A small table that ends with a null
 * pointer supplies the names.
 */
#include "MainCategories.h"

#include <gtest/gtest.h>

#include "LiveObjects.h"
#include "Real.h"
#include "String.h"

using namespace Orvant;

namespace {

// Id -1 selects the first entry and -2 the second. Id -3 meets the closing null pointer and so has
// no name, and neither has the positive id 5.
constexpr const char* kNames[] = {"First_Category", "Second_Category", nullptr};

std::string TextAt(ArrayMem& array, std::int32_t i) { return array.GetMember(i)->GetAsString(false)->GetVal(); }

}  // namespace

TEST(MainCategories, ToArrayHoldsDisplayNameIdAndName) {
    struct Row {
        std::int32_t id;
        const char* name;
    };
    const std::vector<Row> rows = {{-1, "First_Category"}, {-2, "Second_Category"}};
    LiveObjectsScope scope;
    for (const Row& row : rows) {
        const MainCategories record{"Shown Name", row.id, {}};
        const MemberPTR<ArrayMem> array = record.ToArray(kNames);
        ASSERT_EQ(array->NofElements(), 3);
        EXPECT_EQ(array->GetTypeName(), "MainCategory");
        EXPECT_EQ(TextAt(*array, 0), "Shown Name");
        EXPECT_EQ(array->GetMember(1)->GetAsReal(false)->GetDouble(), row.id);
        EXPECT_EQ(TextAt(*array, 2), row.name);
    }
    // Each array is released at the end of its pass through the loop, so nothing may remain here.
    EXPECT_EQ(scope.Added(), 0);
}

TEST(MainCategories, RefusesRecordsItCannotName) {
    EXPECT_EQ(ThrownText([] {
                  MainCategories{"x", -3, {}}.ToArray(kNames);
              }),
              "Category -3 has no name in the names table");
    EXPECT_EQ(ThrownText([] {
                  MainCategories{"x", 5, {}}.ToArray(kNames);
              }),
              "Category 5 has no name in the names table");
    EXPECT_EQ(ThrownText([] {
                  MainCategories{"x", -1, {}}.ToArray(nullptr);
              }),
              "A category record needs a display name and a names table");
    EXPECT_EQ(ThrownText([] {
                  MainCategories{nullptr, -1, {}}.ToArray(kNames);
              }),
              "A category record needs a display name and a names table");
}
