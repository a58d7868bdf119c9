#pragma once
// What the shop adds to its 3D display's stage: the spinners the tool copies
// turn on (a tool spins its grand-parent) and the look centre the orbit widget
// turns the display's camera round. Camera, target and stage are the display's
// ("ShopView" gives its target the display area's shape, 896 by 512).
#include "engine/scene/SceneObject.h"
#include "engine/ui/ModelDisplay.h"

class ShopDisplaySpinners {
 public:
  static constexpr float kTweezerScale = 0.36f, kFlatironScale = 0.45f, kLookHeight = 0.72f;

  explicit ShopDisplaySpinners(eng::ModelDisplay& display);
  ~ShopDisplaySpinners();
  ShopDisplaySpinners(const ShopDisplaySpinners&) = delete;
  ShopDisplaySpinners& operator=(const ShopDisplaySpinners&) = delete;

  eng::SceneObject* TweezerObjRoot() const { return tweezerRoot_.Get(); }
  eng::SceneObject* FlatironObjRoot() const { return flatironRoot_.Get(); }
  eng::SceneObject* LookCenter() const { return lookCenter_.Get(); }
  // Kills the spinners' tweens (the copies stay).
  void StopSpinning();

 private:
  eng::Ref<eng::SceneObject> root_, tweezerRoot_, flatironRoot_, lookCenter_;
};
