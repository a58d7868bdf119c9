#pragma once
// A sprite drawn in the world rather than on a canvas: a quad of the sprite's
// size in units (pixels over pixels per unit) around its pivot, in the
// object's x-y plane, tinted, drawn by the object's mesh renderer with a
// sorting order. No sprite draws nothing.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace eng {

class MeshRenderer;

class WorldSprite : public Component {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  glm::vec4 Color() const { return color_; }
  void SetColor(const glm::vec4& color);
  int SortingOrder() const;
  void SetSortingOrder(int order);
  // Size of the drawn quad in units (zero without a sprite).
  glm::vec2 Size() const;

  void ReadFields(TemplateFields& fields) override;

 private:
  void Rebuild();
  MeshRenderer* Renderer();

  std::shared_ptr<Sprite> sprite_;
  glm::vec4 color_{1.0f};
  int sortingOrder_ = 0;
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  std::shared_ptr<Material> material_;
};

}  // namespace eng
