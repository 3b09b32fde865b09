// Reading and writing model files: B-reps and curve arrays in the native format,
// STEP and IGES, with clear errors for files that cannot be read or written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>

#include "DamagedCopies.h"
#include "IwCurve.h"
#include "IwFileIO.h"
#include "TopologyFixtures.h"

namespace {

using namespace fixtures::graph;

// Binary mode writes the bytes as given on every platform, so a file's size equals the length of
// its text; the test of kept files counts on "old" taking 3 bytes. An existing file is emptied
// first, and the stream is flushed and closed on return, so the caller can read the file at once.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Every curve's two end points, in order.
std::vector<IwVector3d> Ends(const IwTA<IwCurve*>& curves) {
    // Curve i puts its ends at positions 2i and 2i + 1, so comparing two of these lists also
    // compares the order and the direction of the curves. A closed curve gives the same point
    // twice.
    std::vector<IwVector3d> ends;
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        IwVector3d a, b;
        // EXPECT, not ASSERT: gtest's ASSERT macros return without a value, so they don't compile
        // in a function that returns one.
        EXPECT_EQ(curves[i]->GetEnds(a, b), IW_SUCCESS);
        ends.push_back(a);
        ends.push_back(b);
    }
    return ends;
}

// The array holds plain pointers, so the curves a read hands out are freed here, one by one.
// Emptying the array afterwards leaves no dangling pointers in it. Tests call this before they
// check that the context has no live objects left.
void DeleteCurves(IwTA<IwCurve*>& curves) {
    for (ULONG i = 0; i < curves.GetSize(); ++i) delete curves[i];
    curves.RemoveAll();
}

// Reads a file that must hold a B-rep.
IwBrep* ReadBrep(IwContext& context, const std::string& path) {
    // The failures here are EXPECTs because the function returns a value, so a failed read still
    // returns and may hand back null. Callers that use the B-rep assert that it isn't null first,
    // and they delete it while its context is still in scope.
    IwBrep* brep = nullptr;
    IwTA<IwCurve*> curves;
    std::string error;
    EXPECT_EQ(IwReadModelFile(context, path, brep, curves, error), IW_SUCCESS) << error;
    EXPECT_EQ(curves.GetSize(), 0u);
    EXPECT_TRUE(error.empty());
    return brep;
}

