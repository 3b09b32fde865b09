// The set of edges seen in step r2: each edge is inserted once, membership by key equality;
// Insert reports whether the key was new, as an unordered set of keys does. Which keys it holds
// does not depend on the hash, so the slots are found with a cheaper one than EdgeHash (FNV-1a
// is eight dependent multiplications per key; one multiplication mixes well enough here).
//
// Storage: open-addressing tables (linear probing, at most 3/4 full), one per
// range of 4096 values of the smaller index. A mesh's triangles mostly come in an order in which
// neighbours have near indices, so consecutive insertions stay within one or two small tables
// that the caches hold, where one table of the whole mesh would miss the caches (and the
// address translation) on almost every insertion. Any index order works: each table grows on
// its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "EdgeHash.h"  // EdgeKey

class EdgeSet {
  public:
    // An empty set of no tables; Clear must size it before the first insertion.
    EdgeSet() = default;
    // bucketHint: the expected number of keys or somewhat more; pointCount: one more than the
    // largest index expected (larger indices are accepted too).
    EdgeSet(std::size_t bucketHint, std::size_t pointCount);

    // Empties the set and sizes its tables as the constructor with these values does, keeping
    // the tables' storage (capacity) for reuse: the set behaves exactly as a new one.
    void Clear(std::size_t bucketHint, std::size_t pointCount);

    // Inserts key; true when it was not in the set yet. Whether a key is new is as good as
    // random in a mesh (every inner edge comes twice), so the probe ends on one test (held key
    // or empty slot) and the slot is written either way: no branch depends on the answer.
    bool Insert(const EdgeKey& key) {
        const std::uint64_t packed = Pack(key);
        if (packed == kEmptySlot) return InsertEmptyPattern();
        Table& table = TableOf(key);
        std::size_t slot = table.SlotOf(packed);
        std::uint64_t held = table.slots[slot];
        std::size_t probes = 0;
        while ((held != packed) & (held != kEmptySlot)) {
            slot = (slot + 1) & table.mask;
            held = table.slots[slot];
            ++probes;
        }
        if (probes > kLongProbe && table.spread > 0) {
            Scatter(table);
            return Insert(key);
        }
        const bool added = held == kEmptySlot;
        table.slots[slot] = packed;
        size_ += added;
        table.size += added;
        if (table.size > table.growAt) Grow(table);
        return added;
    }
    // Hint that key will be inserted soon.
    void Prefetch(const EdgeKey& key) const {
        const Table& table = TableOf(key);
        __builtin_prefetch(&table.slots[table.SlotOf(Pack(key))], 1, 3);
    }
    bool Contains(const EdgeKey& key) const;
    std::size_t Size() const { return size_; }

  private:
    // The all-ones pattern (a = b = -1) marks an empty slot; that key itself is kept aside.
    static constexpr std::uint64_t kEmptySlot = ~std::uint64_t(0);
    static constexpr int kIndexRangeBits = 12;
    static constexpr std::uint32_t kIndexRangeMask = (std::uint32_t(1) << kIndexRangeBits) - 1;
    // A probe this long means that some index has far more edges than slots beside it (a fan
    // of thousands of triangles round one point, or indices of other ranges in the last
    // table); the table then hashes whole keys, so that such input cannot make the insertions
    // quadratic.
    static constexpr std::size_t kLongProbe = 64;

    struct Table {
        std::vector<std::uint64_t> slots;
        std::size_t mask = 0;
        int shift = 64;
        std::size_t size = 0;
        std::size_t growAt = 0;
        // The slots of one smaller index lie side by side (2^spread of them per index, the
        // larger index picking one by multiplicative hashing), so that the edges of neighbouring
        // triangles, whose indices are near, share cache lines. Tables too small to give each
        // index of the range two slots hash the whole packed key (Fibonacci hashing: the high
        // bits of the product depend on every bit of both indices).
        int spread = 0;
        bool scattered = false;  // spread no more (set after a long probe, until Clear)
        std::size_t SlotOf(std::uint64_t packed) const {
            if (spread > 0) {
                const std::uint32_t a = static_cast<std::uint32_t>(packed >> 32) & kIndexRangeMask;
                const std::uint32_t b = static_cast<std::uint32_t>(packed);
                return (static_cast<std::size_t>(a) << spread) | ((b * 0x9E3779B9u) >> (32 - spread));
            }
            return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ULL) >> shift);
        }
    };

    static std::uint64_t Pack(const EdgeKey& key) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.a)) << 32) |
               static_cast<std::uint32_t>(key.b);
    }
    // Negative indices share the last table.
    std::size_t TableIndex(const EdgeKey& key) const {
        const std::size_t range = static_cast<std::uint32_t>(key.a) >> kIndexRangeBits;
        return range < tables_.size() ? range : tables_.size() - 1;
    }
    Table& TableOf(const EdgeKey& key) { return tables_[TableIndex(key)]; }
    const Table& TableOf(const EdgeKey& key) const { return tables_[TableIndex(key)]; }
    static void Allocate(Table& table, std::size_t slots);
    bool InsertEmptyPattern();
    void Grow(Table& table);
    // Rehashes the table's keys into storage of `slots` slots.
    void Rehash(Table& table, std::size_t slots);
    // Stops the table's spreading by index and rehashes it in place.
    void Scatter(Table& table);

    std::vector<Table> tables_;
    std::size_t size_ = 0;
    bool hasEmptyPattern_ = false;
};
