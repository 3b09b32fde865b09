// The kit's radial-edge graph: building it from shapes, its orders, its uses and
// loops, marks and attributes, copies, edits and the shape made back from it.
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwNewMarkAndLock.h"
#include "IwSurface.h"
#include "IwVertex.h"
#include "OcctBrepBridge.h"
#include "TopologyFixtures.h"

namespace {

using fixtures::kBlockVolume;
using namespace fixtures::graph;

// Builds B-reps from small fixture shapes and checks the graph against the shape, against itself
// and after edits. A table of shapes with their expected counts drives the tests that must hold
// for any fixture, while the tests on seams, rims and marks pick the one shape that shows the
// case. The edit tests choose faces by the surface type or the box middle read from the face's
// shape, remove them, delete the rim loops left behind and turn the result back into a shape.
// Structure gives the snapshot by which B-reps are compared before and after a copy or an edit.
GeomAbs_SurfaceType SurfaceType(const IwFace* f) { return BRepAdaptor_Surface(OcctBrepBridge::FaceOf(*f)).GetType(); }

// The middle of the face's bounding box, not its centre of area. That is enough to tell where a
// face lies, which is all the pocket's predicate in EditTable needs.
gp_Pnt FaceCenter(const IwFace* f) {
    Bnd_Box box;
    BRepBndLib::Add(OcctBrepBridge::FaceOf(*f), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return gp_Pnt(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1));
}

// The counts are of distinct elements: a seam is one edge although its face runs along it twice,
// and a closed circle has one vertex. The shape is kept as a function so that a test builds its
// own.
struct FixtureRow {
    const char* name;
    std::function<TopoDS_Shape()> make;
    ULONG faces, edges, vertices;
};

// Built on the first call and shared afterwards. The through hole adds to the block's 6, 12 and 8
// one wall, two circles with a seam, and one vertex per circle, which makes 7, 15 and 10. Three
// four-sided faces on one edge have 3 * 3 + 1 = 10 edges and 3 * 2 + 2 = 8 vertices.
const std::vector<FixtureRow>& FixtureTable() {
    static const std::vector<FixtureRow> rows = {
        {"block", fixtures::Block, 6, 12, 8},
        {"through hole", fixtures::BlockWithThroughHole, 7, 15, 10},
        {"blind pocket", fixtures::BlockWithBlindPocket, 11, 24, 16},
        {"slot", fixtures::BlockWithSlot, 10, 24, 16},
        {"cylinder", fixtures::Cylinder, 3, 3, 2},
        {"three faces on one edge", fixtures::ThreeFacesOnOneEdge, 3, 10, 8},
        {"moved through hole", [] { return fixtures::Moved(fixtures::BlockWithThroughHole()); }, 7, 15, 10},
    };
    return rows;
}

TEST(IwBrepTest, GraphMatchesTheShapeForEveryFixture) {
    for (const FixtureRow& row : FixtureTable()) {
        SCOPED_TRACE(row.name);
        const TopoDS_Shape shape = row.make();
        BrepHolder h(shape);
        ASSERT_NE(h.brep, nullptr);
        EXPECT_EQ(h.brep->GetNumFaces(), row.faces);
        EXPECT_EQ(h.brep->GetNumEdges(), row.edges);
        EXPECT_EQ(h.brep->GetNumVertices(), row.vertices);
        // The counts are checked a second time against the shape itself, so a fixture that changes
        // is told apart from a graph that is built wrongly.
        EXPECT_EQ(static_cast<int>(h.brep->GetNumFaces()), fixtures::Count(shape, TopAbs_FACE));
        EXPECT_EQ(static_cast<int>(h.brep->GetNumEdges()), fixtures::Count(shape, TopAbs_EDGE));
        EXPECT_EQ(static_cast<int>(h.brep->GetNumVertices()), fixtures::Count(shape, TopAbs_VERTEX));

        // Faces in the shape's order; the same lists on every call.
        TopTools_IndexedMapOfShape faceMap;
        // The indexed map numbers shapes from 1 in the order it first meets them, hence the + 1 in
        // the comparison below.
        TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
        const auto faces = Faces(*h.brep);
        for (size_t i = 0; i < faces.size(); ++i)
            EXPECT_TRUE(OcctBrepBridge::FaceOf(*faces[i]).IsSame(faceMap(static_cast<int>(i) + 1)));
        EXPECT_EQ(Faces(*h.brep), faces);
        EXPECT_EQ(Edges(*h.brep), Edges(*h.brep));
        EXPECT_EQ(Vertices(*h.brep), Vertices(*h.brep));

        // Edges in the order the faces reach them, vertices in the order the edges do.
        std::vector<IwEdge*> reached;
        for (IwFace* f : faces) {
            EXPECT_EQ(f->GetBrep(), h.brep);
            int outer = 0;
            for (IwLoop* l : Loops(f)) {
                EXPECT_EQ(l->GetFace(), f);
                EXPECT_EQ(l->GetLoopuse()->GetLoop(), l);
                outer += l->IsOuterLoop() ? 1 : 0;
                for (IwEdgeuse* u : Uses(l)) {
                    EXPECT_EQ(u->GetLoopuse(), l->GetLoopuse());
                    EXPECT_EQ(u->GetFace(), f);
                    // A linear search in a vector keeps the order of first encounter. A set would
                    // drop the repeats too but lose the order, which is what is compared
                    // afterwards.
                    if (std::find(reached.begin(), reached.end(), u->GetEdge()) == reached.end())
                        reached.push_back(u->GetEdge());
                }
            }
            // Counted over all loops of the face, so a face with no outer loop fails just as one
            // with two does.
            EXPECT_EQ(outer, 1);
        }
        EXPECT_EQ(Edges(*h.brep), reached);
        std::vector<IwVertex*> reachedVertices;
        // The edge's own vertex comes before its other vertex. A closed edge names the same vertex
        // twice and adds it once.
        for (IwEdge* e : reached)
            for (IwVertex* v : {e->GetVertex(), e->GetOtherVertex()})
                if (std::find(reachedVertices.begin(), reachedVertices.end(), v) == reachedVertices.end())
                    reachedVertices.push_back(v);
        EXPECT_EQ(Vertices(*h.brep), reachedVertices);

        // The optional second answers: every loop face by face, every vertex's point.
        IwTA<IwFace*> faceList;
        IwTA<IwLoop*> loopList;
        ASSERT_EQ(h.brep->GetFaces(faceList, &loopList), IW_SUCCESS);
        std::vector<IwLoop*> loopsInOrder;
        for (IwFace* f : faces)
            for (IwLoop* l : Loops(f)) loopsInOrder.push_back(l);
        EXPECT_EQ(ToVector(loopList), loopsInOrder);
        IwTA<IwVertex*> vertexList;
        IwTA<IwVector3d> points;
        ASSERT_EQ(h.brep->GetVertices(vertexList, &points), IW_SUCCESS);
        ASSERT_EQ(points.GetSize(), vertexList.GetSize());
        for (ULONG i = 0; i < points.GetSize(); ++i) EXPECT_EQ(points[i], vertexList[i]->GetPoint());

        // Every use is in its edge's radial cycle, which visits each use once; the
        // curve runs from the edge's vertex to its other vertex.
        for (IwEdge* e : reached) {
            const auto uses = Uses(e);
            ASSERT_FALSE(uses.empty());
            IwEdgeuse* u = uses.front();
            // Takes as many radial steps as the edge has uses and must then be back at the first.
            // The fixed count also ends the walk if the cycle is broken and never returns.
            for (size_t k = 0; k < uses.size(); ++k) {
                EXPECT_EQ(u->GetEdge(), e);
                u = u->GetRadial();
            }
            EXPECT_EQ(u, uses.front());
            IwCurve* curve = e->GetCurve();
            ASSERT_NE(curve, nullptr);
            IwVector3d start, end;
            ASSERT_EQ(curve->GetEnds(start, end), IW_SUCCESS);
            EXPECT_LT(start.DistanceBetween(e->GetVertex()->GetPoint()), 1e-6);
            EXPECT_LT(end.DistanceBetween(e->GetOtherVertex()->GetPoint()), 1e-6);
            // A second request gives the same curve object, so a caller may compare curves by
            // pointer.
            EXPECT_EQ(e->GetCurve(), curve);
        }
    }
}

TEST(IwBrepTest, ManifoldEdgesOfClosedSolidsHaveOppositeRadialPartners) {
    for (const FixtureRow& row : FixtureTable()) {
        // The three joined faces are an open shape: their border edges have one use and the shared
        // edge three, so there are no pairs to check.
        if (std::string(row.name) == "three faces on one edge") continue;
        SCOPED_TRACE(row.name);
        BrepHolder h(row.make());
        IwTA<IwEdge*> edges;
        IwTA<IwEdge*> nonManifold;
        ASSERT_EQ(h.brep->GetEdges(edges, &nonManifold), IW_SUCCESS);
        EXPECT_EQ(nonManifold.GetSize(), 0u);
        for (IwEdge* e : ToVector(edges)) {
            ASSERT_TRUE(e->IsManifold());
            const auto uses = Uses(e);
            ASSERT_EQ(uses.size(), 2u);
            EXPECT_EQ(uses[0]->GetRadial(), uses[1]);
            EXPECT_EQ(uses[1]->GetRadial(), uses[0]);
            // A closed oriented surface runs along each edge once in each direction.
            EXPECT_NE(uses[0]->IsSameSense(), uses[1]->IsSameSense());
            // Compares the faces and not the uses: on a seam both uses belong to the same face,
            // and the lookup by face can give back just one of them.
            for (IwEdgeuse* u : uses) EXPECT_EQ(e->GetEdgeuseOfFace(u->GetFace())->GetFace(), u->GetFace());
        }
    }
}

TEST(IwBrepTest, ThroughHoleHasInnerRimLoopsOnTopAndBottom) {
    BrepHolder h(fixtures::BlockWithThroughHole());
    int facesWithHole = 0;
    IwFace* wall = nullptr;
    for (IwFace* f : Faces(*h.brep)) {
        if (SurfaceType(f) == GeomAbs_Cylinder) wall = f;
        IwTA<IwLoop*> inner;
        IwLoop* outer = nullptr;
        // With the flag at 1 the list receives the inner loops alone, and the outer one comes back
        // through the pointer. The wall therefore has an empty list here and is skipped below,
        // although it touches both rims.
        ASSERT_EQ(f->GetLoops(inner, 1, &outer), IW_SUCCESS);
        ASSERT_NE(outer, nullptr);
        EXPECT_TRUE(outer->IsOuterLoop());
        if (inner.GetSize() == 0) continue;
        ++facesWithHole;
        ASSERT_EQ(inner.GetSize(), 1u);
        EXPECT_EQ(Uses(outer).size(), 4u);
        // The rim is one closed circle edge whose partner is the wall.
        const auto rim = Uses(inner[0]);
        ASSERT_EQ(rim.size(), 1u);
        IwEdge* circle = rim[0]->GetEdge();
        EXPECT_EQ(circle->GetVertex(), circle->GetOtherVertex());
        EXPECT_EQ(SurfaceType(rim[0]->GetRadial()->GetFace()), GeomAbs_Cylinder);
        EXPECT_TRUE(rim[0]->GetRadial()->GetLoopuse()->GetLoop()->IsOuterLoop());

        IwExtent3d box;
        IwExtent2d uvBox;
        IwTA<IwExtent3d> edgeBoxes;
        // The rim lies in a plane of constant Z, so its box is flat. A plane's parameters are
        // lengths, which is why the box in U and V is also two radii wide.
        ASSERT_EQ(inner[0]->GetLoopuse()->CalculateBoundingBox(box, &uvBox, &edgeBoxes), IW_SUCCESS);
        EXPECT_NEAR(box.XLength(), 2 * fixtures::kHoleRadius, 1e-6);
        EXPECT_NEAR(box.YLength(), 2 * fixtures::kHoleRadius, 1e-6);
        EXPECT_NEAR(box.ZLength(), 0.0, 1e-9);
        EXPECT_NEAR(box.GetMid().x(), 50.0, 1e-6);
        EXPECT_NEAR(uvBox.GetU().GetLength(), 2 * fixtures::kHoleRadius, 1e-6);
        EXPECT_NEAR(uvBox.GetV().GetLength(), 2 * fixtures::kHoleRadius, 1e-6);
        EXPECT_EQ(edgeBoxes.GetSize(), 1u);
        IwExtent3d outerBox;
        ASSERT_EQ(outer->GetLoopuse()->CalculateBoundingBox(outerBox), IW_SUCCESS);
        EXPECT_NEAR(outerBox.XLength(), fixtures::kBlockX, 1e-6);
        EXPECT_NEAR(outerBox.YLength(), fixtures::kBlockY, 1e-6);
        // A plane is unbounded: its domain is the face's own parameter range.
        const IwExtent2d domain = f->GetSurface()->GetNaturalUVDomain();
        // Which of U and V runs along the block's X is up to the plane, so the two lengths are
        // sorted before they are compared.
        const double lengths[2] = {domain.GetU().GetLength(), domain.GetV().GetLength()};
        EXPECT_NEAR(std::max(lengths[0], lengths[1]), fixtures::kBlockX, 1e-9);
        EXPECT_NEAR(std::min(lengths[0], lengths[1]), fixtures::kBlockY, 1e-9);
        EXPECT_GT(inner[0]->GetTolerance(), 0.0);
        // The rim loop has a single edge, and the loop's tolerance is that of this edge.
        EXPECT_EQ(inner[0]->GetTolerance(), circle->GetTolerance());
    }
    EXPECT_EQ(facesWithHole, 2);
    ASSERT_NE(wall, nullptr);

    // The wall: one outer loop running along both circles and twice along the seam.
    const auto loops = Loops(wall);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0]->IsOuterLoop());
    EXPECT_EQ(Uses(loops[0]).size(), 4u);
    IwTA<IwEdge*> wallEdges;
    IwTA<IwVertex*> wallVertices;
    ASSERT_EQ(wall->GetEdges(wallEdges, &wallVertices, 0, nullptr), IW_SUCCESS);
    // GetEdges lists an edge once however often the face uses it, while GetUpwardEdgeuses lists
    // the uses. The two circles and the seam are therefore 3 edges but 1 + 1 + 2 = 4 uses.
    EXPECT_EQ(wallEdges.GetSize(), 3u);
    EXPECT_EQ(wallVertices.GetSize(), 2u);
    IwTA<IwEdgeuse*> wallUses;
    ASSERT_EQ(wall->GetUpwardEdgeuses(wallUses, 0, nullptr), IW_SUCCESS);
    EXPECT_EQ(wallUses.GetSize(), 4u);
    // Appending keeps what is there and adds nothing twice.
    ASSERT_EQ(wall->GetEdges(wallEdges, nullptr, 1, loops[0]), IW_SUCCESS);
    EXPECT_EQ(wallEdges.GetSize(), 3u);
    ASSERT_EQ(wall->GetUpwardEdgeuses(wallUses, 1, nullptr), IW_SUCCESS);
    // Uses are appended without a search for repeats, unlike the edges above: the 4 already in the
    // list and the same 4 again make 8.
    EXPECT_EQ(wallUses.GetSize(), 8u);
    // A loop of another face is refused.
    IwLoop* otherLoop = Loops(Faces(*h.brep).front() == wall ? Faces(*h.brep).back() : Faces(*h.brep).front())[0];
    EXPECT_EQ(wall->GetEdges(wallEdges, nullptr, 0, otherLoop), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(wall->GetUpwardEdgeuses(wallUses, 0, otherLoop), IW_ERR_BAD_ARGUMENT);

    // The wall's surface: a cylinder over one period and the wall's height.
    const IwExtent2d domain = wall->GetSurface()->GetNaturalUVDomain();
    EXPECT_NEAR(domain.GetU().GetLength(), 2 * M_PI, 1e-12);
    EXPECT_NEAR(domain.GetV().GetLength(), fixtures::kBlockZ, 1e-6);
    IwVector3d p;
    ASSERT_EQ(wall->GetSurface()->EvaluatePoint(domain.GetMid(), p), IW_SUCCESS);
    // The hole's axis stands at x = 50, y = 30, so a point of the wall is one radius away from it
    // in plan, whatever its height.
    EXPECT_NEAR(std::hypot(p.x() - 50.0, p.y() - 30.0), fixtures::kHoleRadius, 1e-9);
    EXPECT_EQ(wall->GetSurface()->EvaluatePoint(IwVector3d(NAN, 0, 0), p), IW_ERR_BAD_ARGUMENT);
}

