#pragma once
#include <string>

#include "AllUnknown.h"
#include "Translate.h"

namespace Orvant {

// Typed view on a holder of a platform object (T = OVId, OVPoint3d, OVVector3d).
// Construction and assignment do not test the type; every access does, anew each
// time: an empty handle or one whose object is not a T throws
// _Tr("Uninitialized UnknownPTR") as a std::string by value, and leaves the handle
// as it was. Copies share the object like every holder.
template <class T>
class UnknownPTR : public AllUnknown {
  public:
    UnknownPTR() noexcept = default;
    // Holds `object` as it is; no type test here.
    explicit UnknownPTR(Unknown* object) noexcept : AllUnknown(object) {}
    UnknownPTR(const UnknownPTR&) noexcept = default;
    UnknownPTR(UnknownPTR&&) noexcept = default;
    UnknownPTR& operator=(const UnknownPTR&) noexcept = default;
    UnknownPTR& operator=(UnknownPTR&&) noexcept = default;
    ~UnknownPTR() override = default;

    // Holds `object` instead of what was held; no type test here.
    UnknownPTR& operator=(Unknown* object) noexcept {
        Assign(object);
        return *this;
    }

    T* operator->() const {
        T* object = dynamic_cast<T*>(GetUnknown());
        if (object == nullptr) throw _Tr("Uninitialized UnknownPTR");
        return object;
    }
    T& operator*() const { return *operator->(); }
};

}  // namespace Orvant
