// "ZOKH_DetectHoleInBrep" and "ZOKH_RemoveHoleInBrep" from end to end: parts with
// holes made here with Open CASCADE, loaded, searched, edited and saved by scripts
// run with `orvant run` and the built plug-in; the saved solids checked against
// Open CASCADE's own defeaturing of the same faces.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "AId.h"
#include "ArrayMem.h"
#include "BrepElementIdAdministration.h"
#include "CADEntity.h"
#include "InProcessPlugin.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwFace.h"
#include "IwFileIO.h"
#include "ModelFiles.h"
#include "OVServiceException.h"
#include "OrvantProcess.h"
#include "Real.h"
#include "Registry.h"
#include "SolidFixtures.h"
#include "Utilities.h"

using namespace orvanttest;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBlockX = 100.0;
constexpr double kBlockY = 60.0;
constexpr double kBlockZ = 40.0;
constexpr double kBlockVolume = kBlockX * kBlockY * kBlockZ;
// Relative slack for volumes that Open CASCADE computes from exact solids.
constexpr double kVolumeRelTolerance = 1e-7;
// How far a face may stray from a block plane and still count as lying on it.
constexpr double kFlatTolerance = 1e-6;

TopoDS_Shape Cut(const TopoDS_Shape& tool) {
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(kBlockX, kBlockY, kBlockZ).Shape(), tool).Shape();
}

struct Part {
    const char* what;
    std::function<TopoDS_Shape()> shape;
    std::size_t holeFaces;  // walls and floor
    double holeVolume;
};

const std::vector<Part>& Parts() {
    static const std::vector<Part> parts = {
        {"square through hole",
         [] { return Cut(BRepPrimAPI_MakeBox(gp_Pnt(40, 20, -5), gp_Pnt(60, 40, kBlockZ + 5)).Shape()); }, 4,
         20.0 * 20.0 * kBlockZ},
        {"pocket", [] { return Cut(BRepPrimAPI_MakeBox(gp_Pnt(30, 20, 25), gp_Pnt(70, 40, kBlockZ + 10)).Shape()); }, 5,
         40.0 * 20.0 * 15.0},
        {"round blind hole",
         [] { return Cut(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 30, 25), gp::DZ()), 10.0, 30.0).Shape()); }, 2,
         kPi * 10.0 * 10.0 * 15.0},
    };
    return parts;
}

TopoDS_Shape ReadShape(const std::filesystem::path& path) {
    TopoDS_Shape shape;
    BRep_Builder builder;
    EXPECT_TRUE(BRepTools::Read(shape, path.string().c_str(), builder)) << path;
    return shape;
}

void WriteShape(const std::filesystem::path& path, const TopoDS_Shape& shape) {
    ASSERT_TRUE(BRepTools::Write(shape, path.string().c_str())) << path;
}

double Volume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

const auto& IsValidClosedSolid = solids::IsOneClosedValidSolid;

bool OnBlockBoundary(const TopoDS_Shape& face) {
    Bnd_Box box;
    BRepBndLib::AddOptimal(face, box, Standard_False, Standard_False);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const auto flatOn = [](double lo, double hi, double a, double b) {
        return hi - lo < kFlatTolerance && (std::abs(lo - a) < kFlatTolerance || std::abs(lo - b) < kFlatTolerance);
    };
    return flatOn(x0, x1, 0.0, kBlockX) || flatOn(y0, y1, 0.0, kBlockY) || flatOn(z0, z1, 0.0, kBlockZ);
}

