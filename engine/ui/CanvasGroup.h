#pragma once
// Fades a whole subtree (alpha multiplies down the hierarchy) and decides
// whether its elements can be hit and whether its controls react.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  // Off: nothing in the subtree is hit; the point goes to what lies below.
  bool BlocksHits() const { return blocksHits_; }
  void SetBlocksHits(bool on) { blocksHits_ = on; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  uint64_t Version() const { return version_; }

  void ReadFields(TemplateFields& fields) override;

 private:
  float alpha_ = 1.0f;
  bool blocksHits_ = true;
  bool interactable_ = true;
  uint64_t version_ = 1;
};

// Product of the enabled groups' alpha at and above the object.
float GroupAlphaOf(const SceneObject& object);
// Every enabled group at and above the object blocks hits / is interactable.
bool GroupsBlockHits(const SceneObject& object);
bool GroupsInteractable(const SceneObject& object);

}  // namespace eng
