#pragma once
// Keeps an element at `distance` from the edge of another rect
// (distanceToRect) along its own y axis, once, when it starts; moved along
// `dir` (-1: down), undoing the adaption scale when an adapter also scales it.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"

class PositionAdapter : public eng::Component {
 public:
  int dir = -1;
  eng::Ref<eng::UiRect> distanceToRect;
  float distance = 0;

  // "dir", "distanceToRect" (a node with a rect), "distance".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
};
