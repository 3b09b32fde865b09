#pragma once
// Bodies with features for the feature executive tests, and helpers that pick their
// faces and loops by geometry. Built with Open CASCADE in code.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>

#include "IwAObject.h"
#include "IwFeatureExecutive.h"
#include "IwSurface.h"
#include "TopologyFixtures.h"

namespace features {

using namespace fixtures;
using namespace fixtures::graph;

constexpr double kPi = 3.14159265358979323846;

// The pocket of BlockWithBlindPocket: 40 x 20 x 15.
constexpr double kPocketVolume = 40.0 * 20.0 * 15.0;
constexpr double kPocketTopZ = kBlockZ;
constexpr double kPocketFloorZ = 25.0;

// A plate 100 x 60 x 10 with a boss 40 x 20 x 15 on its top face, fused: the plate's
// top face has the boss's foot as an inner loop.
constexpr double kPlateZ = 10.0;
constexpr double kPlateVolume = 100.0 * 60.0 * kPlateZ;
constexpr double kBossVolume = 40.0 * 20.0 * 15.0;
constexpr double kBossTopZ = kPlateZ + 15.0;
inline TopoDS_Shape PlateWithBoss() {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(100.0, 60.0, kPlateZ).Shape();
    TopoDS_Shape boss = BRepPrimAPI_MakeBox(gp_Pnt(30, 20, kPlateZ), gp_Pnt(70, 40, kBossTopZ)).Shape();
    return BRepAlgoAPI_Fuse(plate, boss).Shape();
}

// A round bar (radius 20, length 80 along X, its seam on top) with a hole of radius
// 5 drilled through it along Y, clear of the seam: the hole's two rims are saddle
// curves on the bar's surface, inner loops of it.
constexpr double kBarRadius = 20.0;
constexpr double kBarLength = 80.0;
constexpr double kDrillRadius = 5.0;
inline TopoDS_Shape DrilledBar() {
    TopoDS_Shape bar =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DX(), gp::DZ()), kBarRadius, kBarLength).Shape();
    TopoDS_Shape drill =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(40, -30, 0), gp::DY()), kDrillRadius, 60.0).Shape();
    return BRepAlgoAPI_Cut(bar, drill).Shape();
}

// The centre of mass of a face.
inline gp_Pnt Centroid(const IwFace* face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(OcctBrepBridge::FaceOf(*face), props);
    return props.CentreOfMass();
}

// The first face whose surface is a plane at height z (normal along Z).
inline IwFace* PlanarFaceAtZ(const IwBrep& brep, double z) {
    for (IwFace* f : Faces(brep)) {
        IwVector3d point;
        IwVector3d normal;
        if (f->GetSurface()->IsPlanar(1e-9, &point, &normal) && std::abs(std::abs(normal.z()) - 1.0) < 1e-9 &&
            std::abs(point.z() - z) < 1e-9)
            return f;
    }
    return nullptr;
}

// The first face whose surface is not a plane and whose centroid is nearest `near`.
inline IwFace* CurvedFaceNear(const IwBrep& brep, const gp_Pnt& near) {
    IwFace* best = nullptr;
    double bestDistance = HUGE_VAL;
    for (IwFace* f : Faces(brep)) {
        if (f->GetSurface()->IsPlanar(1e-9)) continue;
        const double d = Centroid(f).Distance(near);
        if (d < bestDistance) {
            bestDistance = d;
            best = f;
        }
    }
    return best;
}

// The curved face (not a plane) of the largest or of the smallest area.
inline IwFace* CurvedFaceByArea(const IwBrep& brep, bool largest) {
    IwFace* best = nullptr;
    double bestArea = largest ? -1.0 : HUGE_VAL;
    for (IwFace* f : Faces(brep)) {
        if (f->GetSurface()->IsPlanar(1e-9)) continue;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(OcctBrepBridge::FaceOf(*f), props);
        if (largest ? props.Mass() > bestArea : props.Mass() < bestArea) {
            bestArea = props.Mass();
            best = f;
        }
    }
    return best;
}

