/*
 * Keeps a sorting group on its object at a fixed offset from the order of a target. The target's
 * component is looked up once at start or handed in by SetSortingOrder; each update then reads its
 * current order and writes the group when the two differ. SortOrder is the plain case, giving its
 * own renderer a fixed order once at start.
 */
#include "gameplay/scene/RenderSortComponent.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/scene/UIEffectDepth.h"

PIXOLET_REGISTER_COMPONENT(RenderSortComponent, "RenderSortComponent");
PIXOLET_REGISTER_COMPONENT(SortOrder, "SortOrder");

void RenderSortComponent::FindTarget() {
  if (!target) return;
  switch (targetRenderType) {
    case RenderSortType::Spine:
    case RenderSortType::Renderer: targetRenderer = target->GetComponent<eng::MeshRenderer>(); break;
    case RenderSortType::UIEffectDepth: targetUIEffectDepth = target->GetComponent<UIEffectDepth>(); break;
    case RenderSortType::Normal: break;  // a canvas of the target or its parents: canvas layer
  }
}

void RenderSortComponent::OnStart() {
  FindTarget();
  m_sortingGroup = Object().GetOrAddComponent<eng::SortingGroup>();
}

void RenderSortComponent::SetSortingOrder(eng::MeshRenderer* renderer, int newOffset) {
  // The type must change too, since TargetOrder picks the pointer to follow by it. A null renderer
  // ends the following and leaves the group at its last order.
  targetRenderType = RenderSortType::Renderer;
  targetRenderer = renderer;
  target = renderer ? &renderer->Object() : nullptr;
  offset = newOffset;
}

bool RenderSortComponent::TargetOrder(int& out) const {
  if ((targetRenderType == RenderSortType::Renderer || targetRenderType == RenderSortType::Spine) && targetRenderer &&
      !targetRenderer->IsDestroyed()) {
    out = targetRenderer->SortingOrder() + offset;
    return true;
  }
  if (targetRenderType == RenderSortType::UIEffectDepth && targetUIEffectDepth &&
      !targetUIEffectDepth->IsDestroyed()) {
    out = targetUIEffectDepth->GetFinalOrder() + offset;
    return true;
  }
  // Nothing to follow, as with Normal or a destroyed target: out is not written and OnUpdate
  // leaves the group alone.
  return false;
}

void RenderSortComponent::OnUpdate() {
  int wanted = 0;
  if (!m_sortingGroup || !TargetOrder(wanted)) return;
  if (m_sortingGroup->SortingOrder() != wanted) m_sortingGroup->SetSortingOrder(wanted);
}

void SortOrder::OnStart() {
  if (auto* r = Object().GetComponent<eng::MeshRenderer>()) r->SetSortingOrder(MyOrder);
}
