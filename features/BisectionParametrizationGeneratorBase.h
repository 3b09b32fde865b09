#pragma once
#include <cstdint>

#include "IBisectionParametrizationGenerator.h"

namespace Orvant {

// The state that every generator keeps: the number of the next call of Next
// (1 before the first) and the pair answered last ({IW_RB_NONE, IW_RB_NONE} before
// the first call). Next and Clone stay for the concrete generators.
class BisectionParametrizationGeneratorBase : public IBisectionParametrizationGenerator {
  public:
    std::uint32_t GetCounter() const { return m_counter; }
    const RebuildTypePair& GetCurrentPair() const { return m_current; }

  protected:
    BisectionParametrizationGeneratorBase() = default;
    BisectionParametrizationGeneratorBase(const BisectionParametrizationGeneratorBase&) = default;
    BisectionParametrizationGeneratorBase& operator=(const BisectionParametrizationGeneratorBase&) = default;

    std::uint32_t m_counter = 1;
    RebuildTypePair m_current;
};

}  // namespace Orvant
