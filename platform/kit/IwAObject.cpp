/*
 * Keeps an object's owned attributes, at most one per id, and carries them over to derived objects
 * by copying or merging.
 */
#include "IwAObject.h"

void IwAObject::AddAttribute(IwAttribute* attribute) {
    if (attribute == nullptr) return;
    // Frees an earlier attribute of this id, so the new one replaces it.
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

void IwAObject::AddDerivedAttributes(const IwAObject& source) {
    // Copies first: `source` may be this object, whose list the additions change.
    std::vector<std::unique_ptr<IwAttribute>> copies;
    for (const auto& a : source.m_attributes) {
        IwAttribute* copy = a->CopyForDerived();
        // A null copy means that the attribute does not travel.
        if (copy != nullptr) copies.emplace_back(copy);
    }
    for (auto& copy : copies) {
        IwAttribute* existing = FindAttribute(copy->GetAttributeID());
        if (existing != nullptr) {
            // The existing attribute absorbs the copy's content; the copy itself is freed with
            // `copies`.
            existing->MergeForDerived(*copy);
        } else {
            m_attributes.push_back(std::move(copy));
        }
    }
}
