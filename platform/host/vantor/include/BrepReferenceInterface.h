#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class IwBrep;

namespace Orvant {

// The host's reference interface for B-rep entities: side bodies of a split of an
// entity's B-rep, named by element ids.
//
// One instance per process, shared by the host and the plug-ins it loads. The host
// makes it when it first holds a B-rep entity (or when GetInstance(true) is called);
// one thread at a time.
class BrepReferenceInterface {
  public:
    // The instance. With `create` false it answers null while the host has not made
    // it yet; with `create` true it makes it then.
    static BrepReferenceInterface* GetInstance(bool create);

    // A body of one side of the split of a B-rep entity along loops of its edges.
    // `edgeIdGroups`: element ids of the loop edges, one group per loop (all groups
    // together form the loops of one split); `faceId`: element id of a face that marks
    // one side; `rebuildType`: how the side is closed, an IwRebuildBrepType value
    // (0 IW_RB_NONE: left open; 1 planar caps; 2 extended surfaces), applied to both
    // sides; `farSide` true answers the side away from the face, false the side of
    // the face (the faces reachable from it without crossing a loop edge).
    // The split is made by the kit's IwFeatureExecutive on a copy of the entity's
    // B-rep (the entity is not changed); the body lives in the host's kit context
    // (Utilities::m_globalContext) and carries the travelling attributes of the
    // entity's elements (graph element descriptors among them).
    // Answers null when: the face id names no face of a B-rep entity; a group is
    // empty or an id names no edge of that same B-rep; there are no groups; the type
    // is not 0, 1 or 2; or the split fails (the loops are open or do not separate).
    //
    // Ownership: the interface owns the bodies it answers; the caller must not free
    // them nor keep them. Both sides of the last split are kept, so asking for the
    // other side of the same split (same entity unchanged, groups, face and type)
    // does not invalidate the body answered first, and asking again answers the same
    // body. A body stays valid until a call asks for another split, until
    // ReleaseSideBreps, or until the module that made it is unloaded. The runner
    // calls ReleaseSideBreps when a script function returns, so that the bodies lent
    // to one call do not outlive it.
    IwBrep* GetSideBrep(const std::vector<std::vector<std::uint32_t>>& edgeIdGroups, std::uint32_t faceId,
                        std::int32_t rebuildType, bool farSide);

    // Frees the side bodies kept so far.
    void ReleaseSideBreps();
    // Number of side bodies kept (0 or 2).
    std::size_t GetKeptSideBrepCount() const;

    BrepReferenceInterface(const BrepReferenceInterface&) = delete;
    BrepReferenceInterface& operator=(const BrepReferenceInterface&) = delete;
    ~BrepReferenceInterface();

  private:
    struct Split;
    BrepReferenceInterface();
    static BrepReferenceInterface* Make();

    std::unique_ptr<Split> m_split;
};

}  // namespace Orvant
