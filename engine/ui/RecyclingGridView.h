#pragma once
// A recycling grid: cells of one size in lines, a fixed number per line (or as
// many as fit across), filled left to right and top to bottom. A vertical grid
// scrolls its rows downwards; a horizontal one its columns rightwards, cells
// filling each column from the top. The cell size is the setting, else the
// first item's size; items keep their own size, their top-left corner at their
// cell's. Padding goes round the cells and spacing between them. Grids snap
// by line, as RecyclingView.h says; the nearest index is its line's first cell.
#include <functional>

#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RecyclingView.h"

namespace eng {

enum class GridAxis { Vertical, Horizontal };

class RecyclingGridView : public RecyclingView {
 public:
  void Init(int count, ItemGetter getter) { RecyclingView::Init(count, std::move(getter)); }

  GridAxis Axis() const { return axis_; }
  void SetAxis(GridAxis axis) { axis_ = axis; }
  // Cells per line (columns of a vertical grid, rows of a horizontal one); 0: as many as fit.
  int FixedCount() const { return fixedCount_; }
  void SetFixedCount(int count) { fixedCount_ = count < 0 ? 0 : count; }
  glm::vec2 CellSize() const { return cellSize_; }
  void SetCellSize(const glm::vec2& size);
  const Padding& GetPadding() const { return padding_; }
  void SetPadding(const Padding& p);
  glm::vec2 Spacing() const { return spacing_; }
  void SetSpacing(const glm::vec2& s) { spacing_ = FiniteOr0(s); }

  // Cells per line as laid out now.
  int CellsPerLine() const;
  int LineOf(int index) const { return index / CellsPerLine(); }
  int PlaceInLine(int index) const { return index % CellsPerLine(); }
  // The top-left corner of a cell from the content's top-left corner (x right, y down).
  glm::vec2 CellOffset(int index) const;

  std::function<void(RecyclingGridView& grid, int nearest)> onSnapNearestChanged;

  void ReadFields(TemplateFields& fields) override;

 protected:
  int MainAxis() const override { return axis_ == GridAxis::Vertical ? 1 : 0; }
  float StartOf(int index) override;
  float ContentLength() override;
  bool FillSpan(float s, float length) override;
  void PlaceItem(int index, RecycledItem& item) override;
  float SnapLengthOf(int) override { return cellSize_[MainAxis()]; }
  void NotifySnapNearest(int nearest) override;

 private:
  int LineCount() const;
  float LineStep() const { return cellSize_[MainAxis()] + spacing_[MainAxis()]; }
  float PadStart() const { return axis_ == GridAxis::Vertical ? padding_.top : padding_.left; }
  float PadEnd() const { return axis_ == GridAxis::Vertical ? padding_.bottom : padding_.right; }

  GridAxis axis_ = GridAxis::Vertical;
  int fixedCount_ = 1;
  glm::vec2 cellSize_{0.0f};
  Padding padding_;
  glm::vec2 spacing_{0.0f};
};

}  // namespace eng
