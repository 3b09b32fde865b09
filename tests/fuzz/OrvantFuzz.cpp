// orvant_fuzz: runs generated scripts through the built script runner and reports
// every run that crashed, hung or made a sanitizer speak.
//
//     orvant_fuzz [--orvant PATH] [--scripts N] [--seed S] [--jobs J] [--timeout SECONDS] [--keep DIR]
//
// The scripts call all eleven functions of the plug-in and the runner's built-ins,
// on real-looking models (a turned shaft with a groove, a step and a fillet, a block
// with a round hole, a pocketed block, planar and skew curves, written as BRep, STEP
// and IGES) and on damaged copies of those files, with arguments that are plausible,
// extreme (0, -0, 1e-300, 5e-324, 1e300, the largest double, huge points) or of the
// wrong kind. A run is a failure when it ends with a signal, outlives the time limit
// or prints a sanitizer report; its script is kept (in --keep DIR, default a folder
// in the temporary folder) with the model files, for reproduction (copy the script
// into the models folder and run it there). Exit status 0 when no run failed.
//
// ctest runs a short seeded sample; longer runs are made by hand, for example
// `build-sanitize/tests/fuzz/orvant_fuzz --scripts 2000 --jobs 2`.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Compound.hxx>

#include "DamagedCopies.h"
#include "SolidFixtures.h"

// Handed to posix_spawn unchanged, so whatever the caller exports, sanitizer options included,
// also applies to every run of the script runner.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// ORVANT_PATH is a string supplied by the build, so without --orvant the runner it names is
// tested. The scripts depend on the seed and on the list of model files; the number of jobs and
// the time limit do not change them.
struct Options {
    std::string orvant = ORVANT_PATH;
    int scripts = 200;
    unsigned seed = 1;
    int jobs = 1;
    double timeout = 30.0;
    std::string keep;
};

// ---------------------------------------------------------------------------------
// Model files.

std::string ReadText(const fs::path& path) {
    // Binary mode keeps the bytes as they are, which matters for files that are damaged and
    // written back. A file that cannot be opened reads as an empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends; a process
// started afterwards sees the whole text. An existing file is replaced.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool WriteStep(const TopoDS_Shape& shape, const fs::path& path) {
    // Both steps must answer RetDone. When the transfer fails, the && skips the write, and the
    // caller leaves the name out of the list.
    STEPControl_Writer writer;
    return writer.Transfer(shape, STEPControl_AsIs) == IFSelect_RetDone &&
           writer.Write(path.string().c_str()) == IFSelect_RetDone;
}

bool WriteIges(const TopoDS_Shape& shape, const fs::path& path) {
    // Init sets up the IGES parameters that the writer relies on, so it comes before the writer is
    // built. The 1 selects BRep entities instead of separate trimmed faces, and ComputeModel
    // finishes the model before it is written.
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 1);
    writer.AddShape(shape);
    writer.ComputeModel();
    return writer.Write(path.string().c_str());
}

// Puts the edges in a compound, not in a wire. Edges made from points get their own vertices, so
// neighbours touch in space without sharing a vertex, and code that reads these files has to find
// the chain by position.
TopoDS_Shape Edges(const std::vector<TopoDS_Edge>& edges) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Edge& edge : edges) builder.Add(compound, edge);
    return compound;
}

// A closed planar profile in the XY plane, y >= 0: lines and one arc (a revolution
// profile), and a skew chain off any plane.
TopoDS_Shape PlanarProfile() {
    // The arc runs from c through (12.8, 6.2) to d. The circle through these three points has its
    // centre at (9.9, 9.1) and a radius of about 4.10, so the arc leaves the line b-c at roughly
    // 1.4 degrees instead of tangentially. The edge from f back to a lies on the X axis.
    const gp_Pnt a(0, 0, 0), b(0, 5, 0), c(10, 5, 0), d(14, 9, 0), e(20, 9, 0), f(20, 0, 0);
    return Edges({BRepBuilderAPI_MakeEdge(a, b).Edge(), BRepBuilderAPI_MakeEdge(b, c).Edge(),
                  BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(c, gp_Pnt(12.8, 6.2, 0), d).Value()).Edge(),
                  BRepBuilderAPI_MakeEdge(d, e).Edge(), BRepBuilderAPI_MakeEdge(e, f).Edge(),
                  BRepBuilderAPI_MakeEdge(f, a).Edge()});
}

