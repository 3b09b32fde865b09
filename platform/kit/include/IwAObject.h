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

private:
    std::vector<std::unique_ptr<IwAttribute>> m_attributes;
};
