#pragma once
#include <memory>

#include "IBisectionParametrizationGenerator.h"
#include "IwTA.h"

class IwBrep;
class IwEdge;

namespace Orvant {

// Makes the rebuild-type generators of the bisection executor. No state; one
// process-wide instance.
class BisectionParametrizationGeneratorFactory {
  public:
    static const BisectionParametrizationGeneratorFactory& GetInstance();

    // A ConstBisectionParametrizationGenerator that proposes {base, feature} once.
    std::unique_ptr<IBisectionParametrizationGenerator> CreateConstGenerator(IwRebuildBrepType base,
                                                                             IwRebuildBrepType feature) const;

    // A SubtractiveFeatureBisectionParametrizationGenerator over the input body, the
    // two bodies of the first split without rebuild and the loop (edges of the input
    // body).
    std::unique_ptr<IBisectionParametrizationGenerator> CreateSubtractiveGenerator(
        IwBrep* inputBrep, std::shared_ptr<IwBrep> baseResult, std::shared_ptr<IwBrep> featureResult,
        const IwTA<IwEdge*>& loop) const;
    // The same for several loops: only the first loop steers the generator (an empty
    // list of loops gives it an empty loop, for which its geometric tests fail).
    std::unique_ptr<IBisectionParametrizationGenerator> CreateSubtractiveGenerator(
        IwBrep* inputBrep, std::shared_ptr<IwBrep> baseResult, std::shared_ptr<IwBrep> featureResult,
        const IwTA<IwTA<IwEdge*>>& loops) const;

  private:
    BisectionParametrizationGeneratorFactory() = default;
};

}  // namespace Orvant
