/*
 * Recolours a tool model by giving its renderers new lit materials. Apply looks up the colours
 * once by kind and id, then picks one for each renderer from the name of its object, so renaming a
 * model part changes its tint. Kinds other than tweezer and flat iron are left as they are.
 */
#include "gameplay/tools/PropLookTint.h"

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/tools/PropLooks.h"

namespace {

glm::vec4 ColourOf(proplooks::Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}; }

}  // namespace

void PropLookTint::Apply(eng::SceneObject& model, EProp kind, int id) {
  const proplooks::PropLook look = proplooks::LookOf(kind, id);
  std::vector<eng::MeshRenderer*> renderers;
  model.GetComponentsInChildren(renderers, true);
  for (eng::MeshRenderer* r : renderers) {
    const std::string& part = r->Object().Name();
    proplooks::Rgb colour;
    if (kind == EProp::Tweezer) {
      if (part == "LeftAnchor" || part == "RightAnchor") colour = look.main;
      else if (part == "default") colour = look.second;
      else continue;  // the held bead keeps its colour
    } else if (kind == EProp::Flatiron) {
      if (part == "Handle") colour = look.accent;
      else if (part == "Plate") colour = look.main;
      else colour = look.main;
    } else {
      continue;
    }
    // A new material per renderer keeps the tint from spreading to other objects that share the
    // old one.
    auto material = std::make_shared<eng::Material>(eng::shaders::kLit, "Tool" + part);
    material->SetColor("_Color", ColourOf(colour));
    r->SetMaterial(material);
  }
}
