// The reading child: a shape comes back exactly, and a reader that faults, hangs or
// fails ends only the child, with a reason.
#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include <BRep_Tool.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp_Explorer.hxx>
#include <gtest/gtest.h>

#include "OcctReadInChild.h"
#include "TopologyFixtures.h"

namespace {

constexpr double kNoMemoryLimit = 1e18;

TEST(OcctReadInChildTest, TheChildsShapeComesBackExactly) {
    const TopoDS_Shape made = fixtures::BlockWithThroughHole();
    TopoDS_Shape shape;
    std::string reason;
    const OcctShapeReader read = [&](TopoDS_Shape& out, std::string&) {
        out = made;
        return true;
    };
    ASSERT_TRUE(OcctReadInChild(read, 10.0, kNoMemoryLimit, shape, reason)) << reason;
    EXPECT_TRUE(reason.empty());
    EXPECT_FALSE(shape.IsSame(made));  // a shape of this process, not the child's
    EXPECT_EQ(fixtures::Count(shape, TopAbs_FACE), 7);
    EXPECT_TRUE(fixtures::IsValid(shape));
    EXPECT_DOUBLE_EQ(fixtures::Volume(shape), fixtures::Volume(made));
    // Every vertex at exactly the same place (the binary format keeps all digits).
    TopExp_Explorer a(made, TopAbs_VERTEX);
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

TEST(OcctReadInChildTest, AFaultAHangOrAFailureEndsOnlyTheChild) {
    struct Row {
        const char* name;
        OcctShapeReader read;
        double timeLimit;
        std::string reason;
    };
    const pid_t self = ::getpid();
    const std::vector<Row> rows = {
        {"null pointer",
         [](TopoDS_Shape&, std::string&) {
             volatile int* nowhere = nullptr;
             return *nowhere == 1;
         },
         10.0, "signal 11"},
        {"abort", [](TopoDS_Shape&, std::string&) -> bool { ::abort(); }, 10.0, "signal 6"},
        {"endless loop",
         [](TopoDS_Shape&, std::string&) {
             for (volatile bool forever = true; forever;) {
             }
             return true;
         },
         0.5, "did not finish within"},
        {"reader's own failure",
         [](TopoDS_Shape&, std::string& why) {
             why = "no shape in there";
             return false;
         },
         10.0, "no shape in there"},
        {"Open CASCADE exception",
         [](TopoDS_Shape&, std::string&) -> bool { throw Standard_ConstructionError("bad table"); }, 10.0,
         "Standard_ConstructionError"},
        {"standard exception", [](TopoDS_Shape&, std::string&) -> bool { throw std::runtime_error("broken"); },
         10.0, "broken"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TopoDS_Shape shape = fixtures::Block();
        std::string reason;
        EXPECT_FALSE(OcctReadInChild(row.read, row.timeLimit, kNoMemoryLimit, shape, reason));
        EXPECT_TRUE(shape.IsNull());
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
        EXPECT_EQ(::getpid(), self);  // still here
    }
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(OcctReadInChildTest, AReaderThatTakesMemoryWithoutEndIsStopped) {
    TopoDS_Shape shape;
    std::string reason;
    const OcctShapeReader read = [](TopoDS_Shape&, std::string&) {
        std::vector<std::vector<char>> blocks;
        for (;;) blocks.emplace_back(std::size_t{1} << 26, 'x');  // 64 MB at a time, touched
        return true;
    };
    // 256 MB of new address space: the child ends (std::bad_alloc) long before the
    // machine notices.
    EXPECT_FALSE(OcctReadInChild(read, 30.0, 256.0 * 1024 * 1024, shape, reason));
    EXPECT_NE(reason.find("bad_alloc"), std::string::npos) << reason;
}
#endif

TEST(OcctReadInChildTest, SeveralThreadsReadAtOnce) {
    constexpr int kThreads = 4;
    std::vector<int> faces(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&faces, t] {
            const TopoDS_Shape made = fixtures::BlockWithBlindPocket();
            const OcctShapeReader read = [&](TopoDS_Shape& out, std::string&) {
                out = made;
                return true;
            };
            TopoDS_Shape shape;
            std::string reason;
            if (OcctReadInChild(read, 20.0, kNoMemoryLimit, shape, reason))
                faces[static_cast<std::size_t>(t)] = fixtures::Count(shape, TopAbs_FACE);
        });
    for (std::thread& thread : threads) thread.join();
    for (int count : faces) EXPECT_EQ(count, fixtures::Count(fixtures::BlockWithBlindPocket(), TopAbs_FACE));
}

}  // namespace
