/*
 * Builds a material, presets it for transparency and looks names up among its values.
 */
#include "engine/render/Material.h"

namespace eng {

Material::Material(std::string shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {}

void Material::MakeTransparent() {
  renderQueue_ = render_queue::kTransparent;
  // The queue is set without SetRenderQueue, so the shared count must grow here too, or kept draw
  // orders would go stale.
  ++queueEdits_;
  blend_ = BlendMode::Alpha;
  depthWrite_ = false;
}

bool Material::HasProperty(const std::string& name) const {
  return properties_.HasFloat(name) || properties_.HasVector(name) || properties_.HasMatrix(name) ||
         properties_.HasTexture(name) || properties_.HasTextureArray(name) || properties_.HasFloatArray(name) ||
         properties_.HasVectorArray(name);
}

}  // namespace eng
