#include "Real.h"

#include <cmath>
#include <limits>

#include "CorbelixConstants.h"
#include "TextFormat.h"
#include "Translate.h"

namespace Orvant {
namespace {

// Rounds halves away from zero; refuses what the target type cannot hold.
template <class Integer>
Integer RoundChecked(double value) {
    const double rounded = std::round(value);
    // The upper bound is exclusive: 2^(digits) is exact as a double, max() may not be.
    const double upper = std::ldexp(1.0, std::numeric_limits<Integer>::digits);
    const double lower = -upper;
    if (!std::isfinite(rounded) || rounded < lower || rounded >= upper)
        throw Detail::Substitute(_Tr("The number %1 cannot be used as an integer"), {Detail::NumberText(value)});
    return static_cast<Integer>(rounded);
}

}  // namespace

Real::Real(double value) : NullableMember(""), m_value(value) {}

Real::~Real() = default;

std::int32_t Real::GetTyp() const { return TypeIds::kReal; }

Real* Real::GetAsReal(bool) { return this; }

double Real::GetVal() const { return m_value; }

std::int32_t Real::GetRoundedInt() const { return RoundChecked<std::int32_t>(m_value); }

std::int64_t Real::GetRoundedLong() const { return RoundChecked<std::int64_t>(m_value); }

bool Real::GetBool() const noexcept { return m_value != 0.0 && !std::isnan(m_value); }

}  // namespace Orvant
