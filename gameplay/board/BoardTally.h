#pragma once
// Running counts of one board, kept by its beads as they change, so that the
// progress marks and the daily completion check cost nothing per placement:
// beads built and placed (for the marks), and picture cells that do not match
// the picture yet (for the completion).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "gameplay/picture/PColor.h"

class BoardTally {
 public:
  // One flag per picture cell; cells with an opaque base colour start wrong.
  void InitCells(const std::vector<ProtobufData::PColor>& baseColors);

  // Beads built on non-transparent tiles, and of them those placed.
  int BuiltCount() const { return built_; }
  int DownCount() const { return down_; }
  void AddBuilt(int delta) { built_ += delta; }
  void AddDown(int delta) { down_ += delta; }

  // Re-judges one cell from its bead (present, placed, colour); none: no bead.
  void RefreshCell(int cell, bool hasBead, bool isDown, const glm::vec4& beadColor);
  // Cells that do not match the picture.
  int WrongCells() const { return wrong_; }
  int CellCount() const { return static_cast<int>(ok_.size()); }

 private:
  std::vector<ProtobufData::PColor> base_;
  std::vector<uint8_t> ok_;
  int wrong_ = 0;
  int built_ = 0;
  int down_ = 0;
};
