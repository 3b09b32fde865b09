// The set of edges seen in step r2: each edge is inserted once, membership by key equality;
// Insert reports whether the key was new, as an unordered set of keys does. Which keys it holds
// does not depend on where they are stored, so the slots are found with cheaper hashing than
// EdgeHash (FNV-1a is eight dependent multiplications per key).
//
// Storage: one bucket of kBucketSlots 32-bit slots per index a below the point count (for at
// most twice the hint), holding the larger indices b of its keys (a, b); within the bucket a
// key starts at a slot picked from b by one multiplication and probes on, wrapping round, to
// the next slot. A closed mesh has about three edges per point whose other end has a larger
// index, so a bucket seldom fills; the keys that find their bucket full, and those whose index
// a has no bucket (negative or too large), go to one open-addressing table of whole keys. A
// mesh's triangles mostly come in an order in which neighbours have near indices, so
// consecutive insertions touch buckets close together that the caches hold. Any index order
// works: a bucket holds at most kBucketSlots keys, and the table hashes whole keys, so no
// input (not even a fan of thousands of triangles round one point) makes the insertions
// quadratic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "EdgeHash.h"  // EdgeKey

class EdgeSet {
  public:
    // An empty set without storage; Clear must size it before the first insertion.
    EdgeSet() = default;
    // bucketHint: the expected number of keys or somewhat more; pointCount: one more than the
    // largest index expected (larger indices are accepted too).
    EdgeSet(std::size_t bucketHint, std::size_t pointCount);

    // Empties the set and sizes it as the constructor with these values does, keeping the
    // storage (capacity) for reuse: the set behaves exactly as a new one.
    void Clear(std::size_t bucketHint, std::size_t pointCount);

    // Inserts key; true when it was not in the set yet. Whether a key is new is as good as
    // random in a mesh (every inner edge comes twice), so the probe ends on one test (held key
    // or empty slot) and the slot is written either way: no branch depends on the answer.
    bool Insert(const EdgeKey& key) {
        const std::uint32_t a = static_cast<std::uint32_t>(key.a);
        const std::uint32_t value = SlotValue(key);
        if ((a < bucketCount_) & (value != kEmptySlot)) {
            std::uint32_t* bucket = BucketOf(a);
            std::uint32_t slot = FirstSlot(value);
            std::uint32_t held = bucket[slot];
            int probes = 1;
            while ((held != value) & (held != kEmptySlot)) {
                if (probes == kBucketSlots) return InsertInTable(Pack(key));  // the bucket is full
                slot = (slot + 1) & (kBucketSlots - 1);
                held = bucket[slot];
                ++probes;
            }
            bucket[slot] = value;
            const bool added = held == kEmptySlot;
            size_ += added;
            return added;
        }
        return InsertInTable(Pack(key));
    }
    // Hint that key will be inserted soon.
    void Prefetch(const EdgeKey& key) const {
        const std::uint32_t a = static_cast<std::uint32_t>(key.a);
        if (a < bucketCount_) __builtin_prefetch(BucketOf(a), 1, 3);
    }
    bool Contains(const EdgeKey& key) const;
    std::size_t Size() const { return size_; }

  private:
    static constexpr int kBucketBits = 3;
    // 32 bytes: buckets start on 32-byte boundaries, so that none straddles two cache lines.
    static constexpr int kBucketSlots = 1 << kBucketBits;
    // A bucket slot holds b + 1 (as 32 bits); zero marks an empty slot, so the keys with b = -1
    // go to the table.
    static constexpr std::uint32_t kEmptySlot = 0;
    // The all-ones pattern (a = b = -1) marks an empty slot of the table; that key itself is
    // kept aside.
    static constexpr std::uint64_t kEmptyKey = ~std::uint64_t(0);

    static std::uint32_t SlotValue(const EdgeKey& key) { return static_cast<std::uint32_t>(key.b) + 1; }
    // Fibonacci hashing: the top bits of the product depend on every bit of b.
    static std::uint32_t FirstSlot(std::uint32_t value) { return (value * 0x9E3779B9u) >> (32 - kBucketBits); }
    std::uint32_t* BucketOf(std::uint32_t a) { return buckets_ + static_cast<std::size_t>(a) * kBucketSlots; }
    const std::uint32_t* BucketOf(std::uint32_t a) const {
        return buckets_ + static_cast<std::size_t>(a) * kBucketSlots;
    }
    static std::uint64_t Pack(const EdgeKey& key) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.a)) << 32) |
               static_cast<std::uint32_t>(key.b);
    }
    // The table's slot of a key: the top bits of the product depend on every bit of both
    // indices, so that the many keys of one index spread over the table.
    std::size_t TableSlotOf(std::uint64_t packed) const {
        return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ULL) >> tableShift_);
    }
    bool InsertInTable(std::uint64_t packed);
    // Empties `slots` and makes the table's size `count` slots (a power of two).
    void Allocate(std::vector<std::uint64_t>& slots, std::size_t count);
    // Doubles the table, its keys rehashed into the spare storage.
    void GrowTable();

    // kBucketSlots slots per index below bucketCount_, from the first 32-byte boundary of
    // bucketStorage_ on.
    std::vector<std::uint32_t> bucketStorage_;
    std::uint32_t* buckets_ = nullptr;
    // std::size_t, not 32 bits: the bucket slots' stores then cannot alias it.
    std::size_t bucketCount_ = 0;
    // The table (linear probing, at most 3/4 full), and the storage it grows into.
    std::vector<std::uint64_t> table_;
    std::vector<std::uint64_t> spareTable_;
    std::size_t tableMask_ = 0;
    int tableShift_ = 64;
    std::size_t tableSize_ = 0;
    std::size_t tableGrowAt_ = 0;
    std::size_t size_ = 0;
    bool hasEmptyKey_ = false;
};
