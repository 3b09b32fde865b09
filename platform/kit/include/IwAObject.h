#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "IwObject.h"

// An attribute that a program attaches to a kit object under a numeric id. The
// object owns its attributes and deletes them with itself.
class IwAttribute {
  public:
    explicit IwAttribute(uint32_t id) : m_id(id) {}
    virtual ~IwAttribute() = default;
    uint32_t GetAttributeID() const { return m_id; }

    // Travelling attributes. When the kit derives an element from another one (a
    // copy of a B-rep made with attributes, a result body of IwFeatureExecutive, an
    // element kept, trimmed or merged by IwBrep::RemoveTopologicalEdgesAndVertices
    // or IwHealBrep), it asks every attribute of the source element for a copy to put
    // on the derived element. The default answers null: the attribute stays with its
    // element (element ids, for example). An attribute that travels answers a new
    // attribute with the same id, which the derived element then owns.
    virtual IwAttribute* CopyForDerived() const { return nullptr; }
    // Called on the attribute that a derived element carries already when a second
    // source hands it a copy with the same id (an element merged from several
    // sources); `other` is that copy, deleted afterwards. The default keeps this one
    // as it is.
    virtual void MergeForDerived(const IwAttribute& other) { (void)other; }

  private:
    uint32_t m_id;
};

// A kit object that can carry attributes (curves, surfaces, topology).
class IwAObject : public IwObject {
  public:
    IwAObject() = default;
    explicit IwAObject(IwContext* context) : IwObject(context) {}
    // Attributes belong to one object: a copy starts without them.
    IwAObject(const IwAObject& other) : IwObject(other) {}
    IwAObject& operator=(const IwAObject&) { return *this; }
    ~IwAObject() override = default;

    // Takes ownership of `attribute`; an attribute with the same id is replaced.
    void AddAttribute(IwAttribute* attribute);
    // The first attribute with `id`, or null.
    IwAttribute* FindAttribute(uint32_t id) const;
    // Deletes the attribute with `id`; false when there is none.
    bool RemoveAttribute(uint32_t id);
    // Number of attributes and the one at `index` (in the order they were added; null
    // out of range).
    unsigned long GetAttributeCount() const { return static_cast<unsigned long>(m_attributes.size()); }
    IwAttribute* GetAttributeAt(unsigned long index) const {
        return index < m_attributes.size() ? m_attributes[index].get() : nullptr;
    }
    // Puts on this object the travelling attributes of `source`
    // (IwAttribute::CopyForDerived); an attribute with an id that this object carries
    // already is merged into it (IwAttribute::MergeForDerived). `source` may be this.
    void AddDerivedAttributes(const IwAObject& source);

  private:
    std::vector<std::unique_ptr<IwAttribute>> m_attributes;
};
