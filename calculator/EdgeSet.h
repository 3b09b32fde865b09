// The set of edges seen in step r2: each edge is inserted once, membership by EdgeHash and
// key equality. An open-addressing table (linear probing, at most half full) over EdgeHash,
// faster than a node-based set for the millions of edges of a fine mesh; it behaves as an
// unordered set of keys: Insert reports whether the key was new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "EdgeHash.h"

class EdgeSet {
 public:
  // bucketHint: the expected number of keys or somewhat more; the table grows as needed.
  explicit EdgeSet(std::size_t bucketHint);

  // Inserts key; true when it was not in the set yet.
  bool Insert(const EdgeKey& key) { return InsertHashed(key, EdgeHash(key)); }
  // The same with the key's EdgeHash computed by the caller.
  bool InsertHashed(const EdgeKey& key, std::uint64_t hash);
  // Hint that the key with this hash will be inserted soon.
  void Prefetch(std::uint64_t hash) const {
    __builtin_prefetch(&slots_[SlotOf(hash)], 1, 1);
  }
  bool Contains(const EdgeKey& key) const;
  std::size_t Size() const { return size_; }

 private:
  // The all-ones pattern (a = b = -1) marks an empty slot; that key itself is kept aside.
  static constexpr std::uint64_t kEmptySlot = ~std::uint64_t(0);

  static std::uint64_t Pack(const EdgeKey& key) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.a)) << 32) |
           static_cast<std::uint32_t>(key.b);
  }
  // The high bits of the hash are the best mixed ones of FNV-1a.
  std::size_t SlotOf(std::uint64_t hash) const {
    return static_cast<std::size_t>(hash >> shift_);
  }
  void Grow();

  std::vector<std::uint64_t> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t size_ = 0;
  std::size_t growAt_ = 0;
  bool hasEmptyPattern_ = false;
};
