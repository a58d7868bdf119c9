#pragma once
// A flat open-addressing map from palette colour to its index: a big picture
// looks up one colour per cell, and a node per colour (a hash map's) costs an
// allocation each and a cache miss per look-up. Colours compare as PColor does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gameplay/picture/PColor.h"

namespace ProtobufData {

class PColorTable {
 public:
  // Room for expected colours without growing.
  explicit PColorTable(size_t expected = 0);
  // The index of c, or -1.
  int Find(const PColor& c) const;
  // Adds c with index (>= 0) when it is not there yet; false when it was (the
  // first index stays).
  bool Insert(const PColor& c, int index);
  size_t Size() const { return size_; }

 private:
  struct Slot {
    PColor color;
    int index = -1;  // -1: empty
  };
  size_t SlotOf(const PColor& c) const;
  void Grow();

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

}  // namespace ProtobufData
