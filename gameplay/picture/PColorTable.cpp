#include "gameplay/picture/PColorTable.h"

#include <algorithm>
#include <bit>

namespace ProtobufData {

namespace {
size_t SlotsFor(size_t expected) {
  // At most half full, a power of two.
  return std::bit_ceil(std::max<size_t>(16, expected * 2));
}
}  // namespace

PColorTable::PColorTable(size_t expected) : slots_(SlotsFor(expected)) {}

size_t PColorTable::SlotOf(const PColor& c) const {
  const size_t mask = slots_.size() - 1;
  // The colour hash keeps low bits of low bits only; mix before masking.
  uint64_t h = PColorHash{}(c);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  size_t i = static_cast<size_t>(h) & mask;
  while (slots_[i].index >= 0 && !slots_[i].color.Equals(c)) i = (i + 1) & mask;
  return i;
}

int PColorTable::Find(const PColor& c) const { return slots_[SlotOf(c)].index; }

bool PColorTable::Insert(const PColor& c, int index) {
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  Slot& slot = slots_[SlotOf(c)];
  if (slot.index >= 0) return false;
  slot.color = c;
  slot.index = index;
  ++size_;
  return true;
}

void PColorTable::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& s : old) {
    if (s.index >= 0) slots_[SlotOf(s.color)] = s;
  }
}

}  // namespace ProtobufData
