#pragma once
// Marks the ball object of a scene; it has no behaviour of its own.
#include "engine/scene/Component.h"

class Ball : public eng::Component {
 public:
  // Out of line so that the type's registration links wherever a Ball is made.
  ~Ball() override;
};
