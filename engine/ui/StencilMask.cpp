/*
 * Reads whether the mask's graphic shows and raises the version unconditionally, unlike the
 * setter, which skips equal values.
 */
#include "engine/ui/StencilMask.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(StencilMask, "UI.StencilMask")

void StencilMask::ReadFields(TemplateFields& f) {
  f.Read("showMaskGraphic", showGraphic_);
  ++version_;
}

}  // namespace eng
