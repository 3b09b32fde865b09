#pragma once
// Solids for the bisection tests (blind pockets, through holes, loops on one face or
// several, planar and non-planar rims), made with Open CASCADE and turned into kit
// B-reps, with helpers to find their loops and to measure the bodies made from them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Fuse.hxx>

#include "GraphElementDescriptorsAttribute.h"
#include "HoleFixtures.h"
#include "IwCurve.h"

namespace bisection {

using holes::kBlockVolume;
using holes::kBlockX;
using holes::kBlockY;
using holes::kBlockZ;
using holes::kPi;

// The pocket of holes::BlockWithBlindPocket: 30..70 x 20..40, 15 deep from z = 40.
using solids::kPocketVolume;
// The plate of the through-hole fixtures: 100 x 60 x 10, the hole 20 x 20 (square) or
// of radius 10 (round) at (50, 30).
constexpr double kPlateZ = 10.0;
constexpr double kPlateVolume = kBlockX * kBlockY * kPlateZ;
constexpr double kSquareHoleVolume = 20.0 * 20.0 * kPlateZ;
constexpr double kRoundHoleVolume = kPi * 10.0 * 10.0 * kPlateZ;
// Relative slack of volumes computed by Open CASCADE from exact solids.
constexpr double kVolumeTolerance = 1e-6;
// How far a point may lie from where a fixture puts it.
constexpr double kPlaceTolerance = 1e-6;

inline TopoDS_Shape BlockWithPocket() { return holes::BlockWithBlindPocket(); }

inline TopoDS_Shape Plate() { return BRepPrimAPI_MakeBox(kBlockX, kBlockY, kPlateZ).Shape(); }

inline TopoDS_Shape PlateWithSquareHole() {
    return holes::Cut(Plate(), BRepPrimAPI_MakeBox(gp_Pnt(40, 20, -5), gp_Pnt(60, 40, kPlateZ + 5)).Shape());
}

inline TopoDS_Shape PlateWithRoundHole() { return holes::Cut(Plate(), holes::CylinderTool(50, 30, -5, kPlateZ + 5)); }

// Two blocks 50 x 60 x 40 side by side, fused without merging their faces: the top,
// bottom, front and back faces come in two halves that meet at x = 50.
inline TopoDS_Shape TwoHalves() {
    BRepAlgoAPI_Fuse fuse(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(50, kBlockY, kBlockZ)).Shape(),
                          BRepPrimAPI_MakeBox(gp_Pnt(50, 0, 0), gp_Pnt(kBlockX, kBlockY, kBlockZ)).Shape());
    EXPECT_TRUE(fuse.IsDone());
    return fuse.Shape();
}

// The pocket of BlockWithPocket in TwoHalves: its rim runs over both top halves.
inline TopoDS_Shape HalvesWithPocket() {
    return holes::Cut(TwoHalves(), BRepPrimAPI_MakeBox(gp_Pnt(30, 20, 25), gp_Pnt(70, 40, 50)).Shape());
}

// A cylinder of radius 30 and height 60 about the Z axis with a blind hole of radius 5
// drilled from its side along -Y (away from the seam at +X) to y = 10: the rim is a
// saddle curve on the cylinder's side, an inner loop of that face.
inline TopoDS_Shape CylinderWithRadialHole() {
    const TopoDS_Shape drum = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 30.0, 60.0).Shape();
    const TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 40, 30), -gp::DY()), 5.0, 30.0).Shape();
    return holes::Cut(drum, drill);
}

// A point of an edge's curve at the middle of its interval.
inline gp_Pnt MidPoint(const IwEdge& edge) {
    const IwCurve* curve = edge.GetCurve();
    if (curve == nullptr) return gp_Pnt(1e300, 1e300, 1e300);
    IwVector3d p;
    EXPECT_EQ(curve->EvaluatePoint(curve->GetNaturalInterval().GetMid(), p), IW_SUCCESS);
    return gp_Pnt(p.x(), p.y(), p.z());
}

using solids::Edges;

// The edges of `brep` (in its order) whose midpoint lies in the box [lo, hi].
inline std::vector<IwEdge*> EdgesIn(const IwBrep& brep, const gp_Pnt& lo, const gp_Pnt& hi) {
    std::vector<IwEdge*> out;
    for (IwEdge* e : Edges(brep)) {
        const gp_Pnt m = MidPoint(*e);
        if (m.X() >= lo.X() - kPlaceTolerance && m.X() <= hi.X() + kPlaceTolerance &&
            m.Y() >= lo.Y() - kPlaceTolerance && m.Y() <= hi.Y() + kPlaceTolerance &&
            m.Z() >= lo.Z() - kPlaceTolerance && m.Z() <= hi.Z() + kPlaceTolerance)
            out.push_back(e);
    }
    return out;
}

