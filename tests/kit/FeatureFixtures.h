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
#include "MachinedParts.h"
#include "SolidFixtures.h"
#include "TopologyFixtures.h"

namespace features {

using namespace fixtures;
using namespace fixtures::graph;

using solids::kPi;

// The pocket of BlockWithBlindPocket: 40 x 20 x 15.
using solids::kPocketVolume;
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
    TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(40, -30, 0), gp::DY()), kDrillRadius, 60.0).Shape();
    return BRepAlgoAPI_Cut(bar, drill).Shape();
}

// The centre of mass of a face.
inline gp_Pnt Centroid(const IwFace* face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(OcctBrepBridge::FaceOf(*face), props);
    return props.CentreOfMass();
}

using solids::PlanarFaceAtZ;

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

using solids::InnerLoopEdges;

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
        if (auto* tags = dynamic_cast<const TagAttribute*>(&other))
            m_tags.insert(tags->m_tags.begin(), tags->m_tags.end());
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

using solids::PreciseVolume;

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

// A machined part split along its first rim with the given types, the feature face
// being the one across the rim's first edge; the part's B-rep outlives the run.
struct PartSplit {
    BrepHolder holder;
    std::unique_ptr<SplitRun> run;
    PartSplit(const parts::Part& part, IwRebuildBrepType baseType, IwRebuildBrepType featureType) : holder(part.shape) {
        const std::vector<IwEdge*> rim = parts::LoopOf(*holder.brep, part.rims.front());
        IwTA<IwEdge*> loop;
        for (IwEdge* e : rim) loop.Add(e);
        run = std::make_unique<SplitRun>(*holder.context, holder.brep, parts::FeatureFaceOf(part, rim), loop, baseType,
                                         featureType);
    }
};

}  // namespace features
