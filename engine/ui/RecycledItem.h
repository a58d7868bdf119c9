#pragma once
// The component every item of a recycling list or grid carries (added when its
// template lacks it): which template's pool it belongs to, which index it shows
// (-1 while pooled) and free values for the code that fills it.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class RecyclingView;

class RecycledItem : public Component {
 public:
  const std::string& TemplateName() const { return templateName_; }
  int ItemIndex() const { return index_; }
  RecyclingView* View() const { return view_.Get(); }
  // Grids: the line and the place in it of the index shown.
  int Row() const { return row_; }
  int Column() const { return column_; }

  // The filler's own values; they stay with the item through the pool.
  std::array<int, 4> userInts{};
  std::array<std::string, 4> userStrings;

  void ReadFields(TemplateFields& fields) override;

 private:
  friend class RecyclingView;
  friend class RecyclingGridView;
  std::string templateName_;
  int index_ = -1;
  int row_ = -1, column_ = -1;
  Ref<RecyclingView> view_;
};

}  // namespace eng
