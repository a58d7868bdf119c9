#pragma once
// Draws a texture made at run time or a render target's picture in its rect,
// through a part of it (uv rect: x, y, width, height).
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

class RawImage : public UiGraphic {
 public:
  void SetTexture(std::shared_ptr<Texture> texture);
  void SetTarget(std::shared_ptr<RenderTarget> target);
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const std::shared_ptr<RenderTarget>& GetTarget() const { return target_; }
  glm::vec4 UvRect() const { return uvRect_; }
  void SetUvRect(const glm::vec4& uv) {
    uvRect_ = uv;
    Touch();
  }

  void Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) override;
  bool PreferredSize(float availableWidth, glm::vec2& out) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<RenderTarget> target_;
  glm::vec4 uvRect_{0, 0, 1, 1};
};

}  // namespace eng
