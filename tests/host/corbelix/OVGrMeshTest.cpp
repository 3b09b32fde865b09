// The graphic data of the base library: mesh primitives and their face records, the
// graphic info that owns primitives, the plain graphic object and the drawing.
#include "OVGrMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CorbelixConstants.h"
#include "Grundklasse.h"
#include "OVGrObject.h"
#include "OVGraphicInfo.h"
#include "OVZeichnung.h"
#include "UnknownPTR.h"

using namespace Orvant;

namespace {

TEST(OVGrMesh, KeepsPositionsAndTriangleRecordsThatACursorWalks) {
    OVGrMesh mesh;
    EXPECT_EQ(mesh.GetType(), GraphicTypes::kMesh);
    // AddPosition answers the index of the new position, counted from 0; AddTriangle takes these
    // indexes as corners.
    EXPECT_EQ(mesh.AddPosition(0, 0, 0), 0);
    EXPECT_EQ(mesh.AddPosition(1, 0, 0), 1);
    EXPECT_EQ(mesh.AddPosition(0, 1, 2.5), 2);
    EXPECT_TRUE(mesh.AddTriangle(0, 1, 2));
    // The same three corners in reverse order make a second face; the two are not merged.
    EXPECT_TRUE(mesh.AddTriangle(2, 1, 0));
    EXPECT_FALSE(mesh.AddTriangle(0, 1, 3));  // no position 3
    EXPECT_FALSE(mesh.AddTriangle(-1, 1, 2));
    EXPECT_EQ(mesh.GetNofPositions(), 3);
    // The two refused triangles left nothing behind, so the count is still 2.
    EXPECT_EQ(mesh.GetNumberOfFaces(), 2);
    ASSERT_NE(mesh.GetPositionAt(2), nullptr);
    EXPECT_EQ(mesh.GetPositionAt(2)[2], 2.5);
    EXPECT_EQ(mesh.GetPositionAt(3), nullptr);
    EXPECT_EQ(mesh.GetPositionAt(-1), nullptr);

    // The cursor is an offset into the flat face records, not a face number. A triangle's record
    // is its corner count 3 and then three position indexes, so each step moves the cursor by
    // four: 0, 4, 8.
    std::int32_t cursor = 0;
    const std::int32_t* first = mesh.GetNextFace(cursor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>(first, first + 4), (std::vector<std::int32_t>{3, 0, 1, 2}));
    EXPECT_EQ(cursor, 4);
    const std::int32_t* second = mesh.GetNextFace(cursor);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>(second, second + 4), (std::vector<std::int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(mesh.GetNextFace(cursor), nullptr);  // at the end
    EXPECT_EQ(cursor, 8);
    // One offset before the start and two past the end at 8: the answer is null and the cursor
    // keeps its value.
    for (std::int32_t bad : {-1, 9, 1000}) {
        std::int32_t at = bad;
        EXPECT_EQ(mesh.GetNextFace(at), nullptr);
        EXPECT_EQ(at, bad);
    }
}

TEST(OVGraphicInfo, OwnsItsPrimitivesInOrder) {
    OVGraphicInfo info;
    info.AddPrimitive(std::make_unique<OVGrMesh>());
    // A null primitive is skipped, so three calls leave two entries.
    info.AddPrimitive(nullptr);
    info.AddPrimitive(std::make_unique<OVGrMesh>());
    ASSERT_EQ(info.GetPrimitives().size(), 2u);
    EXPECT_EQ(info.GetPrimitives()[0]->GetType(), GraphicTypes::kMesh);
    info.Clear();
    EXPECT_TRUE(info.GetPrimitives().empty());
}

TEST(OVGrObject, APlainGraphicObjectHasNoDataAndUpdateKeepsIt) {
    const UnknownPTR<OVGrObject> graphic(new OVGrObject());
    EXPECT_FALSE(graphic->HasData());
    graphic->Update();
    EXPECT_FALSE(graphic->HasData());
    EXPECT_EQ(graphic->GetTyp(), TypeIds::kOVGrObject);
}

TEST(Grundklasse, TheDrawingIsOneObjectThatStartsWithoutUpdates) {
    OVZeichnung* drawing = Grundklasse::GetZeichnung();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(Grundklasse::GetZeichnung(), drawing);
    EXPECT_FALSE(drawing->GetState());
    drawing->SetState(true);
    EXPECT_TRUE(Grundklasse::GetZeichnung()->GetState());
    // The drawing is shared by the whole process, so the state goes back to what the check above
    // expects at the start.
    drawing->SetState(false);
}

}  // namespace