TEST(IwBrepTest, SeamEdgeIsUsedTwiceByOneFace) {
    BrepHolder h(fixtures::Cylinder());
    int seams = 0;
    for (IwEdge* e : Edges(*h.brep)) {
        IwTA<IwFace*> faces;
        IwTA<IwEdgeuse*> uses;
        ASSERT_EQ(e->GetFaces(faces, &uses), IW_SUCCESS);
        ASSERT_EQ(uses.GetSize(), 2u);
        EXPECT_TRUE(e->IsManifold());
        // GetFaces lists a face once even if it uses the edge twice. Two uses with a single face
        // is what marks a seam here; the two circles each give two faces.
        if (faces.GetSize() != 1) {
            // A circle between the lateral face and a disc: closed on one vertex.
            EXPECT_EQ(e->GetVertex(), e->GetOtherVertex());
            continue;
        }
        ++seams;
        IwTA<IwEdgeuse*> ofFace;
        IwTA<IwFace*> useFaces;
        ASSERT_EQ(e->GetEdgeuses(ofFace, faces[0], &useFaces), IW_SUCCESS);
        ASSERT_EQ(ofFace.GetSize(), 2u);
        EXPECT_EQ(useFaces[0], faces[0]);
        EXPECT_EQ(useFaces[1], faces[0]);
        EXPECT_EQ(ofFace[0]->GetRadial(), ofFace[1]);
        EXPECT_NE(ofFace[0]->IsSameSense(), ofFace[1]->IsSameSense());
        EXPECT_EQ(ofFace[0]->GetLoopuse(), ofFace[1]->GetLoopuse());
        // With two uses in the same face, the lookup by face settles on the first in the edge's
        // order.
        EXPECT_EQ(e->GetEdgeuseOfFace(faces[0]), ofFace[0]);
        EXPECT_NE(e->GetVertex(), e->GetOtherVertex());
        // The seam joins the vertices of the two circles, so asking for the vertex opposite to one
        // end must give the other, from either side.
        EXPECT_EQ(e->GetOtherVertex(e->GetVertex()), e->GetOtherVertex());
        EXPECT_EQ(e->GetOtherVertex(e->GetOtherVertex()), e->GetVertex());
    }
    EXPECT_EQ(seams, 1);
}

