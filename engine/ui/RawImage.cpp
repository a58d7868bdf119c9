/*
 * Draws one quad from a texture or a render target; each setter drops the other source, so the two
 * are never held together.
 */
#include "engine/ui/RawImage.h"

#include "engine/scene/ComponentRegistry.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(RawImage, "UI.RawImage")

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  target_.reset();
  Touch();
}

void RawImage::SetTarget(std::shared_ptr<RenderTarget> target) {
  target_ = std::move(target);
  texture_.reset();
  Touch();
}

void RawImage::Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) {
  out.Use(texture_, target_);
  const glm::vec2 lo(uvRect_.x, uvRect_.y);
  // A uv rect of (0.5, 0, 0.5, 1) shows the right half: u runs from 0.5 to 1.
  out.AddQuad(rect.min, rect.Max(), lo, lo + glm::vec2(uvRect_.z, uvRect_.w), tint);
}

bool RawImage::PreferredSize(float, glm::vec2& out) {
  // A render target reports no preferred size.
  if (!texture_) return false;
  out = {static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
  return true;
}

}  // namespace eng
