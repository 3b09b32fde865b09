/*
 * Checks the argument count test and the exception object. CheckSize gets lists of growing length
 * with different ranges, and its error text is compared whole; the exception is then thrown and
 * its fields are read back.
 */
#include "ZOKH_Service.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LiveObjects.h"
#include "OVServiceException.h"
#include "Real.h"
#include "Translate.h"

using namespace Orvant;

TEST(ZOKH_Service, CheckSizeReturnsInsideTheRangeAndNamesItOutside) {
    struct Row {
        std::size_t count;
        std::int32_t min, max;
        // ThrownText answers "<no throw>" when the call returns normally.
        const char* expected;
    };
    // Both limits are inclusive. Equal limits are worded "exactly 5", others "1 to 2". A range
    // that is reversed or starts below zero is reported as such, whatever the count: one argument
    // with the range 2 to 1 gives the range error.
    const std::vector<Row> rows = {
        {1, 1, 2, "<no throw>"},
        {2, 1, 2, "<no throw>"},
        {0, 0, 0, "<no throw>"},
        {6, 6, 8, "<no throw>"},
        {8, 6, 8, "<no throw>"},
        {3, 1, 2, "Wrong number of arguments: 3 given, 1 to 2 expected"},
        {0, 1, 2, "Wrong number of arguments: 0 given, 1 to 2 expected"},
        {5, 6, 8, "Wrong number of arguments: 5 given, 6 to 8 expected"},
        {4, 5, 5, "Wrong number of arguments: 4 given, exactly 5 expected"},
        {6, 5, 5, "Wrong number of arguments: 6 given, exactly 5 expected"},
        {1, 2, 1, "Invalid argument count range 2 to 1"},
        {1, -1, 1, "Invalid argument count range -1 to 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        std::vector<AllMemb> args;
        // Only the number of arguments counts, so each one is the same plain Real.
        for (std::size_t i = 0; i < row.count; ++i) args.emplace_back(new Real(1.0));
        EXPECT_EQ(ThrownText([&] { ZOKH_Service::CheckSize(args, row.min, row.max); }), row.expected);
    }
}

TEST(OVServiceException, CarriesMessageFileAndLineAndIsThrownAsAPointer) {
    try {
        throw new OVServiceException(_Tr("Not a curves array"), "sarnet", 42);
    } catch (OVServiceException* raw) {
        // The exception travels as a raw pointer, so the handler has to free it; the owner takes
        // it before the first check.
        const std::unique_ptr<OVServiceException> error(raw);
        EXPECT_EQ(error->GetMessage(), "Not a curves array");
        EXPECT_EQ(error->GetSourceFile(), "sarnet");
        EXPECT_EQ(error->GetLine(), 42);
    }
    EXPECT_EQ(_Tr("Uninitialized MemberPTR"), "Uninitialized MemberPTR");
}
