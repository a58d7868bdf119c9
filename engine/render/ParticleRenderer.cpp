/*
 * Registers the particle renderer as a component and fills its sorting layer and order from a
 * template.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(ParticleRenderer, "ParticleRenderer")

void ParticleRenderer::ReadFields(TemplateFields& f) {
  f.Read("sortingLayer", sortingLayer_);
  f.Read("sortingOrder", sortingOrder_);
}

}  // namespace eng
