/*
 * Creates, finds and attaches scene children, resetting the local transform of those it creates or
 * attaches. FindChildIf falls back to AddEmptyChild, so a lookup can change the scene.
 */
#include "core/util/ObjectExtendtions.h"

void ObjectExtendtions::ResetTransform(eng::SceneObject* object) {
  if (!object) return;
  auto& t = object->GetTransform();
  t.SetLocalPosition(glm::vec3(0.0f));
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(1.0f));
}

eng::SceneObject* ObjectExtendtions::AddEmptyChild(eng::SceneObject* parent, const std::string& name) {
  auto* child = eng::SceneObject::Create(name, parent);
  ResetTransform(child);
  if (parent) child->SetLayer(parent->Layer());
  return child;
}

eng::SceneObject* ObjectExtendtions::FindChildIf(eng::SceneObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  // Looks at direct children only; with duplicate names the first one wins.
  for (size_t i = 0; i < parent->ChildCount(); ++i) {
    if (parent->Child(i)->Name() == name) return parent->Child(i);
  }
  return AddEmptyChild(parent, name);
}

void ObjectExtendtions::AddChild(eng::SceneObject* parent, eng::SceneObject* child) {
  if (!parent || !child) return;
  child->SetParent(parent, false);
  // The reset comes after the reparenting, so it overwrites whatever local transform that step
  // leaves.
  ResetTransform(child);
}

eng::SceneObject* ObjectExtendtions::GetLastChild(eng::SceneObject* object) {
  // Also keeps the unsigned count from wrapping below zero.
  if (!object || object->ChildCount() == 0) return nullptr;
  return object->Child(object->ChildCount() - 1);
}
