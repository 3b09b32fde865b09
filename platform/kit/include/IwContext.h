#pragma once
#include <cstddef>
#include <cstdint>

// A kind of topology mark (see IwTopology::Mark). Kinds 0 to kIwMarkTypeCount - 1
// exist; any other value is never marked and cannot be drawn.
typedef int IwMarkType;
constexpr int kIwMarkTypeCount = 8;

// The allocation context of kit objects. Every IwObject made with
// `new (context) T(...)` records its context and is counted in it for as long as it
// lives, so that an owner (and a test) can tell whether every object it made was
// deleted again. A context never frees objects on its own: their owners delete them.
//
// The context also keeps the topology marks of its objects: one generation counter
// per mark kind. Drawing a new mark of a kind (NewMark) clears that kind's mark on
// every object of the context at once, because an object counts as marked only while
// the generation it recorded is the current one.
class IwContext {
  public:
    IwContext() = default;
    IwContext(const IwContext&) = delete;
    IwContext& operator=(const IwContext&) = delete;

    // Number of objects allocated in this context that are still alive.
    std::size_t GetLiveObjectCount() const { return m_liveObjects; }

    // Starts a new mark of `type`: every object of the context is unmarked for it.
    // False for a kind out of range or one that is locked.
    bool NewMark(IwMarkType type);
    // Locks `type` against NewMark (one holder at a time); false when it is out of
    // range or already locked.
    bool LockMark(IwMarkType type);
    // Unlocks `type`; false when it was not locked.
    bool UnlockMark(IwMarkType type);
    bool IsMarkLocked(IwMarkType type) const;
    // The current generation of `type` (0 for a kind out of range).
    uint32_t GetMarkGeneration(IwMarkType type) const;

  private:
    friend class IwObject;
    std::size_t m_liveObjects = 0;
    // Generation 0 is what a fresh object records, so counters start at 1.
    uint32_t m_markGeneration[kIwMarkTypeCount] = {1, 1, 1, 1, 1, 1, 1, 1};
    bool m_markLocked[kIwMarkTypeCount] = {};
};
