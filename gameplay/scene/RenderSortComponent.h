#pragma once
// Keeps this object's sorting group one offset above a target: a renderer's
// order, a UIEffectDepth's last order, or (type Normal) a canvas's order, which
// is read once the canvas layer exists; until then a Normal target is left alone.
#include "engine/scene/Component.h"

namespace eng {
class MeshRenderer;
class SceneObject;
class SortingGroup;
}  // namespace eng
class UIEffectDepth;

enum class RenderSortType { Normal = 1, Spine = 2, Renderer = 3, UIEffectDepth = 4 };

class RenderSortComponent : public eng::Component {
 public:
  RenderSortType targetRenderType = RenderSortType::Normal;
  RenderSortType ownRenderType = RenderSortType::Normal;
  eng::SceneObject* target = nullptr;
  eng::MeshRenderer* targetRenderer = nullptr;
  UIEffectDepth* targetUIEffectDepth = nullptr;
  int offset = 0;

  void SetSortingOrder(eng::MeshRenderer* renderer, int newOffset);
  eng::SortingGroup* Group() const { return m_sortingGroup; }
  // The order the group should have now; false when there is no target.
  bool TargetOrder(int& out) const;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void FindTarget();
  eng::SortingGroup* m_sortingGroup = nullptr;
};

// Sets its renderer's sorting order once, when it starts.
class SortOrder : public eng::Component {
 public:
  int MyOrder = 0;

 protected:
  void OnStart() override;
};
