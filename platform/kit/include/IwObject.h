#pragma once
#include <cstddef>
#include <new>

#include "IwContext.h"

// Root of the kit's class tree. Objects are allocated in a context with
// `new (context) T(...)` and deleted by their owner through the virtual destructor.
// An object made without a context (on the stack, as a member, or with plain new)
// has no context: GetContext answers null for it.
class IwObject {
  public:
    IwObject();
    // Records `context` explicitly (null is allowed and means: no context).
    explicit IwObject(IwContext* context);
    IwObject(const IwObject& other);
    IwObject& operator=(const IwObject&) { return *this; }  // the context stays the object's own
    virtual ~IwObject();

    IwContext* GetContext() const { return m_context; }

    static void* operator new(std::size_t size, IwContext& context);
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    // Matching placement form, used only when a constructor throws.
    static void operator delete(void* p, IwContext& context) noexcept;

  private:
    void Attach(IwContext* context);
    IwContext* m_context = nullptr;
};
