/*
 * Builds plain coloured boxes that take the place of the board scene's tweezer and flat iron. Both
 * creators go through one helper that places the object and gives it a mesh and material, and each
 * public call raises its own counter first, so a caller can check afterwards how often it was
 * used.
 */
#include "gameplay/scene/StandInSceneTools.h"

#include "core/debug/DebugOptions.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {
eng::SceneObject* Box(const char* name, const glm::vec3& position, const glm::vec3& size, const glm::vec4& color) {
  auto* obj = eng::SceneObject::Create(name);
  obj->GetTransform().SetPosition(position);
  auto* r = obj->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::MeshFactory::Box(size));
  auto m = std::make_shared<eng::Material>(eng::shaders::kLit, name);
  m->SetColor(color);
  r->SetMaterial(m);
  return obj;
}
}  // namespace

glm::vec3 StandInTweezer::Position() const { return GetTransform().Position(); }

eng::SceneObject* StandInSceneTools::CreateTweezer(const glm::vec3& position) {
  ++tweezersMade;
  auto* obj = Box("Tweezer", position, {0.3f, 0.3f, 4.0f}, {0.75f, 0.75f, 0.8f, 1.0f});
  obj->AddComponent<StandInTweezer>();
  return obj;
}

void StandInSceneTools::ScaleTweezer(eng::SceneObject& tweezer) {
  ++tweezerScales;
  // One option value fills all three axes. It replaces the local scale instead of multiplying it,
  // so repeated calls do not build up.
  tweezer.GetTransform().SetLocalScale(glm::vec3(DebugOptions::Current().TweezerScale()));
}

eng::SceneObject* StandInSceneTools::CreateFlatiron(const glm::vec3& position) {
  ++ironsMade;
  return Box("Flatiron", position, {4.0f, 1.5f, 6.0f}, {0.9f, 0.3f, 0.3f, 1.0f});
}
