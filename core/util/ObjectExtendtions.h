/*
 * Offers child lookup and creation, with templates that add component access on top of
 * FindChildIf. Missing children and components are made on demand.
 */
#pragma once
// Child-object helpers.
#include <string>

#include "engine/scene/SceneObject.h"

class ObjectExtendtions {
 public:
  static void ResetTransform(eng::SceneObject* object);
  static eng::SceneObject* AddEmptyChild(eng::SceneObject* parent, const std::string& name);
  static eng::SceneObject* FindChildIf(eng::SceneObject* parent, const std::string& name);
  // May create both the child and its component, so do not use it as a mere test for existence; a
  // null parent gives null.
  template <class T>
  static T* FindChildComponentIf(eng::SceneObject* parent, const std::string& name) {
    eng::SceneObject* child = FindChildIf(parent, name);
    return child ? child->GetOrAddComponent<T>() : nullptr;
  }
  template <class T>
  static T* GetComponentIf(eng::SceneObject* object) {
    return object ? object->GetOrAddComponent<T>() : nullptr;
  }
  // Attaches child under parent with a reset transform (interface children stretch over it).
  static void AddChild(eng::SceneObject* parent, eng::SceneObject* child);
  // Last in child order; null for a null or childless object.
  static eng::SceneObject* GetLastChild(eng::SceneObject* object);
};