TEST(IwBrepTest, EdgeOfThreeFacesIsNotManifold) {
    BrepHolder h(fixtures::ThreeFacesOnOneEdge());
    IwTA<IwEdge*> edges;
    IwTA<IwEdge*> nonManifold;
    ASSERT_EQ(h.brep->GetEdges(edges, &nonManifold), IW_SUCCESS);
    // Border edges have one use, the spine three: none is manifold.
    EXPECT_EQ(nonManifold.GetSize(), edges.GetSize());
    int spines = 0;
    for (IwEdge* e : ToVector(edges)) {
        const auto uses = Uses(e);
        EXPECT_FALSE(e->IsManifold());
        if (uses.size() == 1) {
            // A use without a partner closes the radial cycle on itself, so code that follows
            // GetRadial gets a use back at a border edge and not null.
            EXPECT_EQ(uses[0]->GetRadial(), uses[0]);
            continue;
        }
        ++spines;
        ASSERT_EQ(uses.size(), 3u);
        IwTA<IwFace*> faces;
        ASSERT_EQ(e->GetFaces(faces), IW_SUCCESS);
        EXPECT_EQ(std::set<IwFace*>(faces.GetData(), faces.GetData() + 3).size(), 3u);
        std::set<IwEdgeuse*> visited;
        // Insertion fails at the first use seen before, which ends the walk. Three visited uses
        // then mean that the cycle reached all of them.
        for (IwEdgeuse* u = uses[0]; visited.insert(u).second; u = u->GetRadial()) {}
        EXPECT_EQ(visited.size(), 3u);
        EXPECT_NEAR(e->GetVertex()->GetPoint().DistanceBetween(e->GetOtherVertex()->GetPoint()), 1.0, 1e-12);
    }
    EXPECT_EQ(spines, 1);
}

