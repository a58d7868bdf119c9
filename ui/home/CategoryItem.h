#pragma once
// One button of the home screen's category strip: the name with its first
// letter upper-cased, as wide as its text plus 100, in the selected or the
// normal look; a tap hands the category's name to onItemClick.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class CategoryItem : public eng::Component {
 public:
  static constexpr glm::vec4 kSelectedText{0x3F / 255.0f, 0x99 / 255.0f, 1.0f, 1.0f};  // #3F99FF
  static constexpr glm::vec4 kNormalText{0xFA / 255.0f, 0xFA / 255.0f, 0xFA / 255.0f, 1.0f};  // #FAFAFA

  eng::Ref<eng::UiImage> background;
  eng::Ref<eng::UiText> nameView;
  glm::vec4 selectedBg{1, 1, 1, 1};
  glm::vec4 normalBg{1, 1, 1, 0.2f};
  std::string categoryName;
  std::function<void(const std::string&)> onItemClick;

  void SetData(const std::string& name, bool selected);
  static std::string ShownName(const std::string& name);

  // "background", "nameView", "selectedBg", "normalBg" (colours).
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;
};
