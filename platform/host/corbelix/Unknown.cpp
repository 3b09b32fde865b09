/*
 * Provides reference counting and allocation statistics for shared objects. AddRef and Release
 * change a count in the object, while the class's operator new and delete keep live and total
 * counts for the whole process.
 */
#include "Unknown.h"

#include <new>

#include "ProcessWide.h"

namespace Orvant {
namespace {

struct AllocatorStatistics {
    std::atomic<std::int64_t> live{0};
    std::atomic<std::int64_t> total{0};
};

AllocatorStatistics& Statistics() {
    static AllocatorStatistics& statistics = ProcessWide<AllocatorStatistics>("corbelix.allocator.v1");
    return statistics;
}

}  // namespace

void* Unknown::operator new(std::size_t size) {
    void* p = ::operator new(size);
    // Counted after the allocation, so a throwing ::operator new leaves both numbers unchanged.
    AllocatorStatistics& statistics = Statistics();
    statistics.live.fetch_add(1, std::memory_order_relaxed);
    statistics.total.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void Unknown::operator delete(void* p) noexcept {
    if (p == nullptr) return;
    Statistics().live.fetch_sub(1, std::memory_order_relaxed);
    ::operator delete(p);
}

Unknown::~Unknown() = default;

void Unknown::AddRef() const noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }

void Unknown::Release() const noexcept {
    // fetch_sub returns the old count, so 1 marks the last reference. Acquire-release ordering
    // makes writes by threads that released earlier visible before the delete.
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

std::int32_t Unknown::RefCount() const noexcept { return m_references.load(std::memory_order_relaxed); }

std::int64_t Unknown::LiveObjects() noexcept { return Statistics().live.load(std::memory_order_relaxed); }

std::int64_t Unknown::TotalAllocations() noexcept { return Statistics().total.load(std::memory_order_relaxed); }

}  // namespace Orvant