TEST(IwBrepTest, MarksAreClearedByANewMarkAndHeldByTheLock) {
    BrepHolder h(fixtures::BlockWithThroughHole());
    IwContext* context = h.brep->GetContext();
    const auto faces = Faces(*h.brep);
    const auto edges = Edges(*h.brep);
    {
        // The guard draws a new mark of kind 1 and locks that kind until the end of the block.
        // Marks set earlier stop counting at that moment, without a pass over the elements.
        IwNewMarkAndLock guard(context, 1);
        ASSERT_EQ(guard.GetStatus(), IW_SUCCESS);
        EXPECT_TRUE(context->IsMarkLocked(1));
        for (IwFace* f : faces) EXPECT_FALSE(f->IsMarked(1));
        faces[0]->Mark(1);
        edges[2]->Mark(1);
        // Kind 2 is marked without a lock. This mark is the one that the guard of kind 2 further
        // down has to clear.
        edges[2]->GetVertex()->Mark(2);
        EXPECT_TRUE(faces[0]->IsMarked(1));
        EXPECT_FALSE(faces[0]->IsMarked(2));
        EXPECT_FALSE(faces[1]->IsMarked(1));
        EXPECT_TRUE(edges[2]->IsMarked(1));
        EXPECT_TRUE(edges[2]->GetVertex()->IsMarked(2));
        edges[2]->Unmark(1);
        EXPECT_FALSE(edges[2]->IsMarked(1));
        // A second guard of the locked kind does nothing; the marks stay.
        {
            IwNewMarkAndLock nested(context, 1);
            EXPECT_NE(nested.GetStatus(), IW_SUCCESS);
            EXPECT_TRUE(faces[0]->IsMarked(1));
        }
        // The nested guard did not get the lock, so its destructor must not release it; otherwise
        // the outer guard would lose its marks to the next one drawn.
        EXPECT_TRUE(context->IsMarkLocked(1));
        EXPECT_TRUE(faces[0]->IsMarked(1));
        // Another kind is free; drawing it leaves kind 1 alone.
        {
            IwNewMarkAndLock other(context, 2);
            EXPECT_EQ(other.GetStatus(), IW_SUCCESS);
            EXPECT_FALSE(edges[2]->GetVertex()->IsMarked(2));
            EXPECT_TRUE(faces[0]->IsMarked(1));
        }
    }
    EXPECT_FALSE(context->IsMarkLocked(1));
    EXPECT_TRUE(faces[0]->IsMarked(1));  // until the next mark is drawn
    IwNewMarkAndLock again(context, 1);
    EXPECT_FALSE(faces[0]->IsMarked(1));
    // Kinds out of range are never marked and cannot be drawn.
    for (IwMarkType bad : {-1, kIwMarkTypeCount}) {
        faces[1]->Mark(bad);
        EXPECT_FALSE(faces[1]->IsMarked(bad));
        IwNewMarkAndLock guard(context, bad);
        EXPECT_NE(guard.GetStatus(), IW_SUCCESS);
    }
}

