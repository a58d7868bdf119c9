/*
 * Answers group questions about an object by walking from it up to the root and visiting the live,
 * enabled groups on the way. Three free functions share that walk: one multiplies alpha, the other
 * two stop at the first group that says no. With no group on the way the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(CanvasGroup, "UI.CanvasGroup")

void CanvasGroup::SetAlpha(float alpha) {
  // NaN and infinity become 0; std::clamp alone would let NaN through.
  alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
  ++version_;
}

void CanvasGroup::ReadFields(TemplateFields& f) {
  float alpha = alpha_;
  f.Read("alpha", alpha);
  SetAlpha(alpha);
  f.Read("blocksRaycasts", blocksHits_);
  f.Read("interactable", interactable_);
}

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (g && !g->IsDestroyed() && g->Enabled()) {
        if (!f(*g)) return;
      }
    }
  }
}
}  // namespace

float GroupAlphaOf(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool GroupsBlockHits(const SceneObject& object) {
  bool all = true;
  // The assignment is also the return value, so a false becomes the answer and ends the walk.
  ForEachGroup(object, [&](CanvasGroup& g) { return all = g.BlocksHits(); });
  return all;
}

bool GroupsInteractable(const SceneObject& object) {
  bool all = true;
  ForEachGroup(object, [&](CanvasGroup& g) { return all = g.Interactable(); });
  return all;
}

}  // namespace eng
