/*
 * Builds a quad and an unlit transparent material for a sprite and hands both to the MeshRenderer
 * on the same object. SetSprite and ReadFields go through Rebuild, while colour and sorting order
 * are also pushed straight to the existing material and renderer. Values set before there is an
 * object or renderer are kept and applied by the next full Rebuild.
 */
#include "engine/ui/WorldSprite.h"

#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiSprites.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(WorldSprite, "WorldSprite")

MeshRenderer* WorldSprite::Renderer() { return HasObject() ? Object().GetOrAddComponent<MeshRenderer>() : nullptr; }

void WorldSprite::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  Rebuild();
}

void WorldSprite::SetColor(const glm::vec4& color) {
  color_ = color;
  if (material_) material_->SetColor(color_);
}

int WorldSprite::SortingOrder() const { return sortingOrder_; }

void WorldSprite::SetSortingOrder(int order) {
  sortingOrder_ = order;
  // Looks the renderer up without adding one, so setting an order alone does not create it.
  if (MeshRenderer* r = HasObject() ? Object().GetComponent<MeshRenderer>() : nullptr) r->SetSortingOrder(order);
}

glm::vec2 WorldSprite::Size() const {
  // Written as a negated comparison so that NaN is refused along with zero and negatives, before
  // the division.
  if (!sprite_ || !(sprite_->pixelsPerUnit > 0)) return glm::vec2(0.0f);
  return glm::vec2(sprite_->rect.width, sprite_->rect.height) / sprite_->pixelsPerUnit;
}

void WorldSprite::Rebuild() {
  // The renderer comes with the first sprite: without one nothing is drawn.
  if (!HasObject() || (!sprite_ && !Object().GetComponent<MeshRenderer>())) return;
  MeshRenderer* renderer = Renderer();
  const glm::vec2 size = Size();
  // The pivot is a fraction of the size: a 200 x 100 sprite at 100 pixels per unit with pivot 0.5,
  // 0.5 spans -1, -0.5 to 1, 0.5.
  const glm::vec2 lo = sprite_ ? -size * glm::vec2(sprite_->pivotX, sprite_->pivotY) : glm::vec2(0.0f);
  const glm::vec2 hi = lo + size;
  mesh_->Clear();
  mesh_->SetName("WorldSprite/" + (sprite_ ? sprite_->name : std::string()));
  if (sprite_) {
    mesh_->SetVertices({{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
    mesh_->SetUvs({{sprite_->U0(), sprite_->V0()},
                   {sprite_->U1(), sprite_->V0()},
                   {sprite_->U1(), sprite_->V1()},
                   {sprite_->U0(), sprite_->V1()}});
    mesh_->SetIndices({0, 1, 2, 0, 2, 3});
    mesh_->RecalculateBounds();
  }
  // Made once and reused, so later rebuilds change only its texture and colour.
  if (!material_) {
    material_ = std::make_shared<Material>(shaders::kUnlit, "WorldSprite");
    material_->MakeTransparent();
    material_->SetCull(CullMode::Off);
  }
  material_->SetTexture("_MainTex", sprite_ ? sprite_->texture : nullptr);
  material_->SetColor(color_);
  // Removing the sprite leaves the renderer in place with no mesh.
  renderer->SetMesh(sprite_ ? mesh_ : nullptr);
  renderer->SetMaterial(material_);
  renderer->SetSortingOrder(sortingOrder_);
  renderer->SetCastShadows(false);
  renderer->SetReceiveShadows(false);
}

void WorldSprite::ReadFields(TemplateFields& f) {
  f.Read("color", color_);
  f.Read("sortingOrder", sortingOrder_);
  std::string path;
  // Without a path the current sprite stays.
  if (f.AssetPath("sprite", path) && !path.empty()) {
    sprite_ = UiSprites::Find(path, f.TemplateName() + ":" + f.NodePath());
  }
  Rebuild();
}

}  // namespace eng
