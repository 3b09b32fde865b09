#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BisectionRecords.h"
#include "IBisectionParametrizationGenerator.h"
#include "IwRebuildBrepType.h"
#include "IwTA.h"

class IwBrep;
class IwEdge;
class IwFace;

namespace Orvant {

// Splits one B-rep along loops of its edges into a base body and a feature body with
// the kit's feature executive, closing each side by a rebuild type.
//
// The input body is never changed: every attempt works on a fresh copy of it, and the
// face and loop edges of a call are found in each copy by their positions in the
// input body's face and edge order. Two kinds of run:
// - a rebuild with the caller's rebuild types, one attempt (Rebuild, RebuildLoops);
// - a feature extraction (ExtractBlindFeature: one loop; ExtractThroughFeature:
//   several loops that form one feature), in which a rebuild-type generator proposes
//   one pair after the other until an attempt gives both bodies with success or the
//   generator has nothing more to propose. With mode kBisectionModeSubtractive a first
//   split without rebuild comes first, and when it gives both bodies the subtractive
//   generator takes over; otherwise {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP} is
//   tried once.
//
// Every run writes a test description of itself (the input body, the positions of the
// face and the loop edges, the rebuild types of every attempt) to configPath when its
// folder exists; see OpenTestFile.
//
// Entries answer {base body, feature body}; either may be null when that side yielded
// no body, and both are null when the entry refuses its arguments (null body, null
// face, empty loop or no loop), which opens no file and records nothing. A face or an
// edge that does not belong to the input body (written to the description as face -1
// and as the edge count) and an empty loop among several leave the kit untouched: the
// run goes through its attempts and answers {null, null}. The answered bodies belong
// to the caller; the working copies and the bodies of attempts that are not answered
// are freed.
//
// One executor serves one run; it is not copied.
class BisectionExecutor {
  public:
    // Runs on `brep` (not owned, only read).
    explicit BisectionExecutor(IwBrep* brep);
    ~BisectionExecutor();
    BisectionExecutor(const BisectionExecutor&) = delete;
    BisectionExecutor& operator=(const BisectionExecutor&) = delete;

    BrepPair Rebuild(IwFace* face, IwTA<IwEdge*>& loop, IwRebuildBrepType baseType, IwRebuildBrepType featureType);
    BrepPair ExtractBlindFeature(IwFace* face, IwTA<IwEdge*>& loop, std::int32_t mode);
    BrepPair ExtractThroughFeature(IwFace* face, IwTA<IwTA<IwEdge*>>& loops, std::int32_t mode);
    // All loops form one feature; only the first entry of each type list reaches the
    // kit, while the test description records every entry.
    BrepPair RebuildLoops(IwFace* face, IwTA<IwTA<IwEdge*>> loops, IwTA<IwRebuildBrepType> baseTypes,
                          IwTA<IwRebuildBrepType> featureTypes);

    // The same runs with the face and the edges given as positions in the input body's
    // IwBrep::GetFaces and IwBrep::GetEdges order. They refuse a null body and no edge
    // position (no loop); a position out of range answers {null, null} after the
    // description is written.
    BrepPair RebuildByIndices(std::uint32_t faceIndex, std::vector<std::uint32_t> edgeIndices,
                              IwRebuildBrepType baseType, IwRebuildBrepType featureType);
    BrepPair ExtractBlindFeatureByIndices(std::uint32_t faceIndex, std::vector<std::uint32_t> edgeIndices,
                                          std::int32_t mode);
    BrepPair RebuildLoopsByIndices(std::uint32_t faceIndex, std::vector<std::vector<std::uint32_t>> loopEdgeIndices,
                                   const std::vector<IwRebuildBrepType>& baseTypes,
                                   const std::vector<IwRebuildBrepType>& featureTypes);

    // The rebuild types of an extraction without the subtractive generator.
    IwRebuildBrepType DefaultBaseRebuildType() const { return IW_RB_EXTEND_SURFACE; }
    IwRebuildBrepType DefaultFeatureRebuildType() const { return IW_RB_FROM_OTHER_BREP; }

    // The attempts recorded so far (only while a description is written).
    const std::vector<AttemptRecord>& GetAttempts() const { return attempts; }
    const std::string& GetConfigPath() const { return configPath; }
    // The folder of the description: configPath up to its last '/' or '\' (the whole
    // path when it has neither).
    std::string TestDirectory() const;

    // --- Steps of the test description (DefeatureTestDescription.cpp) -------------
    // Each but OpenTestFile works only when `write` is true and `stream` is open, and
    // answers whether it did.

    // With `write`, opens `path` for output (truncating it) and writes the table
    // header and the test name; a failed open answers a stream that is not open.
    // Without `write`, a stream that is not open.
    std::ofstream OpenTestFile(const std::string& path, bool write);
    // Appends the record {[baseType], [featureType]}.
    bool RecordRebuildTypes(std::ofstream& stream, IwRebuildBrepType baseType, IwRebuildBrepType featureType,
                            bool write);
    // Appends the record {baseTypes, featureTypes}.
    bool RecordRebuildTypeLists(std::ofstream& stream, std::vector<IwRebuildBrepType> baseTypes,
                                std::vector<IwRebuildBrepType> featureTypes, bool write);
    // Writes `brep` to "brep.iwb" in `directory` and the lines BrepFileName,
    // EdgeLoopIndices (one loop) and FeatureFaceIndex.
    bool WriteTestBrep(std::ofstream& stream, const std::string& directory, const IwBrep* brep,
                       const std::vector<std::uint32_t>& edgeIndices, std::int32_t faceIndex, bool write);
    // The same with one inner list of EdgeLoopIndices per loop.
    bool WriteTestBrepLoops(std::ofstream& stream, const std::string& directory, const IwBrep* brep,
                            const std::vector<std::vector<std::uint32_t>>& loopEdgeIndices, std::int32_t faceIndex,
                            bool write);
    // Writes RebuildBases and RebuildFeatures from the recorded attempts and closes
    // the stream.
    bool WriteRebuildTypesAndClose(std::ofstream& stream, bool write);

