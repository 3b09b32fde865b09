// Removal of holes and pockets, and the guard that restores the B-rep's int member.
#include "RemoveHole.h"

#include <stdexcept>

#include <BRepAlgoAPI_Defeaturing.hxx>

#include "CollectBoundaryEdgeuses.h"
#include "CollectBoundaryInnerLoops.h"
#include "DetectHole.h"
#include "HoleConstants.h"
#include "HoleFixtures.h"
#include "IntRestoreGuard.h"

namespace {

using namespace holes;

// A value of the B-rep's clean-up control that no code path sets by itself, so that
// a restore is told apart from a reset.
constexpr int kCallerValue = 5;

TEST(IntRestoreGuard, SetsTheIntAndRestoresItOnEveryWayOut) {
    int value = 7;
    {
        IntRestoreGuard guard(&value, 1);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(guard.m_target, &value);
        EXPECT_EQ(guard.m_saved, 7);
        EXPECT_EQ(guard.m_value, 1);
        EXPECT_NE(guard.m_armed, 0);
        value = 3;  // whatever happens meanwhile, the old value comes back
    }
    EXPECT_EQ(value, 7);

    try {
        IntRestoreGuard guard(&value, 1);
        throw std::runtime_error("passes through");
    } catch (const std::runtime_error&) {
        EXPECT_EQ(value, 7);
    }

    IntRestoreGuard idle(nullptr, 1);
    EXPECT_EQ(idle.m_armed, 0);
}

// Solids with holes or pockets: all cut faces go, the rims close, and the block is
// whole again.
struct RemovalRow {
    std::string name;
    std::function<TopoDS_Shape()> shape;
    size_t holeFaces;
    size_t rimLoops;
    double holeVolume;
    bool moved;
    TopoDS_Shape Make() const { return moved ? Moved(shape()) : shape(); }
};
std::vector<RemovalRow> RemovalRows() {
    const double round = kPi * kHoleRadius * kHoleRadius;
    const std::vector<RemovalRow> base = {
        {"round through hole", BlockWithThroughHole, 1, 2, round * kBlockZ, false},
        {"square through hole", BlockWithSquareHole, 4, 2, 20.0 * 20.0 * kBlockZ, false},
        {"blind pocket with a floor", BlockWithBlindPocket, 5, 1, 40.0 * 20.0 * 15.0, false},
        {"blind round hole", BlockWithBlindHole, 2, 1, round * 15.0, false},
        {"round hole and pocket together", BlockWithHoleAndPocket, 6, 3, round * kBlockZ + 20.0 * 20.0 * 15.0, false},
    };
    std::vector<RemovalRow> rows = base;
    for (RemovalRow row : base) {
        row.name += ", moved";
        row.moved = true;
        rows.push_back(row);
    }
    return rows;
}

TEST(RemoveHole, RemovesTheDetectedFacesAndClosesTheRims) {
    for (const RemovalRow& row : RemovalRows()) {
        SCOPED_TRACE(row.name);
        std::vector<size_t> cut;
        {
            BrepHolder unmoved(row.shape());
            cut = CutFaceIndices(*unmoved.brep);
        }
        const TopoDS_Shape shape = row.Make();
        BrepHolder h(shape);
        IwTA<IwFace*> faces = ToTA(At(*h.brep, cut));
        ASSERT_EQ(DetectHole(h.brep, faces), kStatusSuccess);
        ASSERT_EQ(faces.GetSize(), row.holeFaces);

        const std::set<IwFace*> removed = AsSet(ToVector(faces));
        std::vector<IwFace*> kept;
        for (IwFace* f : Faces(*h.brep))
            if (removed.count(f) == 0) kept.push_back(f);
        TopTools_ListOfShape removedShapes;  // the kit faces die with the removal
        for (IwFace* f : removed) removedShapes.Append(OcctBrepBridge::FaceOf(*f));
        const size_t innerBefore = InnerLoopCount(*h.brep);
        h.brep->m_deferTopologyCleanup = kCallerValue;

        ASSERT_EQ(RemoveHole(h.brep, faces), kStatusSuccess);
        EXPECT_EQ(h.brep->m_deferTopologyCleanup, kCallerValue);
        EXPECT_EQ(Faces(*h.brep), kept) << "the other faces stay, in order";
        EXPECT_EQ(InnerLoopCount(*h.brep), innerBefore - row.rimLoops);

        const TopoDS_Shape result = OcctBrepBridge::ShapeFromBrep(*h.brep);
        EXPECT_TRUE(IsValidClosedSolid(result));
        const double before = Volume(shape);
        const double after = Volume(result);
        EXPECT_NEAR(before, kBlockVolume - row.holeVolume, kVolumeRelTolerance * kBlockVolume);
        EXPECT_NEAR(after - before, row.holeVolume, kVolumeRelTolerance * kBlockVolume);

        // Open CASCADE's own defeaturing of the same faces gives the same solid.
        BRepAlgoAPI_Defeaturing defeature;
        defeature.SetShape(shape);
        defeature.AddFacesToRemove(removedShapes);
        defeature.SetRunParallel(Standard_False);
        defeature.Build();
        ASSERT_TRUE(defeature.IsDone());
        const TopoDS_Shape reference = defeature.Shape();
        EXPECT_TRUE(IsValidClosedSolid(reference));
        EXPECT_NEAR(after, Volume(reference), kVolumeRelTolerance * kBlockVolume);
        EXPECT_EQ(Count(result, TopAbs_FACE), Count(reference, TopAbs_FACE));
    }
}

// The rim loops are deleted from faces that survive: the same face objects, now
// without inner loops.
TEST(RemoveHole, DeletesBothRimLoopsOfAThroughHole) {
    BrepHolder h(BlockWithThroughHole());
    IwFace* top = FaceNear(*h.brep, gp_Pnt(50, 30, kBlockZ));
    IwFace* bottom = FaceNear(*h.brep, gp_Pnt(50, 30, 0));
    ASSERT_EQ(Loops(*top, 1).size(), 1u);
    ASSERT_EQ(Loops(*bottom, 1).size(), 1u);
    IwTA<IwFace*> wall = ToTA(At(*h.brep, CutFaceIndices(*h.brep)));
    ASSERT_EQ(RemoveHole(h.brep, wall), kStatusSuccess);
    EXPECT_EQ(h.brep->GetNumFaces(), 6u);
    EXPECT_EQ(h.brep->GetNumEdges(), 12u);
    EXPECT_EQ(h.brep->GetNumVertices(), 8u);
    EXPECT_EQ(Loops(*top).size(), 1u);
    EXPECT_EQ(Loops(*bottom).size(), 1u);
    EXPECT_TRUE(Loops(*top).front()->IsOuterLoop());
}

// The edits run with clean-up deferred: the edges and vertices that the removal
// frees stay alive until the next edit, which the same removal made by hand with the
// control at 0 does not do.
TEST(RemoveHole, DefersTheCleanUpDuringItsEdits) {
    BrepHolder viaRemoveHole(BlockWithThroughHole());
    BrepHolder byHand(BlockWithThroughHole());
    IwTA<IwFace*> wall1 = ToTA(At(*viaRemoveHole.brep, CutFaceIndices(*viaRemoveHole.brep)));
    IwTA<IwFace*> wall2 = ToTA(At(*byHand.brep, CutFaceIndices(*byHand.brep)));
    ASSERT_EQ(viaRemoveHole.brep->m_deferTopologyCleanup, 0);

    IwTA<IwEdgeuse*> boundary;
    IwTA<IwLoop*> rims;
    ASSERT_EQ(CollectBoundaryEdgeuses(wall2, boundary), kStatusSuccess);
    ASSERT_EQ(CollectBoundaryInnerLoops(boundary, rims), kStatusSuccess);
    ASSERT_EQ(byHand.brep->RemoveFaces(wall2), IW_SUCCESS);
    for (IwLoop* l : ToVector(rims)) ASSERT_EQ(l->GetFace()->DeleteInnerLoop(l), IW_SUCCESS);

    ASSERT_EQ(RemoveHole(viaRemoveHole.brep, wall1), kStatusSuccess);
    EXPECT_EQ(viaRemoveHole.brep->m_deferTopologyCleanup, 0);
    EXPECT_EQ(Snapshot(*viaRemoveHole.brep).loopsPerFace, Snapshot(*byHand.brep).loopsPerFace);
    EXPECT_EQ(viaRemoveHole.brep->GetNumEdges(), byHand.brep->GetNumEdges());
    // Two circles, the seam and the two rim vertices are still alive.
    EXPECT_EQ(viaRemoveHole.context->GetLiveObjectCount(), byHand.context->GetLiveObjectCount() + 5);
}

TEST(RemoveHole, RefusesBeforeChangingAnything) {
    struct Row {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        // The face set, from the B-rep (and a second B-rep of the same shape).
        std::function<std::vector<IwFace*>(const IwBrep&, const IwBrep&)> faces;
        long expectedStatus;
    };
    auto cut = [](const IwBrep& b, const IwBrep&) { return At(b, CutFaceIndices(b)); };
    const std::vector<Row> rows = {
        {"a slot: its rim is on outer loops", BlockWithSlot, cut, kStatusRimLoopIsOuter},
        {"pocket walls without the floor", BlockWithBlindPocket,
         [](const IwBrep& b, const IwBrep&) {
             std::vector<IwFace*> walls;
             for (IwFace* f : At(b, CutFaceIndices(b)))
                 if (f != FaceNear(b, gp_Pnt(50, 30, 25))) walls.push_back(f);
             return walls;
         },
         kStatusRimLoopIsOuter},
        {"one wall of a square hole", BlockWithSquareHole,
         [](const IwBrep& b, const IwBrep&) { return std::vector<IwFace*>{At(b, CutFaceIndices(b)).front()}; },
         kStatusRimLoopIsOuter},
        {"one face of three on a non-manifold edge", ThreeFacesOnOneEdge,
         [](const IwBrep& b, const IwBrep&) { return std::vector<IwFace*>{Faces(b).front()}; },
         kStatusNonManifoldBoundary},
        {"a face of another B-rep", BlockWithThroughHole,
         [](const IwBrep& b, const IwBrep& other) {
             return std::vector<IwFace*>{At(b, CutFaceIndices(b)).front(), At(other, CutFaceIndices(other)).front()};
         },
         IW_ERR_BAD_ARGUMENT},
        {"a null face", BlockWithThroughHole,
         [](const IwBrep& b, const IwBrep&) {
             return std::vector<IwFace*>{At(b, CutFaceIndices(b)).front(), nullptr};
         },
         IW_ERR_BAD_ARGUMENT},
        {"every face of the body: no boundary, not a hole", BlockWithThroughHole,
         [](const IwBrep& b, const IwBrep&) { return Faces(b); }, kStatusHoleNotFound},
        {"an empty set: nothing to do", BlockWithThroughHole,
         [](const IwBrep&, const IwBrep&) { return std::vector<IwFace*>{}; }, kStatusSuccess},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrepHolder h(row.shape());
        BrepHolder other(row.shape());
        const TopologySnapshot before = Snapshot(*h.brep);
        const TopologySnapshot otherBefore = Snapshot(*other.brep);
        const double volumeBefore = Volume(OcctBrepBridge::ShapeFromBrep(*h.brep));
        h.brep->m_deferTopologyCleanup = kCallerValue;
        EXPECT_EQ(RemoveHole(h.brep, ToTA(row.faces(*h.brep, *other.brep))), row.expectedStatus);
        EXPECT_EQ(h.brep->m_deferTopologyCleanup, kCallerValue);
        EXPECT_TRUE(Snapshot(*h.brep) == before);
        EXPECT_NEAR(Volume(OcctBrepBridge::ShapeFromBrep(*h.brep)), volumeBefore, 1e-9 * kBlockVolume);
        EXPECT_TRUE(Snapshot(*other.brep) == otherBefore);
    }
    EXPECT_EQ(RemoveHole(nullptr, IwTA<IwFace*>()), IW_ERR_BAD_ARGUMENT);
}

// Grooves, steps, fillets and slots of turned and milled parts, each removed from the
// set that the detector answers for one seed face (or from the seed itself when the
// detector finds no hole): whatever the answer, the body afterwards is a valid closed
// solid, either the same B-rep as before (a failure changes nothing) or the edited
// one. (From a groove wall, the step or the fillet of the shaft the detector floods
// one end of the part, and its removal leaves the other end, closed: a valid body,
// though hardly a hole removed.)
TEST(RemoveHole, NeverLeavesABrokenBody) {
    const auto boreWithGroove = [] {
        const TopoDS_Shape bore = Cut(Block(), CylinderTool(50, 30, -5, kBlockZ + 5));
        return Cut(bore, CylinderTool(50, 30, 15, 25, kHoleRadius + 3));
    };
    const auto milledStep = [] {
        return Cut(Block(), BRepPrimAPI_MakeBox(gp_Pnt(70, -5, 25), gp_Pnt(110, kBlockY + 5, 50)).Shape());
    };
    struct Row {
        const char* name;
        std::function<TopoDS_Shape()> shape;
        gp_Pnt seed;  // the box centre of the seed face, on the unmoved shape
        bool moved;
        long expected;  // the status, or 0 when any answer will do
        double gained;  // the volume a successful removal adds
    };
    const double c = 3.0 * std::cos(kPi / 4);
    // The bore (radius 10 through the block) and its groove (radius 13, 10 high).
    const double boreAndGroove = kPi * kHoleRadius * kHoleRadius * kBlockZ +
                                 kPi * ((kHoleRadius + 3) * (kHoleRadius + 3) - kHoleRadius * kHoleRadius) * 10.0;
    const std::vector<Row> rows = {
        // The bottom meets both walls on their inner loops: the detector answers the
        // bottom alone, and removing it would cut the shaft in two.
        {"groove bottom of a turned shaft", solids::TurnedShaft, gp_Pnt(27, 0, 0), false, kStatusRemovalBreaksBody, 0},
        {"groove bottom of a turned shaft, moved", solids::TurnedShaft, gp_Pnt(27, 0, 0), true,
         kStatusRemovalBreaksBody, 0},
        {"groove wall of a turned shaft", solids::TurnedShaft, gp_Pnt(25, 0, 0), false, 0, 0},
        {"step of a turned shaft", solids::TurnedShaft, gp_Pnt(40, 0, 0), false, 0, 0},
        {"fillet of a turned shaft", solids::TurnedShaft, gp_Pnt(1.5 - 0.5 * c, 0, 0), false, 0, 0},
        // A ring groove inside a bore: the bore's walls and the groove go together, and
        // the block is whole again.
        {"groove inside a bore", boreWithGroove, gp_Pnt(50, 30, 20), false, kStatusSuccess, boreAndGroove},
        {"groove inside a bore, moved", boreWithGroove, gp_Pnt(50, 30, 20), true, kStatusSuccess, boreAndGroove},
        {"slot across a milled block", BlockWithSlot, gp_Pnt(50, 30, 30), false, 0, 0},
        {"step milled into a block", milledStep, gp_Pnt(85, 30, 25), false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        size_t seedIndex = 0;
        {
            BrepHolder unmoved(row.shape());
            const std::vector<IwFace*> faces = Faces(*unmoved.brep);
            seedIndex = std::find(faces.begin(), faces.end(), FaceNear(*unmoved.brep, row.seed)) - faces.begin();
        }
        const TopoDS_Shape shape = row.moved ? Moved(row.shape()) : row.shape();
        ASSERT_TRUE(IsValidClosedSolid(shape));
        BrepHolder h(shape);
        IwTA<IwFace*> faces = ToTA(At(*h.brep, {seedIndex}));
        if (DetectHole(h.brep, faces) != kStatusSuccess) faces = ToTA(At(*h.brep, {seedIndex}));
        const TopologySnapshot before = Snapshot(*h.brep);
        const double volumeBefore = Volume(shape);
        h.brep->m_deferTopologyCleanup = kCallerValue;

        const long status = RemoveHole(h.brep, faces);
        EXPECT_EQ(h.brep->m_deferTopologyCleanup, kCallerValue);
        if (row.expected != 0) {
            EXPECT_EQ(status, row.expected);
        }
        const TopoDS_Shape after = OcctBrepBridge::ShapeFromBrep(*h.brep);
        EXPECT_TRUE(IsValidClosedSolid(after)) << "status " << status;
        if (status == kStatusSuccess) {
            EXPECT_FALSE(Snapshot(*h.brep) == before);
            if (row.gained > 0) {
                EXPECT_NEAR(Volume(after) - volumeBefore, row.gained, kVolumeRelTolerance * kBlockVolume);
            }
        } else {
            EXPECT_TRUE(Snapshot(*h.brep) == before);
            EXPECT_NEAR(Volume(after), volumeBefore, 1e-9 * kBlockVolume);
        }
    }
}

}  // namespace
