#pragma once
// Fades of a scene object's canvas group (added when missing), and the
// transition pop-up.
#include <functional>

#include "engine/scene/SceneObject.h"

class TransitionUtil {
 public:
  using Action = std::function<void()>;
  // Shows the pop-up "TransitionView" with the action as its one parameter.
  static void PlayEffect(Action action);
  // 0 to 1 in 0.3 s, then action.
  static void FadeInto(eng::SceneObject* go, Action action);
  // 1 to 0.2 in 0.25 s, then action.
  static void FadeOut(eng::SceneObject* go, Action action);
  // 1 to 0 in duration, then action and back to 1.
  static void FadeOut(eng::SceneObject* go, float duration, Action action);
  // The group's fades killed first; 1 to 0 in duration after delay, then action and back to 1.
  static void FadeOut(eng::SceneObject* go, float duration, float delay, Action action);
};