    // --- Building blocks, static ---------------------------------------------------

    // Positions of `face` and of the loop edges in `brep`; {-1, empty} for an empty
    // loop or a face that is not one of the body's.
    static ElementIndices ComputeTestIndices(const IwBrep* brep, const IwFace* face, const IwTA<IwEdge*>& loop);
    // ComputeTestIndices per loop; faceIndex is the last loop's.
    static LoopElementIndices ComputeTestIndicesLoops(const IwBrep* brep, const IwFace* face,
                                                      const IwTA<IwTA<IwEdge*>>& loops);
    // The face and the edges at the given positions of `brep`; null for a position out
    // of range.
    static void IndicesToElements(const IwBrep* brep, std::uint32_t faceIndex,
                                  const std::vector<std::uint32_t>& edgeIndices, IwFace*& face, IwTA<IwEdge*>& loop);
    static void IndicesToElementsLoops(const IwBrep* brep, std::uint32_t faceIndex,
                                       const std::vector<std::vector<std::uint32_t>>& loopEdgeIndices, IwFace*& face,
                                       IwTA<IwTA<IwEdge*>>& loops);

    // One attempt: a copy of `brep` in its context, split at the copy's face and edges
    // at the given positions. A position out of range, no edge position, or a body
    // without a kit context gives {{null, failure}, {null, failure}} without touching
    // the kit.
    static BisectionOutcome BisectCopy(const IwBrep* brep, std::int32_t faceIndex,
                                       const std::vector<std::uint32_t>& edgeIndices, IwRebuildBrepType baseType,
                                       IwRebuildBrepType featureType);
    // The same over several loops forming one feature; a loop without positions is
    // refused like a position out of range.
    static BisectionOutcome BisectCopyLoops(const IwBrep* brep, std::int32_t faceIndex,
                                            const std::vector<std::vector<std::uint32_t>>& loopEdgeIndices,
                                            const IwTA<IwRebuildBrepType>& baseTypes,
                                            const IwTA<IwRebuildBrepType>& featureTypes);
    // BisectCopyLoops with IW_RB_NONE for every loop on both sides.
    static BisectionOutcome BisectCopyLoopsNoRebuild(const IwBrep* brep, std::int32_t faceIndex,
                                                     const std::vector<std::vector<std::uint32_t>>& loopEdgeIndices);

    // The kit's feature executive on `copy` (which must have a kit context): one
    // feature at `face` over `loop`, then the clean-up of each body (and its repair
    // when its side is rebuilt). A failed defeature restores the executive and
    // answers {{null, failure}, {null, failure}}; a side without a body keeps the
    // status success. `copy` stays the caller's; the bodies are new.
    static BisectionOutcome ExecuteDefeature(IwBrep* copy, IwFace* face, IwTA<IwEdge*>& loop,
                                             IwRebuildBrepType baseType, IwRebuildBrepType featureType);
    // ExecuteDefeature with the first entry of each type list (refused when a list is
    // empty).
    static BisectionOutcome ExecuteDefeatureLoops(IwBrep* copy, IwFace* face, IwTA<IwEdge*>& loop,
                                                  const IwTA<IwRebuildBrepType>& baseTypes,
                                                  const IwTA<IwRebuildBrepType>& featureTypes);

    // The attempt loop of the extractions: asks `generator` for a pair with the
    // failures of `last` (a null body in `last` is not looked at), stops at its end
    // mark, runs `attempt` on the pair, and stops when both bodies exist with success.
    // Answers the last attempt's outcome ({null, null} bodies when no attempt ran);
    // bodies of earlier attempts are freed.
    static BisectionOutcome RunAttempts(IBisectionParametrizationGenerator& generator, BisectionOutcome last,
                                        const std::function<BisectionOutcome(const RebuildTypePair&)>& attempt);

    // Frees the bodies of `outcome` (each once) and sets them to null.
    static void DiscardBodies(BisectionOutcome& outcome);

  private:
    BrepPair RebuildImpl(IwFace* face, IwTA<IwEdge*>& loop, IwRebuildBrepType baseType, IwRebuildBrepType featureType);
    BrepPair RebuildLoopsImpl(IwFace* face, IwTA<IwTA<IwEdge*>>& loops, const IwTA<IwRebuildBrepType>& baseTypes,
                              const IwTA<IwRebuildBrepType>& featureTypes);
    BrepPair ExtractBlindFeatureImpl(IwFace* face, IwTA<IwEdge*>& loop, std::int32_t mode);
    BrepPair ExtractThroughFeatureImpl(IwFace* face, IwTA<IwTA<IwEdge*>>& loops, std::int32_t mode);
    // Opens the description for a run, closing a stream that a run left open.
    void StartTestFile();

    IwBrep* brep;                         // the input body; not owned, never modified
    bool writeTest;                       // true from construction on
    std::string configPath;               // the test description's path
    std::ofstream testFile;               // the description while a run writes it
    std::vector<AttemptRecord> attempts;  // the recorded attempts, in order
};

// Conversions between kit arrays and the executor's own.
std::vector<IwEdge*> EdgeArrayToVector(const IwTA<IwEdge*>& edges);
std::vector<IwFace*> FaceArrayToVector(const IwTA<IwFace*>& faces);
IwTA<IwRebuildBrepType> RebuildTypesToArray(const std::vector<IwRebuildBrepType>& types);

}  // namespace Orvant
