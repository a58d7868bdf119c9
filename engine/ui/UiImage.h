#pragma once
// Draws a sprite (or plain colour without one) in its rect: stretched whole,
// sliced in nine by the sprite's borders so the corners keep their size, or
// filled radially (clockwise from the top) up to a share.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

enum class ImageKind { Simple, Sliced, RadialFill };

class UiImage : public UiGraphic {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // A sprite of the atlas of tag, bound when the atlas arrives (a placeholder
  // until then; see UiSprites::FindInAtlas).
  void SetSpriteFromAtlas(const std::string& tag, const std::string& spriteName, const std::string& askedBy);
  ImageKind Kind() const { return kind_; }
  void SetKind(ImageKind kind);
  // Border widths in sprite pixels: left, bottom, right, top.
  glm::vec4 Border() const { return border_; }
  void SetBorder(const glm::vec4& border);
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // The rect takes the sprite's pixel size.
  void SetNativeSize();

  void Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) override;
  bool PreferredSize(float availableWidth, glm::vec2& out) override;
  void ReadFields(TemplateFields& fields) override;

 private:
  void FillSliced(UiGeometry& out, const RectBox& rect, const glm::vec4& tint);
  void FillRadial(UiGeometry& out, const RectBox& rect, const glm::vec4& tint);

  std::shared_ptr<Sprite> sprite_;
  ImageKind kind_ = ImageKind::Simple;
  glm::vec4 border_{0.0f};
  float fillAmount_ = 1.0f;
};

}  // namespace eng
