#pragma once
// Test scene: starts the social SDK with the set-up's app id and logs a line.
#include "engine/scene/Component.h"

class InitDemo : public eng::Component {
 public:
  static void Open();
  void OnCreated() override;
};
