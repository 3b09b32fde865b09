/*
 * Edits the stretches in place, the inner fill last so that it keeps ends already moved to the
 * domain.
 */
#include "FillAxisHoles.h"

#include "RevolvedSolidCalculatorInterface.h"

void FillAxisHoles(std::vector<double>& intervals, const Point<double, 2>& domain, std::uint32_t flags) {
    if (intervals.empty()) return;
    if (flags & kFillHoleStart) intervals.front() = domain[0];
    if (flags & kFillHoleEnd) intervals.back() = domain[1];
    if (flags & kFillHoleInner) {
        // Copied out before the list is overwritten: [1, 2, 4, 5] becomes [1, 5].
        const double first = intervals.front();
        const double last = intervals.back();
        intervals.assign({first, last});
    }
}
