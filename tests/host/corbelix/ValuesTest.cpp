// String, Punkt, AId and the platform objects behind them.
#include <gtest/gtest.h>

#include "AId.h"
#include "AllMemb.h"
#include "ArrayMem.h"
#include "CorbelixConstants.h"
#include "LiveObjects.h"
#include "OVId.h"
#include "OVPoint3d.h"
#include "OVVector3d.h"
#include "Punkt.h"
#include "Real.h"
#include "String.h"
#include "UnknownRegistry.h"

using namespace Orvant;

TEST(Values, StringKeepsNameAndText) {
    const AllMemb holder(new String("label", "Sarnet_Functions"));
    // A borrowed pointer; the holder must outlive it.
    String* text = holder->GetAsString(false);
    EXPECT_EQ(text->GetName(), "label");
    EXPECT_EQ(text->GetVal(), "Sarnet_Functions");
}

TEST(Values, PointCoordinatesAndItsPlatformPointAndVector) {
    // The scope is opened outside the inner block, so the handles made inside are gone when
    // Added() is read.
    LiveObjectsScope scope;
    {
        const double xyz[3] = {1.5, -2.0, 3.25};
        const AllMemb holder(new Punkt(xyz));
        const Punkt& point = *holder->GetAsPoint(false);
        EXPECT_EQ(point[0], 1.5);
        EXPECT_EQ(point[1], -2.0);
        EXPECT_EQ(point[2], 3.25);
        // Coordinates run from 0 to 2; anything else throws and names the index asked for.
        EXPECT_EQ(ThrownText([&] { point[3]; }), "Point coordinate 3 does not exist");
        EXPECT_EQ(ThrownText([&] { point[-1]; }), "Point coordinate -1 does not exist");

        // The platform point carries the same three coordinates as the Punkt it came from.
        const UnknownPTR<OVPoint3d> platformPoint = point.GetADSP();
        EXPECT_EQ(platformPoint->GetX(), 1.5);
        EXPECT_EQ(platformPoint->GetY(), -2.0);
        EXPECT_EQ(platformPoint->GetZ(), 3.25);

        // Starting from 9, 9, 9 makes a leftover value show up in the checks below, and the count
        // at the end shows that the replaced vector was freed.
        UnknownPTR<OVVector3d> vector(new OVVector3d(9, 9, 9));
        platformPoint->GetAsVector(vector);  // replaces what the handle held
        EXPECT_EQ(vector->GetX(), 1.5);
        EXPECT_EQ(vector->GetY(), -2.0);
        EXPECT_EQ(vector->GetZ(), 3.25);
    }
    EXPECT_EQ(scope.Added(), 0);
}

TEST(Values, IdValueSharesItsIdObject) {
    // Without arguments an AId has a null id handle and an empty name, so a caller must test
    // IsNull() before reading the id.
    const AllMemb none(new AId());
    EXPECT_TRUE(none->GetAsAId(false)->GetId().IsNull());
    EXPECT_EQ(none->GetName(), "");

    UnknownPTR<OVId> id(new OVId(-7));
    const AllMemb named(new AId(id, "part"));
    EXPECT_EQ(named->GetName(), "part");
    EXPECT_EQ(named->GetAsAId(false)->GetId()->GetOVId(), -7);
    // The local handle and the AId hold one reference each; a copied OVId would leave the count at
    // 1.
    EXPECT_EQ(id.GetUnknown()->RefCount(), 2);
}

TEST(Values, EveryTypeHasItsIdAndName) {
    // The number comes from the object itself and the name from the registry, so a row fails when
    // the two disagree about a type.
    struct Row {
        AllUnknown object;
        std::int32_t typeId;
        const char* name;
    };
    const std::vector<Row> rows = {
        {AllUnknown(new Real(0)), TypeIds::kReal, "Real"},
        {AllUnknown(new String("", "")), TypeIds::kString, "String"},
        {AllUnknown(new Punkt(0, 0, 0)), TypeIds::kPoint, "Point"},
        {AllUnknown(new AId()), TypeIds::kId, "Id"},
        {AllUnknown(new ArrayMem("")), TypeIds::kArray, "Array"},
        {AllUnknown(new OVId(1)), TypeIds::kOVId, "OVId"},
        {AllUnknown(new OVPoint3d(0, 0, 0)), TypeIds::kOVPoint3d, "OVPoint3d"},
        {AllUnknown(new OVVector3d(0, 0, 0)), TypeIds::kOVVector3d, "OVVector3d"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.object.GetUnknown()->GetTyp(), row.typeId);
        EXPECT_EQ(UnknownRegistry::TypName(row.typeId), row.name);
    }
    // An id without a registered name gets a text made from its number and does not throw.
    EXPECT_EQ(UnknownRegistry::TypName(999), "Type 999");
}
