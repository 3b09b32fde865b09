// The reading child: a shape comes back exactly, and a reader that fails, runs out
// of time or out of memory ends only the child, with a reason.
#include <unistd.h>

#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>

#include "OcctReadInChild.h"
#include "TopologyFixtures.h"

namespace {

constexpr double kNoMemoryLimit = 1e18;

TEST(OcctReadInChildTest, TheChildsShapeComesBackExactly) {
    const std::string path = fixtures::TempPath("child_hole.brep");
    ASSERT_TRUE(BRepTools::Write(fixtures::BlockWithThroughHole(), path.c_str()));
    TopoDS_Shape here;
    BRep_Builder builder;
    ASSERT_TRUE(BRepTools::Read(here, path.c_str(), builder));

    TopoDS_Shape shape;
    std::string reason;
    ASSERT_TRUE(OcctReadInChild(OcctFileFormat::Brep, path, 20.0, kNoMemoryLimit, shape, reason)) << reason;
    EXPECT_TRUE(reason.empty());
    EXPECT_EQ(fixtures::Count(shape, TopAbs_FACE), 7);
    EXPECT_TRUE(fixtures::IsValid(shape));
    EXPECT_DOUBLE_EQ(fixtures::Volume(shape), fixtures::Volume(here));
    // Every vertex exactly where the same file read in this process puts it.
    TopExp_Explorer a(here, TopAbs_VERTEX);
    TopExp_Explorer b(shape, TopAbs_VERTEX);
    int vertices = 0;
    for (; a.More() && b.More(); a.Next(), b.Next(), ++vertices) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(a.Current()));
        const gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(b.Current()));
        EXPECT_EQ(p.X(), q.X());
        EXPECT_EQ(p.Y(), q.Y());
        EXPECT_EQ(p.Z(), q.Z());
    }
    EXPECT_FALSE(a.More() || b.More());
    EXPECT_GT(vertices, 0);
}

TEST(OcctReadInChildTest, AFailureTheTimeLimitOrTheMemoryLimitEndsOnlyTheChild) {
    const std::string step = fixtures::TempPath("child_pocket.step");
    {
        STEPControl_Writer writer;
        ASSERT_EQ(writer.Transfer(fixtures::BlockWithBlindPocket(), STEPControl_AsIs), IFSelect_RetDone);
        ASSERT_EQ(writer.Write(step.c_str()), IFSelect_RetDone);
    }
    const std::string garbage = fixtures::TempPath("child_garbage.brep");
    std::ofstream(garbage) << "CASCADE Topology V3, (c) Open Cascade\nLocations 3\n1\n";
    struct Row {
        const char* name;
        OcctFileFormat format;
        std::string path;
        double timeLimit;
        double memory;
        std::string reason;  // a part of it
    };
    std::vector<Row> rows = {
        {"the reader's own failure", OcctFileFormat::Brep, garbage, 20.0, kNoMemoryLimit,
         "Cannot read \"" + garbage + "\": not a valid BRep file"},
        // Far less time than a process takes to start.
        {"the time limit", OcctFileFormat::Step, step, 0.001, kNoMemoryLimit, "did not finish within 0.001 s"},
    };
#if !defined(__SANITIZE_ADDRESS__)
    // A few kilobytes of new memory: the STEP reader's first tables do not fit.
    rows.push_back({"the memory limit", OcctFileFormat::Step, step, 20.0, 4096.0, ""});
#endif
    const pid_t self = ::getpid();
    const auto readAll = [&] {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            TopoDS_Shape shape = fixtures::Block();
            std::string reason;
            EXPECT_FALSE(OcctReadInChild(row.format, row.path, row.timeLimit, row.memory, shape, reason));
            EXPECT_TRUE(shape.IsNull());
            EXPECT_FALSE(reason.empty());
            EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
            EXPECT_EQ(::getpid(), self);
        }
        // And the same file read with time and memory to spare.
        TopoDS_Shape shape;
        std::string reason;
        EXPECT_TRUE(OcctReadInChild(OcctFileFormat::Step, step, 20.0, kNoMemoryLimit, shape, reason)) << reason;
        EXPECT_EQ(fixtures::Count(shape, TopAbs_FACE), fixtures::Count(fixtures::BlockWithBlindPocket(), TopAbs_FACE));
    };
    {
        SCOPED_TRACE("one thread: a forked child");
        readAll();
    }
    {
        SCOPED_TRACE("two threads: the executable started again");
        std::thread second(readAll);
        second.join();
    }
}

}  // namespace
