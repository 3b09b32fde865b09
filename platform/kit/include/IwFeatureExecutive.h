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
    IwFeature(IwFace* face, const IwTA<IwEdge*>& loopEdges, IwRebuildBrepType baseType, IwRebuildBrepType featureType)
        : m_face(face), m_loopEdges(loopEdges), m_baseType(baseType), m_featureType(featureType) {}

    IwFace* m_face;
    IwTA<IwEdge*> m_loopEdges;
    IwRebuildBrepType m_baseType;
    IwRebuildBrepType m_featureType;
};

// Splits a B-rep along closed loops of its edges into a base body and a feature body
// and closes each of them as its rebuild type says (Open CASCADE underneath).
//
// The split. The loop edges of a feature cut the faces of one connected shell of the
// B-rep, the one of the feature's face, into two sides: the feature side holds the
// faces reachable from the feature's face without crossing a loop edge, the base side
// holds the other faces of that shell. Every loop edge must have a face on each side
// (so the loops separate the sides), and the loop edges must form closed loops (at
// every vertex of them an even number of loop edge ends meet). Each connected set of
// loop edges is one opening of both sides (a blind pocket or a boss: one opening along
// its rim; a through hole: one opening at each end). Every other piece of the B-rep
// (the other solids of a part of several, loose shells and faces) goes whole into the
// base body.
//
// Closing a side, by rebuild type. A closed side needs the piece that the loops cut
// to be one closed solid (IW_ERR_SIDE_NOT_CLOSABLE otherwise).
// - IW_RB_NONE: not closed. The side is an open shell whose free boundary is the loop.
// - IW_RB_PLANAR_CAP: a planar face bounded by each loop, the same faces for both
//   sides; fails (IW_ERR_LOOP_NOT_PLANAR) when a loop does not lie in one plane within
//   the kit's planarity tolerance.
// - IW_RB_EXTEND_SURFACE: the surfaces of the base-side faces along the loop are
//   extended across the opening, also several of them, periodic ones crossed by their
//   seam and curved ones. The base side comes first: Open CASCADE's defeaturing of the
//   feature-side faces (BRepAlgoAPI_Defeaturing; a run that leaves a feature face in
//   place or warns counts as failed), which merges the closure into the extended
//   faces, or where that fails a face on the one surface that the base-side faces
//   along each loop share (IW_ERR_SIDE_NOT_CLOSABLE when they share none). The feature
//   side is derived from the closed base by a Boolean, so that the two fit by
//   construction: for a pocket or hole the closed base less the input, for a boss the
//   input less the closed base; its closing faces are the closed base's faces that
//   the Boolean keeps. A derived feature that is not one solid, or that holds a face
//   of the base side (a closure that strayed from the loop), does not fit.
// - IW_RB_FROM_OTHER_BREP: the closing faces of the other side (made by the other
//   side's type, IW_RB_PLANAR_CAP or IW_RB_EXTEND_SURFACE, as faces of their own even
//   where the other side merged them), reversed; for a base taking an extended
//   feature's closure that is the input joined with the feature (a pocket) or less it
//   (a boss). Fails (IW_ERR_BAD_ARGUMENT) when the other side's type is IW_RB_NONE or
//   IW_RB_FROM_OTHER_BREP: there is nothing to take.
// A closed side becomes a solid oriented outward (positive volume).
//
// The fit. Every success is checked before it is answered: both bodies valid for Open
// CASCADE's analyzer, closed sides one closed solid each, and the two sides (a side
// left open is checked through its closed twin of the other side's type) fit the cut
// solid: for a pocket or hole V(base) - V(feature) = V(input) with the feature inside
// the base and outside the input, for a boss V(base) + V(feature) = V(input) with the
// feature inside the input and outside the base (volumes to 1e-6 of the input's,
// overlaps by Boolean common to 1e-4 of the feature's; the kit's tolerances). A pair of
// types whose closures do not fit (a planar cap against a curved extension) answers
// IW_ERR_BODIES_DO_NOT_FIT, never a wrong pair of bodies.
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
    // IW_ERR_SIDE_NOT_CLOSABLE (no closure of the asked type: the cut piece is no
    // closed solid, or its surfaces could not be extended across the opening),
    // IW_ERR_RESULT_INVALID (a body fails the analyzer, or a closed side is open),
    // IW_ERR_BODIES_DO_NOT_FIT (the two bodies do not fit the input, see above),
    // IW_ERR_KERNEL_FAILURE (an Open CASCADE algorithm failed, or an exception was
    // raised on the way).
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
