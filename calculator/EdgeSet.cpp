#include "EdgeSet.h"

#include <algorithm>

namespace {
constexpr std::size_t kMinimalTableSlots = 16;
// The table starts at this fraction of the hint: in a mesh only the keys of points with many
// edges to larger indices reach it.
constexpr std::size_t kHintPerTableSlot = 64;
constexpr std::size_t kBucketAlignment = 32;
}  // namespace

EdgeSet::EdgeSet(std::size_t bucketHint, std::size_t pointCount) { Clear(bucketHint, pointCount); }

void EdgeSet::Clear(std::size_t bucketHint, std::size_t pointCount) {
    // Buckets for the indices below the point count, but for no more than twice the hint (a
    // closed mesh of T triangles has T / 2 points for a hint of 2 T, a mesh of unshared corners
    // 3 T), so that points that no edge uses cannot take much memory; and for at most 2^31, so
    // that no negative index (2^31 or more as 32 bits) has one.
    const std::size_t buckets = std::min({pointCount, 2 * bucketHint, std::size_t(1) << 31});
    const std::size_t padding = kBucketAlignment / sizeof(std::uint32_t) - 1;
    bucketStorage_.assign(buckets * kBucketSlots + padding, kEmptySlot);  // keeps the capacity of an earlier use
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(bucketStorage_.data());
    const std::size_t skip = (kBucketAlignment - address % kBucketAlignment) % kBucketAlignment;
    buckets_ = bucketStorage_.data() + skip / sizeof(std::uint32_t);
    bucketCount_ = buckets;

    std::size_t slots = kMinimalTableSlots;
    while (slots < bucketHint / kHintPerTableSlot) slots <<= 1;
    Allocate(table_, slots);
    tableSize_ = 0;
    size_ = 0;
    hasEmptyKey_ = false;
}

void EdgeSet::Allocate(std::vector<std::uint64_t>& slots, std::size_t count) {
    slots.assign(count, kEmptyKey);  // keeps the capacity of an earlier use
    tableMask_ = count - 1;
    int bits = 0;
    while ((std::size_t(1) << bits) < count) ++bits;
    tableShift_ = 64 - bits;
    tableGrowAt_ = count / 4 * 3;
}

bool EdgeSet::InsertInTable(std::uint64_t packed) {
    if (packed == kEmptyKey) {
        if (hasEmptyKey_) return false;
        hasEmptyKey_ = true;
        ++size_;
        return true;
    }
    std::size_t slot = TableSlotOf(packed);
    std::uint64_t held = table_[slot];
    while ((held != packed) & (held != kEmptyKey)) {
        slot = (slot + 1) & tableMask_;
        held = table_[slot];
    }
    if (held == packed) return false;
    table_[slot] = packed;
    ++size_;
    if (++tableSize_ > tableGrowAt_) GrowTable();
    return true;
}

bool EdgeSet::Contains(const EdgeKey& key) const {
    const std::uint32_t a = static_cast<std::uint32_t>(key.a);
    const std::uint32_t value = SlotValue(key);
    if (a < bucketCount_ && value != kEmptySlot) {
        const std::uint32_t* bucket = BucketOf(a);
        std::uint32_t slot = FirstSlot(value);
        for (int probes = 0; probes < kBucketSlots; ++probes) {
            if (bucket[slot] == value) return true;
            // A bucket with an empty slot had one when each of its index's keys was inserted.
            if (bucket[slot] == kEmptySlot) return false;
            slot = (slot + 1) & (kBucketSlots - 1);
        }
    }
    const std::uint64_t packed = Pack(key);
    if (packed == kEmptyKey) return hasEmptyKey_;
    std::size_t slot = TableSlotOf(packed);
    for (;;) {
        const std::uint64_t held = table_[slot];
        if (held == packed) return true;
        if (held == kEmptyKey) return false;
        slot = (slot + 1) & tableMask_;
    }
}

void EdgeSet::GrowTable() {
    Allocate(spareTable_, table_.size() * 2);
    for (const std::uint64_t packed : table_) {
        if (packed == kEmptyKey) continue;
        std::size_t slot = TableSlotOf(packed);
        while (spareTable_[slot] != kEmptyKey) slot = (slot + 1) & tableMask_;
        spareTable_[slot] = packed;
    }
    table_.swap(spareTable_);
}
