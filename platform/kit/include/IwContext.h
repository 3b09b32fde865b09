#pragma once
#include <cstddef>

// The allocation context of kit objects. Every IwObject made with
// `new (context) T(...)` records its context and is counted in it for as long as it
// lives, so that an owner (and a test) can tell whether every object it made was
// deleted again. A context never frees objects on its own: their owners delete them.
class IwContext {
public:
    IwContext() = default;
    IwContext(const IwContext&) = delete;
    IwContext& operator=(const IwContext&) = delete;

    // Number of objects allocated in this context that are still alive.
    std::size_t GetLiveObjectCount() const { return m_liveObjects; }

private:
    friend class IwObject;
    std::size_t m_liveObjects = 0;
};
