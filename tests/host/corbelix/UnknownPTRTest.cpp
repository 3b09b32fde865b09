/*
 * Checks that a UnknownPTR accepts an object of the wrong type and refuses it only on access, with
 * the same text as an empty handle.
 */
#include "UnknownPTR.h"

#include <gtest/gtest.h>

#include "LiveObjects.h"
#include "OVId.h"
#include "OVPoint3d.h"
#include "OVVector3d.h"

using namespace Orvant;

TEST(UnknownPTR, AccessTestsTheObjectEveryTime) {
    LiveObjectsScope scope;
    {
        UnknownPTR<OVPoint3d> point(new OVVector3d(1, 2, 3));  // made without a test
        EXPECT_FALSE(point.IsNull());
        // The second round shows that a failed access leaves the handle refusing as before.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(ThrownText([&] { point->GetX(); }), "Uninitialized UnknownPTR");

        point = new OVPoint3d(4, 5, 6);
        EXPECT_EQ(point->GetY(), 5.0);
        EXPECT_EQ((*point).GetZ(), 6.0);

        const UnknownPTR<OVId> empty;
        EXPECT_EQ(ThrownText([&] { empty->GetOVId(); }), "Uninitialized UnknownPTR");

        const UnknownPTR<OVVector3d> copy(point.GetUnknown());
        EXPECT_EQ(ThrownText([&] { copy->GetX(); }), "Uninitialized UnknownPTR");
        // Both point and copy count, even though copy cannot be used as a vector.
        EXPECT_EQ(point.GetUnknown()->RefCount(), 2);
    }
    EXPECT_EQ(scope.Added(), 0);
}
