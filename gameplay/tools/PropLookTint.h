#pragma once
// Tints a tool model's parts by the prop look of its id (see PropLooks.h):
// tweezer arms, grip and tips; flat-iron body, sole and handle.
#include "gameplay/data/EProp.h"

namespace eng {
class SceneObject;
}

class PropLookTint {
 public:
  static void Apply(eng::SceneObject& model, EProp kind, int id);
};
