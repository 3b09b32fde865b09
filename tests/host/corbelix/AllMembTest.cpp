/*
 * Checks that AllMemb counts the holders of a value: a copy adds one, a move or self-assignment
 * adds none, and the last holder deletes it. Objects live in an inner block, so they are gone when
 * the live-object count is compared with the one taken at the start. Void holders and holders
 * built from an id handle are checked as well.
 */
#include "AllMemb.h"

#include <gtest/gtest.h>

#include <utility>

#include "AId.h"
#include "LiveObjects.h"
#include "OVId.h"
#include "Real.h"

using namespace Orvant;

TEST(AllMemb, CopiesShareTheValueAndTheLastHolderDeletesIt) {
    LiveObjectsScope scope;
    {
        Real* value = new Real(2.5);
        EXPECT_EQ(value->RefCount(), 0);
        AllMemb a(value);
        EXPECT_EQ(value->RefCount(), 1);
        {
            AllMemb b = a;
            AllMemb c;
            c = b;
            // Three holders, a, b and c; the inner block then takes b and c away again.
            EXPECT_EQ(value->RefCount(), 3);
            EXPECT_EQ(static_cast<Members*>(c), value);
            c = c;  // self-assignment keeps the value
            EXPECT_EQ(value->RefCount(), 3);
        }
        EXPECT_EQ(value->RefCount(), 1);
        AllMemb moved = std::move(a);
        EXPECT_TRUE(a.IsNull());
        EXPECT_EQ(value->RefCount(), 1);
        EXPECT_EQ(scope.Added(), 1);
        moved = static_cast<Members*>(nullptr);
        EXPECT_TRUE(moved.IsNull());
    }
    EXPECT_EQ(scope.Added(), 0);
}

TEST(AllMemb, DefaultIsVoidAndReadingVoidIsATypeError) {
    const AllMemb none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(static_cast<Members*>(none), nullptr);
    EXPECT_EQ(ThrownText([&] { none->GetAsReal(false); }), "Type error: value expected but VOID given");
    EXPECT_EQ(AllMemb(static_cast<Members*>(nullptr)).GetUnknown(), nullptr);
}

TEST(AllMemb, FromAnIdHandleHoldsANewIdValueSharingTheId) {
    LiveObjectsScope scope;
    {
        UnknownPTR<OVId> id(new OVId(42));
        const AllMemb holder(id);
        AId* value = holder->GetAsAId(false);
        EXPECT_EQ(value->GetName(), "");
        EXPECT_EQ(value->GetId().GetUnknown(), id.GetUnknown());
        EXPECT_EQ(value->GetId()->GetOVId(), 42);

        // An empty id handle does not give a void holder: an id value is still made, and only the
        // id inside it is null.
        const AllMemb empty{UnknownPTR<OVId>()};
        EXPECT_TRUE(empty->GetAsAId(false)->GetId().IsNull());
    }
    EXPECT_EQ(scope.Added(), 0);
}
