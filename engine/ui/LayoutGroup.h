#pragma once
// Arranges the active children of an element in a row (left to right), a
// column (top to bottom) or a grid of fixed cells (rows of a column count, or
// as many as fit), from the top-left corner inside the padding. Children keep
// their sizes in rows and columns; a grid gives them the cell size. A child
// is pinned to the top-left corner of the parent by the layout.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectBox.h"

namespace eng {

class UiRect;

enum class LayoutKind { Row, Column, Grid };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  LayoutKind Kind() const { return kind_; }
  void SetKind(LayoutKind kind) { kind_ = kind; ++version_; }
  const Padding& GetPadding() const { return padding_; }
  void SetPadding(const Padding& p);
  glm::vec2 Spacing() const { return spacing_; }
  void SetSpacing(const glm::vec2& s);
  glm::vec2 CellSize() const { return cellSize_; }
  void SetCellSize(const glm::vec2& s);
  // Grid: columns per row; 0 fits as many as the width allows (at least one).
  int Columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = columns < 0 ? 0 : columns; ++version_; }

  // Places the children inside rect (the own rect in local space).
  void Arrange(const RectBox& rect);
  // The size the children need with the padding (what fit to content reads).
  glm::vec2 ContentSize(float availableWidth) const;
  uint64_t Version() const { return version_; }

  void ReadFields(TemplateFields& fields) override;

 private:
  int ColumnsFor(float width) const;

  LayoutKind kind_ = LayoutKind::Column;
  Padding padding_;
  glm::vec2 spacing_{0.0f};
  glm::vec2 cellSize_{100.0f};
  int columns_ = 0;
  uint64_t version_ = 1;
};

// The size an element asks for: what fit to content computes, else its size.
glm::vec2 PreferredSizeOf(UiRect& rect, float availableWidth);

}  // namespace eng
