// The IwBrep copy with correspondence maps and travelling attributes.
#include <gtest/gtest.h>

#include "FeatureFixtures.h"
#include "IwCopyBrepMap.h"

namespace {

using namespace features;

// Copies a B-rep through the constructor that takes two maps and an attribute flag, and compares
// original and copy position by position. The first test relies on both B-reps listing their
// elements in the same order, so that an index pairs an element with its copy, and then asks both
// maps for that pairing. The second test passes no maps and makes the copy with the flag at 0 and
// at 1.
TEST(IwBrepCopyMapTest, MapsEveryElementBothWaysInOrder) {
    BrepHolder holder(BlockWithThroughHole());
    IwCopyBrepMap toCopy;
    IwCopyBrepMap toOriginal;
    // A pair with a null partner must leave no trace: the lookup of faces[0] further down still
    // has to give its copy.
    toCopy.Add(holder.brep->GetNumFaces() > 0 ? Faces(*holder.brep)[0] : nullptr, nullptr);  // ignored
    std::unique_ptr<IwBrep> copy(new (*holder.context) IwBrep(*holder.brep, &toCopy, &toOriginal, 0));
    EXPECT_EQ(Structure(*copy), Structure(*holder.brep));

    const auto faces = Faces(*holder.brep);
    const auto edges = Edges(*holder.brep);
    const auto vertices = Vertices(*holder.brep);
    const auto copyFaces = Faces(*copy);
    const auto copyEdges = Edges(*copy);
    const auto copyVertices = Vertices(*copy);
    // Starts with the plain lists and grows below by the loops, loopuses and edge uses. A block
    // with one drilled hole gives 7 + 15 + 10 = 32, its 9 loops add 18, and 30 uses bring the
    // total to 80.
    size_t elements = faces.size() + edges.size() + vertices.size();
    for (size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(toCopy.FindAs<IwFace>(faces[i]), copyFaces[i]);
        EXPECT_EQ(toOriginal.FindAs<IwFace>(copyFaces[i]), faces[i]);
        for (IwLoop* l : Loops(faces[i])) {
            IwLoop* c = toCopy.FindAs<IwLoop>(l);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->GetFace(), copyFaces[i]);
            EXPECT_EQ(toCopy.Find(l->GetLoopuse()), c->GetLoopuse());
            const auto uses = Uses(l);
            const auto copyUses = Uses(c);
            ASSERT_EQ(uses.size(), copyUses.size());
            for (size_t k = 0; k < uses.size(); ++k) EXPECT_EQ(toCopy.Find(uses[k]), copyUses[k]);
            elements += 2 + uses.size();
        }
    }
    for (size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(toCopy.FindAs<IwEdge>(edges[i]), copyEdges[i]);
    for (size_t i = 0; i < vertices.size(); ++i) EXPECT_EQ(toCopy.FindAs<IwVertex>(vertices[i]), copyVertices[i]);
    EXPECT_EQ(toCopy.GetSize(), elements);
    EXPECT_EQ(toOriginal.GetSize(), elements);
    // A face is no edge.
    EXPECT_EQ(toCopy.FindAs<IwEdge>(reinterpret_cast<const IwEdge*>(faces[0])), nullptr);
}

TEST(IwBrepCopyMapTest, CopiesOnlyTravellingAttributesAndOnlyWhenAsked) {
    BrepHolder holder(BlockWithBlindPocket());
    TagEdges(*holder.brep);
    const auto faces = Faces(*holder.brep);
    faces[0]->AddAttribute(new TagAttribute({100}));
    faces[0]->AddAttribute(new StayAttribute());
    for (int copyAttributes : {0, 1}) {
        SCOPED_TRACE(copyAttributes);
        std::unique_ptr<IwBrep> copy(new (*holder.context) IwBrep(*holder.brep, nullptr, nullptr, copyAttributes));
        const auto edges = Edges(*holder.brep);
        const auto copyEdges = Edges(*copy);
        for (size_t i = 0; i < edges.size(); ++i)
            EXPECT_EQ(TagsOf(copyEdges[i]), copyAttributes != 0 ? TagsOf(edges[i]) : std::set<int>());
        const IwFace* copyFace = Faces(*copy)[0];
        EXPECT_EQ(TagsOf(copyFace), copyAttributes != 0 ? std::set<int>{100} : std::set<int>());
        // Holds for both flag values: asking for attributes is not enough, the attribute itself
        // must be of a kind that travels.
        EXPECT_EQ(copyFace->FindAttribute(StayAttribute::kId), nullptr);
    }
    // The plain copy keeps none, as before.
    std::unique_ptr<IwBrep> plain(new (*holder.context) IwBrep(*holder.brep));
    EXPECT_TRUE(TagsOf(Edges(*plain)[0]).empty());
}

}  // namespace
