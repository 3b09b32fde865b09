// The calculator's trace log of a rotational contour, as a user gets it: the script
// runner runs a contour script in a process of its own, in a fresh working folder,
// with QEL_TRACE_LEVEL set (or not); the log "RevolvedSolidCalculatorLog.txt" of
// that folder holds the lines of the configured level.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <gp_Ax1.hxx>

namespace {

namespace fs = std::filesystem;

constexpr const char* kLogName = "RevolvedSolidCalculatorLog.txt";

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "contour-trace-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code error;
        if (!m_path.empty()) fs::remove_all(m_path, error);
    }
    const fs::path& Path() const { return m_path; }

  private:
    fs::path m_path;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tube from x = 0 to 10 about the X axis, radii 2 and 5, as a .brep file.
void WriteTube(const fs::path& path) {
    BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 2, 0), gp_Pnt(10, 2, 0), gp_Pnt(10, 5, 0), gp_Pnt(0, 5, 0),
                                       Standard_True);
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    const TopoDS_Shape tube = BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0))).Shape();
    ASSERT_TRUE(BRepTools::Write(tube, path.string().c_str()));
}

struct RunnerRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// Runs `orvant run script.orv` in `folder`, with QEL_TRACE_LEVEL = `level` (unset
// when null), and waits for it.
RunnerRun RunRunner(const fs::path& folder, const char* level) {
    const std::string outPath = (folder / "stdout.txt").string();
    const std::string errPath = (folder / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (level != nullptr)
            setenv("QEL_TRACE_LEVEL", level, 1);
        else
            unsetenv("QEL_TRACE_LEVEL");
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
        execl(ORVANT_PATH, ORVANT_PATH, "run", "script.orv", static_cast<char*>(nullptr));
        _exit(127);
    }
    RunnerRun run;
    if (pid < 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
}

TEST(RotationalContourTrace, TheRunnerWritesTheLogAtTheConfiguredLevel) {
    // Lines of the levels: the curve summary needs 1, progress lines 3, the interval
    // tree's histogram 4.
    const std::vector<std::string> summary = {"Curve approximation finished: "};
    const std::vector<std::string> progress = {"Computed domain interval [0.000; 10.000] along axis (",
                                               "Intersection of axis and solid consists of ", "Created and pushed ",
                                               "Constructed min/max profiles with ",
                                               "Finished calculating revolved solid with curves ("};
    const std::string histogram = "Length histogram:";
    struct Row {
        const char* level;  // null: unset
        bool summaryLines;
        bool progressLines;
    };
    const std::vector<Row> rows = {
        {nullptr, false, false}, {"", false, false}, {"0", false, false}, {"1", true, false}, {"3", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level == nullptr ? "unset" : std::string("\"") + row.level + "\"");
        const TempFolder folder;
        ASSERT_FALSE(folder.Path().empty());
        WriteTube(folder.Path() / "tube.brep");
        std::ofstream(folder.Path() / "script.orv")
            << "tube = load(\"tube.brep\")\n"
               "contour = ZOKH_GetRotationalContour(tube, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.1, 0.01)\n"
               "print(type(contour))\n";
        const RunnerRun run = RunRunner(folder.Path(), row.level);
        ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_FALSE(run.out.empty());
        const fs::path log = folder.Path() / kLogName;
        // The log is made at its first line: below level 1 there is none.
        EXPECT_EQ(fs::exists(log), row.summaryLines) << run.out;
        const std::string text = ReadAll(log);
        for (const std::string& line : summary)
            EXPECT_EQ(text.find(line) != std::string::npos, row.summaryLines) << line << "\n" << text;
        for (const std::string& line : progress)
            EXPECT_EQ(text.find(line) != std::string::npos, row.progressLines) << line << "\n" << text;
        EXPECT_EQ(text.find(histogram), std::string::npos);
    }
}

}  // namespace
