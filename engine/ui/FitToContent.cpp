/*
 * Registers the component and reads its two axis switches, which PreferredSizeOf uses to pick the
 * axes it fits.
 */
#include "engine/ui/FitToContent.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(FitToContent, "UI.FitToContent")

void FitToContent::ReadFields(TemplateFields& f) {
  f.Read("horizontal", width_);
  f.Read("vertical", height_);
}

}  // namespace eng
