/*
 * Holds one counted reference to an Unknown: copying adds a reference, moving hands it over and
 * leaves the source null.
 */
#include "AllUnknown.h"

#include <utility>

namespace Orvant {

AllUnknown::AllUnknown(Unknown* object) noexcept : m_object(object) {
    if (m_object != nullptr) m_object->AddRef();
}

AllUnknown::AllUnknown(const AllUnknown& other) noexcept : AllUnknown(other.m_object) {}

AllUnknown::AllUnknown(AllUnknown&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

AllUnknown& AllUnknown::operator=(const AllUnknown& other) noexcept {
    Assign(other.m_object);
    return *this;
}

AllUnknown& AllUnknown::operator=(AllUnknown&& other) noexcept {
    if (this != &other) {
        // m_object is updated before the old object is released, so code run by that release sees
        // the new state.
        Unknown* previous = std::exchange(m_object, std::exchange(other.m_object, nullptr));
        if (previous != nullptr) previous->Release();
    }
    return *this;
}

AllUnknown::~AllUnknown() { Reset(); }

void AllUnknown::Reset() noexcept {
    if (Unknown* previous = std::exchange(m_object, nullptr)) previous->Release();
}

void AllUnknown::Assign(Unknown* object) noexcept {
    // Adding before releasing keeps an object alive when it is assigned to its own holder: a count
    // of 1 goes to 2 and back.
    if (object != nullptr) object->AddRef();
    Unknown* previous = std::exchange(m_object, object);
    if (previous != nullptr) previous->Release();
}

}  // namespace Orvant