// The edges of the inner loops of `face` (all of them, loop after loop).
inline IwTA<IwEdge*> InnerLoopEdges(const IwFace* face) {
    IwTA<IwEdge*> edges;
    IwTA<IwLoop*> loops;
    face->GetLoops(loops, 1);
    for (ULONG i = 0; i < loops.GetSize(); ++i) face->GetEdges(edges, nullptr, 1, loops[i]);
    return edges;
}

inline IwTA<IwEdge*> Concat(const IwTA<IwEdge*>& a, const IwTA<IwEdge*>& b) {
    IwTA<IwEdge*> all = a;
    for (ULONG i = 0; i < b.GetSize(); ++i) all.Add(b[i]);
    return all;
}

// A travelling attribute: a set of tags, copied to derived elements and merged.
class TagAttribute : public IwAttribute {
public:
    static constexpr uint32_t kId = 0x54414731u;
    explicit TagAttribute(std::set<int> tags) : IwAttribute(kId), m_tags(std::move(tags)) {}
    IwAttribute* CopyForDerived() const override { return new TagAttribute(m_tags); }
    void MergeForDerived(const IwAttribute& other) override {
        if (auto* tags = dynamic_cast<const TagAttribute*>(&other)) m_tags.insert(tags->m_tags.begin(), tags->m_tags.end());
    }
    const std::set<int>& Tags() const { return m_tags; }

private:
    std::set<int> m_tags;
};

// An attribute that stays with its element.
class StayAttribute : public IwAttribute {
public:
    static constexpr uint32_t kId = 0x53544159u;
    StayAttribute() : IwAttribute(kId) {}
};

inline std::set<int> TagsOf(const IwAObject* object) {
    auto* tags = dynamic_cast<const TagAttribute*>(object->FindAttribute(TagAttribute::kId));
    return tags != nullptr ? tags->Tags() : std::set<int>();
}

// Tags every edge of `brep` with its position.
inline void TagEdges(IwBrep& brep) {
    const auto edges = Edges(brep);
    for (size_t i = 0; i < edges.size(); ++i) edges[i]->AddAttribute(new TagAttribute({static_cast<int>(i)}));
}

// The volume integrated to a relative accuracy of 1e-9 (the plain integration is off
// by about 1e-3 on curved faces).
inline double PreciseVolume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1e-9);
    return props.Mass();
}

// The shape of a result body, with its checks.
struct BodyFacts {
    bool valid = false;
    int solids = 0;
    int shells = 0;
    int faces = 0;
    double volume = 0.0;
};
inline BodyFacts FactsOf(const IwBrep& brep) {
    BodyFacts facts;
    const TopoDS_Shape shape = OcctBrepBridge::ShapeFromBrep(brep);
    facts.valid = IsValid(shape);
    facts.solids = Count(shape, TopAbs_SOLID);
    facts.shells = Count(shape, TopAbs_SHELL);
    facts.faces = Count(shape, TopAbs_FACE);
    if (facts.solids > 0) facts.volume = PreciseVolume(shape);
    return facts;
}

// Runs one split on `brep` and owns what it answers.
struct SplitRun {
    IwStatus addStatus = IW_SUCCESS;
    IwStatus status = IW_ERR_GENERIC;
    IwBrep* base = nullptr;
    IwTA<IwBrep*> featureBodies;
    SplitRun(IwContext& context, IwBrep* brep, IwFace* face, const IwTA<IwEdge*>& loop, IwRebuildBrepType baseType,
             IwRebuildBrepType featureType) {
        IwFeatureExecutive executive(context, brep);
        IwFeature* feature = executive.AddFeature(face, loop, baseType, featureType);
        addStatus = feature != nullptr ? IW_SUCCESS : IW_ERR_BAD_ARGUMENT;
        status = executive.DoDefeature(base, featureBodies);
        if (status != IW_SUCCESS) executive.RestoreFeatures();
    }
    ~SplitRun() {
        delete base;
        for (ULONG i = 0; i < featureBodies.GetSize(); ++i) delete featureBodies[i];
    }
    IwBrep* Feature() const { return featureBodies.GetSize() > 0 ? featureBodies[0] : nullptr; }
};

}  // namespace features
