/*
 * Sorts a screen into one of three shapes by height over width, starting from the ordinary phone's
 * values.
 */
#include "app/launch/DesignResolution.h"

#include <cmath>

#include "engine/base/Log.h"

DesignResolution DesignResolution::ForScreen(int width, int height) {
  DesignResolution out;
  const float ratio = static_cast<float>(height) / static_cast<float>(width);
  if (width <= 0 || height <= 0 || !std::isfinite(ratio)) {
    static eng::Logger log = eng::GetLogger("GameLauncher");
    log->warn("screen {}x{} has no usable shape; design resolution 1242x2208", width, height);
    return out;
  }
  // 2436 / 1125 is about 2.17, tall; 2208 / 1242 is about 1.78, ordinary; 3072 / 2304 is about
  // 1.33, tablet.
  if (ratio > 2.0f) {
    out.size = {1125.0f, 2436.0f};
    out.tallPhone = true;
  } else if (static_cast<double>(ratio) < 1.4) {
    out.size = {2304.0f, 3072.0f};
    out.tablet = true;
  }
  return out;
}