// An attribute that counts its own destruction.
class CountedAttribute : public IwAttribute {
  public:
    CountedAttribute(uint32_t id, int& deleted) : IwAttribute(id), m_deleted(deleted) {}
    ~CountedAttribute() override { ++m_deleted; }

  private:
    int& m_deleted;
};

TEST(IwBrepTest, AttributesStayWithTheirElementAndDieWithIt) {
    // Declared before the holder, and so destroyed after it: an attribute still attached when the
    // B-rep goes away can count its own end.
    int deleted = 0;
    BrepHolder h(fixtures::BlockWithThroughHole());
    const auto faces = Faces(*h.brep);
    const auto edges = Edges(*h.brep);
    faces[3]->AddAttribute(new CountedAttribute(77, deleted));
    edges[5]->AddAttribute(new CountedAttribute(77, deleted));
    EXPECT_NE(faces[3]->FindAttribute(77), nullptr);
    EXPECT_EQ(faces[2]->FindAttribute(77), nullptr);
    EXPECT_EQ(faces[3]->FindAttribute(78), nullptr);
    {
        IwBrep copy(*h.brep);
        // The plain copy has no attribute at the same position. When it is destroyed at the end of
        // the block, the original's attribute must survive, so the count is still 0 afterwards.
        EXPECT_EQ(Faces(copy)[3]->FindAttribute(77), nullptr);
    }
    EXPECT_EQ(deleted, 0);
    IwTA<IwFace*> removed;
    removed.Add(faces[3]);
    ASSERT_EQ(h.brep->RemoveFaces(removed), IW_SUCCESS);
    // The element owns its attribute: removing the face deletes that one and leaves the edge's
    // alone, which makes the count 1 and not 2.
    EXPECT_EQ(deleted, 1);
    EXPECT_NE(edges[5]->FindAttribute(77), nullptr);  // still used by another face
}

