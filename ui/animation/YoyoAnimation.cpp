/*
 * Pulses the scale once on start: 1 grows to 1.1, then returns.
 */
#include "ui/animation/YoyoAnimation.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

void YoyoAnimation::OnStart() {
  eng::Tweens::Scale(GetTransform(), glm::vec3(0.1f), 0.25f).SetRelative().SetLoops(2, eng::LoopType::Yoyo);
}
