/*
 * Tests the ids that faces and edges have once their B-rep belongs to an entity. Elements lists a
 * B-rep's faces and then its edges, IdsOf maps such a list to ids, and the tests hold these
 * against the entity numbers, the reverse lookups and the state after an edit or an erase.
 * Entities and elements draw from one number sequence, so a box takes 19 numbers in a row: one for
 * itself and 18 for its elements. Elements have no id until CreateCADEntity has run, so the entity
 * must come first.
 */
#include "BrepElementIdAdministration.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "IwEdge.h"
#include "IwFace.h"
#include "VantorConstants.h"
#include "VantorTestSupport.h"

using namespace Orvant;
using namespace vantortest;

namespace {

using ElementIdTest = EntityTest;

// The order matters to the callers: one test expects the ids to rise along this list, another
// takes the last entry as the one with the highest id. A box gives 6 faces and then 12 edges, 18
// elements in all.
std::vector<IwAObject*> Elements(const IwBrep& brep) {
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    brep.GetFaces(faces);
    brep.GetEdges(edges);
    std::vector<IwAObject*> elements;
    for (ULONG i = 0; i < faces.GetSize(); ++i) elements.push_back(faces[i]);
    for (ULONG i = 0; i < edges.GetSize(); ++i) elements.push_back(edges[i]);
    return elements;
}

// Keeps the order and length of the list: an element without an id adds kNoElementId instead of
// being skipped, so index i means the same element in both lists.
std::vector<std::int32_t> IdsOf(const std::vector<IwAObject*>& elements) {
    std::vector<std::int32_t> ids;
    for (IwAObject* element : elements) ids.push_back(BrepElementIdAdministration::GetInstance().GetElementId(element));
    return ids;
}

TEST_F(ElementIdTest, EveryFaceAndEdgeOfEveryBrepEntityHasItsOwnId) {
    IwBrep* first = MakeBox(context);
    IwBrep* second = new (context) IwBrep(*first);  // a copy carries no ids
    EXPECT_EQ(IdsOf(Elements(*second)), std::vector<std::int32_t>(18, kNoElementId));
    const std::int64_t firstNumber = Number(CADEntity::CreateCADEntity(first, 1, nullptr));
    const std::int64_t secondNumber = Number(CADEntity::CreateCADEntity(second, 1, nullptr));

    const BrepElementIdAdministration& administration = BrepElementIdAdministration::GetInstance();
    // Seeded with both entity numbers, so an element id equal to the number of either entity fails
    // as a duplicate too.
    std::set<std::int64_t> seen = {firstNumber, secondNumber};
    for (IwBrep* brep : {first, second}) {
        const std::vector<IwAObject*> elements = Elements(*brep);
        ASSERT_EQ(elements.size(), 18u);
        for (IwAObject* element : elements) {
            const std::int32_t id = administration.GetElementId(element);
            EXPECT_TRUE(seen.insert(id).second) << "id " << id << " given twice";
            EXPECT_EQ(administration.GetAttributedElement(static_cast<std::uint32_t>(id)), element);
            EXPECT_EQ(administration.GetElement(static_cast<std::uint32_t>(id)), dynamic_cast<IwTopology*>(element));
        }
    }
    // Faces first, then edges, in the B-rep's order, right after the entity's id.
    const std::vector<std::int32_t> firstIds = IdsOf(Elements(*first));
    // With entity number 5, for example, the faces have ids 6 to 11 and the edges 12 to 23.
    for (std::size_t i = 0; i < firstIds.size(); ++i)
        EXPECT_EQ(firstIds[i], firstNumber + 1 + static_cast<std::int64_t>(i));
}

TEST_F(ElementIdTest, IdsThatNameNoElement) {
    const std::int64_t brep = Number(CADEntity::CreateCADEntity(MakeBox(context), 1, nullptr));
    const std::int64_t curves = Number(CADEntity::CreateCADEntity(MakeCurves(context, 1), 2, nullptr));
    const BrepElementIdAdministration& administration = BrepElementIdAdministration::GetInstance();
    // Zero, the numbers of two entities, a number not given yet, and one that fits 32 unsigned
    // bits but not 32 signed ones. Lookups must answer null for these and not mistake an entity's
    // number for an element's.
    for (std::int64_t id : {std::int64_t{0}, brep, curves, curves + 1, std::int64_t{4000000000}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(administration.GetAttributedElement(static_cast<std::uint32_t>(id)), nullptr);
        EXPECT_EQ(administration.GetElement(static_cast<std::uint32_t>(id)), nullptr);
    }
    EXPECT_EQ(administration.GetElementId(nullptr), kNoElementId);
}

// An in-place edit: two adjacent faces of the box go, and with them the edge they
// shared. Kept elements keep their ids, the ids of the removed ones name nothing,
// before the host hears of the edit as well as after.
TEST_F(ElementIdTest, InPlaceEditsKeepTheIdsOfKeptElements) {
    IwBrep* brep = MakeBox(context);
    CADEntity* entity = CADEntity::GetFromId(CADEntity::CreateCADEntity(brep, 1, nullptr), true, true);
    ASSERT_NE(entity, nullptr);
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    IwTA<IwEdge*> sharedEdges;
    faces[0]->GetEdges(sharedEdges);
    IwFace* neighbour = nullptr;
    std::int32_t sharedEdgeId = kNoElementId;
    // Walks the edges of the first face until one has a second face on it; that face becomes the
    // neighbour and the edge is the one that must vanish with the two.
    for (ULONG i = 0; i < sharedEdges.GetSize() && neighbour == nullptr; ++i) {
        IwTA<IwFace*> edgeFaces;
        sharedEdges[i]->GetFaces(edgeFaces);
        for (ULONG j = 0; j < edgeFaces.GetSize(); ++j)
            if (edgeFaces[j] != faces[0]) {
                neighbour = edgeFaces[j];
                sharedEdgeId = BrepElementIdAdministration::GetInstance().GetElementId(sharedEdges[i]);
            }
    }
    ASSERT_NE(neighbour, nullptr);
    // Read before the removal, because afterwards these faces are no longer part of the B-rep and
    // only their numbers can still be used.
    const std::int32_t removedFaceId = BrepElementIdAdministration::GetInstance().GetElementId(faces[0]);
    const std::int32_t neighbourId = BrepElementIdAdministration::GetInstance().GetElementId(neighbour);

    IwTA<IwFace*> removed;
    removed.Add(faces[0]);
    removed.Add(neighbour);
    ASSERT_EQ(brep->RemoveFaces(removed), IW_SUCCESS);
    // The ids that the remaining elements had before the edit.
    std::vector<std::int32_t> keptIds;
    for (IwAObject* element : Elements(*brep))
        keptIds.push_back(BrepElementIdAdministration::GetInstance().GetElementId(element));
    const BrepElementIdAdministration& administration = BrepElementIdAdministration::GetInstance();
    // Runs the same checks twice. The notification at the end of the first pass separates them, so
    // the second pass shows that NotifyChange neither renumbers the elements nor brings removed
    // ids back.
    for (int notified = 0; notified < 2; ++notified) {
        SCOPED_TRACE(notified ? "after NotifyChange" : "before NotifyChange");
        for (std::int32_t gone : {removedFaceId, neighbourId, sharedEdgeId})
            EXPECT_EQ(administration.GetAttributedElement(static_cast<std::uint32_t>(gone)), nullptr);
        const std::vector<IwAObject*> elements = Elements(*brep);
        // 6 - 2 faces and 12 - 1 edges remain. The two removed faces had 7 edges between them, but
        // 6 of these still border a kept face.
        EXPECT_EQ(elements.size(), 4u + 11u);
        EXPECT_EQ(IdsOf(elements), keptIds);
        for (IwAObject* element : elements) {
            const std::int32_t id = administration.GetElementId(element);
            EXPECT_NE(id, kNoElementId);
            EXPECT_EQ(administration.GetAttributedElement(static_cast<std::uint32_t>(id)), element);
        }
        entity->NotifyChange(kChangeKernelEntity, kChangeInPlace);
    }
}

TEST_F(ElementIdTest, ErasingAnEntityRetiresItsIds) {
    IwBrep* brep = MakeBox(context);
    const std::int64_t number = Number(CADEntity::CreateCADEntity(brep, 1, nullptr));
    // Collected while the B-rep is alive, since erasing the entity frees it and its elements.
    const std::vector<std::int32_t> ids = IdsOf(Elements(*brep));
    ASSERT_TRUE(CADEntity::Erase(number));
    for (std::int32_t id : ids)
        EXPECT_EQ(BrepElementIdAdministration::GetInstance().GetAttributedElement(static_cast<std::uint32_t>(id)),
                  nullptr);
    IwBrep* next = MakeBox(context);
    CADEntity::CreateCADEntity(next, 1, nullptr);
    // Ids rise along the element list, so ids.back() is the highest of the erased box; being
    // greater than it rules out reuse of any of the 18.
    for (std::int32_t id : IdsOf(Elements(*next))) EXPECT_GT(id, ids.back());
}

}  // namespace
