/*
 * Splits a body along edge loops into a base and a feature body, working on throwaway copies so
 * that the input body is only read. Entries turn the caller's face and edge pointers into
 * positions, record them in the test description, and look the positions up again in each copy,
 * since pointers into the input body mean nothing there. A rebuild makes one attempt; an
 * extraction lets a generator choose rebuild types from the previous attempt's failures. Within a
 * run the description must be opened before types are recorded and closed after the last attempt,
 * because closing writes out the recorded types.
 */
#include "BisectionExecutor.h"

#include <memory>
#include <utility>

#include "BisectionConstants.h"
#include "BisectionParametrizationGeneratorFactory.h"
#include "Grundklasse.h"
#include "HealingSettings.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwFeatureExecutive.h"
#include "Utilities.h"

namespace Orvant {
namespace {

// Answer for anything turned down before a result exists: no bodies to free, and a failure status
// on both sides, so a generator asked next sees both as failed.
constexpr BisectionOutcome kRefusedOutcome{{nullptr, static_cast<std::int32_t>(kStatusFailure)},
                                           {nullptr, static_cast<std::int32_t>(kStatusFailure)}};

// Tests equality with the success code, so any other value counts as failed, including the 0 that
// ChooseGenerator starts with.
bool Succeeded(const SideResult& side) { return side.status == kStatusSuccess; }

// Clean-up of one result body: edges and vertices that carry no shape go, and a side
// that was rebuilt is repaired with the host's healing settings as they are now.
std::int32_t FinishSide(IwBrep* body, IwRebuildBrepType type) {
    // The removal runs whatever the rebuild type, and its status decides whether the repair is
    // reached at all.
    auto status = static_cast<std::int32_t>(body->RemoveTopologicalEdgesAndVertices(nullptr, nullptr));
    // The order of the conditions matters: a body whose clean-up failed, or a side closed with
    // IW_RB_NONE, never reaches MakeManifoldBrep. Just the one result kManifoldRepairFailed turns
    // the status into failure; other results leave it at success.
    if (status == kStatusSuccess && type != IW_RB_NONE &&
        Utilities::MakeManifoldBrep(body, false, Grundklasse::m_HealingOps, Grundklasse::m_ManifoldFlags, nullptr) ==
            kManifoldRepairFailed)
        status = static_cast<std::int32_t>(kStatusFailure);
    // The status is the sole report of a failure here. The body is neither freed nor replaced, so
    // the caller still has to hold on to it.
    return status;
}

// A copy of `brep` in its context, listing faces and edges in the same order and
// carrying the attributes that travel (the platform's edge descriptors among them).
IwBrep* CopyOf(const IwBrep* brep) {
    // The copy is allocated in the source body's own context, which is why callers check
    // GetContext() for null first. Positions taken from the source can be used on the copy because
    // the element order is the same.
    return new (*brep->GetContext()) IwBrep(*brep, nullptr, nullptr, kBisectionCopyAll);
}

// Positions that all name elements of a body with `faceCount` faces and `edgeCount`
// edges, and at least one edge position.
bool PositionsValid(std::int32_t faceIndex, const std::vector<std::uint32_t>& edgeIndices, ULONG faceCount,
                    ULONG edgeCount) {
    // With 6 faces and 12 edges, faces 0 to 5 and edges 0 to 11 pass. This also catches the marks
    // ComputeTestIndices leaves for elements it did not find: face -1, and edge 12, one past the
    // last.
    if (faceIndex < 0 || static_cast<ULONG>(faceIndex) >= faceCount || edgeIndices.empty()) return false;
    for (std::uint32_t index : edgeIndices)
        if (index >= edgeCount) return false;
    return true;
}

// One attempt on a fresh copy of `brep`: the copy's face and loop edges at the given
// positions (all loops' edges in one loop), handed to `execute` with the copy. The
// kit's results are new bodies, so the copy goes afterwards. Positions out of range,
// a loop without positions and a body without context are refused before anything
// is copied.
BisectionOutcome RunOnCopy(const IwBrep* brep, std::int32_t faceIndex,
                           const std::vector<std::vector<std::uint32_t>>& loops,
                           const std::function<BisectionOutcome(IwBrep*, IwFace*, IwTA<IwEdge*>&)>& execute) {
    // The context is tested here because CopyOf dereferences it without a check of its own.
    if (brep == nullptr || brep->GetContext() == nullptr || loops.empty()) return kRefusedOutcome;
    const ULONG faceCount = brep->GetNumFaces();
    const ULONG edgeCount = brep->GetNumEdges();
    // One bad loop refuses the whole call, so the unchecked array accesses further down stay in
    // range.
    for (const std::vector<std::uint32_t>& loop : loops)
        if (!PositionsValid(faceIndex, loop, faceCount, edgeCount)) return kRefusedOutcome;
    // Owned for the length of this function: the copy is freed on return, after `execute` has
    // produced its outcome. Nothing in that outcome may point into the copy.
    const std::unique_ptr<IwBrep> copy(CopyOf(brep));
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    copy->GetFaces(faces, nullptr);
    copy->GetEdges(edges, nullptr);
    IwTA<IwEdge*> copyLoop;
    // Loop borders disappear at this point: positions {{0, 1}, {4, 5}} become one list with the
    // copy's edges 0, 1, 4 and 5, in that order.
    for (const std::vector<std::uint32_t>& loop : loops)
        for (std::uint32_t index : loop) copyLoop.Add(edges[index]);
    return execute(copy.get(), faces[static_cast<ULONG>(faceIndex)], copyLoop);
}

// The generator of an extraction and the outcome its first question reports. Without
// mode kBisectionModeSubtractive it is the constant generator of the default pair, and
// both sides count as failed (statuses 0). With it, `firstPass` splits without rebuild
// first; when that gives both bodies the subtractive generator made by `subtractive`
// takes over and keeps them, otherwise they go here. Only the statuses of the first
// pass go on: the answered outcome carries no bodies.
template <typename MakeSubtractive>
std::unique_ptr<IBisectionParametrizationGenerator> ChooseGenerator(std::int32_t mode, IwRebuildBrepType baseType,
                                                                    IwRebuildBrepType featureType,
                                                                    const std::function<BisectionOutcome()>& firstPass,
                                                                    const MakeSubtractive& subtractive,
                                                                    BisectionOutcome& last) {
    const BisectionParametrizationGeneratorFactory& factory = BisectionParametrizationGeneratorFactory::GetInstance();
    // Made up front as the fallback; it stays in use when the mode is not subtractive or when the
    // first pass lacks a body.
    std::unique_ptr<IBisectionParametrizationGenerator> generator = factory.CreateConstGenerator(baseType, featureType);
    last = BisectionOutcome{{nullptr, 0}, {nullptr, 0}};
    if (mode != kBisectionModeSubtractive) return generator;
    last = firstPass();
    // The shared pointers take ownership at once, so a lone body from a half-successful first pass
    // is freed when this function returns.
    std::shared_ptr<IwBrep> base(last.base.brep, std::default_delete<IwBrep>());
    std::shared_ptr<IwBrep> feature(last.feature.brep, std::default_delete<IwBrep>());
    // The test looks at the bodies and not at their statuses: a body whose clean-up failed still
    // leads to the subtractive generator, and its failure status goes on to the first question in
    // RunAttempts.
    if (base != nullptr && feature != nullptr) generator = subtractive(factory, base, feature);
    // These raw pointers now belong to the shared pointers above. Clearing them keeps a later step
    // from freeing or answering a body that is owned elsewhere.
    last.base.brep = nullptr;
    last.feature.brep = nullptr;
    return generator;
}

}  // namespace

// Copies pointers only, so the edges still belong to their body and the vector must not outlive
// it. An empty array gives an empty vector.
std::vector<IwEdge*> EdgeArrayToVector(const IwTA<IwEdge*>& edges) {
    return std::vector<IwEdge*>(edges.GetData(), edges.GetData() + edges.GetSize());
}

std::vector<IwFace*> FaceArrayToVector(const IwTA<IwFace*>& faces) {
    return std::vector<IwFace*>(faces.GetData(), faces.GetData() + faces.GetSize());
}

// Keeps the order, which matters because the first entry is the one that reaches the kit.
IwTA<IwRebuildBrepType> RebuildTypesToArray(const std::vector<IwRebuildBrepType>& types) {
    IwTA<IwRebuildBrepType> array;
    for (IwRebuildBrepType type : types) array.Add(type);
    return array;
}

BisectionExecutor::BisectionExecutor(IwBrep* inputBrep)
    : brep(inputBrep), writeTest(true), configPath(kDefeatureConfigPath) {}

BisectionExecutor::~BisectionExecutor() = default;

// Either separator ends the folder part, whichever comes last: "a/b/c.txt" gives "a/b", and
// "a/b\c.txt" gives "a/b" as well.
std::string BisectionExecutor::TestDirectory() const {
    const std::size_t slash = configPath.find_last_of("/\\");
    return slash == std::string::npos ? configPath : configPath.substr(0, slash);
}

// --- Entries ------------------------------------------------------------------------

BrepPair BisectionExecutor::Rebuild(IwFace* face, IwTA<IwEdge*>& loop, IwRebuildBrepType baseType,
                                    IwRebuildBrepType featureType) {
    if (brep == nullptr || face == nullptr || loop.GetSize() == 0) return {nullptr, nullptr};
    return RebuildImpl(face, loop, baseType, featureType);
}

BrepPair BisectionExecutor::ExtractBlindFeature(IwFace* face, IwTA<IwEdge*>& loop, std::int32_t mode) {
    if (brep == nullptr || face == nullptr || loop.GetSize() == 0) return {nullptr, nullptr};
    return ExtractBlindFeatureImpl(face, loop, mode);
}

// Just the outer list is checked. An empty loop inside it passes, gets an empty position list from
// ComputeTestIndicesLoops and is then refused by RunOnCopy in each attempt.
BrepPair BisectionExecutor::ExtractThroughFeature(IwFace* face, IwTA<IwTA<IwEdge*>>& loops, std::int32_t mode) {
    if (brep == nullptr || face == nullptr || loops.GetSize() == 0) return {nullptr, nullptr};
    return ExtractThroughFeatureImpl(face, loops, mode);
}

BrepPair BisectionExecutor::RebuildLoops(IwFace* face, IwTA<IwTA<IwEdge*>> loops, IwTA<IwRebuildBrepType> baseTypes,
                                         IwTA<IwRebuildBrepType> featureTypes) {
    if (brep == nullptr || face == nullptr || loops.GetSize() == 0) return {nullptr, nullptr};
    return RebuildLoopsImpl(face, loops, baseTypes, featureTypes);
}

// Positions become pointers and RebuildImpl turns them back into positions, so both kinds of entry
// share one flow. A position out of range changes on the way: with 12 edges, 40 becomes a null
// edge, which is not found and is recorded as 12.
BrepPair BisectionExecutor::RebuildByIndices(std::uint32_t faceIndex, std::vector<std::uint32_t> edgeIndices,
                                             IwRebuildBrepType baseType, IwRebuildBrepType featureType) {
    if (brep == nullptr || edgeIndices.empty()) return {nullptr, nullptr};
    IwFace* face = nullptr;
    IwTA<IwEdge*> loop;
    IndicesToElements(brep, faceIndex, edgeIndices, face, loop);
    return RebuildImpl(face, loop, baseType, featureType);
}

// Null elements from bad positions are passed on deliberately unchecked here; the refusal comes
// later, in RunOnCopy, once the description has been started.
BrepPair BisectionExecutor::ExtractBlindFeatureByIndices(std::uint32_t faceIndex,
                                                         std::vector<std::uint32_t> edgeIndices, std::int32_t mode) {
    if (brep == nullptr || edgeIndices.empty()) return {nullptr, nullptr};
    IwFace* face = nullptr;
    IwTA<IwEdge*> loop;
    IndicesToElements(brep, faceIndex, edgeIndices, face, loop);
    return ExtractBlindFeatureImpl(face, loop, mode);
}

// An empty type list is not refused at this level. It reaches BisectCopyLoops, which answers no
// bodies, after the input has been described.
BrepPair BisectionExecutor::RebuildLoopsByIndices(std::uint32_t faceIndex,
                                                  std::vector<std::vector<std::uint32_t>> loopEdgeIndices,
                                                  const std::vector<IwRebuildBrepType>& baseTypes,
                                                  const std::vector<IwRebuildBrepType>& featureTypes) {
    if (brep == nullptr || loopEdgeIndices.empty()) return {nullptr, nullptr};
    IwFace* face = nullptr;
    IwTA<IwTA<IwEdge*>> loops;
    IndicesToElementsLoops(brep, faceIndex, loopEdgeIndices, face, loops);
    return RebuildLoopsImpl(face, loops, RebuildTypesToArray(baseTypes), RebuildTypesToArray(featureTypes));
}

// --- Flows --------------------------------------------------------------------------

void BisectionExecutor::StartTestFile() {
    if (testFile.is_open()) testFile.close();
    testFile = OpenTestFile(configPath, writeTest);
}

// The statuses are dropped at the end: the caller sees two pointers, and a body whose clean-up or
// repair failed is still handed over. A null pointer therefore means no body, while a non-null one
// does not prove success.
BrepPair BisectionExecutor::RebuildImpl(IwFace* face, IwTA<IwEdge*>& loop, IwRebuildBrepType baseType,
                                        IwRebuildBrepType featureType) {
    StartTestFile();
    RecordRebuildTypes(testFile, baseType, featureType, writeTest);
    const ElementIndices indices = ComputeTestIndices(brep, face, loop);
    WriteTestBrep(testFile, TestDirectory(), brep, indices.edgeIndices, indices.faceIndex, writeTest);
    const BisectionOutcome outcome = BisectCopy(brep, indices.faceIndex, indices.edgeIndices, baseType, featureType);
    // Has to follow the recording of the types, because the lines it writes are built from the
    // recorded attempts.
    WriteRebuildTypesAndClose(testFile, writeTest);
    return {outcome.base.brep, outcome.feature.brep};
}

// Same sequence as RebuildImpl with one position list per loop. The type lists are recorded in
// full before the split, so the description also covers a run that is refused for an empty list.
BrepPair BisectionExecutor::RebuildLoopsImpl(IwFace* face, IwTA<IwTA<IwEdge*>>& loops,
                                             const IwTA<IwRebuildBrepType>& baseTypes,
                                             const IwTA<IwRebuildBrepType>& featureTypes) {
    StartTestFile();
    RecordRebuildTypeLists(
        testFile, std::vector<IwRebuildBrepType>(baseTypes.GetData(), baseTypes.GetData() + baseTypes.GetSize()),
        std::vector<IwRebuildBrepType>(featureTypes.GetData(), featureTypes.GetData() + featureTypes.GetSize()),
        writeTest);
    const LoopElementIndices indices = ComputeTestIndicesLoops(brep, face, loops);
    WriteTestBrepLoops(testFile, TestDirectory(), brep, indices.loopEdgeIndices, indices.faceIndex, writeTest);
    const BisectionOutcome outcome =
        BisectCopyLoops(brep, indices.faceIndex, indices.loopEdgeIndices, baseTypes, featureTypes);
    WriteRebuildTypesAndClose(testFile, writeTest);
    return {outcome.base.brep, outcome.feature.brep};
}

// Positions are computed once and reused for the first pass and each attempt, which works because
// the input body stays unchanged between them. The lambdas capture locals by reference and must
// not be kept beyond this call.
BrepPair BisectionExecutor::ExtractBlindFeatureImpl(IwFace* face, IwTA<IwEdge*>& loop, std::int32_t mode) {
    StartTestFile();
    const ElementIndices indices = ComputeTestIndices(brep, face, loop);
    WriteTestBrep(testFile, TestDirectory(), brep, indices.edgeIndices, indices.faceIndex, writeTest);
    BisectionOutcome last{};
    // ChooseGenerator also fills `last`, so it has to finish before RunAttempts reads those
    // statuses. The first pass it may run is not recorded as an attempt.
    const std::unique_ptr<IBisectionParametrizationGenerator> generator = ChooseGenerator(
        mode, DefaultBaseRebuildType(), DefaultFeatureRebuildType(),
        [&] { return BisectCopy(brep, indices.faceIndex, indices.edgeIndices, IW_RB_NONE, IW_RB_NONE); },
        [&](const BisectionParametrizationGeneratorFactory& factory, std::shared_ptr<IwBrep> base,
            std::shared_ptr<IwBrep> feature) {
            // `loop` holds the input body's edges, matching the `brep` passed with it, and not
            // edges of a working copy.
            return factory.CreateSubtractiveGenerator(brep, std::move(base), std::move(feature), loop);
        },
        last);
    // Types are recorded before the split, so a pair that fails is listed too, in the order tried.
    const BisectionOutcome outcome = RunAttempts(*generator, last, [&](const RebuildTypePair& pair) {
        RecordRebuildTypes(testFile, pair.base, pair.feature, writeTest);
        return BisectCopy(brep, indices.faceIndex, indices.edgeIndices, pair.base, pair.feature);
    });
    WriteRebuildTypesAndClose(testFile, writeTest);
    return {outcome.base.brep, outcome.feature.brep};
}

// Follows the blind flow, but the loops are split together as one feature, so the generator still
// proposes a single pair per attempt and not one per loop.
BrepPair BisectionExecutor::ExtractThroughFeatureImpl(IwFace* face, IwTA<IwTA<IwEdge*>>& loops, std::int32_t mode) {
    StartTestFile();
    const LoopElementIndices indices = ComputeTestIndicesLoops(brep, face, loops);
    WriteTestBrepLoops(testFile, TestDirectory(), brep, indices.loopEdgeIndices, indices.faceIndex, writeTest);
    BisectionOutcome last{};
    const std::unique_ptr<IBisectionParametrizationGenerator> generator = ChooseGenerator(
        mode, DefaultBaseRebuildType(), DefaultFeatureRebuildType(),
        [&] { return BisectCopyLoopsNoRebuild(brep, indices.faceIndex, indices.loopEdgeIndices); },
        [&](const BisectionParametrizationGeneratorFactory& factory, std::shared_ptr<IwBrep> base,
            std::shared_ptr<IwBrep> feature) {
            return factory.CreateSubtractiveGenerator(brep, std::move(base), std::move(feature), loops);
        },
        last);
    const std::size_t loopCount = indices.loopEdgeIndices.size();
    const BisectionOutcome outcome = RunAttempts(*generator, last, [&](const RebuildTypePair& pair) {
        // The pair is repeated for each loop: three loops and the pair {A, B} are recorded as {A,
        // A, A} and {B, B, B}. The split itself uses the first entry of each list.
        const std::vector<IwRebuildBrepType> baseTypes(loopCount, pair.base);
        const std::vector<IwRebuildBrepType> featureTypes(loopCount, pair.feature);
        RecordRebuildTypeLists(testFile, baseTypes, featureTypes, writeTest);
        return BisectCopyLoops(brep, indices.faceIndex, indices.loopEdgeIndices, RebuildTypesToArray(baseTypes),
                               RebuildTypesToArray(featureTypes));
    });
    WriteRebuildTypesAndClose(testFile, writeTest);
    return {outcome.base.brep, outcome.feature.brep};
}

// Each answer steers the next question: if the base succeeded and the feature failed, the
// generator is asked Next(false, true). The loop has no limit of its own, so it relies on the
// generator to reach its end mark.
BisectionOutcome BisectionExecutor::RunAttempts(
    IBisectionParametrizationGenerator& generator, BisectionOutcome last,
    const std::function<BisectionOutcome(const RebuildTypePair&)>& attempt) {
    // The bodies of `last` (a first pass) are not the loop's: only its statuses count.
    BisectionOutcome current = last;
    current.base.brep = nullptr;
    current.feature.brep = nullptr;
    bool attempted = false;
    for (;;) {
        const RebuildTypePair pair = generator.Next(!Succeeded(current.base), !Succeeded(current.feature));
        if (pair.IsEnd()) break;
        // Freed only once another pair is known to follow. If the generator ends instead, the last
        // attempt's bodies are still intact and are answered, even when just one side exists.
        if (attempted) DiscardBodies(current);  // an earlier attempt that is not answered
        current = attempt(pair);
        attempted = true;
        // Comparing the feature status with the base status is enough, because the base has
        // already been found successful. A missing body does not pass even with status success,
        // which ExecuteDefeature reports for a side that yielded nothing.
        if (current.base.brep != nullptr && Succeeded(current.base) && current.feature.brep != nullptr &&
            current.feature.status == current.base.status)
            break;
    }
    return current;
}

void BisectionExecutor::DiscardBodies(BisectionOutcome& outcome) {
    // Both sides may hold the same pointer, which must be deleted once. A null side needs no test,
    // as deleting null does nothing.
    if (outcome.feature.brep != outcome.base.brep) delete outcome.feature.brep;
    delete outcome.base.brep;
    outcome.base.brep = nullptr;
    outcome.feature.brep = nullptr;
}

// --- Building blocks ----------------------------------------------------------------

ElementIndices BisectionExecutor::ComputeTestIndices(const IwBrep* body, const IwFace* face,
                                                     const IwTA<IwEdge*>& loop) {
    ElementIndices indices;
    if (loop.GetSize() == 0 || body == nullptr) return indices;
    IwTA<IwFace*> faceList;
    IwTA<IwEdge*> edgeList;
    body->GetFaces(faceList, nullptr);
    body->GetEdges(edgeList, nullptr);
    const std::vector<IwFace*> faces = FaceArrayToVector(faceList);
    const std::vector<IwEdge*> edges = EdgeArrayToVector(edgeList);
    std::size_t facePosition = 0;
    while (facePosition < faces.size() && faces[facePosition] != face) ++facePosition;
    // An unknown face ends the search before any edge is looked up, so the edge list stays empty.
    if (facePosition == faces.size()) return indices;
    indices.faceIndex = static_cast<std::int32_t>(facePosition);
    for (ULONG i = 0; i < loop.GetSize(); ++i) {
        std::size_t edgePosition = 0;
        while (edgePosition < edges.size() && edges[edgePosition] != loop[i]) ++edgePosition;
        // An edge that is not found leaves the search at the end of the list: with 12 edges, a
        // loop of edges 3, 7 and a foreign one gives {3, 7, 12}. PositionsValid later refuses the
        // 12.
        indices.edgeIndices.push_back(static_cast<std::uint32_t>(edgePosition));
    }
    return indices;
}

LoopElementIndices BisectionExecutor::ComputeTestIndicesLoops(const IwBrep* body, const IwFace* face,
                                                              const IwTA<IwTA<IwEdge*>>& loops) {
    LoopElementIndices indices;
    for (ULONG i = 0; i < loops.GetSize(); ++i) {
        ElementIndices one = ComputeTestIndices(body, face, loops[i]);
        // Overwritten by each loop. With the face at position 4 and an empty last loop the result
        // is -1; with an empty first loop it is 4, and the empty position list causes the refusal
        // instead.
        indices.faceIndex = one.faceIndex;
        indices.loopEdgeIndices.push_back(std::move(one.edgeIndices));
    }
    return indices;
}

void BisectionExecutor::IndicesToElements(const IwBrep* body, std::uint32_t faceIndex,
                                          const std::vector<std::uint32_t>& edgeIndices, IwFace*& face,
                                          IwTA<IwEdge*>& loop) {
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    body->GetFaces(faces, nullptr);
    body->GetEdges(edges, nullptr);
    face = faceIndex < faces.GetSize() ? faces[faceIndex] : nullptr;
    // Earlier contents are dropped, so a reused array holds just this call's edges. Bad positions
    // are kept as null, so the loop has as many entries as `edgeIndices`.
    loop.ReSet();
    for (std::uint32_t index : edgeIndices) loop.Add(index < edges.GetSize() ? edges[index] : nullptr);
}

void BisectionExecutor::IndicesToElementsLoops(const IwBrep* body, std::uint32_t faceIndex,
                                               const std::vector<std::vector<std::uint32_t>>& loopEdgeIndices,
                                               IwFace*& face, IwTA<IwTA<IwEdge*>>& loops) {
    IwTA<IwEdge*> none;
    // Resolves the face on its own with no edges, so `face` is set even when there are no loops to
    // go through.
    IndicesToElements(body, faceIndex, {}, face, none);
    loops.RemoveAll();
    for (const std::vector<std::uint32_t>& edgeIndices : loopEdgeIndices) {
        IwTA<IwEdge*> loop;
        IndicesToElements(body, faceIndex, edgeIndices, face, loop);
        loops.Add(loop);
    }
}

BisectionOutcome BisectionExecutor::BisectCopy(const IwBrep* body, std::int32_t faceIndex,
                                               const std::vector<std::uint32_t>& edgeIndices,
                                               IwRebuildBrepType baseType, IwRebuildBrepType featureType) {
    // The braces wrap the single loop into a list of one, so one loop and several share the checks
    // and the copying in RunOnCopy.
    return RunOnCopy(body, faceIndex, {edgeIndices}, [&](IwBrep* copy, IwFace* face, IwTA<IwEdge*>& loop) {
        return ExecuteDefeature(copy, face, loop, baseType, featureType);
    });
}

BisectionOutcome BisectionExecutor::BisectCopyLoops(const IwBrep* body, std::int32_t faceIndex,
                                                    const std::vector<std::vector<std::uint32_t>>& loopEdgeIndices,
                                                    const IwTA<IwRebuildBrepType>& baseTypes,
                                                    const IwTA<IwRebuildBrepType>& featureTypes) {
    // Checked before RunOnCopy, so no body is copied for a call that cannot name its rebuild
    // types.
    if (baseTypes.GetSize() == 0 || featureTypes.GetSize() == 0) return kRefusedOutcome;
    return RunOnCopy(body, faceIndex, loopEdgeIndices, [&](IwBrep* copy, IwFace* face, IwTA<IwEdge*>& loop) {
        return ExecuteDefeatureLoops(copy, face, loop, baseTypes, featureTypes);
    });
}

BisectionOutcome BisectionExecutor::BisectCopyLoopsNoRebuild(
    const IwBrep* body, std::int32_t faceIndex, const std::vector<std::vector<std::uint32_t>>& loopEdgeIndices) {
    // Without loops these lists are empty as well, and BisectCopyLoops refuses the call.
    const std::vector<IwRebuildBrepType> none(loopEdgeIndices.size(), IW_RB_NONE);
    return BisectCopyLoops(body, faceIndex, loopEdgeIndices, RebuildTypesToArray(none), RebuildTypesToArray(none));
}

BisectionOutcome BisectionExecutor::ExecuteDefeature(IwBrep* copy, IwFace* face, IwTA<IwEdge*>& loop,
                                                     IwRebuildBrepType baseType, IwRebuildBrepType featureType) {
    if (copy == nullptr || copy->GetContext() == nullptr) return kRefusedOutcome;
    // Works directly on `copy`, which may be altered by the split; callers pass a body they can
    // give up.
    IwFeatureExecutive executive(*copy->GetContext(), copy);
    executive.AddFeature(face, loop, baseType, featureType);
    IwBrep* result = nullptr;
    IwTA<IwBrep*> featureBodies;
    if (executive.DoDefeature(result, featureBodies) != kStatusSuccess) {
        executive.RestoreFeatures();
        return kRefusedOutcome;
    }
    // Both sides start as successful without a body, and a status changes only when there is a
    // body to finish. Missing bodies must therefore be recognized by the null pointer.
    BisectionOutcome outcome{{nullptr, static_cast<std::int32_t>(kStatusSuccess)},
                             {nullptr, static_cast<std::int32_t>(kStatusSuccess)}};
    if (featureBodies.GetSize() > 0 && featureBodies[0] != nullptr) {
        // The body is stored before its clean-up status, and stays stored if that fails, so
        // whoever receives the outcome can free it.
        outcome.feature.brep = featureBodies[0];
        outcome.feature.status = FinishSide(featureBodies[0], featureType);
    }
    if (result != nullptr) {
        outcome.base.brep = result;
        outcome.base.status = FinishSide(result, baseType);
    }
    return outcome;
}

BisectionOutcome BisectionExecutor::ExecuteDefeatureLoops(IwBrep* copy, IwFace* face, IwTA<IwEdge*>& loop,
                                                          const IwTA<IwRebuildBrepType>& baseTypes,
                                                          const IwTA<IwRebuildBrepType>& featureTypes) {
    // Repeats the check of BisectCopyLoops because this step can also be called directly, and
    // reading entry 0 needs a list that is not empty.
    if (baseTypes.GetSize() == 0 || featureTypes.GetSize() == 0) return kRefusedOutcome;
    return ExecuteDefeature(copy, face, loop, baseTypes[0], featureTypes[0]);
}

}  // namespace Orvant
