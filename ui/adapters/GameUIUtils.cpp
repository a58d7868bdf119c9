/*
 * Walks an object tree into a map by name, and creates template instances through
 * ResourcesManager. The map holds plain pointers that own nothing, so it must not be used after
 * those objects are destroyed.
 */
#include "ui/adapters/GameUIUtils.h"

#include "core/resources/ResourcesManager.h"

namespace {

void Collect(eng::SceneObject& object, std::map<std::string, eng::SceneObject*>& out) {
  out[object.Name()] = &object;
  for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), out);
}

}  // namespace

// The root is included under its own name; a null root gives an empty map.
std::map<std::string, eng::SceneObject*> GameUIUtils::GetAllChildren(eng::SceneObject* root) {
  std::map<std::string, eng::SceneObject*> out;
  if (root) Collect(*root, out);
  return out;
}

eng::SceneObject* GameUIUtils::InstantiateAt(const std::shared_ptr<eng::AssetObject>& templateAsset,
                                             eng::SceneObject* parent, int siblingIndex) {
  if (!templateAsset) return nullptr;
  eng::SceneObject* made = ResourcesManager::Instantiate(templateAsset, parent);
  if (made && siblingIndex > 0) made->GetTransform().SetSiblingIndex(siblingIndex);
  return made;
}
