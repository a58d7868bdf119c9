#pragma once
// Marks a node that UIEffectDepth passes over (isIgnoreThis) or orders without
// descending into.
#include "engine/scene/Component.h"

class IgnoreDepth : public eng::Component {
 public:
  bool isIgnoreThis = true;
};