TEST(IwBrepTest, CopyKeepsEveryOrderAndOutlivesTheOriginal) {
    for (const FixtureRow& row : FixtureTable()) {
        SCOPED_TRACE(row.name);
        // Uses its own context and a bare pointer in place of a BrepHolder, because the original
        // has to be deleted halfway through the test.
        auto context = std::make_unique<IwContext>();
        IwBrep* original = OcctBrepBridge::BrepFromShape(*context, row.make());
        ASSERT_NE(original, nullptr);
        IwContext otherContext;
        IwBrep* copy = new (otherContext) IwBrep(*original);
        EXPECT_EQ(Structure(*copy), Structure(*original));
        EXPECT_EQ(VertexDrift(*copy, *original), 0.0);
        const auto a = Faces(*original);
        const auto b = Faces(*copy);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NE(a[i], b[i]);
            EXPECT_EQ(b[i]->GetBrep(), copy);
            EXPECT_EQ(b[i]->GetContext(), &otherContext);
            // The elements are new but both faces refer to the same underlying shape face.
            EXPECT_TRUE(OcctBrepBridge::FaceOf(*a[i]).IsSame(OcctBrepBridge::FaceOf(*b[i])));
        }
        delete original;
        // Counts what is left in the first context, so a part of the original that its destructor
        // forgets, or one the copy holds on to, shows up here.
        EXPECT_EQ(context->GetLiveObjectCount(), 0u);
        // The curves are asked for after the original is gone, so they may not depend on it.
        for (IwEdge* e : Edges(*copy)) EXPECT_NE(e->GetCurve(), nullptr);
        delete copy;
        EXPECT_EQ(otherContext.GetLiveObjectCount(), 0u);
    }
}

// Removes the faces that `isFeature` picks and deletes the inner loops on the far
// side of their boundary, as a hole remover does.
void RemoveFeature(IwBrep& brep, const std::function<bool(const IwFace*)>& isFeature) {
    IwTA<IwFace*> feature;
    std::vector<IwLoop*> rims;
    for (IwFace* f : Faces(brep)) {
        if (!isFeature(f)) continue;
        feature.Add(f);
        IwTA<IwEdgeuse*> uses;
        ASSERT_EQ(f->GetUpwardEdgeuses(uses), IW_SUCCESS);
        for (IwEdgeuse* u : ToVector(uses)) {
            // The loop on the other side of the edge. The rims are gathered before anything is
            // removed, because RemoveFaces takes away the uses through which they are reached. At
            // a seam, or between two walls of a pocket, the far side is a feature face itself and
            // is left out.
            IwLoop* far = u->GetRadial()->GetLoopuse()->GetLoop();
            if (!isFeature(far->GetFace()) && !far->IsOuterLoop() &&
                std::find(rims.begin(), rims.end(), far) == rims.end())
                rims.push_back(far);
        }
    }
    // An ASSERT leaves this function only. The calling test runs on and fails at its own counts.
    ASSERT_GT(feature.GetSize(), 0u);
    ASSERT_EQ(brep.RemoveFaces(feature), IW_SUCCESS);
    for (IwLoop* l : rims) ASSERT_EQ(l->GetFace()->DeleteInnerLoop(l), IW_SUCCESS);
}

