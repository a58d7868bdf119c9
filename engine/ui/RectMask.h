#pragma once
// Clips everything below it to its own rect: what lies outside is neither drawn
// nor hit. Nested masks clip to their overlap.
#include "engine/scene/Component.h"

namespace eng {

class RectMask : public Component {
 public:
  // Out of line on purpose: it anchors the class's type information in
  // RectMask.cpp, so a program that only looks masks up by type still links
  // that file and its template registration.
  void ReadFields(TemplateFields& fields) override;
};

}  // namespace eng