std::string IdList(const std::vector<double>& ids) {
    std::ostringstream text;
    text.precision(17);
    text << '[';
    for (std::size_t i = 0; i < ids.size(); ++i) text << (i ? ", " : "") << ids[i];
    text << ']';
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A part written as "part.brep" in a fresh folder, with the element ids that a script
// sees for its faces and edges and the solid's faces in the same order.
struct LoadedPart {
    TempFolder folder;
    TopoDS_Shape shape;           // as read back from the file
    std::vector<double> faceIds;  // print(faces(b)) after b = load("part.brep")
    std::vector<double> edgeIds;  // print(edges(b))
    std::vector<double> holeIds;  // the faces not on the block's boundary
    std::vector<TopoDS_Shape> holeFaces;
};

void Load(LoadedPart& part, const TopoDS_Shape& shape) {
    WriteShape(part.folder.Path() / "part.brep", shape);
    part.shape = ReadShape(part.folder.Path() / "part.brep");
    const RunResult ids = RunScript(part.folder, "b = load(\"part.brep\")\nprint(faces(b))\nprint(edges(b))\n");
    ASSERT_EQ(ids.exitStatus, 0) << ids.err;
    const std::vector<std::string> lines = Lines(ids.out);
    ASSERT_EQ(lines.size(), 2u) << ids.out;
    part.faceIds = NumbersIn(lines[0]);
    part.edgeIds = NumbersIn(lines[1]);
    // The runner's B-rep lists the faces in the order in which the file does.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(part.shape, TopAbs_FACE, faces);
    ASSERT_EQ(static_cast<std::size_t>(faces.Extent()), part.faceIds.size());
    for (int i = 1; i <= faces.Extent(); ++i) {
        if (OnBlockBoundary(faces(i))) continue;
        part.holeIds.push_back(part.faceIds[static_cast<std::size_t>(i - 1)]);
        part.holeFaces.push_back(faces(i));
    }
}

// Seeded from any of the hole's faces, or from several, the detector answers the
// same set: all the hole's faces, each once.
TEST(HoleScripts, DetectionFromAnyFaceOfTheHoleGivesTheSameSet) {
    for (const Part& row : Parts()) {
        SCOPED_TRACE(row.what);
        LoadedPart part;
        Load(part, row.shape());
        ASSERT_EQ(part.holeIds.size(), row.holeFaces);
        std::string script = "b = load(\"part.brep\")\n";
        std::vector<std::vector<double>> seeds;
        for (double id : part.holeIds) seeds.push_back({id});
        seeds.push_back(part.holeIds);
        for (const std::vector<double>& list : seeds)
            script += "print(ZOKH_DetectHoleInBrep(b, " + IdList(list) + "))\n";
        const RunResult result = RunScript(part.folder, script);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_EQ(lines.size(), seeds.size()) << result.out;
        const std::set<double> hole(part.holeIds.begin(), part.holeIds.end());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE(lines[k]);
            const std::vector<double> found = NumbersIn(lines[k]);
            EXPECT_EQ(found.size(), hole.size());
            EXPECT_EQ(std::set<double>(found.begin(), found.end()), hole);
        }
    }
}

// Removal, then `save`: a valid closed solid whose volume grew by the hole's, as
// Open CASCADE's defeaturing of the same faces has it.
TEST(HoleScripts, RemovalThenSaveGivesTheClosedSolidWithoutTheHole) {
    for (const Part& row : Parts()) {
        SCOPED_TRACE(row.what);
        LoadedPart part;
        Load(part, row.shape());
        ASSERT_EQ(part.holeIds.size(), row.holeFaces);
        const RunResult result = RunScript(part.folder,
                                           "b = load(\"part.brep\")\n"
                                           "h = ZOKH_DetectHoleInBrep(b, " +
                                               IdList({part.holeIds.back()}) +
                                               ")\n"
                                               "print(ZOKH_RemoveHoleInBrep(b, h))\n"
                                               "print(faces(b))\n"
                                               "save(b, \"out.brep\")\n");
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 2u) << result.out;
        EXPECT_EQ(lines[0], "VOID");
        // The faces left are the others, in their order, with their ids.
        std::vector<double> kept;
        for (double id : part.faceIds)
            if (std::find(part.holeIds.begin(), part.holeIds.end(), id) == part.holeIds.end()) kept.push_back(id);
        EXPECT_EQ(NumbersIn(lines[1]), kept);

        const TopoDS_Shape saved = ReadShape(part.folder.Path() / "out.brep");
        EXPECT_TRUE(IsValidClosedSolid(saved));
        const double before = Volume(part.shape);
        EXPECT_NEAR(Volume(saved) - before, row.holeVolume, kVolumeRelTolerance * kBlockVolume);

        BRepAlgoAPI_Defeaturing defeaturing;
        defeaturing.SetShape(part.shape);
        TopTools_ListOfShape faces;
        for (const TopoDS_Shape& face : part.holeFaces) faces.Append(face);
        defeaturing.AddFacesToRemove(faces);
        defeaturing.SetRunParallel(Standard_False);
        defeaturing.Build();
        ASSERT_TRUE(defeaturing.IsDone());
        const TopoDS_Shape reference = defeaturing.Shape();
        ASSERT_TRUE(IsValidClosedSolid(reference));
        EXPECT_NEAR(Volume(saved), Volume(reference), kVolumeRelTolerance * kBlockVolume);
        EXPECT_EQ(Count(saved, TopAbs_FACE), Count(reference, TopAbs_FACE));
        EXPECT_EQ(Count(saved, TopAbs_EDGE), Count(reference, TopAbs_EDGE));
    }
}