TopoDS_Shape SkewChain() {
    return Edges({BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(3, 1, 2)).Edge(),
                  BRepBuilderAPI_MakeEdge(gp_Pnt(3, 1, 2), gp_Pnt(5, -2, 7)).Edge()});
}

// Writes the models and their damaged copies into `folder`; answers the file names
// (good ones first) and how many are good.
std::vector<std::string> WriteModels(const fs::path& folder, std::size_t& good) {
    std::vector<std::string> names;
    // Only files that were really written are listed, so a failed export shortens the list and no
    // script names a missing model.
    const auto add = [&](const std::string& name, bool written) {
        if (written) names.push_back(name);
    };
    // This block is meshed before it is written, so hole.brep carries a triangulation next to the
    // exact geometry. The mesher stores its result in the faces of the shape, and its own object
    // can be dropped at once.
    TopoDS_Shape meshed = solids::BlockWithThroughHole();
    BRepMesh_IncrementalMesh(meshed, 0.5);
    add("shaft.brep", BRepTools::Write(solids::TurnedShaft(), (folder / "shaft.brep").string().c_str()));
    add("shaft.step", WriteStep(solids::TurnedShaft(), folder / "shaft.step"));
    add("shaft.igs", WriteIges(solids::TurnedShaft(), folder / "shaft.igs"));
    add("hole.brep", BRepTools::Write(meshed, (folder / "hole.brep").string().c_str()));
    add("pocket.stp", WriteStep(solids::BlockWithBlindPocket(), folder / "pocket.stp"));
    add("slot.iges", WriteIges(solids::BlockWithSlot(), folder / "slot.iges"));
    add("profile.brep", BRepTools::Write(PlanarProfile(), (folder / "profile.brep").string().c_str()));
    add("profile.step", WriteStep(PlanarProfile(), folder / "profile.step"));
    add("skew.brep", BRepTools::Write(SkewChain(), (folder / "skew.brep").string().c_str()));
    // Fixes the border in the list: indices below it are good models, those from it on are damaged
    // copies. The generator relies on this order.
    good = names.size();
    // The loop runs to the fixed count, not to names.size(), because the list grows inside it. For
    // the same reason the path is a copy and not a reference into the list, which push_back may
    // move.
    for (std::size_t i = 0; i < good; ++i) {
        const fs::path original = folder / names[i];
        int k = 0;
        // The damage seed depends only on the position of the file, 100 for the first and 101 for
        // the second, and not on --seed.
        for (const auto& copy : solids::DamagedCopies(ReadText(original), 100 + static_cast<unsigned>(i))) {
            // The name tells the model and the number of the copy: damaged0_0.brep is the first
            // copy of the first file. The extension stays, so a copy is still offered as a file of
            // its own format.
            const std::string name =
                "damaged" + std::to_string(i) + "_" + std::to_string(k++) + original.extension().string();
            WriteText(folder / name, copy.second);
            names.push_back(name);
        }
    }
    return names;
}

// ---------------------------------------------------------------------------------
// Scripts.

class Generator {
  public:
    // Keeps a reference to the file list, so the list must outlive the generator and must not
    // change while scripts are made.
    Generator(unsigned seed, const std::vector<std::string>& files, std::size_t good)
        : m_random(seed), m_files(files), m_good(good) {}

