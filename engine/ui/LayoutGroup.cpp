/*
 * Places a group's children in a row, a column or a grid, and measures the room they need. Arrange
 * writes anchors, size and position into the child rects, while ContentSize only measures. Outside
 * a grid both take a child's size from PreferredSizeOf, which calls ContentSize again for a child
 * that is itself a fitted group, so nested sizes are worked out from the inside. Positions are in
 * the parent's local space with y pointing up, so moving down a line subtracts.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(LayoutGroup, "UI.LayoutGroup")

namespace {

std::vector<UiRect*> LaidOutChildren(const SceneObject& object) {
  std::vector<UiRect*> out;
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    SceneObject* child = object.Child(i);
    // Skipped children leave no gap, in Arrange and ContentSize alike.
    if (!child->ActiveSelf()) continue;
    if (UiRect* r = child->GetComponent<UiRect>()) out.push_back(r);
  }
  return out;
}

// Pins the child's top-left corner at topLeft (parent local space, parent rect given).
void PlaceTopLeft(UiRect& child, const RectBox& parent, const glm::vec2& topLeft, const glm::vec2& size) {
  child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  child.SetSizeDelta(size);
  const glm::vec2 anchor{parent.min.x, parent.Max().y};
  const glm::vec2 pivot = child.Pivot();
  // This is the pivot's offset from the parent's top-left corner. With that corner at (-100, 50),
  // topLeft (-90, 40), size (20, 10) and a centred pivot, x is 10 + 10 = 20 and y is -10 - 5 =
  // -15.
  child.SetAnchoredPosition({topLeft.x - anchor.x + pivot.x * size.x, topLeft.y - anchor.y - (1.0f - pivot.y) * size.y});
}

}  // namespace

void LayoutGroup::SetPadding(const Padding& p) {
  padding_ = {FiniteOr0(p.left), FiniteOr0(p.right), FiniteOr0(p.top), FiniteOr0(p.bottom)};
  ++version_;
}
void LayoutGroup::SetSpacing(const glm::vec2& s) {
  spacing_ = FiniteOr0(s);
  ++version_;
}
void LayoutGroup::SetCellSize(const glm::vec2& s) {
  // Cells cannot be negative; spacing can, which makes elements overlap.
  cellSize_ = glm::max(FiniteOr0(s), glm::vec2(0.0f));
  ++version_;
}

int LayoutGroup::ColumnsFor(float width) const {
  if (columns_ > 0) return columns_;
  // Cells in a line need one gap fewer than their number, so one spacing is added before dividing.
  // With width 320, padding 10 on both sides, spacing 10 and cells 90 wide, 310 / 100 gives 3
  // columns.
  const float inner = width - padding_.left - padding_.right + spacing_.x;
  const float step = cellSize_.x + spacing_.x;
  // Empty cells or negative spacing can bring the step to zero or below; that gives one column
  // instead of a division.
  if (!(step > 0)) return 1;
  // The small addend keeps an exact fit from rounding down to one column fewer.
  return std::max(1, static_cast<int>(std::floor(inner / step + 1e-4f)));
}

void LayoutGroup::Arrange(const RectBox& rect) {
  const std::vector<UiRect*> children = LaidOutChildren(Object());
  const glm::vec2 start{rect.min.x + padding_.left, rect.Max().y - padding_.top};
  glm::vec2 cursor = start;
  const int columns = ColumnsFor(rect.size.x);
  for (size_t i = 0; i < children.size(); ++i) {
    UiRect& child = *children[i];
    switch (kind_) {
      case LayoutKind::Row: {
        const glm::vec2 size = PreferredSizeOf(child, rect.size.x);
        PlaceTopLeft(child, rect, cursor, size);
        cursor.x += size.x + spacing_.x;
        break;
      }
      case LayoutKind::Column: {
        const glm::vec2 size = PreferredSizeOf(child, rect.size.x - padding_.left - padding_.right);
        PlaceTopLeft(child, rect, cursor, size);
        cursor.y -= size.y + spacing_.y;
        break;
      }
      case LayoutKind::Grid: {
        // With 3 columns, child 4 goes to column 1 of row 1, both counted from 0.
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const glm::vec2 at{start.x + col * (cellSize_.x + spacing_.x), start.y - row * (cellSize_.y + spacing_.y)};
        PlaceTopLeft(child, rect, at, cellSize_);
        break;
      }
    }
  }
}

glm::vec2 LayoutGroup::ContentSize(float availableWidth) const {
  const std::vector<UiRect*> children = LaidOutChildren(Object());
  const float padX = padding_.left + padding_.right, padY = padding_.top + padding_.bottom;
  const int n = static_cast<int>(children.size());
  // Besides giving the bare padding, this keeps the grid below from dividing by zero columns.
  if (n == 0) return {padX, padY};
  if (kind_ == LayoutKind::Grid) {
    const int columns = std::min(ColumnsFor(availableWidth), n);
    // Rounds up: 7 children in 3 columns take 3 rows.
    const int rows = (n + columns - 1) / columns;
    return {padX + columns * cellSize_.x + (columns - 1) * spacing_.x,
            padY + rows * cellSize_.y + (rows - 1) * spacing_.y};
  }
  glm::vec2 total{0.0f};
  for (UiRect* child : children) {
    const glm::vec2 s = PreferredSizeOf(*child, availableWidth - padX);
    if (kind_ == LayoutKind::Row) {
      total.x += s.x;
      total.y = std::max(total.y, s.y);
    } else {
      total.y += s.y;
      total.x = std::max(total.x, s.x);
    }
  }
  // Children 40 and 60 wide with spacing 10 come to 110 before padding.
  if (kind_ == LayoutKind::Row) total.x += (n - 1) * spacing_.x;
  else total.y += (n - 1) * spacing_.y;
  return total + glm::vec2(padX, padY);
}

void LayoutGroup::ReadFields(TemplateFields& f) {
  std::string kind;
  if (f.Read("kind", kind)) kind_ = kind == "Row" ? LayoutKind::Row : kind == "Grid" ? LayoutKind::Grid : LayoutKind::Column;
  glm::vec4 padding{0.0f};  // left, right, top, bottom
  if (f.Read("padding", padding)) SetPadding({padding.x, padding.y, padding.z, padding.w});
  glm::vec2 v = spacing_;
  if (f.Read("spacing", v)) SetSpacing(v);
  v = cellSize_;
  if (f.Read("cellSize", v)) SetCellSize(v);
  int columns = columns_;
  if (f.Read("columns", columns)) SetColumns(columns);
}

glm::vec2 PreferredSizeOf(UiRect& rect, float availableWidth) {
  glm::vec2 size = rect.SizeDelta();
  const SceneObject& object = rect.Object();
  const FitToContent* fit = object.GetComponent<FitToContent>();
  if (!fit || !fit->Enabled()) return size;
  glm::vec2 content = size;
  bool found = false;
  // A fitted width is measured against the room on offer, a fixed one against the element's own
  // width.
  const float width = fit->FitsWidth() ? availableWidth : size.x;
  if (const LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) {
    content = group->ContentSize(width);
    found = true;
  } else if (UiGraphic* graphic = object.GetComponent<UiGraphic>()) {
    found = graphic->PreferredSize(width, content);
  }
  if (!found) return size;
  // Only the fitted axes take the content's size; the other keeps its size delta.
  if (fit->FitsWidth()) size.x = FiniteOr0(content.x);
  if (fit->FitsHeight()) size.y = FiniteOr0(content.y);
  return size;
}

}  // namespace eng
