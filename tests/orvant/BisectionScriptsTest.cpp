// "ZOKH_CreateBlindFeature", "ZOKH_CreateThroughFeature" and "ZOKH_BisectAndRebuild"
// from end to end: a block with a blind pocket, a plate with a through hole and a
// shaft with a radial hole across its seam, made here with Open CASCADE, split by
// scripts run with `orvant run` and the built plug-in, which save the two bodies by
// indexing the answer; the same calls are also made with this test program as the
// host, to measure the bodies behind the ids.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax2.hxx>

#include "AId.h"
#include "ArrayMem.h"
#include "BrepElementIdAdministration.h"
#include "BrepReferenceInterface.h"
#include "CADEntity.h"
#include "InProcessPlugin.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwFileIO.h"
#include "OVServiceException.h"
#include "OrvantProcess.h"
#include "Real.h"
#include "Registry.h"
#include "SolidFixtures.h"
#include "String.h"
#include "Utilities.h"

using namespace orvanttest;

namespace {

constexpr double kVolumeRelTolerance = 1e-6;

// A part, the edges of its loops (by the boxes their midpoints lie in) and a point
// near its feature face (for the rebuild, which names the face itself).
struct Part {
    const char* what;
    std::function<TopoDS_Shape()> shape;
    std::vector<std::pair<gp_Pnt, gp_Pnt>> loops;  // one box per loop
    gp_Pnt featureFace;
    double featureVolume;
};

const Part& Pocket() {
    static const Part part = {"block with a blind pocket",
                              [] {
                                  return BRepAlgoAPI_Cut(
                                             BRepPrimAPI_MakeBox(100, 60, 40).Shape(),
                                             BRepPrimAPI_MakeBox(gp_Pnt(30, 20, 25), gp_Pnt(70, 40, 50)).Shape())
                                      .Shape();
                              },
                              {{gp_Pnt(30, 20, 40), gp_Pnt(70, 40, 40)}},
                              gp_Pnt(50, 30, 25),
                              40.0 * 20.0 * 15.0};
    return part;
}

const Part& Plate() {
    static const Part part = {
        "plate with a through hole",
        [] {
            return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(100, 60, 10).Shape(),
                                   BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 30, -5), gp::DZ()), 10.0, 20.0).Shape())
                .Shape();
        },
        {{gp_Pnt(35, 15, 10), gp_Pnt(65, 45, 10)}, {gp_Pnt(35, 15, 0), gp_Pnt(65, 45, 0)}},
        gp_Pnt(50, 30, 5),
        3.14159265358979323846 * 10.0 * 10.0 * 10.0};
    return part;
}

// A shaft of radius 15 and length 80 along X, its seam on top, with a blind hole of
// radius 4 drilled radially from the top to z = 5: the rim crosses the seam.
const Part& Shaft() {
    static const Part part = [] {
        const auto stock = [] {
            return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DX(), gp::DZ()), 15.0, 80.0).Shape();
        };
        const auto shape = [stock] {
            return BRepAlgoAPI_Cut(stock(),
                                   BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(40, 0, 5), gp::DZ()), 4.0, 20.0).Shape())
                .Shape();
        };
        return Part{"shaft with a radial hole across its seam",
                    shape,
                    {{gp_Pnt(35, -5, 13), gp_Pnt(45, 5, 15.5)}},
                    gp_Pnt(40, 0, 9),
                    solids::PreciseVolume(stock()) - solids::PreciseVolume(shape())};
    }();
    return part;
}

double Volume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

const auto& IsValidClosedSolid = solids::IsOneClosedValidSolid;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string IdList(const std::vector<double>& ids) {
    std::ostringstream text;
    text.precision(17);
    text << '[';
    for (std::size_t i = 0; i < ids.size(); ++i) text << (i ? ", " : "") << ids[i];
    text << ']';
    return text.str();
}

// The entity numbers of a printed answer "[#a, #b]"; empty when it is no such pair.
std::vector<long> PrintedIds(const std::string& line) {
    std::smatch match;
    if (!std::regex_match(line, match, std::regex(R"(\[#(\d+), #(\d+)\])"))) return {};
    return {std::stol(match[1]), std::stol(match[2])};
}

gp_Pnt MidPoint(const IwEdge* edge) {
    IwVector3d p;
    const IwCurve* curve = edge->GetCurve();
    EXPECT_EQ(curve->EvaluatePoint(curve->GetNaturalInterval().GetMid(), p), IW_SUCCESS);
    return gp_Pnt(p.x(), p.y(), p.z());
}

