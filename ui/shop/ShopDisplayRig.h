#pragma once
// The shop's 3D display: a rig far below the scene with a camera that draws
// only the display copies' layer into a render target, which the shop's raw
// image shows. The copies turn on spinners (the tools spin their grand-parent),
// and the orbit widget moves the camera round the look centre. Each open shop
// has its own rig, placed apart so two shops never see each other's copies.
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/SceneObject.h"

class ShopDisplayRig {
 public:
  static constexpr int kDisplayLayer = 5;
  // The display area's shape (1120 by 640), so the copy is not stretched.
  static constexpr int kTargetWidth = 896, kTargetHeight = 512;
  static constexpr float kTweezerScale = 0.36f, kFlatironScale = 0.45f, kLookHeight = 0.72f;

  ShopDisplayRig();
  ~ShopDisplayRig();
  ShopDisplayRig(const ShopDisplayRig&) = delete;
  ShopDisplayRig& operator=(const ShopDisplayRig&) = delete;

  eng::SceneObject* TweezerObjRoot() const { return tweezerRoot_.Get(); }
  eng::SceneObject* FlatironObjRoot() const { return flatironRoot_.Get(); }
  eng::SceneObject* LookCenter() const { return lookCenter_.Get(); }
  eng::Camera* DisplayCamera() const { return camera_.Get(); }
  const std::shared_ptr<eng::RenderTarget>& Target() const { return target_; }
  // Kills the spinners' tweens (the copies stay).
  void StopSpinning();

 private:
  eng::Ref<eng::SceneObject> root_, tweezerRoot_, flatironRoot_, lookCenter_;
  eng::Ref<eng::Camera> camera_;
  std::shared_ptr<eng::RenderTarget> target_;
};
