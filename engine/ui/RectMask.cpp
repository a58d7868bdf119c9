/*
 * Registers the mask for templates; it reads no fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/ComponentRegistry.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(RectMask, "UI.RectMask")

void RectMask::ReadFields(TemplateFields&) {}

}  // namespace eng
