// The host's graph element descriptors on the edges of B-rep entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "GraphElementDescriptorsAttribute.h"
#include "IwCopyBrepMap.h"
#include "IwFeatureExecutive.h"
#include "ReferencingFixtures.h"

namespace {

using namespace referencing;
using Orvant::GraphElementDescriptorsAttribute;
using Orvant::IGraphElementDescriptorsAttribute;

// The descriptors of `object`, found as a caller finds them: by the id formed from
// the interface's type hash.
std::vector<std::uint64_t> DescriptorsOf(const IwAObject* object) {
    // The cast keeps the low 32 bits of the type hash; the first test checks that AttributeId()
    // answers the same number.
    const auto id = static_cast<std::uint32_t>(typeid(IGraphElementDescriptorsAttribute).hash_code());
    // FindAttribute may find nothing, and a dynamic_cast of null is null, so an object without
    // descriptors gives an empty list.
    const auto* attribute = dynamic_cast<const IGraphElementDescriptorsAttribute*>(object->FindAttribute(id));
    return attribute != nullptr ? attribute->GetDescriptors() : std::vector<std::uint64_t>();
}

// True as soon as one descriptor is in both lists, whatever their order; an empty list overlaps
// nothing.
bool Overlap(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
    for (std::uint64_t d : a)
        if (std::find(b.begin(), b.end(), d) != b.end()) return true;
    return false;
}

using GraphElementDescriptorsAttributeTest = DatabaseTest;

TEST_F(GraphElementDescriptorsAttributeTest, EveryEdgeOfAnEntityCarriesItsElementId) {
    EXPECT_EQ(IGraphElementDescriptorsAttribute::AttributeId(),
              static_cast<std::uint32_t>(typeid(IGraphElementDescriptorsAttribute).hash_code()));
    const std::int64_t entity = MakeEntity(BlockWithBlindPocket());
    IwBrep* brep = BrepOfEntity(entity);
    // A fresh edge has exactly one descriptor, its own id, while faces carry none.
    for (IwEdge* e : Edges(*brep)) EXPECT_EQ(DescriptorsOf(e), std::vector<std::uint64_t>{IdOf(e)});
    for (IwFace* f : Faces(*brep)) EXPECT_TRUE(DescriptorsOf(f).empty());
    // Taking up an edit adds nothing twice.
    Orvant::CADEntity::GetFromNumber(entity)->NotifyChange(4, 1);
    for (IwEdge* e : Edges(*brep)) EXPECT_EQ(DescriptorsOf(e).size(), 1u);
}

TEST_F(GraphElementDescriptorsAttributeTest, EdgesDerivedByTheKitShareDescriptorsWithTheirSources) {
    const std::int64_t entity = MakeEntity(BlockWithBlindPocket());
    IwBrep* brep = BrepOfEntity(entity);
    IwContext& context = Orvant::Utilities::m_globalContext;
    // A copy with attributes, as the bisection makes it.
    IwCopyBrepMap toCopy;
    // The copy fills the map with pairs of source and copied objects, which is how the next line
    // finds the counterpart of each edge.
    std::unique_ptr<IwBrep> copy(new (context) IwBrep(*brep, &toCopy, nullptr, 1));
    for (IwEdge* e : Edges(*brep)) EXPECT_EQ(DescriptorsOf(toCopy.FindAs<IwEdge>(e)), DescriptorsOf(e));

    // The split of the copy: every input edge kept in a result has a counterpart there.
    IwTA<IwEdge*> rim;
    IwTA<IwLoop*> loops;
    // The faces and rim edges are taken from the copy, because the executive works on the copy and
    // not on the entity's body.
    IwFace* top = PlanarFaceAtZ(*copy, 40.0);
    top->GetLoops(loops, 1);
    top->GetEdges(rim, nullptr, 0, loops[0]);
    IwFeatureExecutive executive(context, copy.get());
    ASSERT_NE(executive.AddFeature(PlanarFaceAtZ(*copy, 25.0), rim, IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP),
              nullptr);
    IwBrep* base = nullptr;
    IwTA<IwBrep*> features;
    ASSERT_EQ(executive.DoDefeature(base, features), IW_SUCCESS);
    // The results come back as raw pointers that the caller must free, so owners take them before
    // the checks.
    std::unique_ptr<IwBrep> baseOwner(base);
    std::unique_ptr<IwBrep> featureOwner(features[0]);
    for (ULONG i = 0; i < rim.GetSize(); ++i) {
        bool found = false;
        // Sharing one descriptor is enough, as lists may grow when edges are derived; equal lists
        // are not required.
        for (IwEdge* e : Edges(*features[0])) found = found || Overlap(DescriptorsOf(e), DescriptorsOf(rim[i]));
        EXPECT_TRUE(found) << "rim edge " << i << " has no counterpart in the feature body";
    }
    for (IwEdge* e : Edges(*base)) EXPECT_FALSE(DescriptorsOf(e).empty());

    // Handed over, the base's edges keep their lineage and gain their own ids.
    const std::vector<std::uint64_t> lineage = DescriptorsOf(Edges(*base)[0]);
    // release() gives the body to the entity, so it must not be freed here as well.
    const std::int64_t handed = Orvant::CADEntity::CreateCADEntity(baseOwner.release(), 1, nullptr)->GetOVId();
    IwEdge* first = Edges(*BrepOfEntity(handed))[0];
    std::vector<std::uint64_t> expected = lineage;
    // The new id goes after the inherited ones, and the comparison below depends on that order.
    expected.push_back(IdOf(first));
    EXPECT_EQ(DescriptorsOf(first), expected);
}

TEST(GraphElementDescriptorsAttributeValueTest, CopiesAndMergesWithoutRepeats) {
    // A repeated value is dropped and the first one keeps its place: 3, 1, 3 becomes 3, 1.
    // AddDescriptor tells by its answer whether the value was new.
    GraphElementDescriptorsAttribute a({3, 1, 3});
    EXPECT_EQ(a.GetDescriptors(), (std::vector<std::uint64_t>{3, 1}));
    EXPECT_FALSE(a.AddDescriptor(1));
    EXPECT_TRUE(a.AddDescriptor(7));
    // The copy is a separate object owned by the caller; it is made after 7 was added and so
    // starts as 3, 1, 7.
    std::unique_ptr<IwAttribute> copy(a.CopyForDerived());
    auto* copied = dynamic_cast<GraphElementDescriptorsAttribute*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetAttributeID(), IGraphElementDescriptorsAttribute::AttributeId());
    EXPECT_EQ(copied->GetDescriptors(), a.GetDescriptors());
    // Of 7, 9 and 3 only 9 is new, so it alone is appended: 3, 1, 7, 9.
    copied->MergeForDerived(GraphElementDescriptorsAttribute({7, 9, 3}));
    EXPECT_EQ(copied->GetDescriptors(), (std::vector<std::uint64_t>{3, 1, 7, 9}));
}

}  // namespace
