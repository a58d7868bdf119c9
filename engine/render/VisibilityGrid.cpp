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
  auto [it, added] = cellIndex_.try_emplace(key, static_cast<uint32_t>(cells_.size()));
  if (added) cells_.emplace_back();
  return it->second;
}

void VisibilityGrid::TakeOut(uint32_t slot) {
  Placement& p = placements_[slot];
  std::vector<uint32_t>& list = p.cell == kLarge ? large_ : cells_[p.cell].slots;
  const uint32_t last = list.back();
  list[p.index] = last;
  placements_[last].index = p.index;
  list.pop_back();
  if (p.cell != kLarge) cells_[p.cell].stale = true;
  p.cell = kNone;
  --filed_;
}

void VisibilityGrid::Place(uint32_t slot, const Bounds& box) {
  if (slot >= placements_.size()) placements_.resize(slot + 1);
  const uint32_t want = IsLarge(box) ? kLarge : CellFor(box);
  Placement& p = placements_[slot];
  if (p.cell != kNone && p.cell != want) TakeOut(slot);
  p.box = box;
  if (p.cell == kNone) {
    std::vector<uint32_t>& list = want == kLarge ? large_ : cells_[want].slots;
    p.cell = want;
    p.index = static_cast<uint32_t>(list.size());
    list.push_back(slot);
    ++filed_;
  }
  if (want != kLarge) {
    Cell& cell = cells_[want];
    if (!cell.stale) cell.box.Encapsulate(box);  // a stale box is made again before use
  }
}

void VisibilityGrid::Remove(uint32_t slot) {
  if (!Contains(slot)) return;
  TakeOut(slot);
  // An emptied world (a board closed) starts the grid afresh.
  if (filed_ == 0) Clear();
}

void VisibilityGrid::Clear() {
  placements_.clear();
  cells_.clear();
  cellIndex_.clear();
  large_.clear();
  filed_ = 0;
}

void VisibilityGrid::Query(const Frustum& frustum, std::vector<uint32_t>& out) {
  for (Cell& cell : cells_) {
    if (cell.slots.empty()) continue;
    if (cell.stale) {
      cell.box = Bounds{};
      for (uint32_t slot : cell.slots) cell.box.Encapsulate(placements_[slot].box);
      cell.stale = false;
    }
    switch (frustum.Test(cell.box)) {
      case Frustum::Side::Outside: break;
      case Frustum::Side::Inside: out.insert(out.end(), cell.slots.begin(), cell.slots.end()); break;
      case Frustum::Side::Intersects:
        for (uint32_t slot : cell.slots) {
          if (frustum.Test(placements_[slot].box) != Frustum::Side::Outside) out.push_back(slot);
        }
        break;
    }
  }
  for (uint32_t slot : large_) {
    // Empty boxes have nothing to draw; a box that is not finite is drawn.
    const Bounds& box = placements_[slot].box;
    if (!box.empty && frustum.Test(box) != Frustum::Side::Outside) out.push_back(slot);
  }
}

}  // namespace eng
