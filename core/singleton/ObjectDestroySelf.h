#pragma once
// Removes its scene object `delay` seconds after it starts (template effects).
#include "engine/scene/Component.h"

class ObjectDestroySelf : public eng::Component {
 public:
  float delay = 1.0f;

 protected:
  void OnStart() override;
};
