/*
 * Compares the mark with the toggle each frame and calls SetActive only when the two differ,
 * avoiding needless state changes.
 */
#include "ui/widgets/ToggleMark.h"

#include "engine/scene/TemplateFields.h"
#include "engine/ui/Toggle.h"

void ToggleMark::ReadFields(eng::TemplateFields& f) { f.NodeRef("mark", mark); }

void ToggleMark::OnUpdate() {
  eng::SceneObject* node = mark.Get();
  const auto* toggle = Object().GetComponent<eng::Toggle>();
  if (!node || !toggle) return;
  if (node->ActiveSelf() != toggle->IsOn()) node->SetActive(toggle->IsOn());
}
