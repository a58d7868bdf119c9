#pragma once
// The base of everything a canvas draws: a colour, an optional material, and
// whether pointers can hit it. A graphic fills geometry inside its rect when the
// canvas rebuilds its draw list; Touch() tells the canvas it changed.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectBox.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Material;
class UiRect;

class UiGraphic : public Component {
 public:
  glm::vec4 Color() const { return color_; }
  void SetColor(const glm::vec4& color);
  // Off: pointers pass through to what lies below.
  bool HitTarget() const { return hitTarget_; }
  void SetHitTarget(bool on) { hitTarget_ = on; }
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    Touch();
  }

  // Fills the geometry for rect (local space); tint is the colour with the
  // groups' alpha applied.
  virtual void Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) = 0;
  // The size the content asks for (fit to content, native size); false: none.
  virtual bool PreferredSize(float availableWidth, glm::vec2& out) { return false; }
  // The box Fill draws in for rect (local space), so a graphic wholly outside
  // its mask is skipped; false when it may draw anywhere.
  virtual bool DrawnBounds(const RectBox& rect, RectBox& out) {
    out = rect;
    return true;
  }
  // True for a graphic that sorts apart from its canvas's hierarchy order, with
  // the rank of its sorting layer and its order.
  virtual bool SortsOnItsOwn(int& sortingLayerRank, int& order) const { return false; }

  // The geometry Fill makes for rect and tint, kept while neither they nor the
  // graphic change, so a canvas rebuilt for another element's sake refills nothing.
  const UiGeometry& Filled(const RectBox& rect, const glm::vec4& tint);

  uint64_t Version() const { return version_; }
  UiRect* Rect() const;

  void ReadFields(TemplateFields& fields) override;

 protected:
  void Touch() { ++version_; }

 private:
  glm::vec4 color_{1.0f};
  bool hitTarget_ = true;
  std::shared_ptr<Material> material_;
  uint64_t version_ = 1;
  UiGeometry filled_;
  RectBox filledRect_;
  glm::vec4 filledTint_{-1.0f};
  uint64_t filledVersion_ = 0;
};

}  // namespace eng
