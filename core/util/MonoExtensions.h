#pragma once
// Component helpers on scene objects.
#include "engine/scene/SceneObject.h"

class MonoExtensions {
 public:
  template <class T>
  static T* Must(eng::SceneObject* object) {
    return object ? object->GetOrAddComponent<T>() : nullptr;
  }
  // The kernel removes components at the end of the frame.
  template <class T>
  static void RemoveComponent(eng::SceneObject* object, bool allowDestroyingAssets = false) {
    if (!object) return;
    if (T* component = object->GetComponent<T>()) object->RemoveComponent(component);
  }
};