// The bottom of a groove on a turned part, which the detector answers on its own:
// removing it alone would cut the part in two, so the remover answers VOID and
// leaves the part as it was (the same faces, the same solid when saved).
TEST(HoleScripts, AGrooveBottomIsLeftAsItWas) {
    LoadedPart part;
    Load(part, solids::TurnedShaft());
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(part.shape, TopAbs_FACE, faces);
    double bottomId = -1.0;
    for (int i = 1; i <= faces.Extent(); ++i) {
        const Bnd_Box box = solids::BoxOf(faces(i));
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        if (std::abs(x0 - 25.0) < 1e-6 && std::abs(x1 - 29.0) < 1e-6 && std::abs(y1 - 16.0) < 1e-6)
            bottomId = part.faceIds[static_cast<std::size_t>(i - 1)];
    }
    ASSERT_GE(bottomId, 0.0);
    const RunResult result = RunScript(part.folder,
                                       "b = load(\"part.brep\")\n"
                                       "h = ZOKH_DetectHoleInBrep(b, " +
                                           IdList({bottomId}) +
                                           ")\n"
                                           "print(h)\nprint(ZOKH_RemoveHoleInBrep(b, h))\n"
                                           "print(faces(b))\nsave(b, \"out.brep\")\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    EXPECT_EQ(NumbersIn(lines[0]), std::vector<double>{bottomId});
    EXPECT_EQ(lines[1], "VOID");
    EXPECT_EQ(NumbersIn(lines[2]), part.faceIds);
    const TopoDS_Shape saved = ReadShape(part.folder.Path() / "out.brep");
    EXPECT_TRUE(IsValidClosedSolid(saved));
    EXPECT_NEAR(Volume(saved), Volume(part.shape), kVolumeRelTolerance * Volume(part.shape));
    EXPECT_EQ(Count(saved, TopAbs_FACE), faces.Extent());
}

// Ids that name no B-rep or no face answer VOID, the script goes on and the part is
// unharmed: a curve array, an edge, nothing, and the faces of a removed hole.
TEST(HoleScripts, BadIdsAnswerVoidAndTheScriptGoesOn) {
    const Part& row = Parts().front();
    LoadedPart part;
    Load(part, row.shape());
    ASSERT_FALSE(part.holeIds.empty());
    WriteEdges(part.folder.Path() / "curves.brep", PolygonEdges({gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 3, 0)}));
    const std::string wall = IdList({part.holeIds.front()});
    const std::string withEdge = IdList({part.holeIds.front(), part.edgeIds.front()});
    const std::string withNothing = IdList({part.holeIds.front(), 2147483647.0});
    const std::vector<std::string> calls = {
        "ZOKH_DetectHoleInBrep(c, " + wall + ")",        "ZOKH_RemoveHoleInBrep(c, " + wall + ")",
        "ZOKH_DetectHoleInBrep(b, " + withEdge + ")",    "ZOKH_RemoveHoleInBrep(b, " + withEdge + ")",
        "ZOKH_DetectHoleInBrep(b, " + withNothing + ")", "ZOKH_RemoveHoleInBrep(b, " + withNothing + ")",
    };
    std::string script = "b = load(\"part.brep\")\nc = load(\"curves.brep\")\n";
    for (const std::string& call : calls) script += "print(" + call + ")\n";
    script +=
        "save(b, \"untouched.brep\")\n"
        "h = ZOKH_DetectHoleInBrep(b, " +
        wall +
        ")\n"
        "ZOKH_RemoveHoleInBrep(b, h)\n"
        "print(ZOKH_DetectHoleInBrep(b, h))\n"
        "print(ZOKH_RemoveHoleInBrep(b, h))\n"
        "print(\"still running\")\n";
    const RunResult result = RunScript(part.folder, script);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), calls.size() + 3) << result.out;
    for (std::size_t k = 0; k < calls.size() + 2; ++k)
        EXPECT_EQ(lines[k], "VOID") << (k < calls.size() ? calls[k] : "a removed hole's faces");
    EXPECT_EQ(lines.back(), "\"still running\"");
    // The failed calls left the part as it was.
    const TopoDS_Shape untouched = ReadShape(part.folder.Path() / "untouched.brep");
    EXPECT_TRUE(IsValidClosedSolid(untouched));
    EXPECT_NEAR(Volume(untouched), Volume(part.shape), kVolumeRelTolerance * kBlockVolume);
    EXPECT_EQ(Count(untouched, TopAbs_FACE), Count(part.shape, TopAbs_FACE));
}