    // Builds one script from top to bottom and records each name it assigns, so later lines can
    // use the results of earlier ones. The lists start empty each time because every script runs
    // in a process of its own, while the random state carries on from script to script.
    std::string Script() {
        std::ostringstream script;
        m_vars.clear();
        m_breps.clear();
        m_curves.clear();
        // One script in five loads a damaged copy first (which must end the run with
        // exit status 2 at once); the others load good models only.
        if (Chance(0.2)) script << "d = load(\"" << m_files[m_good + Pick(m_files.size() - m_good)] << "\")\n";
        // Between one and three good models, assigned to m0, m1 and m2. Each name goes into the
        // list of all variables and into the one for its kind.
        const int loads = 1 + Pick(3);
        for (int i = 0; i < loads; ++i) {
            const std::string& file = m_files[Pick(m_good)];
            const std::string var = "m" + std::to_string(i);
            script << var << " = load(\"" << file << "\")\n";
            m_vars.push_back(var);
            (IsCurveFile(file) ? m_curves : m_breps).push_back(var);
        }
        // Needs a solid model: with only curve files loaded, no f is assigned, and Ids() then
        // finds none to use. The same holds for e below.
        if (!m_breps.empty() && Chance(0.6)) {
            script << "f = faces(" << OneOf(m_breps) << ")\n";
            m_vars.push_back("f");
        }
        if (!m_breps.empty() && Chance(0.4)) {
            script << "e = edges(" << OneOf(m_breps) << ")\n";
            m_vars.push_back("e");
        }
        const int calls = 1 + Pick(4);
        for (int i = 0; i < calls; ++i) {
            const std::string var = "r" + std::to_string(i);
            // Reset for each call, since Call() only ever sets it to true.
            bool curves = false;
            script << var << " = " << Call(curves) << "\n";
            // Printing makes the runner walk through the whole answer, so a damaged result can
            // show up here even when the call itself came back.
            script << "print(" << var << ")\n";
            m_vars.push_back(var);
            // An answer expected to be curves can feed a later call, for example r0 from a contour
            // function as the input of a line and arc conversion in r1. Whether the call will
            // succeed is not known here.
            if (curves) m_curves.push_back(var);
        }
        if (Chance(0.3))
            script << "save(" << Var() << ", \"out" << Pick(3) << (Chance(0.5) ? ".brep" : ".step") << "\")\n";
        // The number is drawn anew, so the file may well be one this script did not save: saving
        // out2.step and loading out0.brep is a normal outcome. As the last line, x is not recorded
        // for further use.
        if (Chance(0.2)) script << "x = load(\"out" << Pick(3) << ".brep\")\n";
        return script.str();
    }

  private:
    // Answers an index from 0 to n - 1. For n = 0 the upper bound n - 1 would wrap round to the
    // largest size_t, hence the separate case; indexing with that 0 still needs a non-empty list.
    std::size_t Pick(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }
    // True with probability p. Each call uses up random numbers, so adding, removing or moving one
    // changes everything generated after it for the same seed.
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    template <class T>
    const T& OneOf(const std::vector<T>& items) {
        return items[Pick(items.size())];
    }
    // Goes by the start of the file name: rfind with position 0 matches only there. A new curve
    // model in WriteModels needs one of these prefixes, or its variable is handed out as a solid.
    static bool IsCurveFile(const std::string& file) {
        return file.rfind("profile", 0) == 0 || file.rfind("skew", 0) == 0;
    }
    // A variable: mostly of the kind asked for, now and then any.
    std::string Var() { return m_vars.empty() ? "VOID" : OneOf(m_vars); }
    // One time in ten, and whenever no solid is loaded, this falls back to any variable, so the
    // functions also meet curves, id lists and earlier answers where they expect a solid.
    std::string Brep() { return m_breps.empty() || Chance(0.1) ? Var() : OneOf(m_breps); }
    std::string Curves() { return m_curves.empty() || Chance(0.1) ? Var() : OneOf(m_curves); }

