#pragma once
#include <cstdint>

#include "NullableMember.h"

namespace Orvant {

// A number (double). Scripts use it also for integers, flags and element ids.
class Real : public NullableMember {
  public:
    explicit Real(double value);
    ~Real() override;

    std::int32_t GetTyp() const override;
    Real* GetAsReal(bool probing) override;

    // The stored number.
    double GetDouble() const noexcept { return m_value; }
    // The number as the value presents it; for a plain Real the stored number.
    virtual double GetVal() const;
    // The number rounded to the nearest integer, halves away from zero. A number that
    // is not finite or whose rounded value lies outside the target type's range
    // throws the platform's error text (std::string by value).
    std::int32_t GetRoundedInt() const;
    std::int64_t GetRoundedLong() const;
    // True for every number but 0 (either sign) and NaN.
    bool GetBool() const noexcept;

  private:
    double m_value;
};

}  // namespace Orvant
