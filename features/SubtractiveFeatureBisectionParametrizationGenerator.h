#pragma once
#include <memory>
#include <vector>

#include "BisectionParametrizationGeneratorBase.h"
#include "IwTA.h"

class IwBrep;
class IwEdge;

namespace Orvant {

// Chooses the rebuild types of a blind or through feature after a first split
// without rebuild gave a base and a feature body. Its proposals, call by call (the
// flags are the failures of the attempt before):
// 1. {IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP};
// 2. the same again when the base failed and the loop covers an inner loop of a
//    single face of the input body (LoopLiesOnOneFace); otherwise as 3;
// 3. when the loop is planar and the base faces along it are parallel (IsLoopPlanar,
//    CheckBaseFaceAngles; both are evaluated): {current base, IW_RB_PLANAR_CAP}
//    after a failed feature, else {IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP} after a failed
//    base (which skips step 4); otherwise nothing more;
// 4. {IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP} after a failed base when the current
//    feature type is IW_RB_PLANAR_CAP; otherwise nothing more;
// then {IW_RB_NONE, IW_RB_NONE} for good. Every call up to step 4 advances the
// counter (steps 2 and 3 may advance it more); later calls change nothing.
//
// Keeps the input body (not owned) and shares the two first-pass bodies, so that
// they live as long as the generator or one of its clones. The loop's counterparts
// in the first-pass base body are found once, at construction, by the platform's
// edge descriptors (MapEdgesToBrep).
class SubtractiveFeatureBisectionParametrizationGenerator : public BisectionParametrizationGeneratorBase {
  public:
    SubtractiveFeatureBisectionParametrizationGenerator(IwBrep* inputBrep, std::shared_ptr<IwBrep> baseResult,
                                                        std::shared_ptr<IwBrep> featureResult,
                                                        const IwTA<IwEdge*>& loop);
    SubtractiveFeatureBisectionParametrizationGenerator(const SubtractiveFeatureBisectionParametrizationGenerator&) =
        default;
    SubtractiveFeatureBisectionParametrizationGenerator& operator=(
        const SubtractiveFeatureBisectionParametrizationGenerator&) = default;

    RebuildTypePair Next(bool baseFailed, bool featureFailed) override;
    std::unique_ptr<IBisectionParametrizationGenerator> Clone() const override;

    const std::vector<IwEdge*>& GetLoop() const { return m_loop; }
    // The loop's counterparts in the first-pass base body (null where none was found).
    const std::vector<IwEdge*>& GetMappedLoop() const { return m_mappedLoop; }
    const std::shared_ptr<IwBrep>& GetBaseResult() const { return m_baseResult; }
    const std::shared_ptr<IwBrep>& GetFeatureResult() const { return m_featureResult; }

  private:
    // The planar-cap rules: both geometric tests are evaluated; see the class comment.
    RebuildTypePair PlanarRule(bool baseFailed, bool featureFailed);

    IwBrep* m_inputBrep;
    std::shared_ptr<IwBrep> m_baseResult;
    std::shared_ptr<IwBrep> m_featureResult;
    std::vector<IwEdge*> m_loop;
    std::vector<IwEdge*> m_mappedLoop;
};

// True when the loop edges share exactly one face of `inputBrep` and cover one of its
// inner loops: every edge of that inner loop occurs in `loop` (counted with repeats, so
// the count of loop entries found there must equal the inner loop's edge count). False
// for an empty loop and a null body.
bool LoopLiesOnOneFace(const std::vector<IwEdge*>& loop, const IwBrep* inputBrep);

// True when ten points on every loop edge (at the fractions k / 10, k = 0..9, of its
// interval) lie in one plane by the kit's point-set classification. Edges without a
// curve (degenerate) add no point; no points at all, or points on one line or in one
// spot, are not planar.
bool IsLoopPlanar(const std::vector<IwEdge*>& loop);

// True when all faces along the mapped loop (every face of every edge, a face once
// per edge) are planar and parallel to the last of them (opposite normals count as
// parallel) within 1e-4 degree; the last face itself is not tested, so a single face
// passes. Normals are taken at the middle of each surface's natural domain, without
// the face's orientation. False when an entry is null (no counterpart), when the
// edges have no face at all, and for a normal without direction.
bool CheckBaseFaceAngles(const std::vector<IwEdge*>& mappedLoop);

}  // namespace Orvant