bool Inside(const gp_Pnt& p, const std::pair<gp_Pnt, gp_Pnt>& box) {
    const double e = 1e-6;
    return p.X() >= box.first.X() - e && p.X() <= box.second.X() + e && p.Y() >= box.first.Y() - e &&
           p.Y() <= box.second.Y() + e && p.Z() >= box.first.Z() - e && p.Z() <= box.second.Z() + e;
}

// A B-rep read from `path` in `context`, with the positions of its loop edges and of
// the face nearest the part's feature point, in the B-rep's order.
struct Positions {
    std::vector<std::vector<std::size_t>> loops;
    std::size_t face = 0;
    std::size_t faceCount = 0;
};

Positions FindPositions(const IwBrep& brep, const Part& part) {
    Positions found;
    IwTA<IwEdge*> edges;
    brep.GetEdges(edges);
    for (const auto& box : part.loops) {
        found.loops.emplace_back();
        for (ULONG i = 0; i < edges.GetSize(); ++i)
            if (Inside(MidPoint(edges[i]), box)) found.loops.back().push_back(i);
    }
    IwTA<IwFace*> faces;
    brep.GetFaces(faces);
    found.faceCount = faces.GetSize();
    double best = 1e300;
    for (ULONG i = 0; i < faces.GetSize(); ++i) {
        IwTA<IwEdge*> faceEdges;
        faces[i]->GetEdges(faceEdges);
        gp_XYZ centre(0, 0, 0);
        for (ULONG k = 0; k < faceEdges.GetSize(); ++k) centre += MidPoint(faceEdges[k]).XYZ();
        centre /= static_cast<double>(faceEdges.GetSize());
        const double d = gp_Pnt(centre).Distance(part.featureFace);
        if (d < best) {
            best = d;
            found.face = i;
        }
    }
    return found;
}

// The part written as "part.brep" in a fresh folder, with the element ids that a
// script sees for its loops and its feature face.
struct ScriptPart {
    TempFolder folder;
    std::vector<std::vector<double>> loopIds;
    double faceId = 0;
};

void Prepare(ScriptPart& prepared, const Part& part) {
    const std::filesystem::path path = prepared.folder.Path() / "part.brep";
    ASSERT_TRUE(BRepTools::Write(part.shape(), path.string().c_str()));
    const RunResult ids = RunScript(prepared.folder, "b = load(\"part.brep\")\nprint(faces(b))\nprint(edges(b))\n");
    ASSERT_EQ(ids.exitStatus, 0) << ids.err;
    const std::vector<std::string> lines = Lines(ids.out);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<double> faceIds = NumbersIn(lines[0]);
    const std::vector<double> edgeIds = NumbersIn(lines[1]);
    // The same file read here gives the same order of faces and edges.
    IwContext context;
    IwBrep* brep = nullptr;
    IwTA<IwCurve*> curves;
    std::string errorText;
    ASSERT_EQ(IwReadModelFile(context, path.string(), brep, curves, errorText), IW_SUCCESS) << errorText;
    const std::unique_ptr<IwBrep> owned(brep);
    const Positions positions = FindPositions(*brep, part);
    ASSERT_EQ(positions.faceCount, faceIds.size());
    ASSERT_EQ(brep->GetNumEdges(), edgeIds.size());
    for (const auto& loop : positions.loops) {
        ASSERT_FALSE(loop.empty());
        prepared.loopIds.emplace_back();
        for (std::size_t i : loop) prepared.loopIds.back().push_back(edgeIds[i]);
    }
    prepared.faceId = faceIds[positions.face];
}

// The call of the part's script function with the element ids of its loops.
std::string CallText(const Part& part, const ScriptPart& prepared) {
    if (part.loops.size() == 1) return "ZOKH_CreateBlindFeature(b, " + IdList(prepared.loopIds[0]) + ")";
    return "ZOKH_CreateThroughFeature(b, " + IdList(prepared.loopIds[0]) + ", " + IdList(prepared.loopIds[1]) + ")";
}

