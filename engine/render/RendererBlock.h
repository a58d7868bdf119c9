#pragma once
// A renderer's copy of a property block, shared by the renderers that were
// applied the same values (a board applies one block to thousands of pieces),
// with what drawing reads of it worked out once: the values a batched draw
// takes per instance, and whether the block changes how a draw is made.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/ShaderProperties.h"

namespace eng {

// The values the backends take per instance when renderers draw batched:
// "_Color", "_Glossiness" and "_Index". Each is the block's when it sets it,
// else the material's.
struct InstanceValues {
  glm::vec4 color{1.0f};
  float glossiness = 0.5f;
  float index = 0.0f;
  bool hasColor = false, hasGlossiness = false, hasIndex = false;

  static InstanceValues Of(const ShaderProperties& properties);
  // These values over the fallback's (the material's).
  InstanceValues Over(const InstanceValues& fallback) const;
};

struct RendererBlock {
  PropertyBlock values;
  InstanceValues instance;
  // Sets textures, stencil or colour-mask values: such renderers batch only
  // with renderers holding this very block.
  bool changesDrawState = false;

  // The shared copy of these values; null for an empty block. Recently shared
  // blocks with the same values are handed out again.
  static std::shared_ptr<const RendererBlock> Share(const PropertyBlock& block);
  // The same, taking the values over when a new copy is made.
  static std::shared_ptr<const RendererBlock> Share(PropertyBlock&& block);
  // An empty block, for renderers without one.
  static const PropertyBlock& Empty();
};

}  // namespace eng
