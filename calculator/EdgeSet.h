// The set of edges seen in step r2: each edge is inserted once, membership by EdgeHash and
// key equality; Insert reports whether the key was new, as an unordered set of keys does.
//
// Storage: open-addressing tables (linear probing, at most 3/4 full) over EdgeHash, one per
// range of 4096 values of the smaller index. A mesh's triangles mostly come in an order in which
// neighbours have near indices, so consecutive insertions stay within one or two small tables
// that the caches hold, where one table of the whole mesh would miss the caches (and the
// address translation) on almost every insertion. Any index order works: each table grows on
// its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "EdgeHash.h"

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

  // Inserts key; true when it was not in the set yet.
  bool Insert(const EdgeKey& key) { return InsertHashed(key, EdgeHash(key)); }
  // The same with the key's EdgeHash computed by the caller.
  bool InsertHashed(const EdgeKey& key, std::uint64_t hash) {
    const std::uint64_t packed = Pack(key);
    if (packed == kEmptySlot) return InsertEmptyPattern();
    Table& table = TableOf(key);
    std::size_t slot = table.SlotOf(hash);
    for (;;) {
      const std::uint64_t held = table.slots[slot];
      if (held == packed) return false;
      if (held == kEmptySlot) break;
      slot = (slot + 1) & table.mask;
    }
    table.slots[slot] = packed;
    ++size_;
    if (++table.size > table.growAt) Grow(table);
    return true;
  }
  // Hint that the key with this hash will be inserted soon.
  void Prefetch(const EdgeKey& key, std::uint64_t hash) const {
    const Table& table = TableOf(key);
    __builtin_prefetch(&table.slots[table.SlotOf(hash)], 1, 3);
  }
  bool Contains(const EdgeKey& key) const;
  std::size_t Size() const { return size_; }

 private:
  // The all-ones pattern (a = b = -1) marks an empty slot; that key itself is kept aside.
  static constexpr std::uint64_t kEmptySlot = ~std::uint64_t(0);
  static constexpr int kIndexRangeBits = 12;

  struct Table {
    std::vector<std::uint64_t> slots;
    std::size_t mask = 0;
    int shift = 64;
    std::size_t size = 0;
    std::size_t growAt = 0;
    // The high bits of the hash are the best mixed ones of FNV-1a.
    std::size_t SlotOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift); }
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

  std::vector<Table> tables_;
  std::size_t size_ = 0;
  bool hasEmptyPattern_ = false;
};
