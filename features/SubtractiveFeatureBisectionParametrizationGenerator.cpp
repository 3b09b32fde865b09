/*
 * Steps through pairs of rebuild types for the two bodies of a split, driven by the counter and
 * the pair in m_current. Each proposing call of Next reads m_current as the pair just tried before
 * overwriting it, so the calls must follow the attempts one to one. The geometric conditions come
 * from three free functions: LoopLiesOnOneFace looks at the loop in the input body, IsLoopPlanar
 * at its curves, CheckBaseFaceAngles at its counterparts in the base body. The input body is held
 * by plain pointer and must outlive the generator and its clones.
 */
#include "SubtractiveFeatureBisectionParametrizationGenerator.h"

#include <algorithm>
#include <utility>

#include "BisectionConstants.h"
#include "GraphElementDescriptors.h"
#include "IwBrep.h"
#include "IwConstants.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwExtent.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwPointSet3d.h"
#include "IwSurface.h"
#include "IwVector3d.h"

namespace Orvant {
namespace {

template <class T>
std::vector<T> ToVector(const IwTA<T>& list) {
    return std::vector<T>(list.GetData(), list.GetData() + list.GetSize());
}

// The edge must not be null; the callers test for that first.
std::vector<IwFace*> FacesOfEdge(const IwEdge* edge) {
    IwTA<IwFace*> faces;
    edge->GetFaces(faces, nullptr);
    return ToVector(faces);
}

// The surface normal at the middle of the surface's natural domain (the face's
// orientation not applied); unset when the face has no surface.
IwVector3d FaceNormal(const IwFace* face) {
    IwVector3d normal;
    const IwSurface* surface = face->GetSurface();
    if (surface == nullptr) return normal;
    surface->EvaluateNormal(surface->GetNaturalUVDomain().GetMid(), 1, 1, normal);
    return normal;
}

// Rejects an unset vector before its length is read, and a nearly zero one because its angle to
// another vector would mean nothing.
bool HasDirection(const IwVector3d& v) {
    return v.IsInitialized() && v.LengthSquared() > kBaseFaceDegenerateNormalSquared;
}

}  // namespace

// The mapping reads the members, not the parameters: baseResult has been moved from by then. It
// relies on m_baseResult and m_loop being declared before m_mappedLoop, since members are
// initialized in declaration order.
SubtractiveFeatureBisectionParametrizationGenerator::SubtractiveFeatureBisectionParametrizationGenerator(
    IwBrep* inputBrep, std::shared_ptr<IwBrep> baseResult, std::shared_ptr<IwBrep> featureResult,
    const IwTA<IwEdge*>& loop)
    : m_inputBrep(inputBrep),
      m_baseResult(std::move(baseResult)),
      m_featureResult(std::move(featureResult)),
      m_loop(ToVector(loop)),
      m_mappedLoop(MapEdgesToBrep(m_loop, m_baseResult.get())) {}

RebuildTypePair SubtractiveFeatureBisectionParametrizationGenerator::Next(bool baseFailed, bool featureFailed) {
    const std::uint32_t call = m_counter;
    // The counter stays put from here on, so the end mark is repeated however often Next is
    // called.
    if (call > kSubtractiveLastStep) {
        m_current = RebuildTypePair{};
        return m_current;
    }
    switch (call) {
        case 1:
            ++m_counter;
            m_current = RebuildTypePair{IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP};
            break;
        // m_current still holds the first pair here, so keeping its feature type repeats that pair
        // exactly. The repeat leaves the counter at 3; the other branch advances it again in
        // PlanarRule, to 4 or 5, and so passes over step 3.
        case 2:
            ++m_counter;
            // A base that could not be closed over an inner loop of one face may have
            // failed for reasons of its own: the first pair is tried once more.
            if (baseFailed && LoopLiesOnOneFace(m_loop, m_inputBrep))
                m_current = RebuildTypePair{IW_RB_EXTEND_SURFACE, m_current.feature};
            else
                m_current = PlanarRule(baseFailed, featureFailed);
            break;
        case 3:
            m_current = PlanarRule(baseFailed, featureFailed);
            break;
        // After an end mark from PlanarRule the feature type is IW_RB_NONE, so this step answers
        // the end mark again.
        default:  // 4
            ++m_counter;
            if (baseFailed && m_current.feature == IW_RB_PLANAR_CAP)
                m_current = RebuildTypePair{IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP};
            else
                m_current = RebuildTypePair{};
            break;
    }
    return m_current;
}

// A failed feature is handled before a failed base, so when both failed only the feature is capped
// at first. For example, if both fail on the first pair and step 2 does not repeat it, the answer
// is {IW_RB_EXTEND_SURFACE, IW_RB_PLANAR_CAP} with the counter at 4; if the base fails again, step
// 4 caps both sides. Capping both sides here moves the counter to 5 instead, as step 4 could only
// propose the same pair.
RebuildTypePair SubtractiveFeatureBisectionParametrizationGenerator::PlanarRule(bool baseFailed, bool featureFailed) {
    ++m_counter;
    const bool planar = IsLoopPlanar(m_loop);
    const bool parallel = CheckBaseFaceAngles(m_mappedLoop);
    if (planar && parallel && featureFailed) return RebuildTypePair{m_current.base, IW_RB_PLANAR_CAP};
    if (planar && parallel && baseFailed) {
        ++m_counter;
        return RebuildTypePair{IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP};
    }
    return RebuildTypePair{};
}

std::unique_ptr<IBisectionParametrizationGenerator> SubtractiveFeatureBisectionParametrizationGenerator::Clone() const {
    return std::make_unique<SubtractiveFeatureBisectionParametrizationGenerator>(*this);
}

// Intersects the face lists of the loop edges, starting from the last edge, keeps the faces that
// belong to the input body, and then compares the loop with the inner loops of the one face left.
bool LoopLiesOnOneFace(const std::vector<IwEdge*>& loop, const IwBrep* inputBrep) {
    if (loop.empty() || inputBrep == nullptr || loop.back() == nullptr) return false;
    std::vector<IwFace*> common = FacesOfEdge(loop.back());
    for (std::size_t i = 0; i + 1 < loop.size() && !common.empty(); ++i) {
        if (loop[i] == nullptr) return false;
        const std::vector<IwFace*> faces = FacesOfEdge(loop[i]);
        common.erase(std::remove_if(common.begin(), common.end(),
                                    [&](IwFace* f) { return std::find(faces.begin(), faces.end(), f) == faces.end(); }),
                     common.end());
    }
    if (common.empty()) return false;
    IwTA<IwFace*> bodyFaceList;
    inputBrep->GetFaces(bodyFaceList, nullptr);
    const std::vector<IwFace*> bodyFaces = ToVector(bodyFaceList);
    common.erase(
        std::remove_if(common.begin(), common.end(),
                       [&](IwFace* f) { return std::find(bodyFaces.begin(), bodyFaces.end(), f) == bodyFaces.end(); }),
        common.end());
    // A loop of one edge between two faces of the body leaves both in common, so it is answered
    // with false.
    if (common.size() != 1) return false;
    const IwFace* face = common.front();
    IwTA<IwLoop*> faceLoops;
    face->GetLoops(faceLoops, 0, nullptr);
    for (ULONG k = 0; k < faceLoops.GetSize(); ++k) {
        const IwLoop* faceLoop = faceLoops[k];
        if (faceLoop->IsOuterLoop() || faceLoop->GetLoopuse() == nullptr) continue;
        IwTA<IwEdge*> edgeList;
        faceLoop->GetLoopuse()->GetEdges(edgeList, nullptr);
        const std::vector<IwEdge*> edges = ToVector(edgeList);
        const auto covered = std::count_if(loop.begin(), loop.end(), [&](IwEdge* e) {
            return std::find(edges.begin(), edges.end(), e) != edges.end();
        });
        // The loop may hold further edges: with six entries, four of which are the four edges of
        // an inner loop, 4 == 4 holds.
        if (static_cast<std::size_t>(covered) == edges.size()) return true;
    }
    return false;
}

bool IsLoopPlanar(const std::vector<IwEdge*>& loop) {
    std::vector<IwVector3d> points;
    points.reserve(loop.size() * kLoopPlanaritySamplesPerEdge);
    for (const IwEdge* edge : loop) {
        const IwCurve* curve = edge != nullptr ? edge->GetCurve() : nullptr;
        if (curve == nullptr) continue;
        const IwExtent1d interval = curve->GetNaturalInterval();
        // The interval's end is not sampled: [0, 2] gives t = 0, 0.2, up to 1.8.
        for (int k = 0; k < kLoopPlanaritySamplesPerEdge; ++k) {
            IwVector3d point;
            const double t = interval.GetMin() + (static_cast<double>(k) / kLoopPlanaritySamplesPerEdge) *
                                                     (interval.GetMax() - interval.GetMin());
            curve->Evaluate(t, 0, false, &point);  // a failed evaluation leaves the point unset: not planar
            points.push_back(point);
        }
    }
    const auto count = static_cast<ULONG>(points.size());
    const IwPointSet3d set(count, points.data(), count);
    return set.GetPointSetType() == IW_PST_PLANAR;
}

bool CheckBaseFaceAngles(const std::vector<IwEdge*>& mappedLoop) {
    std::vector<IwFace*> faces;
    for (const IwEdge* edge : mappedLoop) {
        if (edge == nullptr) return false;  // an edge without counterpart in the base body tells nothing
        const std::vector<IwFace*> ofEdge = FacesOfEdge(edge);
        faces.insert(faces.end(), ofEdge.begin(), ofEdge.end());
    }
    // Also keeps back() and pop_back() below from running on an empty vector.
    if (faces.empty()) return false;
    const IwVector3d reference = FaceNormal(faces.back());
    // Drops one entry only: a reference face that another edge contributed too stays in the list
    // and must pass the planarity test.
    faces.pop_back();
    for (const IwFace* face : faces) {
        const IwSurface* surface = face->GetSurface();
        if (surface == nullptr || !surface->IsPlanar(kBaseFacePlanarTolerance, nullptr, nullptr)) return false;
        const IwVector3d normal = FaceNormal(face);
        if (!HasDirection(reference) || !HasDirection(normal)) return false;
        double angle = 0.0;
        reference.AngleBetween(normal, angle);
        // Folds the angle into [0, pi/2], because normals taken without face orientation may point
        // opposite ways on parallel faces: 179.99995 degrees becomes 0.00005, which is within the
        // limit.
        if (angle > IW_PI / 2.0) angle = IW_PI - angle;
        if (angle >= kBaseFaceParallelAngle) return false;
    }
    return true;
}

}  // namespace Orvant