// The predicate sees one face at a time and must pick the whole feature: a face it misses would
// stay behind in the B-rep.
struct EditRow {
    const char* name;
    std::function<TopoDS_Shape()> make;
    std::function<bool(const IwFace*)> isFeature;
};

const std::vector<EditRow>& EditTable() {
    static const std::vector<EditRow> rows = {
        {"through hole", fixtures::BlockWithThroughHole,
         [](const IwFace* f) { return SurfaceType(f) == GeomAbs_Cylinder; }},
        {"blind pocket", fixtures::BlockWithBlindPocket,
         [](const IwFace* f) {
             // Lying over the pocket in X and Y is not enough. The Z range keeps out faces above
             // and below it, such as the block's top, which holds the rim and must stay.
             const gp_Pnt c = FaceCenter(f);
             return c.X() > 29 && c.X() < 71 && c.Y() > 19 && c.Y() < 41 && c.Z() > 24 && c.Z() < 39;
         }},
    };
    return rows;
}

TEST(IwBrepTest, RemovingAHoleAndItsRimLoopsGivesBackTheBlock) {
    for (const EditRow& row : EditTable()) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.make());
        // Made before the edit and held until the end, to show that editing the B-rep does not
        // reach into shapes already handed out.
        const TopoDS_Shape before = OcctBrepBridge::ShapeFromBrep(*h.brep);
        RemoveFeature(*h.brep, row.isFeature);
        // The hole takes 1 face, 3 edges and 2 vertices from 7, 15 and 10; the pocket takes 5, 12
        // and 8 from 11, 24 and 16. Both end as the plain block.
        EXPECT_EQ(h.brep->GetNumFaces(), 6u);
        EXPECT_EQ(h.brep->GetNumEdges(), 12u);
        EXPECT_EQ(h.brep->GetNumVertices(), 8u);
        for (IwFace* f : Faces(*h.brep)) EXPECT_EQ(Loops(f).size(), 1u);

        std::vector<TopoDS_Face> shapeFaces;
        const TopoDS_Shape solid = OcctBrepBridge::ShapeFromBrep(*h.brep, &shapeFaces);
        ASSERT_FALSE(solid.IsNull());
        EXPECT_EQ(solid.ShapeType(), TopAbs_SOLID);
        EXPECT_TRUE(fixtures::IsValid(solid));
        EXPECT_NEAR(fixtures::Volume(solid), kBlockVolume, 1e-6 * kBlockVolume);
        EXPECT_EQ(fixtures::Count(solid, TopAbs_FACE), 6);
        ASSERT_EQ(shapeFaces.size(), 6u);
        // The shape made before the edit is untouched.
        EXPECT_TRUE(fixtures::IsValid(before));
        EXPECT_LT(fixtures::Volume(before), kBlockVolume - 1.0);
        // A copy of the edited B-rep makes the same solid.
        IwBrep copy(*h.brep);
        EXPECT_EQ(Structure(copy), Structure(*h.brep));
        EXPECT_NEAR(fixtures::Volume(OcctBrepBridge::ShapeFromBrep(copy)), kBlockVolume, 1e-6 * kBlockVolume);
    }
}

TEST(IwBrepTest, UneditedShapeIsTheSourceAndHalfEditedOneIsOpen) {
    const TopoDS_Shape source = fixtures::BlockWithThroughHole();
    BrepHolder h(source);
    // IsEqual asks for the same underlying shape, location and orientation, so a rebuilt shape
    // with equal geometry would not pass.
    EXPECT_TRUE(OcctBrepBridge::ShapeFromBrep(*h.brep).IsEqual(source));
    // Without the rim loops deleted, the removed wall leaves two openings.
    IwTA<IwFace*> wall;
    for (IwFace* f : Faces(*h.brep))
        if (SurfaceType(f) == GeomAbs_Cylinder) wall.Add(f);
    ASSERT_EQ(h.brep->RemoveFaces(wall), IW_SUCCESS);
    EXPECT_EQ(h.brep->GetNumFaces(), 6u);
    // The two circles are still used by the rim loops of top and bottom, so 15 edges lose the seam
    // alone.
    EXPECT_EQ(h.brep->GetNumEdges(), 14u);  // the seam went with the wall
    const TopoDS_Shape shell = OcctBrepBridge::ShapeFromBrep(*h.brep);
    ASSERT_FALSE(shell.IsNull());
    EXPECT_EQ(shell.ShapeType(), TopAbs_SHELL);
    EXPECT_FALSE(BRep_Tool::IsClosed(shell));
}

