#pragma once
#include <cstdint>
#include <vector>

#include "AllMemb.h"

namespace Orvant {

// Services for plug-in dispatchers.
class ZOKH_Service {
  public:
    // Returns only when args.size() lies in [minCount, maxCount] (both included);
    // otherwise throws the platform's error text (std::string by value) naming the
    // given count and the allowed counts, e.g. "Wrong number of arguments: 3 given,
    // 1 to 2 expected". A range with minCount > maxCount or a negative bound is a
    // caller's fault and throws as well.
    static void CheckSize(const std::vector<AllMemb>& args, std::int32_t minCount, std::int32_t maxCount);
};

}  // namespace Orvant
