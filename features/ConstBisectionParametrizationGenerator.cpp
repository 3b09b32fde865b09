/*
 * Tells the first call of Next from later ones by the inherited counter alone.
 */
#include "ConstBisectionParametrizationGenerator.h"

namespace Orvant {

ConstBisectionParametrizationGenerator::ConstBisectionParametrizationGenerator(const RebuildTypePair& pair) {
    m_current = pair;
}

RebuildTypePair ConstBisectionParametrizationGenerator::Next(bool, bool) {
    const std::uint32_t call = m_counter++;
    if (call != 1) m_current = RebuildTypePair{};
    return m_current;
}

// The copy carries the counter too, so a clone taken after the first Next has no pair left to
// propose.
std::unique_ptr<IBisectionParametrizationGenerator> ConstBisectionParametrizationGenerator::Clone() const {
    return std::make_unique<ConstBisectionParametrizationGenerator>(*this);
}

}  // namespace Orvant