// Each shape goes out through both writers and comes back through both readers, and each result is
// compared with the B-rep in memory, so a fault in one writer or reader can't be hidden by a
// matching one in the other.
TEST(IwFileIOTest, NativeRoundTripKeepsEveryOrder) {
    // The rows hold functions rather than shapes, so each shape is built inside its own row's
    // trace.
    const std::vector<std::pair<const char*, std::function<TopoDS_Shape()>>> rows = {
        {"through hole", fixtures::BlockWithThroughHole},
        {"blind pocket", fixtures::BlockWithBlindPocket},
        {"cylinder", fixtures::Cylinder},
        {"three faces on one edge", fixtures::ThreeFacesOnOneEdge},
        {"moved slot", [] { return fixtures::Moved(fixtures::BlockWithSlot()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        BrepHolder h(row.second());
        const std::string viaKit = fixtures::TempPath("roundtrip_kit.brep");
        const std::string viaFileIO = fixtures::TempPath("roundtrip_io.brep");
        // The kit's native file by its own name, as the bisection's test description
        // writes it: BRep text read back under the name ".iwb".
        const std::string native = fixtures::TempPath("brep.iwb");
        // The arguments after the path are format 0 (BRep text), overwrite 1, no triangulation and
        // deflection 0. Overwriting is needed because each row writes to the same three names, and
        // with 0 the second row would be refused.
        ASSERT_EQ(h.brep->WriteToFile(viaKit, 0, 1, 0, 0.0), IW_SUCCESS);
        ASSERT_EQ(h.brep->WriteToFile(native, 0, 1, 0, 0.0), IW_SUCCESS);
        std::string error;
        ASSERT_EQ(IwWriteBrepFile(*h.brep, viaFileIO, error), IW_SUCCESS) << error;
        for (const std::string& path : {viaKit, viaFileIO, native}) {
            IwContext context;
            IwBrep* again = nullptr;
            ASSERT_EQ(IwBrep::ReadFromFile(context, path, again), IW_SUCCESS);
            // The structure has to match exactly, while the vertex positions may differ by less
            // than 1e-9.
            EXPECT_EQ(Structure(*again), Structure(*h.brep));
            EXPECT_LT(VertexDrift(*again, *h.brep), 1e-9);
            delete again;
            IwBrep* viaReader = ReadBrep(context, path);
            ASSERT_NE(viaReader, nullptr);
            EXPECT_EQ(Structure(*viaReader), Structure(*h.brep));
            delete viaReader;
            // Both B-reps were read into this one context, so the count drops to zero only if
            // deleting each of them also released its faces, loops, edges and other parts.
            EXPECT_EQ(context.GetLiveObjectCount(), 0u);
        }
    }
}

// Removes the wall of a through hole and the two openings it leaves, then checks that the edited
// body is written and read back as the plain block: 6 faces, 12 edges, 8 vertices and the block's
// full volume.
TEST(IwFileIOTest, EditedBrepRoundTripsAsTheClosedSolid) {
    BrepHolder h(fixtures::BlockWithThroughHole());
    IwTA<IwFace*> wall;
    std::vector<IwLoop*> rims;
    for (IwFace* f : Faces(*h.brep)) {
        // The wall is found by the kind of its surface, so the test doesn't depend on the order of
        // the faces.
        if (BRepAdaptor_Surface(OcctBrepBridge::FaceOf(*f)).GetType() != GeomAbs_Cylinder) continue;
        wall.Add(f);
        // The rims are reached from the wall's own edgeuses through their radial partners, so they
        // have to be collected before RemoveFaces takes the wall away.
        for (IwEdgeuse* u : Uses(Loops(f)[0])) {
            IwLoop* far = u->GetRadial()->GetLoopuse()->GetLoop();
            // The wall's loop runs along both rims and twice along the seam. At the seam the
            // radial partner belongs to the wall itself, so the face test drops it; the search
            // keeps a loop from being added twice. What remains is one inner loop on each of the
            // two flat faces.
            if (far->GetFace() != f && std::find(rims.begin(), rims.end(), far) == rims.end()) rims.push_back(far);
        }
    }
    ASSERT_EQ(rims.size(), 2u);
    ASSERT_EQ(h.brep->RemoveFaces(wall), IW_SUCCESS);
    // With the wall gone, the rims are still inner loops of the flat faces. Deleting them fills
    // the openings, and without this step the body would not be closed.
    for (IwLoop* l : rims) ASSERT_EQ(l->GetFace()->DeleteInnerLoop(l), IW_SUCCESS);

    for (const char* name : {"edited.brep", "edited.step"}) {
        SCOPED_TRACE(name);
        const std::string path = fixtures::TempPath(name);
        std::string error;
        ASSERT_EQ(IwWriteBrepFile(*h.brep, path, error), IW_SUCCESS) << error;
        IwContext context;
        IwBrep* again = ReadBrep(context, path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetNumFaces(), 6u);
        EXPECT_EQ(again->GetNumEdges(), 12u);
        EXPECT_EQ(again->GetNumVertices(), 8u);
        // The native file has to keep the exact structure. The STEP file is held to the counts,
        // validity and volume checked around this line.
        if (std::string(name).find(".brep") != std::string::npos) {
            EXPECT_EQ(Structure(*again), Structure(*h.brep));
        }
        const TopoDS_Shape solid = OcctBrepBridge::ShapeFromBrep(*again);
        EXPECT_TRUE(fixtures::IsValid(solid));
        // The volume is compared with that of the block without a hole, so a hole that survived
        // the edit or the file would show up here. The tolerance is relative, one part in a
        // million.
        EXPECT_NEAR(fixtures::Volume(solid), fixtures::kBlockVolume, 1e-6 * fixtures::kBlockVolume);
        delete again;
    }
}

TEST(IwFileIOTest, StepAndIgesFilesBecomeBreps) {
    const TopoDS_Shape shape = fixtures::BlockWithThroughHole();
    BrepHolder h(shape);
    // The upper-case short extension checks that the format is chosen from the name without regard
    // to case, and that STP counts as STEP.
    const std::string step = fixtures::TempPath("hole.STP");
    std::string error;
    ASSERT_EQ(IwWriteBrepFile(*h.brep, step, error), IW_SUCCESS) << error;
    // Here the format comes from the second argument, 1 for STEP, and not from the name.
    ASSERT_EQ(h.brep->WriteToFile(fixtures::TempPath("hole_kit.step"), 1), IW_SUCCESS);
    const std::string iges = fixtures::TempPath("hole.igs");
    {
        // Init registers the IGES translator and its settings and has to run before the writer is
        // made. The writer then uses millimetres and B-rep mode, and ComputeModel has to follow
        // AddShape so that the file is complete when it is written.
        IGESControl_Controller::Init();
        IGESControl_Writer writer("MM", 1);
        writer.AddShape(shape);
        writer.ComputeModel();
        ASSERT_TRUE(writer.Write(iges.c_str()));
    }
    for (const std::string& path : {step, fixtures::TempPath("hole_kit.step"), iges}) {
        SCOPED_TRACE(path);
        IwContext context;
        IwBrep* brep = ReadBrep(context, path);
        ASSERT_NE(brep, nullptr);
        EXPECT_EQ(brep->GetNumFaces(), 7u);
        const TopoDS_Shape back = OcctBrepBridge::ShapeFromBrep(*brep);
        // The area is summed face by face, which works whether the faces come back as a solid, a
        // shell or loose. It is compared with the area of the shape the files were made from, to
        // one part in ten thousand.
        double area = 0.0;
        for (TopExp_Explorer it(back, TopAbs_FACE); it.More(); it.Next()) {
            GProp_GProps props;
            BRepGProp::SurfaceProperties(it.Current(), props);
            area += props.Mass();
        }
        GProp_GProps props;
        BRepGProp::SurfaceProperties(shape, props);
        EXPECT_NEAR(area, props.Mass(), 1e-4 * props.Mass());
        delete brep;
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
}

// A rectangle in the plane z = 5 (four lines) and a circle, as loose edges.
TopoDS_Shape EdgesOnly() {
    // The edges are built from points, so each has end vertices of its own and neighbouring lines
    // share none. The compound keeps them in the order in which they are added, and the test of
    // curve order relies on that.
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    const gp_Pnt corners[4] = {gp_Pnt(0, 0, 5), gp_Pnt(4, 0, 5), gp_Pnt(4, 3, 5), gp_Pnt(0, 3, 5)};
    // The remainder closes the rectangle: for i = 3 the next corner is (3 + 1) % 4 = 0, so the
    // last line runs from (0, 3, 5) back to (0, 0, 5).
    for (int i = 0; i < 4; ++i) builder.Add(compound, BRepBuilderAPI_MakeEdge(corners[i], corners[(i + 1) % 4]).Edge());
    // The circle lies in the plane z = 0 around (10, 0, 0). With radius 2 it starts and ends at
    // (10 + 2, 0, 0) = (12, 0, 0).
    builder.Add(compound,
                BRepBuilderAPI_MakeEdge(GC_MakeCircle(gp_Ax2(gp_Pnt(10, 0, 0), gp::DZ()), 2.0).Value()).Edge());
    return compound;
}

TEST(IwFileIOTest, EdgeFilesBecomeCurvesInFileOrder) {
    const std::string source = fixtures::TempPath("edges.brep");
    ASSERT_TRUE(BRepTools::Write(EdgesOnly(), source.c_str()));
    IwContext context;
    IwBrep* brep = nullptr;
    IwTA<IwCurve*> curves;
    std::string error;
    ASSERT_EQ(IwReadModelFile(context, source, brep, curves, error), IW_SUCCESS) << error;
    // A file with edges but no faces gives curves and leaves the B-rep pointer null.
    EXPECT_EQ(brep, nullptr);
    ASSERT_EQ(curves.GetSize(), 5u);
    const std::vector<IwVector3d> ends = Ends(curves);
    // Two points for each of the five curves: the end of each line is the start of the next, and
    // the closed circle gives (12, 0, 0) twice.
    const std::vector<IwVector3d> expected = {{0, 0, 5}, {4, 0, 5}, {4, 0, 5}, {4, 3, 5},  {4, 3, 5},
                                              {0, 3, 5}, {0, 3, 5}, {0, 0, 5}, {12, 0, 0}, {12, 0, 0}};
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_LT(ends[i].DistanceBetween(expected[i]), 1e-9) << i;

    // Written back through the kit and read again: the same curves in the same order.
    for (const char* name : {"curves.brep", "curves.step"}) {
        SCOPED_TRACE(name);
        const std::string path = fixtures::TempPath(name);
        // The curves first read serve as the source for both files, so they stay alive until after
        // the loop.
        ASSERT_EQ(IwWriteCurvesFile(curves, path, error), IW_SUCCESS) << error;
        IwTA<IwCurve*> again;
        ASSERT_EQ(IwReadModelFile(context, path, brep, again, error), IW_SUCCESS) << error;
        EXPECT_EQ(brep, nullptr);
        const std::vector<IwVector3d> endsAgain = Ends(again);
        // Asserted, because the next line indexes both lists by the size of the first.
        ASSERT_EQ(endsAgain.size(), ends.size());
        // The tolerance is 1e-7 here, looser than the 1e-9 of the first read, and it covers the
        // STEP file as well.
        for (size_t i = 0; i < ends.size(); ++i) EXPECT_LT(endsAgain[i].DistanceBetween(ends[i]), 1e-7) << i;
        DeleteCurves(again);
    }
    DeleteCurves(curves);
    EXPECT_EQ(context.GetLiveObjectCount(), 0u);
}

// Each row feeds the reader one kind of bad input and checks the status, the wording of the
// message, and that nothing is handed out, printed or left alive in the context.
TEST(IwFileIOTest, FilesThatCannotBeReadGiveAClearError) {
    // A folder whose name ends in .brep: the extension is accepted, so the refusal has to come
    // from the check that the path is a regular file.
    const std::string dir = fixtures::TempPath("a_folder.brep");
    std::filesystem::create_directories(dir);
    WriteText(fixtures::TempPath("garbage.brep"), "this is no shape\n");
    WriteText(fixtures::TempPath("garbage.step"), "ISO-10303-21;\nnonsense\n");
    WriteText(fixtures::TempPath("garbage.igs"), "x\n");
    WriteText(fixtures::TempPath("empty.brep"), "");
    // The header is right, but the text stops inside the table of locations that it announces.
    WriteText(fixtures::TempPath("truncated.brep"), "CASCADE Topology V3, (c) Open Cascade\nLocations 1\n1\n");
    WriteText(fixtures::TempPath("model.txt"), "text");
    {
        BRep_Builder builder;
        TopoDS_Compound onlyVertex;
        builder.MakeCompound(onlyVertex);
        // This is a well-formed BRep file that holds a single vertex. Parsing it succeeds, and the
        // refusal comes from finding neither faces nor curves in it.
        builder.Add(onlyVertex, BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex());
        ASSERT_TRUE(BRepTools::Write(onlyVertex, fixtures::TempPath("vertex.brep").c_str()));
    }
    struct Row {
        std::string path;
        // An extension the reader doesn't know is a bad argument, even though model.txt exists.
        // The other rows are generic errors, and the reason text tells them apart.
        IwStatus status;
        std::string reason;
    };
    const std::vector<Row> rows = {
        {fixtures::TempPath("missing.brep"), IW_ERR_GENERIC, "no such file"},
        {fixtures::TempPath("missing.step"), IW_ERR_GENERIC, "no such file"},
        {dir, IW_ERR_GENERIC, "not a regular file"},
        {fixtures::TempPath("garbage.brep"), IW_ERR_GENERIC, "not a valid BRep file"},
        {fixtures::TempPath("empty.brep"), IW_ERR_GENERIC, "not a valid BRep file"},
        {fixtures::TempPath("truncated.brep"), IW_ERR_GENERIC, "not a valid BRep file"},
        {fixtures::TempPath("garbage.step"), IW_ERR_GENERIC, "not a valid STEP file"},
        {fixtures::TempPath("garbage.igs"), IW_ERR_GENERIC, "IGES"},
        {fixtures::TempPath("model.txt"), IW_ERR_BAD_ARGUMENT, "unknown file type"},
        {fixtures::TempPath("vertex.brep"), IW_ERR_GENERIC, "holds no faces and no curves"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        IwContext context;
        IwBrep* brep = nullptr;
        IwTA<IwCurve*> curves;
        std::string error;
        // Open CASCADE's readers tend to report to standard output, so the output is captured
        // around the call. The check inside the capture is an EXPECT, so a wrong status can't
        // leave the function with the capture still open.
        testing::internal::CaptureStdout();
        EXPECT_EQ(IwReadModelFile(context, row.path, brep, curves, error), row.status);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(brep, nullptr);
        EXPECT_EQ(curves.GetSize(), 0u);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the prefix and the quoted path.
        EXPECT_EQ(error.rfind("Cannot read \"" + row.path + "\": ", 0), 0u) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
    // The kit's own reader says the same.
    IwContext context;
    IwBrep* brep = nullptr;
    std::string error;
    EXPECT_EQ(IwBrep::ReadFromFile(context, fixtures::TempPath("missing.brep"), brep, &error), IW_ERR_GENERIC);
    EXPECT_NE(error.find("no such file"), std::string::npos);
    const std::string edgesOnly = fixtures::TempPath("edges_only.brep");
    ASSERT_TRUE(BRepTools::Write(EdgesOnly(), edgesOnly.c_str()));
    // IwReadModelFile accepts a file of loose edges and returns curves. ReadFromFile can return
    // only a B-rep, so it refuses the same content.
    EXPECT_EQ(IwBrep::ReadFromFile(context, edgesOnly, brep, &error), IW_ERR_GENERIC);
    EXPECT_NE(error.find("holds no faces"), std::string::npos) << error;
    EXPECT_EQ(brep, nullptr);
}

TEST(IwFileIOTest, FilesThatCannotBeWrittenGiveAClearError) {
    BrepHolder h(fixtures::Block());
    const std::string noFolder = fixtures::TempPath("no/such/folder/part.brep");
    std::string error;
    EXPECT_EQ(IwWriteBrepFile(*h.brep, noFolder, error), IW_ERR_GENERIC);
    // The whole message is compared here, not just a part of it, so a change of wording in the kit
    // has to be made here too.
    EXPECT_EQ(error, "Cannot write \"" + noFolder + "\": the file cannot be written");
    // IGES can be read but not written, so this extension is refused as an unknown type when
    // writing.
    EXPECT_EQ(IwWriteBrepFile(*h.brep, fixtures::TempPath("part.igs"), error), IW_ERR_BAD_ARGUMENT);
    EXPECT_NE(error.find("unknown file type"), std::string::npos);
    EXPECT_EQ(h.brep->WriteToFile(noFolder), IW_ERR_GENERIC);
    // The path is fine here; it is the format number 2 that is refused, as only 0 and 1 are used
    // for BRep and STEP.
    EXPECT_EQ(h.brep->WriteToFile(fixtures::TempPath("part.brep"), 2), IW_ERR_BAD_ARGUMENT);

    // overwrite 0 keeps an existing file.
    const std::string kept = fixtures::TempPath("kept.brep");
    WriteText(kept, "old");
    // The refused write must leave the 3 bytes of "old" in place. The same call with overwrite 1
    // then replaces them, which shows that the flag alone caused the refusal.
    EXPECT_EQ(h.brep->WriteToFile(kept, 0, 0), IW_ERR_GENERIC);
    EXPECT_EQ(std::filesystem::file_size(kept), 3u);
    EXPECT_EQ(h.brep->WriteToFile(kept, 0, 1), IW_SUCCESS);
    EXPECT_GT(std::filesystem::file_size(kept), 3u);

    IwTA<IwCurve*> withNull;
    // A null entry is refused as a bad argument, and the message names its index, counted from 0.
    withNull.Add(nullptr);
    EXPECT_EQ(IwWriteCurvesFile(withNull, fixtures::TempPath("c.brep"), error), IW_ERR_BAD_ARGUMENT);
    EXPECT_NE(error.find("curve 0"), std::string::npos);
}

TEST(IwFileIOTest, TriangulationIsWrittenOnlyWhenAskedFor) {
    BrepHolder h(fixtures::BlockWithThroughHole());
    struct Row {
        int withTriangulation;
        double deflection;
        bool expectMesh;
    };
    // A mesh is written only if the flag is set and the deflection is above zero: {1, 0.5} gives
    // meshed faces, while {0, 0.5} and {1, 0.0} give none. The three rows overwrite one file.
    for (const Row& row : std::vector<Row>{{0, 0.5, false}, {1, 0.5, true}, {1, 0.0, false}}) {
        const std::string path = fixtures::TempPath("meshed.brep");
        ASSERT_EQ(h.brep->WriteToFile(path, 0, 1, row.withTriangulation, row.deflection), IW_SUCCESS);
        TopoDS_Shape read;
        BRep_Builder builder;
        // The file is read with Open CASCADE directly, so the count shows what the file holds and
        // not what the kit's reader makes of it.
        ASSERT_TRUE(BRepTools::Read(read, path.c_str(), builder));
        int meshed = 0;
        for (TopExp_Explorer it(read, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location location;
            meshed += BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull() ? 0 : 1;
        }
        // The block with its hole has 7 faces (6 and the wall), and either all of them carry a
        // mesh or none does, so a partly meshed file fails as well.
        EXPECT_EQ(meshed, row.expectMesh ? 7 : 0) << row.withTriangulation << " " << row.deflection;
    }
    // The B-rep's own faces were not meshed.
    for (IwFace* f : Faces(*h.brep)) {
        // Open CASCADE stores a triangulation on the face's shared data, so a writer that meshed
        // the body's own faces would leave it there after the call. The second row did ask for a
        // mesh, so this check has something to catch.
        TopLoc_Location location;
        EXPECT_TRUE(BRep_Tool::Triangulation(OcctBrepBridge::FaceOf(*f), location).IsNull());
    }
}

TEST(IwFileIOTest, ReadersPrintNothingAndServeSeveralThreads) {
    BrepHolder h(fixtures::BlockWithBlindPocket());
    const std::string step = fixtures::TempPath("threads.step");
    std::string error;
    // The capture starts before the file is written, so output from the writer would fail the
    // check as well as output from the reader.
    testing::internal::CaptureStdout();
    ASSERT_EQ(IwWriteBrepFile(*h.brep, step, error), IW_SUCCESS) << error;
    {
        IwContext context;
        delete ReadBrep(context, step);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    constexpr int kThreads = 4;
    // Sized before the threads start and never resized after that. Each thread adds only to its
    // own element, so no lock is needed.
    std::vector<int> faces(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index t is captured by value because the loop changes it while the threads run. The
        // rest is captured by reference, which is sound because those variables outlive the joins
        // below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                // Each round has its own context, B-rep and message, so the threads share just the
                // file and whatever state the reader keeps.
                IwContext context;
                IwBrep* brep = nullptr;
                IwTA<IwCurve*> curves;
                std::string message;
                if (IwReadModelFile(context, step, brep, curves, message) == IW_SUCCESS && brep != nullptr)
                    faces[t] += static_cast<int>(brep->GetNumFaces());
                else
                    ADD_FAILURE() << message;
                delete brep;
            }
        });
    }
    // Every thread has to be joined before its count is read, and before the vector of threads is
    // destroyed, as destroying a joinable thread ends the program.
    for (std::thread& t : threads) t.join();
    // The pocketed block has 11 faces: 6 of the block, 4 pocket walls and the floor. Three rounds
    // add up to 33 per thread; a failed read would leave the sum short.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faces[t], 3 * 11) << t;
}

// Binary mode again, so that a damaged copy differs from the original by its damage and not by
// converted line endings.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IwFileIOTest, DamagedFilesNeverCrashOrHangTheReader) {
    // Real-looking models in every format the kit reads: a block with a round through
    // hole (a seam) written with its display mesh, the turned shaft (groove, step,
    // fillet) as STEP and as IGES, a pocketed block as plain BRep, and loose edges.
    std::vector<std::string> originals;
    {
        BrepHolder hole(fixtures::BlockWithThroughHole());
        originals.push_back(fixtures::TempPath("damaged_hole.brep"));
        // Flag 1 with deflection 0.5 puts the display mesh into the file, so the damage can also
        // hit the triangulation part of the format.
        ASSERT_EQ(hole.brep->WriteToFile(originals.back(), 0, 1, 1, 0.5), IW_SUCCESS);
        BrepHolder shaft(solids::TurnedShaft());
        originals.push_back(fixtures::TempPath("damaged_shaft.step"));
        ASSERT_EQ(shaft.brep->WriteToFile(originals.back(), 1), IW_SUCCESS);
        originals.push_back(fixtures::TempPath("damaged_shaft.igs"));
        IGESControl_Controller::Init();
        IGESControl_Writer writer("MM", 1);
        writer.AddShape(solids::TurnedShaft());
        writer.ComputeModel();
        ASSERT_TRUE(writer.Write(originals.back().c_str()));
        originals.push_back(fixtures::TempPath("damaged_pocket.brep"));
        ASSERT_TRUE(BRepTools::Write(fixtures::BlockWithBlindPocket(), originals.back().c_str()));
        originals.push_back(fixtures::TempPath("damaged_edges.brep"));
        ASSERT_TRUE(BRepTools::Write(EdgesOnly(), originals.back().c_str()));
    }
    int refused = 0;
    int read = 0;
    int crashedChildren = 0;  // reads that Open CASCADE's reader ended with a fault
    for (const std::string& original : originals) {
        const std::string text = ReadText(original);
        // A very short original would yield hardly any useful copies, so this stops the test
        // before it passes on nearly empty files.
        ASSERT_GT(text.size(), 500u) << original;
        // The copy keeps the original's extension, because the reader picks the format by it. With
        // another one the damage would not reach the right parser.
        const std::string extension = std::filesystem::path(original).extension().string();
        for (const auto& [what, damaged] : solids::DamagedCopies(text)) {
            SCOPED_TRACE(original + ", " + what);
            // The copies of one format share a name and overwrite each other, so the trace, not
            // the path, tells which damage a failure belongs to.
            const std::string path = fixtures::TempPath("damaged_copy" + extension);
            WriteText(path, damaged);
            IwContext context;
            IwBrep* brep = nullptr;
            IwTA<IwCurve*> curves;
            std::string error;
            testing::internal::CaptureStdout();
            // Either outcome is accepted for a damaged file. What is checked is that the result is
            // consistent: a model on success, or null, no curves and a message with the usual
            // prefix on refusal.
            const IwStatus status = IwReadModelFile(context, path, brep, curves, error);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            if (status == IW_SUCCESS) {
                // Harmless damage (a digit of a coordinate, a comment): a model comes back.
                EXPECT_TRUE(brep != nullptr || curves.GetSize() > 0);
                ++read;
            } else {
                EXPECT_EQ(brep, nullptr);
                EXPECT_EQ(curves.GetSize(), 0u);
                EXPECT_EQ(error.rfind("Cannot read \"" + path + "\": ", 0), 0u) << error;
                // Refused by the reader itself, never by running out of time.
                EXPECT_EQ(error.find("did not finish"), std::string::npos) << error;
                ++refused;
                // A message with these words means that the child process doing the read was ended
                // by a signal. Such a read still counts as refused, so crashedChildren is a part
                // of refused.
                if (error.find("with signal") != std::string::npos) ++crashedChildren;
            }
            // This runs after success and refusal alike: deleting null does nothing, and an empty
            // array has no curves to free.
            delete brep;
            DeleteCurves(curves);
            EXPECT_EQ(context.GetLiveObjectCount(), 0u);
        }
    }
    // Most cuts and many flips are refused; some flips hit nothing that matters; and
    // some of these copies crash Open CASCADE's readers, which only their child feels.
    EXPECT_GT(refused, 60);
    EXPECT_GT(read, 0);
    EXPECT_GT(crashedChildren, 0);
    std::printf("%d damaged copies refused (%d by a reader's fault), %d read\n", refused, crashedChildren, read);
}

}  // namespace
