// Following loop edges into other bodies by the platform's graph element descriptors.
#include "GraphElementDescriptors.h"

#include "BisectionFixtures.h"
#include "IGraphElementDescriptorsAttribute.h"

namespace {

using namespace bisection;

// An attribute under the descriptors' id that is not the platform's attribute.
class Impostor : public IwAttribute {
  public:
    // It passes the platform's own id to the base class, so a lookup by id finds it and only a
    // check of the type can tell it from the real attribute.
    Impostor() : IwAttribute(Orvant::IGraphElementDescriptorsAttribute::AttributeId()) {}
};

// The attribute is handed over to the edge; nothing here deletes it.
void Give(IwEdge* edge, std::vector<std::uint64_t> descriptors) {
    edge->AddAttribute(new Orvant::GraphElementDescriptorsAttribute(std::move(descriptors)));
}

TEST(GraphElementDescriptors, AreThoseOfThePlatformsAttributeOnly) {
    holes::BrepHolder box(holes::Block());
    const std::vector<IwEdge*> edges = Edges(*box.brep);
    ASSERT_GE(edges.size(), 3u);
    Give(edges[0], {7, 3, 11});
    edges[1]->AddAttribute(new Impostor());
    // The list comes back in the order given, neither sorted nor reduced.
    EXPECT_EQ(Orvant::GetGraphElementDescriptors(edges[0]), (std::vector<std::uint64_t>{7, 3, 11}));
    EXPECT_TRUE(Orvant::GetGraphElementDescriptors(edges[1]).empty());
    EXPECT_TRUE(Orvant::GetGraphElementDescriptors(edges[2]).empty());
    EXPECT_TRUE(Orvant::GetGraphElementDescriptors(nullptr).empty());
}

TEST(GraphElementDescriptors, CorrespondingEdgeIsTheFirstThatSharesADescriptor) {
    holes::BrepHolder from(holes::Block());
    holes::BrepHolder into(holes::Block());
    const std::vector<IwEdge*> a = Edges(*from.brep);
    const std::vector<IwEdge*> b = Edges(*into.brep);
    // Descriptor 9 comes first here, but b[3], which shares only 5, precedes b[4], which shares 9.
    // The expected b[3] shows that the order of the body's edges decides, not that of the
    // descriptors.
    Give(a[0], {9, 5});
    Give(a[1], {40});
    Give(a[2], {});
    // An edge with descriptors but none in common, placed before the matches, must be passed over.
    Give(b[1], {1, 2});
    Give(b[3], {8, 5});  // shares 5
    Give(b[4], {9});     // shares 9, later in order
    Give(b[6], {40, 41});
    struct Row {
        const char* what;
        IwEdge* edge;
        IwEdge* expected;
    };
    const std::vector<Row> rows = {
        {"two candidates: the first in the body's order", a[0], b[3]},
        {"one candidate", a[1], b[6]},
        {"an empty descriptor list", a[2], nullptr},
        {"no attribute", a[3], nullptr},
        {"no edge", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Orvant::FindCorrespondingEdge(row.edge, into.brep), row.expected);
    }
    EXPECT_EQ(Orvant::FindCorrespondingEdge(a[0], nullptr), nullptr);
    // The result has one entry per input edge, in input order, with null where nothing
    // corresponds, so callers can pair both lists by index.
    EXPECT_EQ(Orvant::MapEdgesToBrep({a[1], a[3], a[0]}, into.brep), (std::vector<IwEdge*>{b[6], nullptr, b[3]}));
    EXPECT_TRUE(Orvant::MapEdgesToBrep({}, into.brep).empty());
}

// The kit carries the descriptors into the bodies it derives: a copy made with
// attributes maps every edge onto its own copy.
TEST(GraphElementDescriptors, FollowEdgesIntoACopyMadeWithAttributes) {
    holes::BrepHolder pocket(BlockWithPocket());
    AttachDescriptors(*pocket.brep);
    // Both copies live in the pocket's context. They are declared after the holder and so
    // destroyed before it, which its check for zero live objects needs.
    std::unique_ptr<IwBrep> copy(new (*pocket.context) IwBrep(*pocket.brep, nullptr, nullptr, 1));
    const std::vector<IwEdge*> mine = Edges(*pocket.brep);
    const std::vector<IwEdge*> theirs = Edges(*copy);
    // Comparing with the whole list also requires the copy to keep the order of the edges.
    EXPECT_EQ(Orvant::MapEdgesToBrep(mine, copy.get()), theirs);
    std::unique_ptr<IwBrep> bare(new (*pocket.context) IwBrep(*pocket.brep, nullptr, nullptr, 0));
    // The copy made with 0 as last argument carries no descriptors, so each edge maps to null.
    EXPECT_EQ(Orvant::MapEdgesToBrep(mine, bare.get()), std::vector<IwEdge*>(mine.size(), nullptr));
}

}  // namespace
