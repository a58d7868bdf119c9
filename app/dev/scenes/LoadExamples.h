#pragma once
// Test scene: a button per test scene; LoadExample(level) leaves this one and
// opens the scene of that name.
#include <string>

#include "engine/scene/Component.h"

class LoadExamples : public eng::Component {
 public:
  static void Open();
  // False (logged) for a name that is no test scene.
  bool LoadExample(const std::string& level);
};
