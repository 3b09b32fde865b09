#pragma once
#include <memory>

#include "RebuildTypePair.h"

namespace Orvant {

// Proposes the rebuild types of one bisection attempt after the other.
//
// Next is called once per attempt with the failures of the previous attempt
// (baseFailed / featureFailed: that side's status was not success) and answers the
// pair for the next attempt, which it also keeps as its current pair;
// {IW_RB_NONE, IW_RB_NONE} means that there is nothing more to try. Every generator
// answers a real pair on its first call. Clone makes an independent generator of the
// same class in the same state.
class IBisectionParametrizationGenerator {
  public:
    virtual RebuildTypePair Next(bool baseFailed, bool featureFailed) = 0;
    virtual std::unique_ptr<IBisectionParametrizationGenerator> Clone() const = 0;
    virtual ~IBisectionParametrizationGenerator() = default;

  protected:
    IBisectionParametrizationGenerator() = default;
    IBisectionParametrizationGenerator(const IBisectionParametrizationGenerator&) = default;
    IBisectionParametrizationGenerator& operator=(const IBisectionParametrizationGenerator&) = default;
};

}  // namespace Orvant
