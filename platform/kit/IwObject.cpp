#include "IwObject.h"

#include <cstdlib>

namespace {
// The context named by the allocation in progress on this thread. `operator new`
// sets it and the IwObject base constructor, which runs first in every kit object,
// takes it over and clears it; so members and bases made later see no context.
// Initial-exec TLS: the variable lives in the static TLS block from load on, also in
// a dlopen'ed plug-in, rather than in a block the loader allocates on first use.
__attribute__((tls_model("initial-exec"))) thread_local IwContext* t_pendingContext = nullptr;
}  // namespace

IwObject::IwObject() {
    IwContext* context = t_pendingContext;
    t_pendingContext = nullptr;
    Attach(context);
}

IwObject::IwObject(IwContext* context) {
    if (t_pendingContext != nullptr && context == nullptr) context = t_pendingContext;
    t_pendingContext = nullptr;
    Attach(context);
}

IwObject::IwObject(const IwObject&) : IwObject() {}

IwObject::~IwObject() {
    if (m_context != nullptr) --m_context->m_liveObjects;
}

void IwObject::Attach(IwContext* context) {
    m_context = context;
    if (m_context != nullptr) ++m_context->m_liveObjects;
}

void* IwObject::operator new(std::size_t size, IwContext& context) {
    void* p = ::operator new(size);
    t_pendingContext = &context;
    return p;
}

void* IwObject::operator new(std::size_t size) { return ::operator new(size); }

void IwObject::operator delete(void* p) noexcept { ::operator delete(p); }

void IwObject::operator delete(void* p, IwContext&) noexcept {
    t_pendingContext = nullptr;
    ::operator delete(p);
}
