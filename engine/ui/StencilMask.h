#pragma once
// Clips everything below it to the shape its own graphic draws (its triangles:
// a radial fill's wedge, a sliced frame; the shaders keep no alpha cut-off, so
// a sprite's clear pixels still count), through the stencil buffer: the mask's graphic
// raises the stencil where the masks above it allow, what lies below draws
// only where it is raised, and the mask lowers it again after them, so masks
// nest and siblings after it are free. A hit below it needs the point in the
// mask's rect. The mask's graphic can be kept from showing.
#include <cstdint>

#include "engine/scene/Component.h"

namespace eng {

class StencilMask : public Component {
 public:
  bool ShowMaskGraphic() const { return showGraphic_; }
  void SetShowMaskGraphic(bool on) {
    if (on == showGraphic_) return;
    showGraphic_ = on;
    ++version_;
  }
  uint64_t Version() const { return version_; }
  void ReadFields(TemplateFields& fields) override;

 private:
  bool showGraphic_ = true;
  uint64_t version_ = 1;
};

}  // namespace eng
