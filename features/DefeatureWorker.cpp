#include "DefeatureWorker.h"

#include <utility>

#include "AId.h"
#include "AbstractCADEntity.h"
#include "BisectionConstants.h"
#include "BisectionExecutor.h"
#include "BrepElementIdAdministration.h"
#include "BrepReferenceInterface.h"
#include "CADEntity.h"
#include "GetBrepFromId.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwExtent.h"
#include "IwFace.h"
#include "IwSurface.h"

namespace Orvant {
namespace {

struct RebuildTextRow {
    const char* text;
    IwRebuildBrepType base;
    IwRebuildBrepType feature;
};

// The texts that scripts use for the rebuild types. Several name the same kit type:
// the kit closes inner loops and surfaces it extends alike, and an n-sided patch can
// only close a base side.
constexpr RebuildTextRow kRebuildTexts[] = {
    {"IW_RB_INNER_LOOP", IW_RB_EXTEND_SURFACE, IW_RB_EXTEND_SURFACE},
    {"IW_RB_PLANAR_CAP", IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP},
    {"IW_RB_FROM_SURFACE", IW_RB_EXTEND_SURFACE, IW_RB_EXTEND_SURFACE},
    {"IW_RB_EXTEND_SURFACE", IW_RB_EXTEND_SURFACE, IW_RB_EXTEND_SURFACE},
    {"IW_RB_NSIDED_PATCH", IW_RB_EXTEND_SURFACE, IW_RB_NONE},
    {"IW_RB_FROM_OTHER_BREP", IW_RB_FROM_OTHER_BREP, IW_RB_FROM_OTHER_BREP},
};

MemberPTR<ArrayMem> EmptyArray() { return MemberPTR<ArrayMem>(new ArrayMem("")); }

// Appends [base id, feature id] to `result`: each body becomes a new entity of the
// platform; `typeOf` gives the entity type asked for each body.
template <class TypeOf>
void AppendBodies(const MemberPTR<ArrayMem>& result, const BrepPair& bodies, TypeOf typeOf) {
    const UnknownPTR<OVId> baseId = CADEntity::CreateCADEntity(bodies.first, typeOf(bodies.first), nullptr);
    result->InsertMember(new AId(baseId, ""));
    const UnknownPTR<OVId> featureId = CADEntity::CreateCADEntity(bodies.second, typeOf(bodies.second), nullptr);
    result->InsertMember(new AId(featureId, ""));
}

// The extraction workers name a missing body with the entity type "none".
int ExtractionEntityType(const IwBrep* body) {
    return body != nullptr ? AbstractCADEntity::TypeBrep : AbstractCADEntity::TypeNone;
}

// Steps shared by the two extractions once the loops are known: the face of the first
// loop edge that lies on the feature side, told by the surface areas of the
// platform's two side bodies of the split (not freed here: the platform keeps them).
// Null when the body has no faces, the first edge fewer than two faces, or the
// platform gives no side body.
IwFace* FeatureFaceOfSplit(const IwBrep* body, const IwEdge* firstEdge,
                           const std::vector<std::vector<std::uint32_t>>& groups) {
    IwTA<IwFace*> bodyFaces;
    body->GetFaces(bodyFaces, nullptr);
    if (bodyFaces.GetSize() == 0 || firstEdge == nullptr) return nullptr;
    IwTA<IwFace*> faces;
    firstEdge->GetFacesOrdered(faces);
    // Both faces along the loop are needed to choose between them.
    if (faces.GetSize() < 2) return nullptr;
    const auto splitFaceId =
        static_cast<std::uint32_t>(BrepElementIdAdministration::GetInstance().GetElementId(faces[0]));
    BrepReferenceInterface* reference = BrepReferenceInterface::GetInstance(false);
    if (groups.empty() || reference == nullptr) return nullptr;
    IwBrep* sideA = reference->GetSideBrep(groups, splitFaceId, 0, true);
    if (sideA == nullptr) return nullptr;
    IwBrep* sideB = reference->GetSideBrep(groups, splitFaceId, 0, false);
    if (sideB == nullptr) return nullptr;
    // Side A lies away from F[0], on the side of F[1]; side B is the side of F[0] (the
    // platform's side flag). The feature is the smaller side: F[1] marks it when side
    // B is the larger one; equal areas (and a NaN) keep F[0].
    const double areaA = getBrepFacesArea(sideA, kSideAreaTolerance);
    const double areaB = getBrepFacesArea(sideB, kSideAreaTolerance);
    return areaB > areaA ? faces[1] : faces[0];
}

}  // namespace

DefeatureWorker& DefeatureWorker::GetInstance() {
    static DefeatureWorker instance;
    return instance;
}

IwRebuildBrepType DefeatureWorker::RebuildTypeFromText(const std::string& text, RebuildSide side) {
    for (const RebuildTextRow& row : kRebuildTexts)
        if (text == row.text) return side == RebuildSide::Base ? row.base : row.feature;
    return IW_RB_NONE;
}

MemberPTR<ArrayMem> DefeatureWorker::BisectAndRebuild(UnknownPTR<OVId>& brep, std::uint32_t faceId,
                                                      std::vector<std::uint32_t>& edgeIds, std::string& baseText,
                                                      std::string& featureText) {
    const MemberPTR<ArrayMem> result = EmptyArray();
    IwBrep* body = nullptr;
    if (!GetBrepFromId(brep, body, true)) return result;
    const BrepElementIdAdministration& ids = BrepElementIdAdministration::GetInstance();
    auto* face = dynamic_cast<IwFace*>(ids.GetElement(faceId));
    if (face == nullptr) return result;
    IwTA<IwEdge*> loop;
    for (std::uint32_t id : edgeIds) {
        auto* edge = dynamic_cast<IwEdge*>(ids.GetElement(id));
        if (edge == nullptr) return result;
        loop.Add(edge);
    }
    const IwRebuildBrepType baseType = RebuildTypeFromText(baseText, RebuildSide::Base);
    const IwRebuildBrepType featureType = RebuildTypeFromText(featureText, RebuildSide::Feature);
    BisectionExecutor executor(body);
    const BrepPair bodies = executor.Rebuild(face, loop, baseType, featureType);
    AppendBodies(result, bodies, [](const IwBrep*) { return static_cast<int>(AbstractCADEntity::TypeBrep); });
    return result;
}

MemberPTR<ArrayMem> DefeatureWorker::CreateBlindFeature(UnknownPTR<OVId>& brep, std::vector<std::uint32_t>& edgeIds) {
    const MemberPTR<ArrayMem> result = EmptyArray();
    IwBrep* body = nullptr;
    if (!GetBrepFromId(brep, body, true)) return result;
    const BrepElementIdAdministration& ids = BrepElementIdAdministration::GetInstance();
    std::vector<std::vector<std::uint32_t>> groups(1);
    IwTA<IwEdge*> loop;
    for (std::uint32_t id : edgeIds) {
        auto* edge = dynamic_cast<IwEdge*>(ids.GetElement(id));
        if (edge == nullptr) return result;
        loop.Add(edge);
        groups[0].push_back(static_cast<std::uint32_t>(ids.GetElementId(edge)));
    }
    if (loop.GetSize() == 0) return result;  // no loop: there is no side to tell
    IwFace* featureFace = FeatureFaceOfSplit(body, loop[0], groups);
    if (featureFace == nullptr) return result;
    BisectionExecutor executor(body);
    const BrepPair bodies = executor.ExtractBlindFeature(featureFace, loop, kBisectionModeSubtractive);
    AppendBodies(result, bodies, ExtractionEntityType);
    return result;
}

MemberPTR<ArrayMem> DefeatureWorker::CreateThroughFeature(UnknownPTR<OVId>& brep, std::vector<std::uint32_t>& loop1Ids,
                                                          std::vector<std::uint32_t>& loop2Ids) {
    const MemberPTR<ArrayMem> result = EmptyArray();
    IwBrep* body = nullptr;
    if (!GetBrepFromId(brep, body, true)) return result;
    const std::vector<std::vector<std::uint32_t>> groups = {loop1Ids, loop2Ids};
    const IwTA<IwEdge*> loop1 = getEdgesByIds(loop1Ids);
    const IwTA<IwEdge*> loop2 = getEdgesByIds(loop2Ids);
    IwTA<IwTA<IwEdge*>> loops;
    loops.Add(loop1);
    loops.Add(loop2);
    if (loop1.GetSize() == 0) return result;  // no first loop edge: there is no side to tell
    IwFace* featureFace = FeatureFaceOfSplit(body, loop1[0], groups);
    if (featureFace == nullptr) return result;
    BisectionExecutor executor(body);
    const BrepPair bodies = executor.ExtractThroughFeature(featureFace, loops, kBisectionModeSubtractive);
    AppendBodies(result, bodies, ExtractionEntityType);
    return result;
}

double getBrepFacesArea(IwBrep* brep, double tolerance) {
    double sum = 0.0;
    if (brep == nullptr) return sum;
    IwTA<IwFace*> faces;
    brep->GetFaces(faces, nullptr);
    for (ULONG i = 0; i < faces.GetSize(); ++i) {
        const IwSurface* surface = faces[i]->GetSurface();
        if (surface == nullptr) continue;
        double area = 0.0;
        if (surface->Area(surface->GetNaturalUVDomain(), tolerance, area) == kStatusSuccess) sum += area;
    }
    return sum;
}

IwTA<IwEdge*> getEdgesByIds(const std::vector<std::uint32_t>& ids) {
    const BrepElementIdAdministration& administration = BrepElementIdAdministration::GetInstance();
    IwTA<IwEdge*> edges;
    for (std::uint32_t id : ids)
        if (auto* edge = dynamic_cast<IwEdge*>(administration.GetElement(id))) edges.Add(edge);
    return edges;
}

}  // namespace Orvant
