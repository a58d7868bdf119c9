#pragma once
// Moves an element between its layout with a bottom banner (where the template
// puts it) and its layout without one (the position of m_NormalPosRect) as the
// banner loads; without a banner unit it stays in the layout without one.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"

class IAdsPlayController;

class BannerPositionFixer : public eng::Component {
 public:
  eng::Ref<eng::UiRect> m_Rect;
  glm::vec2 m_BannerPos{0.0f};
  eng::Ref<eng::UiRect> m_NormalPosRect;

  // "m_NormalPosRect": a node with a rect.
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void OnBannerLoaded();
  int subscription_ = 0;
  IAdsPlayController* subscribedTo_ = nullptr;
};
