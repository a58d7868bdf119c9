#include "engine/ui/RecyclingGridView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiRect.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(RecyclingGridView, "UI.RecyclingGridView")

void RecyclingGridView::SetCellSize(const glm::vec2& size) { cellSize_ = glm::max(FiniteOr0(size), glm::vec2(0.0f)); }

void RecyclingGridView::SetPadding(const Padding& p) {
  padding_ = {FiniteOr0(p.left), FiniteOr0(p.right), FiniteOr0(p.top), FiniteOr0(p.bottom)};
}

int RecyclingGridView::CellsPerLine() const {
  if (fixedCount_ > 0) return fixedCount_;
  const int cross = 1 - MainAxis();
  const float pad = cross == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
  const float step = cellSize_[cross] + spacing_[cross];
  // Written this way round so that a NaN step also ends here, before the division.
  if (!(step > 0)) return 1;
  // The last cell needs no gap after it, so one spacing is added back: width 320 with cells of 100
  // and spacing 10 gives 330 / 110 = 3. The small term below keeps rounding from turning an exact
  // fit into one cell fewer.
  const float room = ViewBox().size[cross] - pad + spacing_[cross];
  return std::max(1, static_cast<int>(std::floor(room / step + 1e-4f)));
}

int RecyclingGridView::LineCount() const {
  const int per = CellsPerLine();
  // Rounds up so a part-filled line counts: 7 items at 3 per line make 3 lines.
  return (count_ + per - 1) / per;
}

glm::vec2 RecyclingGridView::CellOffset(int index) const {
  const int line = LineOf(index), place = PlaceInLine(index);
  const glm::vec2 step = cellSize_ + spacing_;
  const int column = axis_ == GridAxis::Vertical ? place : line;
  const int row = axis_ == GridAxis::Vertical ? line : place;
  return {padding_.left + column * step.x, padding_.top + row * step.y};
}

float RecyclingGridView::StartOf(int index) { return PadStart() + LineOf(std::max(0, index)) * LineStep(); }

float RecyclingGridView::ContentLength() {
  const int lines = LineCount();
  const int axis = MainAxis();
  if (lines == 0) return PadStart() + PadEnd();
  return PadStart() + lines * cellSize_[axis] + (lines - 1) * spacing_[axis] + PadEnd();
}

// Returns true when the cell size was learned here, which moves the cells; false also covers an
// empty or destroyed grid.
bool RecyclingGridView::FillSpan(float s, float length) {
  if (count_ <= 0) {
    RecycleOutside(0, -1);
    return false;
  }
  bool moved = false;
  if (cellSize_ == glm::vec2(0.0f)) {
    // No cell size given: the first item's.
    if (RecycledItem* item = BuildItem(0)) {
      if (UiRect* rect = item->Object().GetComponent<UiRect>()) {
        SetCellSize(PreferredSizeOf(*rect, ViewBox().size.x));
        moved = cellSize_ != glm::vec2(0.0f);
      }
    }
    // Building an item can leave this grid destroyed, so nothing more is touched after that.
    if (IsDestroyed()) return false;
  }
  const int axis = MainAxis();
  const float step = LineStep();
  const int lines = LineCount();
  int firstLine = 0, lastLine = -1;
  if (step > 0) {
    firstLine = std::max(0, static_cast<int>(std::floor((s - PadStart() + spacing_[axis]) / step)));
    // If no line is in sight this stays one before the first, which makes the index range below
    // empty.
    lastLine = firstLine - 1;
    // A line is in sight while it starts before the end and ends after the start.
    for (int line = firstLine; line < lines; ++line) {
      const float start = PadStart() + line * step;
      if (start >= s + length) break;
      if (start + cellSize_[axis] > s) lastLine = line;
    }
  } else if (lines > 0) {
    lastLine = lines - 1;  // cells of no length: all of them where the content starts
  }
  const int per = CellsPerLine();
  const int first = firstLine * per;
  // The last line may be part-filled: 7 items at 3 per line end at index 6, not 8.
  const int last = std::min(count_ - 1, (lastLine + 1) * per - 1);
  RecycleOutside(first, last);
  for (int i = first; i <= last; ++i) {
    if (RecycledItem* item = BuildItem(i)) {
      item->row_ = axis_ == GridAxis::Vertical ? LineOf(i) : PlaceInLine(i);
      item->column_ = axis_ == GridAxis::Vertical ? PlaceInLine(i) : LineOf(i);
    }
    if (IsDestroyed()) return false;
  }
  return moved;
}

void RecyclingGridView::PlaceItem(int index, RecycledItem& item) {
  UiRect* rect = item.Object().GetComponent<UiRect>();
  if (!rect) return;
  const glm::vec2 offset = CellOffset(index);
  const glm::vec2 size = rect->SizeDelta();
  const glm::vec2 pivot = rect->Pivot();
  rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  // Offsets count downwards but anchored y counts upwards, hence the minus. Offset (220, 110),
  // size (80, 60) and a centred pivot give (260, -140).
  rect->SetAnchoredPosition({offset.x + pivot.x * size.x, -offset.y - (1.0f - pivot.y) * size.y});
}

void RecyclingGridView::NotifySnapNearest(int nearest) {
  if (!onSnapNearestChanged) return;
  // Called through a copy, so the hook may replace or clear the member while it runs.
  auto hook = onSnapNearestChanged;
  hook(*this, nearest);
}

void RecyclingGridView::ReadFields(TemplateFields& f) {
  RecyclingView::ReadFields(f);
  std::string axis;
  if (f.Read("axis", axis)) axis_ = axis == "Horizontal" ? GridAxis::Horizontal : GridAxis::Vertical;
  int fixed = fixedCount_;
  // "columns" is looked at only when "fixedCount" is not read.
  if (f.Read("fixedCount", fixed) || f.Read("columns", fixed)) SetFixedCount(fixed);
  glm::vec2 v = cellSize_;
  if (f.Read("cellSize", v)) SetCellSize(v);
  glm::vec4 padding{0.0f};  // left, right, top, bottom
  if (f.Read("padding", padding)) SetPadding({padding.x, padding.y, padding.z, padding.w});
  v = spacing_;
  if (f.Read("spacing", v)) SetSpacing(v);
}

}  // namespace eng
