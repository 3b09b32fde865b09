#pragma once
#include <cstdint>

#include "Unknown.h"

namespace Orvant {

// The numeric id of a CAD entity (or of an element of one) as a platform object.
// It carries the number only: the kernel-service library (Vantor) keeps the table
// that turns a number into an entity.
class OVId : public Unknown {
public:
    explicit OVId(std::int64_t id) noexcept;
    ~OVId() override;

    std::int32_t GetTyp() const override;

    std::int64_t GetOVId() const noexcept { return m_id; }

private:
    std::int64_t m_id;
};

}  // namespace Orvant
