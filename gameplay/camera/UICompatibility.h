#pragma once
// Lets a scene (or a debug toggle) say whether touches over interface elements
// still drive the board's gestures.
#include "engine/scene/Component.h"

class UICompatibility : public eng::Component {
 public:
  void SetCompatibility(bool on);
};
