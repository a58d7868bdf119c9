#pragma once
// Clips everything below it to its own rect: what lies outside is neither drawn
// nor hit. Nested masks clip to their overlap.
#include "engine/scene/Component.h"

namespace eng {

class RectMask : public Component {
 public:
  void ReadFields(TemplateFields& fields) override {}
};

}  // namespace eng