TEST(IwBrepTest, BadEditsChangeNothing) {
    const TopoDS_Shape source = fixtures::BlockWithThroughHole();
    BrepHolder h(source);
    BrepHolder other(fixtures::Block());
    const auto before = Structure(*h.brep);
    IwTA<IwFace*> foreign;
    foreign.Add(Faces(*h.brep)[0]);
    // The valid face comes first in the list on purpose: a removal that checks while it goes would
    // already have taken it when it meets the foreign one.
    foreign.Add(Faces(*other.brep)[0]);
    EXPECT_EQ(h.brep->RemoveFaces(foreign), IW_ERR_BAD_ARGUMENT);
    IwTA<IwFace*> withNull;
    withNull.Add(Faces(*h.brep)[1]);
    withNull.Add(nullptr);
    EXPECT_EQ(h.brep->RemoveFaces(withNull), IW_ERR_BAD_ARGUMENT);
    // Having nothing to remove is a success, and it must not count as an edit either, as the
    // comparison with the source at the end shows.
    EXPECT_EQ(h.brep->RemoveFaces(IwTA<IwFace*>()), IW_SUCCESS);

    IwFace* top = nullptr;
    IwLoop* rim = nullptr;
    for (IwFace* f : Faces(*h.brep)) {
        IwTA<IwLoop*> inner;
        f->GetLoops(inner, 1);
        if (inner.GetSize() == 1) {
            top = f;
            rim = inner[0];
        }
    }
    ASSERT_NE(top, nullptr);
    IwLoop* outer = nullptr;
    IwTA<IwLoop*> all;
    top->GetLoops(all, 0, &outer);
    EXPECT_EQ(top->DeleteInnerLoop(outer), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(top->DeleteInnerLoop(nullptr), IW_ERR_BAD_ARGUMENT);
    for (IwFace* f : Faces(*h.brep)) {
        if (f == top) continue;
        // The rim is a valid inner loop, but it belongs to another face, and a face deletes its
        // own loops only.
        EXPECT_EQ(f->DeleteInnerLoop(rim), IW_ERR_BAD_ARGUMENT);
    }
    EXPECT_EQ(Structure(*h.brep), before);
    // Still unedited: the shape is the source itself.
    EXPECT_TRUE(OcctBrepBridge::ShapeFromBrep(*h.brep).IsEqual(source));
    EXPECT_EQ(h.brep->GetNumFaces(), 7u);
}

TEST(IwBrepTest, DeferredCleanupKeepsUnusedEdgesAliveUntilTheNextEdit) {
    const auto isWall = [](const IwFace* f) { return SurfaceType(f) == GeomAbs_Cylinder; };
    // Two equal B-reps get the same edits and differ in the flag alone, so any difference between
    // them comes from the deferred cleanup.
    BrepHolder eager(fixtures::BlockWithThroughHole());
    BrepHolder deferred(fixtures::BlockWithThroughHole());
    std::vector<IwEdge*> circles;
    for (IwEdge* e : Edges(*deferred.brep))
        if (e->GetVertex() == e->GetOtherVertex()) circles.push_back(e);
    ASSERT_EQ(circles.size(), 2u);

    // Set before the edit, since it decides what RemoveFaces and DeleteInnerLoop do with edges
    // that lose their last use.
    deferred.brep->m_deferTopologyCleanup = 1;
    RemoveFeature(*deferred.brep, isWall);
    RemoveFeature(*eager.brep, isWall);
    EXPECT_EQ(Structure(*deferred.brep), Structure(*eager.brep));
    EXPECT_EQ(deferred.brep->GetNumEdges(), 12u);
    // The rim circles are no longer listed but still alive.
    const auto listed = Edges(*deferred.brep);
    for (IwEdge* e : circles) {
        EXPECT_EQ(std::count(listed.begin(), listed.end(), e), 0);
        // Reads through pointers taken before the edit. With the flag at 0 these edges would be
        // gone and the pointers dangling.
        EXPECT_GT(e->GetTolerance(), 0.0);
        EXPECT_EQ(Uses(e).size(), 0u);
        EXPECT_EQ(e->GetVertex(), e->GetOtherVertex());
    }
    EXPECT_GT(deferred.context->GetLiveObjectCount(), eager.context->GetLiveObjectCount());
    {
        IwBrep copy(*deferred.brep);
        EXPECT_EQ(copy.m_deferTopologyCleanup, 1);
        // The copy takes over the flag, yet its structure matches that of the B-rep that was
        // cleaned up at once.
        EXPECT_EQ(Structure(copy), Structure(*eager.brep));
    }

    // The next edit with the flag at 0 deletes them.
    deferred.brep->m_deferTopologyCleanup = 0;
    // Both get one more equal edit, so that their live object counts can be compared. Setting the
    // flag back does not delete anything by itself here; the removal that follows does.
    for (BrepHolder* h : {&eager, &deferred}) {
        IwTA<IwFace*> one;
        one.Add(Faces(*h->brep)[0]);
        ASSERT_EQ(h->brep->RemoveFaces(one), IW_SUCCESS);
    }
    EXPECT_EQ(Structure(*deferred.brep), Structure(*eager.brep));
    EXPECT_EQ(deferred.context->GetLiveObjectCount(), eager.context->GetLiveObjectCount());
}

}  // namespace
