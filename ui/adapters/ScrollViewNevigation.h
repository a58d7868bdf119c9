#pragma once
// Scrolls a list so that an item comes to the viewport's centre: the scroll
// position (0..1 on each axis, as a scroll area reads its content) moves there
// over `speed` seconds. An axis whose content fits its viewport keeps its
// position. It moves the content itself, so any scroll area over it follows.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

class ScrollViewNevigation : public eng::Component {
 public:
  eng::Ref<eng::UiRect> scrollRect;
  eng::Ref<eng::UiRect> viewport;
  eng::Ref<eng::UiRect> content;
  float speed = 0.5f;

  // The distance the move covers, in viewport units: (target - now) x viewport size.
  glm::vec2 NavigateItem(eng::UiRect* item);
  void NavigateIndex(int index);

  // The content's place in its viewport: 0 at the left and bottom edges, 1 at the others.
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(const glm::vec2& position);

  // "scrollRect", "viewport", "content" (nodes with rects), "speed".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override { move.Kill(); }

 private:
  // Content and viewport boxes in the viewport's space.
  bool Boxes(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin, glm::vec2& viewSize) const;
  void FillDefaults();

  eng::Tween move;
};
