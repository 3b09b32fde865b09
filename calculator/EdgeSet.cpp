#include "EdgeSet.h"

namespace {
constexpr std::size_t kMinimalSlots = 16;
}  // namespace

EdgeSet::EdgeSet(std::size_t bucketHint, std::size_t pointCount) { Clear(bucketHint, pointCount); }

void EdgeSet::Clear(std::size_t bucketHint, std::size_t pointCount) {
    const std::size_t rangeSize = std::size_t(1) << kIndexRangeBits;
    const std::size_t tableCount = pointCount / rangeSize + 1;
    // The hint spread evenly over the index ranges; each table as many slots as its share (a
    // power of two), at most three quarters full: a closed mesh of T triangles and T / 2 points
    // has 1.5 T edges for a hint of 2 T.
    const std::size_t share = bucketHint / tableCount + 1;
    std::size_t slots = kMinimalSlots;
    while (slots < share) slots <<= 1;
    tables_.resize(tableCount);
    for (Table& table : tables_) {
        table.scattered = false;
        Allocate(table, slots);
        table.size = 0;
    }
    size_ = 0;
    hasEmptyPattern_ = false;
}

void EdgeSet::Allocate(Table& table, std::size_t slots) {
    table.slots.assign(slots, kEmptySlot);  // keeps the capacity of an earlier use
    table.mask = slots - 1;
    int bits = 0;
    while ((std::size_t(1) << bits) < slots) ++bits;
    table.shift = 64 - bits;
    table.spread = !table.scattered && bits > kIndexRangeBits ? bits - kIndexRangeBits : 0;
    table.growAt = slots / 4 * 3;
}

bool EdgeSet::InsertEmptyPattern() {
    if (hasEmptyPattern_) return false;
    hasEmptyPattern_ = true;
    ++size_;
    return true;
}

bool EdgeSet::Contains(const EdgeKey& key) const {
    const std::uint64_t packed = Pack(key);
    if (packed == kEmptySlot) return hasEmptyPattern_;
    const Table& table = TableOf(key);
    std::size_t slot = table.SlotOf(packed);
    for (;;) {
        const std::uint64_t held = table.slots[slot];
        if (held == packed) return true;
        if (held == kEmptySlot) return false;
        slot = (slot + 1) & table.mask;
    }
}

void EdgeSet::Grow(Table& table) { Rehash(table, table.slots.size() * 2); }

void EdgeSet::Scatter(Table& table) {
    table.scattered = true;
    Rehash(table, table.slots.size());
}

void EdgeSet::Rehash(Table& table, std::size_t slots) {
    std::vector<std::uint64_t> old;
    old.swap(table.slots);
    Allocate(table, slots);
    for (const std::uint64_t packed : old) {
        if (packed == kEmptySlot) continue;
        std::size_t slot = table.SlotOf(packed);
        while (table.slots[slot] != kEmptySlot) slot = (slot + 1) & table.mask;
        table.slots[slot] = packed;
    }
}
