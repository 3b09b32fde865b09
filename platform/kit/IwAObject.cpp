#include "IwAObject.h"

void IwAObject::AddAttribute(IwAttribute* attribute) {
    if (attribute == nullptr) return;
    RemoveAttribute(attribute->GetAttributeID());
    m_attributes.emplace_back(attribute);
}

IwAttribute* IwAObject::FindAttribute(uint32_t id) const {
    for (const auto& a : m_attributes)
        if (a->GetAttributeID() == id) return a.get();
    return nullptr;
}

bool IwAObject::RemoveAttribute(uint32_t id) {
    for (auto it = m_attributes.begin(); it != m_attributes.end(); ++it) {
        if ((*it)->GetAttributeID() == id) {
            m_attributes.erase(it);
            return true;
        }
    }
    return false;
}
