/*
 * Numbers the renderers and sorting groups below this object so that they draw in tree order.
 * SetDepth does the work only when order differs from the last applied value, while SetDepthForce
 * always walks the tree. For order 5 with children A (holding A1) and B, A gets 6, A1 gets 7 and B
 * gets 8, which GetFinalOrder then reports; with same set, all three get 5.
 */
#include "gameplay/scene/UIEffectDepth.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/scene/IgnoreDepth.h"

PIXOLET_REGISTER_COMPONENT(UIEffectDepth, "UIEffectDepth");
PIXOLET_REGISTER_COMPONENT(IgnoreDepth, "IgnoreDepth");

void UIEffectDepth::SetDepth() {
  if (currentOrder == order) return;
  SetDepthForce();
}

void UIEffectDepth::SetDepthForce() {
  tempOrder = currentOrder = order;
  OrderChildren(Object());
}

void UIEffectDepth::ClearCaches() {
  depthCaches.clear();
  currentOrder = 0;
}

int UIEffectDepth::GetNodeLevel(const eng::SceneObject& node) const {
  int level = 0;
  for (const eng::Transform* t = &node.GetTransform(); t; t = t->Parent()) {
    if (&t->Object() == &Object()) return level;
    ++level;
  }
  return 0;
}

const UIEffectDepth::DepthCache& UIEffectDepth::CacheOf(eng::SceneObject& node) {
  // Missing components are cached as null too, so one added later goes unnoticed until
  // ClearCaches.
  auto it = depthCaches.find(&node);
  if (it != depthCaches.end()) return it->second;
  DepthCache c;
  c.ignore = node.GetComponent<IgnoreDepth>();
  c.renderer = node.GetComponent<eng::MeshRenderer>();
  c.group = node.GetComponent<eng::SortingGroup>();
  return depthCaches.emplace(&node, c).first->second;
}

void UIEffectDepth::OrderChildren(eng::SceneObject& node) {
  for (eng::Transform* childTransform : node.GetTransform().Children()) {
    eng::SceneObject& child = childTransform->Object();
    // The reference stays valid while the recursion adds entries, because inserting into a
    // std::map does not move existing ones.
    const DepthCache& cache = CacheOf(child);
    // Skips the whole branch and uses up no number.
    if (cache.ignore && cache.ignore->isIgnoreThis) continue;
    const int next = same ? order : ++tempOrder;
    if (cache.renderer) cache.renderer->SetSortingOrder(next);
    // Image mode: an interface image also gets its own canvas with this order (canvas layer).
    if (cache.group) cache.group->SetSortingOrder(next);
    // A child with IgnoreDepth but isIgnoreThis off is numbered itself, yet nothing below it is.
    if (!cache.ignore) OrderChildren(child);
  }
}
