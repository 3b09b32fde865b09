/*
 * Checks an argument count against an inclusive range and throws a translated text when it does
 * not fit.
 */
#include "ZOKH_Service.h"

#include <string>

#include "TextFormat.h"
#include "Translate.h"

namespace Orvant {

void ZOKH_Service::CheckSize(const std::vector<AllMemb>& args, std::int32_t minCount, std::int32_t maxCount) {
    // Tested first because the casts to std::size_t below need limits that are not negative.
    if (minCount < 0 || maxCount < minCount)
        throw Detail::Substitute(_Tr("Invalid argument count range %1 to %2"),
                                 {std::to_string(minCount), std::to_string(maxCount)});
    const std::size_t given = args.size();
    if (given >= static_cast<std::size_t>(minCount) && given <= static_cast<std::size_t>(maxCount)) return;
    // Three arguments for a range of 2 to 2 give "Wrong number of arguments: 3 given, exactly 2
    // expected".
    const std::string allowed =
        minCount == maxCount
            ? Detail::Substitute(_Tr("exactly %1"), {std::to_string(minCount)})
            : Detail::Substitute(_Tr("%1 to %2"), {std::to_string(minCount), std::to_string(maxCount)});
    throw Detail::Substitute(_Tr("Wrong number of arguments: %1 given, %2 expected"), {std::to_string(given), allowed});
}

}  // namespace Orvant