    // Literals at the edges of number handling. Among them, 4294967297 is 2^32 + 1 and would
    // become 1 if cut to 32 bits, -2147483649 is one below the smallest 32-bit integer, and
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly.
    std::string Extreme() {
        static const std::vector<std::string> values = {"0",
                                                        "-0",
                                                        "1",
                                                        "-1",
                                                        "1e-300",
                                                        "-1e-300",
                                                        "5e-324",
                                                        "1e300",
                                                        "-1e300",
                                                        "1.7976931348623157e308",
                                                        "-1.7976931348623157e308",
                                                        "2.2250738585072014e-308",
                                                        "1e-7",
                                                        "1e-12",
                                                        "1e15",
                                                        "4294967297",
                                                        "-2147483649",
                                                        "9007199254740993",
                                                        "0.5",
                                                        "3"};
        return OneOf(values);
    }
    // A number: plausible for the role most of the time, extreme otherwise.
    std::string Number(const std::vector<std::string>& plausible) { return Chance(0.6) ? OneOf(plausible) : Extreme(); }
    // Serves for positions and for directions alike, so the zero vector and the very short {0, 0,
    // 0.000001} also turn up as axes. In three cases of ten, each coordinate is an extreme value
    // drawn separately.
    std::string Point() {
        static const std::vector<std::string> points = {"{0, 0, 0}", "{1, 0, 0}", "{0, 1, 0}",
                                                        "{0, 0, 1}", "{1, 2, 2}", "{0, 0, 0.000001}"};
        if (Chance(0.7)) return OneOf(points);
        return "{" + Extreme() + ", " + Extreme() + ", " + Extreme() + "}";
    }
    // Origin, axis and second vector of a contour; the plane frame of a conversion.
    std::string Axis() {
        // Three arguments in one string, already separated by commas. The fixed choice is a
        // right-angled frame at the origin; the free choice may be parallel, zero or huge.
        return Chance(0.6) ? "{0, 0, 0}, {1, 0, 0}, {0, 1, 0}" : Point() + ", " + Point() + ", " + Point();
    }
    // The brackets turn the same three points into a single list argument.
    std::string Frame() { return "[" + Axis() + "]"; }
    // An argument of the wrong kind, or a value of the right kind that names nothing.
    std::string Odd() {
        static const std::vector<std::string> odd = {"VOID", "\"text\"", "[]",     "[[1, 2], [3]]", "{1, 2, 3}",
                                                     "-5",   "1e300",    "[VOID]", "[\"a\", 1]"};
        return OneOf(odd);
    }
    std::string Ids() {
        // f and e are used only when this script has assigned them, which the search in m_vars
        // makes sure of.
        if (Chance(0.5) && std::find(m_vars.begin(), m_vars.end(), "f") != m_vars.end()) return "f";
        if (Chance(0.3) && std::find(m_vars.begin(), m_vars.end(), "e") != m_vars.end()) return "e";
        std::string list = "[";
        const int n = static_cast<int>(Pick(4));
        // A literal list of none to three ids between 1 and 120. They are drawn without looking at
        // the model, so they may name nothing in it, and the same id can appear twice.
        for (int i = 0; i < n; ++i) list += (i ? ", " : "") + std::to_string(1 + Pick(120));
        return list + "]";
    }
    std::string Entity() { return Chance(0.5) ? Brep() : Curves(); }
    // Either a single variable or a list of none to three of them, in which solids and curves can
    // be mixed.
    std::string Entities() {
        if (Chance(0.5)) return Entity();
        std::string list = "[";
        const int n = static_cast<int>(Pick(4));
        for (int i = 0; i < n; ++i) list += (i ? ", " : "") + Entity();
        return list + "]";
    }
    std::string RebuildType() {
        static const std::vector<std::string> types = {"\"IW_RB_INNER_LOOP\"",
                                                       "\"IW_RB_PLANAR_CAP\"",
                                                       "\"IW_RB_FROM_SURFACE\"",
                                                       "\"IW_RB_EXTEND_SURFACE\"",
                                                       "\"IW_RB_NSIDED_PATCH\"",
                                                       "\"IW_RB_NONE\"",
                                                       "\"\"",
                                                       "\"x\""};
        return OneOf(types);
    }

