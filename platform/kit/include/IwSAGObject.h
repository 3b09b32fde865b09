#pragma once
#include "IwAObject.h"

// Base of the kit's top-level model objects: the objects that a program keeps as
// a whole (a B-rep) rather than as a part of another object. It carries the
// allocation context and the attributes (IwAObject) and adds no data of its own, so
// the first member that a derived class declares starts right after it.
class IwSAGObject : public IwAObject {
  public:
    IwSAGObject() = default;
    explicit IwSAGObject(IwContext* context) : IwAObject(context) {}
    IwSAGObject(const IwSAGObject& other) : IwAObject(other) {}
    IwSAGObject& operator=(const IwSAGObject&) = delete;
    ~IwSAGObject() override = default;
};
