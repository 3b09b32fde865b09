#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Orvant {

// Root of the platform's class tree: script values (Members and its kinds) and
// platform objects (OVId, OVPoint3d, OVVector3d) are Unknowns.
//
// Allocation: always on the platform allocator, that is with plain `new` (the class
// operators below); never on the stack or as a member, because the last holder
// deletes the object.
//
// Ownership: intrusive reference count, 0 on creation. Holders (AllUnknown and its
// derived AllMemb, MemberPTR, UnknownPTR) and arrays (ArrayMem) each take one
// reference and give it back when they let go; the object deletes itself when the
// last reference goes. A new object that no holder ever takes must be deleted by its
// maker. The count is atomic, but objects are not otherwise made for sharing between
// threads.
class Unknown {
  public:
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    virtual ~Unknown();

    // The platform's type id of the object's class (TypeIds in CorbelixConstants.h).
    virtual std::int32_t GetTyp() const = 0;

    void AddRef() const noexcept;
    // Gives back one reference; deletes the object when it was the last.
    void Release() const noexcept;
    std::int32_t RefCount() const noexcept;

    // Allocator statistics, process-wide: objects alive now, and objects ever
    // allocated. Diagnostics for leak checks; they include every module's objects.
    static std::int64_t LiveObjects() noexcept;
    static std::int64_t TotalAllocations() noexcept;

  protected:
    Unknown() noexcept = default;
    // A copy starts with no references of its own.
    Unknown(const Unknown&) noexcept {}
    Unknown& operator=(const Unknown&) noexcept { return *this; }

  private:
    mutable std::atomic<std::int32_t> m_references{0};
};

}  // namespace Orvant
