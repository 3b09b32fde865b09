/*
 * Checks that an array takes over new elements, shares those another holder keeps, and refuses
 * null, itself and bad indices. Live objects are counted again once the inner block has dropped
 * the array.
 */
#include "ArrayMem.h"

#include <gtest/gtest.h>

#include "LiveObjects.h"
#include "Real.h"
#include "String.h"

using namespace Orvant;

TEST(ArrayMem, OwnsNewElementsAndSharesHeldOnes) {
    LiveObjectsScope scope;
    AllMemb kept(new String("", "kept"));
    {
        MemberPTR<ArrayMem> array(new ArrayMem("Numbers"));
        EXPECT_EQ(array->GetTypeName(), "Numbers");
        EXPECT_EQ(array->NofElements(), 0);
        array->InsertMember(new Real(1.0));
        array->InsertMember(kept);
        array->InsertMember(kept);
        EXPECT_EQ(array->NofElements(), 3);
        EXPECT_EQ(array->GetMember(0)->GetAsReal(false)->GetDouble(), 1.0);
        EXPECT_EQ(array->GetMember(1), static_cast<Members*>(kept));
        EXPECT_EQ(array->GetMember(2), static_cast<Members*>(kept));
        // One reference is held by kept and two by the array, which has the same string at two
        // places.
        EXPECT_EQ(kept.GetUnknown()->RefCount(), 3);
        EXPECT_EQ(scope.Added(), 3);  // the string, the array and the real
    }
    EXPECT_EQ(kept.GetUnknown()->RefCount(), 1);
    EXPECT_EQ(scope.Added(), 1);
}

TEST(ArrayMem, RefusesVoidItselfAndBadIndices) {
    LiveObjectsScope scope;
    {
        MemberPTR<ArrayMem> array(new ArrayMem(""));
        ArrayMem* raw = &*array;
        EXPECT_EQ(ThrownText([&] { array->InsertMember(nullptr); }), "An array cannot hold VOID");
        EXPECT_EQ(ThrownText([&] { array->InsertMember(raw); }), "An array cannot hold itself");
        EXPECT_EQ(array->NofElements(), 0);
        // A refused insertion must leave no reference behind; an array that counted itself would
        // never be deleted.
        EXPECT_EQ(raw->RefCount(), 1);
        EXPECT_EQ(ThrownText([&] { array->GetMember(0); }), "Array index 0 is out of range (the array has 0 elements)");
    }
    EXPECT_EQ(scope.Added(), 0);
}
