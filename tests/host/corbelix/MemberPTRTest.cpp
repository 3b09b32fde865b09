#include "MemberPTR.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AId.h"
#include "ArrayMem.h"
#include "LiveObjects.h"
#include "OVId.h"
#include "Punkt.h"
#include "Real.h"
#include "String.h"

using namespace Orvant;

// Construction from a holder tests at once; the text comes from the held value, or is
// the fixed text when the holder holds no script value.
TEST(MemberPTR, ConstructionFromAHolderTestsTheType) {
    struct Row {
        const char* what;
        AllMemb holder;
        std::string expected;  // empty: accepted
    };
    const std::vector<Row> rows = {
        {"array", AllMemb(new ArrayMem("")), ""},
        {"real", AllMemb(new Real(1.0)), "Type error: Array expected but Real given"},
        {"string", AllMemb(new String("", "a")), "Type error: Array expected but String given"},
        {"point", AllMemb(new Punkt(0, 0, 0)), "Type error: Array expected but Point given"},
        {"void", AllMemb(), "Typfehler: MemberPTR Inkompatible Typen"},
    };
    LiveObjectsScope scope;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::int32_t referencesBefore = row.holder.IsNull() ? 0 : row.holder.GetUnknown()->RefCount();
        const std::string text = ThrownText([&] {
            const MemberPTR<ArrayMem> handle(row.holder);
            EXPECT_EQ(handle.GetUnknown(), row.holder.GetUnknown());
            EXPECT_EQ(handle->NofElements(), 0);
        });
        EXPECT_EQ(text, row.expected.empty() ? "<no throw>" : row.expected);
        // Nothing of the handle survives: the copied holder was let go.
        if (!row.holder.IsNull()) {
            EXPECT_EQ(row.holder.GetUnknown()->RefCount(), referencesBefore);
        }
    }
    EXPECT_EQ(scope.Added(), 0);
}

// Wrapping a value pointer tests nothing; every access does, anew each time.
TEST(MemberPTR, WrappedWithoutTestFailsOnEveryAccess) {
    const MemberPTR<ArrayMem> wrongKind(new String("", "not an array"));
    EXPECT_FALSE(wrongKind.IsNull());
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(ThrownText([&] { wrongKind->NofElements(); }), "Uninitialized MemberPTR");

    const MemberPTR<String> empty;
    EXPECT_EQ(ThrownText([&] { empty->GetVal(); }), "Uninitialized MemberPTR");
    EXPECT_EQ(ThrownText([&] { *empty; }), "Uninitialized MemberPTR");

    const MemberPTR<String> text(new String("", "ok"));
    EXPECT_EQ(text->GetVal(), "ok");
}

TEST(MemberPTR, AssignmentTestsAndKeepsTheOldValueOnFailure) {
    LiveObjectsScope scope;
    {
        UnknownPTR<OVId> id(new OVId(5));
        MemberPTR<AId> handle;
        handle = new AId(id, "");
        AId* first = &*handle;
        EXPECT_EQ(handle->GetId()->GetOVId(), 5);

        // A new value of the wrong kind is refused and deleted; the handle keeps its value.
        EXPECT_EQ(ThrownText([&] { handle = new Real(3.0); }), "Type error: Id expected but Real given");
        EXPECT_EQ(&*handle, first);
        // A held value of the wrong kind is refused and stays with its holder.
        const AllMemb text(new String("", "t"));
        EXPECT_EQ(ThrownText([&] { handle = text; }), "Type error: Id expected but String given");
        EXPECT_EQ(text.GetUnknown()->RefCount(), 1);
        EXPECT_EQ(ThrownText([&] { handle = static_cast<Members*>(nullptr); }),
                  "Typfehler: MemberPTR Inkompatible Typen");
        EXPECT_EQ(&*handle, first);
    }
    EXPECT_EQ(scope.Added(), 0);
}

// The type id and name of T are fetched once: after the first type error no further
// probe value is allocated, however many errors follow.
TEST(MemberPTR, TypeOfTheWantedKindIsFetchedOncePerProcess) {
    const AllMemb real(new Real(1.0));
    const auto allocationsDuring = [&](auto&& oneError) {
        const std::int64_t before = Unknown::TotalAllocations();
        for (int i = 0; i < 50; ++i) EXPECT_NE(ThrownText(oneError), "<no throw>");
        return Unknown::TotalAllocations() - before;
    };
    const auto arrayError = [&] { const MemberPTR<ArrayMem> handle(real); };
    const auto idError = [&] {
        MemberPTR<AId> handle;
        handle = static_cast<Members*>(real);
    };
    EXPECT_LE(allocationsDuring(arrayError), 1);
    EXPECT_EQ(allocationsDuring(arrayError), 0);
    EXPECT_LE(allocationsDuring(idError), 1);
    EXPECT_EQ(allocationsDuring(idError), 0);
}
