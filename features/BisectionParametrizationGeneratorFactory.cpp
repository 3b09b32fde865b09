/*
 * Builds generators and hands them out as unique_ptr to the IBisectionParametrizationGenerator
 * interface, so callers depend on no concrete class. The constant form wraps two types into one
 * pair. Of the two subtractive overloads, one does the construction and the other reduces several
 * loops to one and forwards to it.
 */
#include "BisectionParametrizationGeneratorFactory.h"

#include <utility>

#include "ConstBisectionParametrizationGenerator.h"
#include "SubtractiveFeatureBisectionParametrizationGenerator.h"

namespace Orvant {

// The function-local static is built on the first call, and C++ runs that initialisation once even
// when several threads arrive together.
const BisectionParametrizationGeneratorFactory& BisectionParametrizationGeneratorFactory::GetInstance() {
    static const BisectionParametrizationGeneratorFactory instance;
    return instance;
}

std::unique_ptr<IBisectionParametrizationGenerator> BisectionParametrizationGeneratorFactory::CreateConstGenerator(
    IwRebuildBrepType base, IwRebuildBrepType feature) const {
    return std::make_unique<ConstBisectionParametrizationGenerator>(RebuildTypePair{base, feature});
}

std::unique_ptr<IBisectionParametrizationGenerator>
BisectionParametrizationGeneratorFactory::CreateSubtractiveGenerator(IwBrep* inputBrep,
                                                                     std::shared_ptr<IwBrep> baseResult,
                                                                     std::shared_ptr<IwBrep> featureResult,
                                                                     const IwTA<IwEdge*>& loop) const {
    return std::make_unique<SubtractiveFeatureBisectionParametrizationGenerator>(inputBrep, std::move(baseResult),
                                                                                 std::move(featureResult), loop);
}

std::unique_ptr<IBisectionParametrizationGenerator>
BisectionParametrizationGeneratorFactory::CreateSubtractiveGenerator(IwBrep* inputBrep,
                                                                     std::shared_ptr<IwBrep> baseResult,
                                                                     std::shared_ptr<IwBrep> featureResult,
                                                                     const IwTA<IwTA<IwEdge*>>& loops) const {
    // The size test guards loops[0]. With three loops, the first is copied and the other two are
    // ignored. The local's type, IwTA<IwEdge*>, selects the single-loop overload in the next call
    // instead of this one again.
    const IwTA<IwEdge*> first = loops.GetSize() > 0 ? loops[0] : IwTA<IwEdge*>();
    return CreateSubtractiveGenerator(inputBrep, std::move(baseResult), std::move(featureResult), first);
}

}  // namespace Orvant