// ---------------------------------------------------------------------------------
// The id of an erased B-rep entity cannot be written in a script; this test program
// is the host here (it links the host's libraries and loads the plug-in with dlopen).

// "returns VOID", "returns a value", "service: <message>" or "error: <text>".
std::string CallPlugin(const std::string& name, std::vector<Orvant::AllMemb> args) {
    const Orvant::RegisteredFunction* function = orvanttest::FindPluginFunction(name);
    if (function == nullptr) return name + " is not registered";
    try {
        const Orvant::AllMemb value = function->dispatcher(nullptr, function->record->functionId, args);
        return static_cast<Orvant::Members*>(value) == nullptr ? "returns VOID" : "returns a value";
    } catch (Orvant::OVServiceException* exception) {
        const std::unique_ptr<Orvant::OVServiceException> owned(exception);
        return "service: " + owned->GetMessage();
    } catch (const std::string& text) {
        return "error: " + text;
    }
}

TEST(HoleScripts, AnErasedBrepAnswersVoid) {
    LoadedPart part;
    Load(part, Parts().front().shape());
    IwBrep* brep = nullptr;
    IwTA<IwCurve*> curves;
    std::string errorText;
    ASSERT_EQ(IwReadModelFile(Orvant::Utilities::m_globalContext, (part.folder.Path() / "part.brep").string(), brep,
                              curves, errorText),
              IW_SUCCESS)
        << errorText;
    const Orvant::UnknownPTR<Orvant::OVId> id =
        Orvant::CADEntity::CreateCADEntity(brep, Orvant::AbstractCADEntity::TypeBrep, nullptr);
    // The hole's faces in this process: at the same places in the B-rep's face order
    // as in the runner's.
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    ASSERT_EQ(faces.GetSize(), part.faceIds.size());
    auto* holeArray = new Orvant::ArrayMem("");
    const Orvant::AllMemb hole(holeArray);
    for (ULONG i = 0; i < faces.GetSize(); ++i)
        if (std::find(part.holeIds.begin(), part.holeIds.end(), part.faceIds[i]) != part.holeIds.end())
            holeArray->InsertMember(
                new Orvant::Real(Orvant::BrepElementIdAdministration::GetInstance().GetElementId(faces[i])));
    ASSERT_EQ(static_cast<std::size_t>(holeArray->NofElements()), part.holeIds.size());

    EXPECT_EQ(CallPlugin("ZOKH_DetectHoleInBrep", {Orvant::AllMemb(id), hole}), "returns a value");
    ASSERT_TRUE(Orvant::CADEntity::Erase(id->GetOVId()));
    EXPECT_EQ(CallPlugin("ZOKH_DetectHoleInBrep", {Orvant::AllMemb(id), hole}), "returns VOID");
    EXPECT_EQ(CallPlugin("ZOKH_RemoveHoleInBrep", {Orvant::AllMemb(id), hole}), "returns VOID");
    EXPECT_EQ(CallPlugin("ZOKH_RemoveHoleInBrep", {Orvant::AllMemb(id), Orvant::AllMemb(new Orvant::ArrayMem(""))}),
              "returns VOID");
    EXPECT_EQ(Orvant::CADEntity::Count(), 0u);
}

}  // namespace
