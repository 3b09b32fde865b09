#pragma once
#include <new>

// Process-wide objects shared by the host and the plug-ins it loads.
//
// The base library is linked statically into every module (the host executable and
// each plug-in), so each module carries its own copy of the library's code and
// statics. State that must exist once per process (the default registry's table,
// the allocator's statistics, and in the kernel-service library the entity table,
// the global kit context and the modelling tolerance) lives in named slots of one
// slot table. The table is the one of the host executable: every executable that
// links this library exports the C symbol "OrvantProcessSlots" (see CMakeLists.txt),
// and a plug-in finds it with dlsym(RTLD_DEFAULT). A module that finds no exported
// table (for example a plug-in loaded into a foreign executable) uses its own.
//
// Contract: the same key must always name the same C++ type, built from the same
// sources; put a version in the key when the type changes. Slot objects are created
// on first request with `new T()` and never destroyed, so that no module's code runs
// for them after that module might have been unloaded; they stay reachable until the
// process ends. Creation is serialised by a lock; using the object is the caller's
// affair. Lookups take a lock and a map search: cache the reference in a
// function-local static at the call site.
namespace Orvant {

// Answers the object stored under `key`, calling `create` to make it when the slot
// is empty. `create` must not throw away ownership: the table keeps what it returns.
void* ProcessWideSlot(const char* key, void* (*create)());

template <class T>
T& ProcessWide(const char* key) {
    return *static_cast<T*>(ProcessWideSlot(key, []() -> void* { return new T(); }));
}

}  // namespace Orvant