// The edges of the rim of the pocket 30..70 x 20..40 at the top (z = 40).
inline std::vector<IwEdge*> PocketRim(const IwBrep& brep) {
    return EdgesIn(brep, gp_Pnt(30, 20, kBlockZ), gp_Pnt(70, 40, kBlockZ));
}
// The edges of a plate's hole rim at height z (the hole lies within 35..65 x 15..45).
inline std::vector<IwEdge*> HoleRim(const IwBrep& brep, double z) {
    return EdgesIn(brep, gp_Pnt(35, 15, z), gp_Pnt(65, 45, z));
}
// The rim of CylinderWithRadialHole: the edges on the drum's side around the drill.
inline std::vector<IwEdge*> RadialRim(const IwBrep& brep) {
    return EdgesIn(brep, gp_Pnt(-6, 24, 24), gp_Pnt(6, 31, 36));
}

template <class T>
IwTA<T> TA(const std::vector<T>& list) {
    return holes::ToTA(list);
}

inline IwTA<IwTA<IwEdge*>> Loops(const std::vector<std::vector<IwEdge*>>& loops) {
    IwTA<IwTA<IwEdge*>> out;
    for (const auto& loop : loops) out.Add(TA(loop));
    return out;
}

// Position of `element` in `list`, or -1.
template <class T>
int PositionOf(const std::vector<T*>& list, const T* element) {
    const auto it = std::find(list.begin(), list.end(), element);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

inline std::vector<std::uint32_t> EdgePositions(const IwBrep& brep, const std::vector<IwEdge*>& loop) {
    const std::vector<IwEdge*> all = Edges(brep);
    std::vector<std::uint32_t> out;
    for (IwEdge* e : loop) out.push_back(static_cast<std::uint32_t>(PositionOf(all, e)));
    return out;
}

// Gives every edge of `brep` the platform's descriptor attribute with one number of
// its own (base + position), as the platform does for the edges of its entities.
inline void AttachDescriptors(IwBrep& brep, std::uint64_t base = 1000) {
    const std::vector<IwEdge*> edges = Edges(brep);
    for (size_t i = 0; i < edges.size(); ++i)
        edges[i]->AddAttribute(new Orvant::GraphElementDescriptorsAttribute({base + i}));
}

inline TopoDS_Shape ShapeOf(const IwBrep& brep) { return OcctBrepBridge::ShapeFromBrep(brep); }
inline double VolumeOf(const IwBrep& brep) { return holes::Volume(ShapeOf(brep)); }

// The answered bodies of a run, deleted with the holder.
struct Bodies {
    IwBrep* base = nullptr;
    IwBrep* feature = nullptr;
    explicit Bodies(std::pair<IwBrep*, IwBrep*> pair) : base(pair.first), feature(pair.second) {}
    ~Bodies() {
        if (feature != base) delete feature;
        delete base;
    }
    Bodies(const Bodies&) = delete;
    Bodies& operator=(const Bodies&) = delete;
};

// A fresh temporary folder made the working directory while the object lives, with
// the folder of the bisection's test description ("c:/temp/doBisection") below it
// when asked for.
class WorkingFolder {
  public:
    explicit WorkingFolder(bool withDescriptionFolder) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bisection-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_path = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
        if (withDescriptionFolder) std::filesystem::create_directories(m_path / "c:" / "temp" / "doBisection");
    }
    ~WorkingFolder() {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path DescriptionFolder() const { return m_path / "c:" / "temp" / "doBisection"; }
    std::filesystem::path Description() const { return DescriptionFolder() / "DefeatureConfig.toml"; }
    // Every file below the folder, as paths relative to it.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path))
            if (entry.is_regular_file()) out.push_back(std::filesystem::relative(entry.path(), m_path).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The lines of the test description (none when it is missing).
    std::vector<std::string> DescriptionLines() const {
        std::vector<std::string> lines;
        std::ifstream in(Description());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The value of `key` in the description ("" when missing).
    std::string Value(const std::string& key) const {
        for (const std::string& line : DescriptionLines())
            if (line.rfind(key + " = ", 0) == 0) return line.substr(key.size() + 3);
        return "";
    }

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

}  // namespace bisection
