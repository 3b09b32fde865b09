#include "EdgeSet.h"

namespace {
constexpr std::size_t kMinimalSlots = 16;
}  // namespace

EdgeSet::EdgeSet(std::size_t bucketHint) {
  // At most half full: room for 1.5 times the hint at a load of one half or less.
  std::size_t wanted = bucketHint + bucketHint / 2;
  std::size_t slots = kMinimalSlots;
  int bits = 4;
  while (slots < wanted) {
    slots <<= 1;
    ++bits;
  }
  slots_.assign(slots, kEmptySlot);
  mask_ = slots - 1;
  shift_ = 64 - bits;
  growAt_ = slots / 2;
}

bool EdgeSet::InsertHashed(const EdgeKey& key, std::uint64_t hash) {
  const std::uint64_t packed = Pack(key);
  if (packed == kEmptySlot) {
    const bool inserted = !hasEmptyPattern_;
    hasEmptyPattern_ = true;
    if (inserted) ++size_;
    return inserted;
  }
  std::size_t slot = SlotOf(hash);
  for (;;) {
    const std::uint64_t held = slots_[slot];
    if (held == packed) return false;
    if (held == kEmptySlot) break;
    slot = (slot + 1) & mask_;
  }
  slots_[slot] = packed;
  ++size_;
  if (size_ > growAt_) Grow();
  return true;
}

bool EdgeSet::Contains(const EdgeKey& key) const {
  const std::uint64_t packed = Pack(key);
  if (packed == kEmptySlot) return hasEmptyPattern_;
  std::size_t slot = SlotOf(EdgeHash(key));
  for (;;) {
    const std::uint64_t held = slots_[slot];
    if (held == packed) return true;
    if (held == kEmptySlot) return false;
    slot = (slot + 1) & mask_;
  }
}

void EdgeSet::Grow() {
  std::vector<std::uint64_t> old;
  old.swap(slots_);
  const std::size_t slots = old.size() * 2;
  slots_.assign(slots, kEmptySlot);
  mask_ = slots - 1;
  shift_ -= 1;
  growAt_ = slots / 2;
  for (const std::uint64_t packed : old) {
    if (packed == kEmptySlot) continue;
    const EdgeKey key{static_cast<std::int32_t>(static_cast<std::uint32_t>(packed >> 32)),
                      static_cast<std::int32_t>(static_cast<std::uint32_t>(packed))};
    std::size_t slot = SlotOf(EdgeHash(key));
    while (slots_[slot] != kEmptySlot) slot = (slot + 1) & mask_;
    slots_[slot] = packed;
  }
}
