#pragma once
// Two hierarchy operations for screens: every object of a tree by name, and a
// template instantiated under a parent at a sibling place.
#include <map>
#include <memory>
#include <string>

#include "engine/assets/AssetObject.h"
#include "engine/scene/SceneObject.h"

class GameUIUtils {
 public:
  // Depth first, a parent before its children; a later object of the same
  // name replaces the earlier.
  static std::map<std::string, eng::SceneObject*> GetAllChildren(eng::SceneObject* root);
  // Local placement kept; moved to siblingIndex when that is above 0; none for
  // no template.
  static eng::SceneObject* InstantiateAt(const std::shared_ptr<eng::AssetObject>& templateAsset,
                                         eng::SceneObject* parent, int siblingIndex);
};
