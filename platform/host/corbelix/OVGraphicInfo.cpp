/*
 * Owns its primitives through raw pointers and deletes them in Clear, which the destructor also
 * runs.
 */
#include "OVGraphicInfo.h"

namespace Orvant {

OVGraphicInfo::~OVGraphicInfo() { Clear(); }

void OVGraphicInfo::AddPrimitive(std::unique_ptr<OVGraphicPrimitive> primitive) {
    if (primitive == nullptr) return;
    m_primitives.reserve(m_primitives.size() + 1);  // so that nothing throws after the release
    m_primitives.push_back(primitive.release());
}

void OVGraphicInfo::Clear() noexcept {
    for (OVGraphicPrimitive* primitive : m_primitives) delete primitive;
    // Emptying the list keeps a second Clear from deleting the same pointers again.
    m_primitives.clear();
}

}  // namespace Orvant