    // A call; `curves` tells whether its answer is a curve array when it succeeds.
    std::string Call(bool& curves) {
        // Each entry is a piece of script text, joined with commas at the end. The elements of a
        // braced list are evaluated from left to right, so the random draws for one call follow a
        // fixed order.
        std::vector<std::string> args;
        std::string name;
        const std::vector<std::string> steps = {"0.05", "0.1", "0.5", "1", "0.01"};
        const std::vector<std::string> fits = {"0.002", "0.01", "0.1", "0.001"};
        // Sixteen equally likely numbers act as weights. A pair of labels such as 0 and 1 takes
        // two of them and tosses a coin between two functions, one sixteenth for each; 14 and 15
        // reach the default branch, so one call in eight has arbitrary arguments.
        switch (Pick(16)) {
            case 0:
            case 1:
                name = Chance(0.5) ? "ZOKH_GetRotationalContour" : "ZOKH_GetRotationalContourOfEnts";
                curves = true;
                args = {Entities(), Axis(), Number(steps), Number(fits)};
                if (Chance(0.5)) args.push_back(Number({"0", "1", "2", "4", "7"}));
                if (args.size() == 7 && Chance(0.5)) args.push_back(Number({"0", "0.5", "2.5"}));
                break;
            case 2:
            case 3:
                name = Chance(0.5) ? "ZOKH_ConvertToLineAndArcs" : "ZOKH_ConvertToLineAndArcsRevolved";
                curves = true;
                args = {Curves(), Number(fits), Frame()};
                if (Chance(0.6)) args.push_back(Number({"0", "1"}));
                // Optional arguments go by position, so a later one may only follow when the one
                // before it is there. The size shows that: three entries are required, the fourth
                // allows the fifth, and the fifth allows the sixth. All six appear in about 22
                // percent of these calls (0.6 three times).
                if (args.size() == 4 && Chance(0.6)) args.push_back(Number({"0", "0.5", "2"}));
                if (args.size() == 5 && Chance(0.6)) args.push_back(Number({"0", "10", "100"}));
                break;
            case 4:
                name = "ZOKH_GetLcsOfPlanarCurve";
                args = {Curves()};
                if (Chance(0.6)) args.push_back(Number({"0", "0.001", "0.1"}));
                break;
            case 5:
            case 6:
                name = Chance(0.5) ? "ZOKH_DetectHoleInBrep" : "ZOKH_RemoveHoleInBrep";
                args = {Brep(), Ids()};
                break;
            case 7:
                name = "ZOKH_DetectRevolveDuplicate";
                args = {Entities(), "[" + Point() + ", " + Point() + "]"};
                break;
            case 8:
                name = "ZOKH_BisectAndRebuild";
                args = {Brep(), Number({"5", "10", "20", "30"}), Ids(), RebuildType(), RebuildType()};
                break;
            case 9:
                name = "ZOKH_CreateBlindFeature";
                args = {Brep(), Ids()};
                break;
            case 10:
                name = "ZOKH_CreateThroughFeature";
                args = {Brep(), Ids(), Ids()};
                break;
            case 11:
                // OneOf answers a reference into the temporary vector. The assignment copies the
                // string before the vector goes away at the end of the statement, so do not bind
                // the result to a reference.
                name = OneOf(std::vector<std::string>{"faces", "edges", "type", "print"});
                args = {name == "faces" || name == "edges" ? Brep() : Var()};
                break;
            case 12:
                name = "category";
                args = {Number({"-1", "0", "1", "17", "28"})};
                break;
            case 13:
                name = "load";
                // Draws from the whole list, damaged copies included, so a bad file can also be
                // met in the middle of a script. The result is recorded only as a variable of any
                // kind.
                args = {"\"" + OneOf(m_files) + "\""};
                break;
            default: {
                // A known function with a wrong count or kinds of arguments.
                static const std::vector<std::string> names = {
                    "ZOKH_GetRotationalContour", "ZOKH_GetRotationalContourOfEnts",
                    "ZOKH_ConvertToLineAndArcs", "ZOKH_ConvertToLineAndArcsRevolved",
                    "ZOKH_GetLcsOfPlanarCurve",  "ZOKH_DetectHoleInBrep",
                    "ZOKH_RemoveHoleInBrep",     "ZOKH_DetectRevolveDuplicate",
                    "ZOKH_BisectAndRebuild",     "ZOKH_CreateBlindFeature",
                    "ZOKH_CreateThroughFeature"};
                name = OneOf(names);
                const int n = static_cast<int>(Pick(9));
                // None to eight arguments: half of them odd values, a quarter variables and a
                // quarter extreme numbers.
                for (int i = 0; i < n; ++i) args.push_back(Chance(0.5) ? Odd() : (Chance(0.5) ? Var() : Extreme()));
            }
        }
        // Now and then one argument of the wrong kind.
        if (!args.empty() && Chance(0.1)) args[Pick(args.size())] = Odd();
        std::string call = name + "(";
        for (std::size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i];
        return call + ")";
    }

    // The engine gives the same sequence everywhere, but the standard leaves the distributions to
    // the library, so a seed repeats its scripts only with the same standard library.
    std::mt19937 m_random;
    const std::vector<std::string>& m_files;
    std::size_t m_good;
    // Holds every name assigned so far in the current script; the two lists below are subsets of
    // it, sorted by kind.
    std::vector<std::string> m_vars;
    std::vector<std::string> m_breps;
    std::vector<std::string> m_curves;
};

// ---------------------------------------------------------------------------------
// Runs.

struct Run {
    int exitStatus = -1;  // or 128 + signal; -2 when killed at the time limit
    double seconds = 0.0;
    std::string err;
};

