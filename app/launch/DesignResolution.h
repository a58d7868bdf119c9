#pragma once
// The launcher's choice of design resolution and screen class from the screen's
// height-to-width ratio: tall phones, ordinary phones, tablets.
#include <glm/vec2.hpp>

struct DesignResolution {
  glm::vec2 size{1242.0f, 2208.0f};
  bool tallPhone = false;  // Global::IS_IPHONEX
  bool tablet = false;     // Global::IS_IPAD

  // Above 2.0: 1125×2436, tall; below 1.4 (the float ratio against the double
  // 1.4): 2304×3072, tablet; else 1242×2208. A screen without a usable ratio
  // (zero size, not finite) gets 1242×2208 and a log line.
  static DesignResolution ForScreen(int width, int height);
};
