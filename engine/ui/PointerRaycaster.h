#pragma once
// Marks a root canvas as hit by pointers; without an enabled one its elements
// are never under a pointer. On a nested canvas, switching it off keeps
// pointers off that canvas's part (a covered screen inside its window).
#include "engine/scene/Component.h"

namespace eng {

class PointerRaycaster : public Component {
 public:
  // "raycastEnabled": false switches hits off without removing the component.
  void ReadFields(TemplateFields& fields) override;
};

}  // namespace eng