TEST(BisectionScripts, ScriptsAnswerTwoNewEntityIds) {
    for (const Part* part : {&Pocket(), &Plate()}) {
        SCOPED_TRACE(part->what);
        ScriptPart prepared;
        Prepare(prepared, *part);
        std::vector<double> allLoops;
        for (const auto& loop : prepared.loopIds) allLoops.insert(allLoops.end(), loop.begin(), loop.end());
        const std::string script =
            "b = load(\"part.brep\")\n"
            "print(" +
            CallText(*part, prepared) +
            ")\n"
            "print(ZOKH_BisectAndRebuild(b, " +
            std::to_string(prepared.faceId) + ", " + IdList(allLoops) +
            ", \"IW_RB_EXTEND_SURFACE\", \"IW_RB_FROM_OTHER_BREP\"))\n"
            "print(type(b))\n";
        const RunResult result = RunScript(prepared.folder, script);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 3u) << result.out;
        std::vector<long> seen;
        for (std::size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(lines[k]);
            const std::vector<long> ids = PrintedIds(lines[k]);
            ASSERT_EQ(ids.size(), 2u);
            EXPECT_NE(ids[0], ids[1]);
            for (long id : ids) {
                EXPECT_GT(id, 1);  // new entities, not the part (#1)
                EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0);
                seen.push_back(id);
            }
        }
        EXPECT_EQ(lines[2], "1");
    }
}

// The answer indexed in the script: both bodies saved one by one, read back here.
TEST(BisectionScripts, ScriptsSaveBothBodiesByIndexingTheAnswer) {
    for (const Part* part : {&Pocket(), &Plate(), &Shaft()}) {
        SCOPED_TRACE(part->what);
        ScriptPart prepared;
        Prepare(prepared, *part);
        const std::string script =
            "b = load(\"part.brep\")\n"
            "r = " +
            CallText(*part, prepared) +
            "\n"
            "save(r[0], \"base.brep\")\n"
            "save(r[1], \"feature.brep\")\n"
            "print([type(r[0]), type(r[1])])\n";
        const RunResult result = RunScript(prepared.folder, script);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.out, "[1, 1]\n");
        const double input = solids::PreciseVolume(part->shape());
        std::map<std::string, double> volumes;
        for (const char* name : {"base.brep", "feature.brep"}) {
            TopoDS_Shape body;
            BRep_Builder builder;
            ASSERT_TRUE(BRepTools::Read(body, (prepared.folder.Path() / name).string().c_str(), builder)) << name;
            EXPECT_TRUE(IsValidClosedSolid(body)) << name;
            volumes[name] = solids::PreciseVolume(body);
        }
        EXPECT_NEAR(volumes["base.brep"] - volumes["feature.brep"], input, kVolumeRelTolerance * input);
        EXPECT_NEAR(volumes["feature.brep"], part->featureVolume, kVolumeRelTolerance * input);
    }
}

// Run from a folder that holds "c:/temp/doBisection", the call leaves its test
// description and the part's B-rep there.
TEST(BisectionScripts, TheDescriptionIsWrittenBelowTheWorkingDirectory) {
    ScriptPart prepared;
    Prepare(prepared, Pocket());
    const std::filesystem::path described = prepared.folder.Path() / "c:" / "temp" / "doBisection";
    std::filesystem::create_directories(described);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(prepared.folder.Path());
    const RunResult result =
        RunScript(prepared.folder, "b = load(\"part.brep\")\nprint(" + CallText(Pocket(), prepared) + ")\n");
    std::filesystem::current_path(previous);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(PrintedIds(Lines(result.out).at(0)).size(), 2u);
    std::ifstream in(described / "DefeatureConfig.toml");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "[DefeatureTest]");
    EXPECT_EQ(lines[2], "BrepFileName = \"c:/temp/doBisection/brep.iwb\"");
    EXPECT_EQ(lines[5], "RebuildBases = [  [ \"IW_RB_EXTEND_SURFACE\" ] ]");
    EXPECT_TRUE(std::filesystem::exists(described / "brep.iwb"));
    // The case replays from the description: the kit's native file loads by its name
    // and is the part, the edge positions name the rim.
    const RunResult replay = RunScript(prepared.folder,
                                       "b = load(\"c:/temp/doBisection/brep.iwb\")\n"
                                       "print(type(b))\nprint(faces(b))\n");
    ASSERT_EQ(replay.exitStatus, 0) << replay.err;
    const std::vector<std::string> replayed = Lines(replay.out);
    ASSERT_EQ(replayed.size(), 2u);
    EXPECT_EQ(replayed[0], "1");
    EXPECT_EQ(NumbersIn(replayed[1]).size(), 11u);  // the pocketed block's faces
}

