#pragma once
// The planar shadow of a tile or bead, as the board drives it. The shadow
// component sits on the pooled object (found with GetComponent) and writes the
// shadow plane into the block it is given, applied to its renderers.
#include <memory>

#include "engine/render/ShaderProperties.h"

class IPlanarShadow {
 public:
  virtual ~IPlanarShadow() = default;
  // Keeps block (shared by every tile or every bead) and applies it next frame.
  virtual void Init(std::shared_ptr<eng::PropertyBlock> block) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool on) = 0;
  // As SetEnabled, but the plane is only written into the block: for a caller
  // that applies the block to the renderers right after (a bead's colour).
  virtual void SetEnabledInBlock(bool on) { SetEnabled(on); }
  // Renderers were added below the object after it was made (a bead's fused
  // model is built when it is first ironed).
  virtual void RenderersAdded() {}
};
