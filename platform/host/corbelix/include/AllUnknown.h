#pragma once
#include "Unknown.h"

namespace Orvant {

// Holder of one Unknown (or of nothing). Copies share the object: each holder keeps
// one reference (Unknown.h) and releases it when it is destroyed, reset or assigned.
class AllUnknown {
  public:
    AllUnknown() noexcept = default;
    // Takes a reference to `object` (null is allowed and gives an empty holder).
    explicit AllUnknown(Unknown* object) noexcept;
    AllUnknown(const AllUnknown& other) noexcept;
    AllUnknown(AllUnknown&& other) noexcept;
    AllUnknown& operator=(const AllUnknown& other) noexcept;
    AllUnknown& operator=(AllUnknown&& other) noexcept;
    virtual ~AllUnknown();

    // True when the holder holds nothing.
    bool IsNull() const noexcept { return m_object == nullptr; }
    // The held object, or null; the holder keeps its reference.
    Unknown* GetUnknown() const noexcept { return m_object; }
    // Lets go of the held object; the holder is empty afterwards.
    void Reset() noexcept;

  protected:
    // Holds `object` (taking a reference first, so that self-assignment is safe) and
    // releases what was held before.
    void Assign(Unknown* object) noexcept;

  private:
    Unknown* m_object = nullptr;
};

}  // namespace Orvant
