#include "engine/render/VisibilityGrid.h"

#include <cmath>

namespace eng {
namespace {

// Cell coordinates packed into one key; 21 bits each covers a board many
// thousand cells across either way.
uint64_t KeyOf(const glm::vec3& centre) {
  auto axis = [](float v) {
    const float cell = std::floor(v / VisibilityGrid::kCellSize);
    const float clamped = std::fmax(-1048576.0f, std::fmin(1048575.0f, cell));
    return static_cast<uint64_t>(static_cast<int64_t>(clamped) + 1048576) & 0x1FFFFF;
  };
  return axis(centre.x) << 42 | axis(centre.y) << 21 | axis(centre.z);
}

bool IsLarge(const Bounds& box) {
  const glm::vec3 size = box.Size();
  const float half = VisibilityGrid::kCellSize * 0.5f;
  // Not finite counts as large: tested one by one, never lost in a cell.
  return box.empty || !(size.x <= half && size.y <= half && size.z <= half);
}

}  // namespace

uint32_t VisibilityGrid::CellFor(const Bounds& box) {
  const uint64_t key = KeyOf(box.Center());
  // Boxes come in runs of neighbours (a board's row): the last cell again.
  if (key == lastKey_ && lastCell_ < cells_.size()) return lastCell_;
  auto [it, added] = cellIndex_.try_emplace(key, static_cast<uint32_t>(cells_.size()));
  if (added) cells_.emplace_back();
  lastKey_ = key;
  lastCell_ = it->second;
  return it->second;
}

void VisibilityGrid::TakeOut(uint32_t slot) {
  Placement& p = At(slot);
  std::vector<uint32_t>& list = p.cell == kLarge ? large_ : cells_[p.cell].slots;
  const uint32_t last = list.back();
  list[p.index] = last;
  At(last).index = p.index;
  list.pop_back();
  if (p.cell != kLarge) cells_[p.cell].stale = true;
  p.cell = kNone;
  --filed_;
}

void VisibilityGrid::Place(uint32_t slot, const Bounds& box, uint32_t layers) {
  while (slot >= Capacity()) chunks_.push_back(std::make_unique<Placement[]>(kChunkSize));
  const uint32_t want = IsLarge(box) ? kLarge : CellFor(box);
  Placement& p = At(slot);
  if (p.cell != kNone && p.cell != want) TakeOut(slot);
  p.box = box;
  if (p.cell != kNone && p.cell != kLarge && (p.layers & ~layers)) cells_[p.cell].stale = true;  // a layer may have gone
  p.layers = layers;
  if (p.cell == kNone) {
    std::vector<uint32_t>& list = want == kLarge ? large_ : cells_[want].slots;
    p.cell = want;
    p.index = static_cast<uint32_t>(list.size());
    list.push_back(slot);
    ++filed_;
  }
  if (want != kLarge) {
    Cell& cell = cells_[want];
    if (!cell.stale) {  // a stale cell is made again before use
      cell.box.Encapsulate(box);
      cell.layers |= layers;
    }
  }
}

void VisibilityGrid::Remove(uint32_t slot) {
  if (!Contains(slot)) return;
  TakeOut(slot);
  // An emptied world (a board closed) starts the grid afresh.
  if (filed_ == 0) Clear();
}

void VisibilityGrid::Clear() {
  chunks_.clear();
  chunks_.shrink_to_fit();
  cells_.clear();
  cellIndex_.clear();
  lastCell_ = kNone;
  large_.clear();
  filed_ = 0;
}

void VisibilityGrid::Query(const Frustum& frustum, uint32_t mask, std::vector<uint32_t>& out) {
  for (Cell& cell : cells_) {
    if (cell.slots.empty()) continue;
    if (cell.stale) {
      cell.box = Bounds{};
      cell.layers = 0;
      for (uint32_t slot : cell.slots) {
        const Placement& p = At(slot);
        cell.box.Encapsulate(p.box);
        cell.layers |= p.layers;
      }
      cell.stale = false;
    }
    if (!(cell.layers & mask)) continue;
    const Frustum::Side side = frustum.Test(cell.box);
    if (side == Frustum::Side::Outside) continue;
    for (uint32_t slot : cell.slots) {
      const Placement& p = At(slot);
      if (!(p.layers & mask)) continue;
      if (side == Frustum::Side::Intersects && frustum.Test(p.box) == Frustum::Side::Outside) continue;
      out.push_back(slot);
    }
  }
  for (uint32_t slot : large_) {
    // Empty boxes have nothing to draw; a box that is not finite is drawn.
    const Placement& p = At(slot);
    if ((p.layers & mask) && !p.box.empty && frustum.Test(p.box) != Frustum::Side::Outside) out.push_back(slot);
  }
}

}  // namespace eng
