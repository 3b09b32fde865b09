#pragma once
#include <memory>
#include <vector>

#include "IwContext.h"
#include "IwRebuildBrepType.h"
#include "IwStatus.h"
#include "IwTA.h"

class IwBrep;
class IwEdge;
class IwFace;

// One feature of a B-rep registered with an IwFeatureExecutive: a face that marks the
// feature side, the loop edges along which the B-rep is split and how each side is
// closed. Made and owned by its executive (AddFeature); valid until the executive
// forgets its features (RestoreFeatures) or is destroyed.
class IwFeature {
public:
    IwFeature(const IwFeature&) = delete;
    IwFeature& operator=(const IwFeature&) = delete;

    IwFace* GetFace() const { return m_face; }
    // The loop edges as AddFeature got them (duplicates removed, order kept).
    const IwTA<IwEdge*>& GetLoopEdges() const { return m_loopEdges; }
    IwRebuildBrepType GetBaseType() const { return m_baseType; }
    IwRebuildBrepType GetFeatureType() const { return m_featureType; }

private:
    friend class IwFeatureExecutive;
    IwFeature(IwFace* face, const IwTA<IwEdge*>& loopEdges, IwRebuildBrepType baseType,
              IwRebuildBrepType featureType)
        : m_face(face), m_loopEdges(loopEdges), m_baseType(baseType), m_featureType(featureType) {}

    IwFace* m_face;
    IwTA<IwEdge*> m_loopEdges;
    IwRebuildBrepType m_baseType;
    IwRebuildBrepType m_featureType;
};

// Splits a B-rep along closed loops of its edges into a base body and a feature body
// and closes each of them as its rebuild type says (Open CASCADE underneath).
//
// The split. The loop edges of a feature cut the B-rep's faces into two sides: the
// feature side holds the faces reachable from the feature's face without crossing a
// loop edge, the base side holds the rest. Every loop edge must have a face on each
// side (so the loops separate the sides), and the loop edges must form closed loops
// (at every vertex of them an even number of loop edge ends meet). Each connected set
// of loop edges is one opening of both sides (a blind pocket or a boss: one opening
// along its rim; a through hole: one opening at each end).
//
// Closing a side (per opening), by rebuild type:
// - IW_RB_NONE: not closed. The side is an open shell whose free boundary is the loop.
// - IW_RB_PLANAR_CAP: a planar face bounded by the loop; fails (IW_ERR_LOOP_NOT_PLANAR)
//   when the loop does not lie in one plane within the kit's planarity tolerance.
// - IW_RB_EXTEND_SURFACE: the surface that surrounds the opening, that is the surface
//   of the base-side faces along the loop, is extended across it. For the base side
//   of a B-rep that is a solid this is Open CASCADE's defeaturing of the feature-side
//   faces (BRepAlgoAPI_Defeaturing; a run that leaves a feature face in place or
//   reports a warning counts as failed), which may extend several surrounding faces
//   and merges the closure into them. Otherwise, and for the feature side, the
//   closure is a face on the surrounding surface bounded by the loop; it needs the
//   base-side faces along each loop to lie on one surface (IW_ERR_GENERIC otherwise).
// - IW_RB_FROM_OTHER_BREP: the closing faces of the other side (made by the other
//   side's type, IW_RB_PLANAR_CAP or IW_RB_EXTEND_SURFACE, as faces of their own even
//   where the other side merged them), reversed. Fails (IW_ERR_BAD_ARGUMENT) when the
//   other side's type is IW_RB_NONE or IW_RB_FROM_OTHER_BREP: there is nothing to take.
// A closed side becomes a solid oriented outward (positive volume), so a pocket's
// feature body is the pocket's volume and base volume - feature volume = volume of
// the input; a boss's gives base volume + feature volume = volume of the input. Every
// result is checked with Open CASCADE's shape analyzer; an invalid one fails the run.
//
// Results. DoDefeature never changes the B-rep: it works on a deep copy of its
// geometry. Both result bodies are new B-reps allocated in the executive's context
// and owned by the caller; they share nothing with the input B-rep or with each
// other. Their faces and edges are new elements; attributes that travel
// (IwAttribute::CopyForDerived) are carried from each face and edge of the input
// B-rep to the faces and edges derived from it in the results (kept, trimmed,
// extended or merged), so that a result edge carries the travelling attributes of
// every input edge it came from.
//
// One feature per executive; the executive does not own the B-rep, which must
// outlive it. Not thread-safe; Open CASCADE exceptions do not leave it.
class IwFeatureExecutive {
public:
    IwFeatureExecutive(IwContext& context, IwBrep* brep);
    ~IwFeatureExecutive();
    IwFeatureExecutive(const IwFeatureExecutive&) = delete;
    IwFeatureExecutive& operator=(const IwFeatureExecutive&) = delete;

    // Registers the feature marked by `face` and split off along `loopEdges` (the
    // edges of all its loops in any order; a repeated edge counts once). Answers the
    // feature, owned by the executive, or null, registering nothing, when: the B-rep
    // is null; `face` is null or not a face of the B-rep; the loop is empty, holds a
    // null entry or an edge that is not an edge of the B-rep; the loop edges do not
    // form closed loops (an open chain); a type is not one of IwRebuildBrepType's
    // values; or a feature is registered already.
    IwFeature* AddFeature(IwFace* face, const IwTA<IwEdge*>& loopEdges, IwRebuildBrepType baseType,
                          IwRebuildBrepType featureType);

    // Splits and closes the registered feature. On success (IW_SUCCESS) `result` is the
    // base body and one entry, the feature body, is appended to `featureBodies`; both
    // new and the caller's. On failure `result` is null, `featureBodies` is left as it
    // was, nothing is allocated and the B-rep is unchanged. Failures:
    // IW_ERR_BAD_ARGUMENT (no feature registered; an impossible pair of types),
    // IW_ERR_LOOP_NOT_SEPARATING (a loop edge without a face on both sides),
    // IW_ERR_LOOP_NOT_PLANAR (a planar cap on a loop that is not planar),
    // IW_ERR_GENERIC (Open CASCADE could not build or validate a side).
    IwStatus DoDefeature(IwBrep*& result, IwTA<IwBrep*>& featureBodies);

    // Brings the executive back to its state after construction: the registered
    // feature is forgotten (its IwFeature is deleted). The B-rep needs no restoring,
    // since DoDefeature never changes it. IW_SUCCESS, also with no feature registered.
    IwStatus RestoreFeatures();

    IwBrep* GetBrep() const { return m_brep; }
    IwContext& GetContext() const { return m_context; }
    // The registered features (0 or 1), in registration order.
    ULONG GetFeatureCount() const { return static_cast<ULONG>(m_features.size()); }

private:
    IwContext& m_context;
    IwBrep* m_brep;
    std::vector<std::unique_ptr<IwFeature>> m_features;
};
