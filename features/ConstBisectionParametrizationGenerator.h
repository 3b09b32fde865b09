#pragma once
#include <memory>

#include "BisectionParametrizationGeneratorBase.h"

namespace Orvant {

// Proposes one fixed pair once: the first call of Next answers it, every later call
// {IW_RB_NONE, IW_RB_NONE}, whatever the failure flags say.
class ConstBisectionParametrizationGenerator : public BisectionParametrizationGeneratorBase {
  public:
    explicit ConstBisectionParametrizationGenerator(const RebuildTypePair& pair);

    RebuildTypePair Next(bool baseFailed, bool featureFailed) override;
    std::unique_ptr<IBisectionParametrizationGenerator> Clone() const override;
};

}  // namespace Orvant
