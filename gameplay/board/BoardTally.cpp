/*
 * Judges each cell against the picture and adjusts the wrong count only when a verdict flips, so
 * repeated refreshes do not count twice.
 */
#include "gameplay/board/BoardTally.h"

void BoardTally::InitCells(const std::vector<ProtobufData::PColor>& baseColors) {
  base_ = baseColors;
  ok_.assign(base_.size(), 1);
  wrong_ = 0;
  for (size_t i = 0; i < base_.size(); ++i) {
    if (base_[i].a > 0.0f) {
      ok_[i] = 0;
      ++wrong_;
    }
  }
}

void BoardTally::RefreshCell(int cell, bool hasBead, bool isDown, const glm::vec4& beadColor) {
  if (cell < 0 || cell >= static_cast<int>(ok_.size())) return;
  const auto& b = base_[cell];
  const bool placed = hasBead && isDown;
  // A transparent cell is right while no bead is placed on it.
  const bool ok = b.a > 0.0f ? placed && b.sameColor(beadColor) : !placed;
  if (ok != static_cast<bool>(ok_[cell])) {
    wrong_ += ok ? -1 : 1;
    ok_[cell] = ok ? 1 : 0;
  }
}
