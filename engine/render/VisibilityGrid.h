#pragma once
// Where the drawn things are: numbered world boxes, each with its layer bits,
// filed in the cells of a uniform grid by their centres, so a camera tests a
// cell's box and layers before the boxes in it. Boxes larger than a cell
// (floors, overlays) are kept apart and tested one by one.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"

namespace eng {

class VisibilityGrid {
 public:
  static constexpr float kCellSize = 8.0f;

  // Files slot under its box with its layer bits, or moves it there.
  void Place(uint32_t slot, const Bounds& box, uint32_t layers);
  void Remove(uint32_t slot);
  void Clear();
  bool Contains(uint32_t slot) const { return slot < Capacity() && At(slot).cell != kNone; }
  const Bounds& BoxOf(uint32_t slot) const { return At(slot).box; }

  // Appends every slot on a layer of mask whose box is not wholly outside the frustum.
  void Query(const Frustum& frustum, uint32_t mask, std::vector<uint32_t>& out);

  size_t CellCount() const { return cells_.size(); }

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kLarge = 0xFFFFFFFEu;  // in the list of large boxes
  struct Placement {
    Bounds box;
    uint32_t layers = 0;
    uint32_t cell = kNone;
    uint32_t index = 0;  // position in the cell's (or the large) list
  };
  struct Cell {
    Bounds box;           // around every box filed here; may be larger than needed
    uint32_t layers = 0;  // of every box filed here; may hold more than needed
    bool stale = false;
    std::vector<uint32_t> slots;
  };
  uint32_t CellFor(const Bounds& box);
  void TakeOut(uint32_t slot);
  // Placements by slot, in chunks as the render system's entries: a board's
  // hundred thousand never double into twice the room or get copied.
  static constexpr uint32_t kChunkBits = 10;
  static constexpr uint32_t kChunkSize = 1u << kChunkBits;
  size_t Capacity() const { return chunks_.size() * kChunkSize; }
  Placement& At(uint32_t slot) { return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
  const Placement& At(uint32_t slot) const { return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)]; }

  std::vector<std::unique_ptr<Placement[]>> chunks_;
  std::vector<Cell> cells_;
  std::unordered_map<uint64_t, uint32_t> cellIndex_;
  uint64_t lastKey_ = 0;  // the cell looked up last, with its key
  uint32_t lastCell_ = kNone;
  std::vector<uint32_t> large_;
  size_t filed_ = 0;
};

}  // namespace eng
