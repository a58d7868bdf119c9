#pragma once
// A one-shot pulse: the scale grows by 0.1 in 0.25 s and comes back.
#include "engine/scene/Component.h"

class YoyoAnimation : public eng::Component {
 protected:
  void OnStart() override;
};
