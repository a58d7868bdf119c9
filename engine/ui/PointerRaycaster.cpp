/*
 * Registers the component for templates and maps "raycastEnabled" onto its enabled state, which
 * stays as it is without the field.
 */
#include "engine/ui/PointerRaycaster.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(PointerRaycaster, "UI.PointerRaycaster")

void PointerRaycaster::ReadFields(TemplateFields& f) {
  bool on = Enabled();
  if (f.Read("raycastEnabled", on)) SetEnabled(on);
}

}  // namespace eng