TEST(BisectionScripts, LookupsThatFailAnswerAnEmptyArray) {
    ScriptPart prepared;
    Prepare(prepared, Pocket());
    const RunResult result =
        RunScript(prepared.folder,
                  "b = load(\"part.brep\")\n"
                  "print(ZOKH_CreateBlindFeature(b, [" +
                      std::to_string(prepared.faceId) +
                      "]))\n"
                      "print(ZOKH_CreateThroughFeature(b, " +
                      IdList(prepared.loopIds[0]) +
                      ", []))\n"
                      "print(ZOKH_BisectAndRebuild(b, \"no face\", " +
                      IdList(prepared.loopIds[0]) + ", \"IW_RB_EXTEND_SURFACE\", \"IW_RB_FROM_OTHER_BREP\"))\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "[]\n[]\n[]\n");
}

// ---------------------------------------------------------------------------------
// The same calls with this program as the host, to measure the bodies.

Orvant::AllMemb CallPlugin(const std::string& name, std::vector<Orvant::AllMemb> args) {
    const Orvant::RegisteredFunction* function = orvanttest::FindPluginFunction(name);
    EXPECT_NE(function, nullptr) << name;
    if (function == nullptr) return Orvant::AllMemb();
    return function->dispatcher(nullptr, function->record->functionId, args);
}

Orvant::AllMemb Numbers(const std::vector<double>& values) {
    auto* array = new Orvant::ArrayMem("");
    const Orvant::AllMemb holder(array);
    for (double v : values) array->InsertMember(new Orvant::Real(v));
    return holder;
}

TopoDS_Shape ShapeOfEntity(Orvant::Members* value, const std::filesystem::path& folder, const std::string& name) {
    Orvant::AId* id = value != nullptr ? value->GetAsAId(true) : nullptr;
    const Orvant::CADEntity* entity = id != nullptr ? Orvant::CADEntity::GetFromId(id->GetId(), false, true) : nullptr;
    const auto* brep = entity != nullptr ? dynamic_cast<const IwBrep*>(entity->GetKernelEntity()) : nullptr;
    if (brep == nullptr) return TopoDS_Shape();
    const std::string path = (folder / name).string();
    std::string errorText;
    EXPECT_EQ(IwWriteBrepFile(*brep, path, errorText), IW_SUCCESS) << errorText;
    TopoDS_Shape shape;
    BRep_Builder builder;
    EXPECT_TRUE(BRepTools::Read(shape, path.c_str(), builder));
    return shape;
}

// The part read into a B-rep entity of this process, as the runner makes one, with the
// element ids of its loops and of its feature face.
struct PartEntity {
    Orvant::UnknownPTR<Orvant::OVId> id;
    std::vector<std::vector<double>> loops;
    double faceId = 0;
};

void LoadEntity(PartEntity& entity, const Part& part, const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "part.brep";
    ASSERT_TRUE(BRepTools::Write(part.shape(), path.string().c_str()));
    IwBrep* brep = nullptr;
    IwTA<IwCurve*> curves;
    std::string errorText;
    ASSERT_EQ(IwReadModelFile(Orvant::Utilities::m_globalContext, path.string(), brep, curves, errorText), IW_SUCCESS);
    entity.id = Orvant::CADEntity::CreateCADEntity(brep, Orvant::AbstractCADEntity::TypeBrep, nullptr);
    const Positions positions = FindPositions(*brep, part);
    const Orvant::BrepElementIdAdministration& admin = Orvant::BrepElementIdAdministration::GetInstance();
    IwTA<IwEdge*> edges;
    brep->GetEdges(edges);
    for (const auto& loop : positions.loops) {
        entity.loops.emplace_back();
        for (std::size_t i : loop) entity.loops.back().push_back(admin.GetElementId(edges[static_cast<ULONG>(i)]));
    }
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    entity.faceId = admin.GetElementId(faces[static_cast<ULONG>(positions.face)]);
}

TEST(BisectionScripts, TheTwoBodiesAreValidAndMakeTheOriginalTogether) {
    for (const Part* part : {&Pocket(), &Plate()}) {
        SCOPED_TRACE(part->what);
        TempFolder folder;
        const TopoDS_Shape shape = part->shape();
        const double original = Volume(shape);
        PartEntity entity;
        ASSERT_NO_FATAL_FAILURE(LoadEntity(entity, *part, folder.Path()));
        const Orvant::UnknownPTR<Orvant::OVId>& id = entity.id;
        const std::vector<std::vector<double>>& loops = entity.loops;
        std::vector<double> allLoops;
        for (const auto& loop : loops) allLoops.insert(allLoops.end(), loop.begin(), loop.end());
        const double faceId = entity.faceId;

        std::vector<std::pair<std::string, Orvant::AllMemb>> answers;
        if (loops.size() == 1)
            answers.emplace_back("blind",
                                 CallPlugin("ZOKH_CreateBlindFeature", {Orvant::AllMemb(id), Numbers(loops[0])}));
        else
            answers.emplace_back("through", CallPlugin("ZOKH_CreateThroughFeature",
                                                       {Orvant::AllMemb(id), Numbers(loops[0]), Numbers(loops[1])}));
        answers.emplace_back(
            "rebuild", CallPlugin("ZOKH_BisectAndRebuild",
                                  {Orvant::AllMemb(id), Orvant::AllMemb(new Orvant::Real(faceId)), Numbers(allLoops),
                                   Orvant::AllMemb(new Orvant::String("", "IW_RB_EXTEND_SURFACE")),
                                   Orvant::AllMemb(new Orvant::String("", "IW_RB_FROM_OTHER_BREP"))}));
        for (const auto& [what, answer] : answers) {
            SCOPED_TRACE(what);
            Orvant::Members* value = answer;
            Orvant::ArrayMem* array = value != nullptr ? value->GetAsArray(true) : nullptr;
            ASSERT_NE(array, nullptr);
            ASSERT_EQ(array->NofElements(), 2);
            const TopoDS_Shape base = ShapeOfEntity(array->GetMember(0), folder.Path(), what + "-base.brep");
            const TopoDS_Shape feature = ShapeOfEntity(array->GetMember(1), folder.Path(), what + "-feature.brep");
            EXPECT_TRUE(IsValidClosedSolid(base));
            EXPECT_TRUE(IsValidClosedSolid(feature));
            const double slack = kVolumeRelTolerance * original;
            EXPECT_NEAR(Volume(base) - Volume(feature), original, slack);
            EXPECT_NEAR(Volume(feature), part->featureVolume, slack);
        }
        // The part itself is unchanged.
        const TopoDS_Shape after = ShapeOfEntity(Orvant::AllMemb(id), folder.Path(), "after.brep");
        EXPECT_NEAR(Volume(after), original, kVolumeRelTolerance * original);
        Orvant::CADEntity::EraseAll();
    }
}

// The kit objects of a split (the working copies, the first pass, the bodies of
// attempts not answered) are all freed by the call; the side bodies that the worker
// measures are the host's, freed when the call returns. Once the entities are erased
// too, the kit's context holds what it held before.
TEST(BisectionScripts, SplitsLeaveNoKitObjectsBehind) {
    IwContext& context = Orvant::Utilities::m_globalContext;
    // Calls of earlier tests in this process, which play the host themselves, may
    // have left their side bodies.
    if (Orvant::BrepReferenceInterface* reference = Orvant::BrepReferenceInterface::GetInstance(false))
        reference->ReleaseSideBreps();
    const std::size_t before = context.GetLiveObjectCount();
    for (const Part* part : {&Pocket(), &Plate(), &Shaft()}) {
        SCOPED_TRACE(part->what);
        TempFolder folder;
        PartEntity entity;
        ASSERT_NO_FATAL_FAILURE(LoadEntity(entity, *part, folder.Path()));
        const Orvant::UnknownPTR<Orvant::OVId>& id = entity.id;
        const std::vector<std::vector<double>>& loops = entity.loops;
        {
            const Orvant::AllMemb answer =
                loops.size() == 1 ? CallPlugin("ZOKH_CreateBlindFeature", {Orvant::AllMemb(id), Numbers(loops[0])})
                                  : CallPlugin("ZOKH_CreateThroughFeature",
                                               {Orvant::AllMemb(id), Numbers(loops[0]), Numbers(loops[1])});
            Orvant::Members* value = answer;
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->GetAsArray(false)->NofElements(), 2);
        }
        Orvant::CADEntity::EraseAll();
        // What the runner does when a script function returns: the side bodies that
        // the reference interface lent the call are all that is left.
        Orvant::BrepReferenceInterface* reference = Orvant::BrepReferenceInterface::GetInstance(false);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->GetKeptSideBrepCount(), 2u);
        EXPECT_GT(context.GetLiveObjectCount(), before);
        reference->ReleaseSideBreps();
        EXPECT_EQ(context.GetLiveObjectCount(), before);
    }
}

}  // namespace
