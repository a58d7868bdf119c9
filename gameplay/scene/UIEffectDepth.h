#pragma once
// Keeps the sorting orders of effects below an interface element in step with
// it: every child (depth first, in child order) gets the next order on its
// renderer and sorting group. Image mode also gives interface images an
// overriding canvas; that part arrives with the canvas layer.
#include <map>

#include "engine/scene/Component.h"

namespace eng {
class MeshRenderer;
class SceneObject;
class SortingGroup;
}  // namespace eng
class IgnoreDepth;

class UIEffectDepth : public eng::Component {
 public:
  enum class Mode { Image = 0, SpriteRenderer = 1 };

  int order = 0;
  Mode mode = Mode::SpriteRenderer;
  bool same = false;

  void SetDepth();
  void SetDepthForce();
  void ClearCaches();
  int GetFinalOrder() const { return tempOrder; }
  int CurrentOrder() const { return currentOrder; }
  // 1 for a direct child of this object, one more per level below; 0 when not below it.
  int GetNodeLevel(const eng::SceneObject& node) const;

 private:
  struct DepthCache {
    IgnoreDepth* ignore = nullptr;
    eng::MeshRenderer* renderer = nullptr;
    eng::SortingGroup* group = nullptr;
  };
  void OrderChildren(eng::SceneObject& node);
  const DepthCache& CacheOf(eng::SceneObject& node);

  int tempOrder = 0;
  int currentOrder = 0;
  std::map<const eng::SceneObject*, DepthCache> depthCaches;
};