// Runs one script in a process of its own and waits for it. The script, output and error files
// have fixed names in the folder and are overwritten by each run, so two runs must not share a
// folder at the same time.
Run RunScript(const Options& options, const fs::path& folder) {
    const std::string script = (folder / "script.orv").string();
    const std::string out = (folder / "out.txt").string();
    const std::string err = (folder / "err.txt").string();
    std::vector<std::string> argv = {options.orvant, "run", script};
    std::vector<char*> pointers;
    // posix_spawn wants writable char pointers ended by a null pointer. They point into the
    // strings of argv, which must stay unchanged until the process is started.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files and not to pipes, so a run that prints a lot cannot block on a full
    // pipe while this side only polls for its end.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Run run;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    // Unlike posix_spawnp, this does not search PATH, so the option must hold a path to the
    // program and not just its name.
    const int spawned = posix_spawn(&pid, options.orvant.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The status stays -1, which main counts as a crash, so a wrong runner path makes the whole
    // session fail instead of passing unnoticed.
    if (spawned != 0) return run;
    int status = 0;
    for (;;) {
        // With WNOHANG the call answers 0 while the process is still running, which leaves room
        // for the time check below.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done == pid) {
            // Follows the shell convention: a segmentation fault, signal 11 on Linux, becomes 139,
            // and an ordinary exit keeps its own status.
            run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (run.seconds > options.timeout) {
            kill(pid, SIGKILL);
            // The killed process still has to be waited for. Otherwise it would stay as a zombie,
            // and the next run in this folder could begin before it was gone.
            waitpid(pid, &status, 0);
            run.exitStatus = -2;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Read only after the process has ended, so a report written in its last moments is included.
    run.err = ReadText(err);
    return run;
}

// Looks at the text because the exit status is not enough: the undefined behaviour sanitizer by
// default prints its "runtime error:" line and lets the program go on.
bool SanitizerSpoke(const std::string& err) {
    return err.find("runtime error:") != std::string::npos || err.find("AddressSanitizer") != std::string::npos ||
           err.find("LeakSanitizer") != std::string::npos ||
           err.find("UndefinedBehaviorSanitizer") != std::string::npos;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so an argument standing last without one is refused, as is an
        // unknown name, and main prints the usage line. Text that is not a number makes the std
        // conversions throw, which main catches.
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--orvant")
            options.orvant = value;
        else if (arg == "--scripts")
            options.scripts = std::stoi(value);
        else if (arg == "--seed")
            options.seed = static_cast<unsigned>(std::stoul(value));
        else if (arg == "--jobs")
            options.jobs = std::max(1, std::stoi(value));
        else if (arg == "--timeout")
            options.timeout = std::stod(value);
        else if (arg == "--keep")
            options.keep = value;
        else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        if (!ParseOptions(argc, argv, options)) {
            std::cerr << "usage: orvant_fuzz [--orvant PATH] [--scripts N] [--seed S] [--jobs J] [--timeout SECONDS] "
                         "[--keep DIR]\n";
            return 2;
        }
    } catch (const std::exception&) {
        std::cerr << "orvant_fuzz: bad number in the options\n";
        return 2;
    }
    // Silences the progress messages that the model writers of this process would print among the
    // results. The runs are separate processes and are not affected.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    std::string pattern = (fs::temp_directory_path() / "orvant-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards, and
    // parallel sessions get separate folders.
    if (mkdtemp(pattern.data()) == nullptr) return 2;
    const fs::path root = pattern;
    const fs::path models = root / "models";
    fs::create_directories(models);
    std::size_t good = 0;
    const std::vector<std::string> files = WriteModels(models, good);
    const fs::path keep = options.keep.empty() ? root / "failures" : fs::path(options.keep);
    fs::create_directories(keep);

    // The scripts, made up front so that a seed gives the same ones whatever --jobs.
    Generator generator(options.seed, files, good);
    std::vector<std::string> scripts;
    for (int i = 0; i < options.scripts; ++i) scripts.push_back(generator.Script());

    // Sized before the workers start: each writes only to the elements whose index it drew, and
    // the vector never moves, so no lock is needed.
    std::vector<Run> runs(scripts.size());
    std::vector<std::thread> workers;
    std::atomic<std::size_t> next{0};
    // j is captured by value because it changes while the threads start. Everything else is
    // captured by reference and lives until the joins below.
    for (int j = 0; j < options.jobs; ++j)
        workers.emplace_back([&, j] {
            const fs::path folder = root / ("job" + std::to_string(j));
            fs::create_directories(folder);
            // Each worker gets its own copy of the models, next to the script and output files of
            // its runs.
            for (const fs::path& entry : fs::directory_iterator(models))
                fs::copy_file(entry, folder / entry.filename());
            // Taking the old value and adding one is a single atomic step, so each index goes to
            // exactly one worker. A fast worker simply takes more scripts, and each one stops at
            // its first index past the end.
            for (std::size_t i; (i = next++) < scripts.size();) {
                WriteText(folder / "script.orv", scripts[i]);
                runs[i] = RunScript(options, folder);
            }
        });
    for (std::thread& worker : workers) worker.join();

    std::map<int, int> byStatus;
    std::map<std::string, int> byMessage;  // the first line of standard error, without its line number
    int crashes = 0, hangs = 0, reports = 0;
    double slowest = 0.0;
    std::size_t slowestIndex = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        ++byStatus[run.exitStatus];
        std::string message = run.err.substr(0, run.err.find('\n'));
        message = message.substr(0, message.rfind(" (line "));
        const std::size_t quote = message.find("\"/");
        if (quote != std::string::npos) message = message.substr(0, quote) + "\"...";
        if (!message.empty()) ++byMessage[message];
        if (run.seconds > slowest) {
            slowest = run.seconds;
            slowestIndex = i;
        }
        // -1 means that the runner could not be started. Statuses from 128 up are signals, and a
        // runner that itself exits with such a number would be counted here too.
        const bool crashed = run.exitStatus >= 128 || run.exitStatus == -1;
        const bool hung = run.exitStatus == -2;
        const bool spoke = SanitizerSpoke(run.err);
        // The counters are independent: a run that prints a sanitizer report and then aborts adds
        // to both crashes and reports, so their sum can exceed the number of failing runs. The
        // printed label names only one, a hang before a crash before a report.
        crashes += crashed;
        hangs += hung;
        reports += spoke;
        if (crashed || hung || spoke) {
            // The number is the position in the generated sequence, so the same seed and model
            // files lead to the same script again, whatever the number of jobs.
            const std::string name = "failure" + std::to_string(i);
            WriteText(keep / (name + ".orv"), scripts[i]);
            WriteText(keep / (name + ".err"), run.err);
            std::cout << name << ": "
                      << (hung      ? "hang"
                          : crashed ? "crash"
                                    : "sanitizer report")
                      << ", exit " << run.exitStatus << ", " << run.seconds << " s\n";
        }
    }
    std::cout << "scripts " << runs.size() << ", seed " << options.seed << ", model files " << files.size() << " ("
              << good << " good, " << files.size() - good << " damaged)\n";
    for (const auto& [status, count] : byStatus) std::cout << "  exit " << status << ": " << count << "\n";
    std::vector<std::pair<int, std::string>> messages;
    for (const auto& [message, count] : byMessage) messages.emplace_back(count, message);
    // Sorting through reverse iterators puts the highest counts first, and at most twelve messages
    // are shown.
    std::sort(messages.rbegin(), messages.rend());
    if (messages.size() > 12) messages.resize(12);
    std::cout << "most frequent errors:\n";
    for (const auto& [count, message] : messages) std::cout << "  " << count << "  " << message << "\n";
    std::cout << "crashes " << crashes << ", hangs " << hangs << ", sanitizer reports " << reports << "\n";
    std::cout << "slowest " << slowest << " s (script " << slowestIndex << ")\n";
    if (crashes + hangs + reports > 0) std::cout << "failing scripts kept in " << keep << "\n";
    const bool failed = crashes + hangs + reports > 0;
    // The slowest script is kept as well when something failed or a folder was asked for. With no
    // runs there is no script at index 0, hence the first test.
    if (!runs.empty() && (failed || !options.keep.empty())) WriteText(keep / "slowest.orv", scripts[slowestIndex]);
    // Only the kept scripts stay, with the model files when a run failed.
    if (failed) fs::copy(models, keep / "models", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const fs::path& entry : fs::directory_iterator(root))
        if (entry != keep && entry.filename() != "failures") fs::remove_all(entry);
    // Without a failure and without --keep there is nothing to look at later, so the whole
    // temporary folder goes, with the empty default failures folder in it.
    if (!failed && options.keep.empty()) fs::remove_all(root);
    return failed ? 1 : 0;
}
