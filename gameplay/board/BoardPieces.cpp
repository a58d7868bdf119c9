#include "gameplay/board/BoardPieces.h"

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/TileProxy.h"

namespace {

std::shared_ptr<eng::Material> SharedLit(const char* name) {
  static auto tile = std::make_shared<eng::Material>(eng::shaders::kLit, "BoardTile");
  static auto bead = std::make_shared<eng::Material>(eng::shaders::kLit, "BoardBead");
  return name[0] == 'T' ? tile : bead;
}

// Components each piece ends with, its planar shadow included: one allocation
// of the object's list instead of a growth per component.
constexpr size_t kModelComponents = 2;  // levels (the mesh holder), renderer
constexpr size_t kTileComponents = 5;   // renderer, mesh holder, collider, tile, shadow
constexpr size_t kNodeComponents = 4;   // levels, renderer (the loose model), bead, shadow

// The levels and renderer of a bead model, on obj.
void AddModelParts(eng::SceneObject* obj, eng::BeadModel model) {
  auto* lod = obj->AddComponent<eng::DetailLevels>();
  // All levels at once: the shared list of the previous bead is found again
  // without a list built and shown level by level.
  std::vector<eng::DetailLevels::Level> levels;
  levels.reserve(eng::MeshFactory::kBeadLevels);
  for (int level = 0; level < eng::MeshFactory::kBeadLevels; ++level) {
    levels.push_back({eng::MeshFactory::SharedBead(model, level), 0.0f});
  }
  lod->SetLevels(std::move(levels));
  auto* r = obj->AddComponent<eng::MeshRenderer>();
  r->SetMaterial(SharedLit("Bead"));
}

eng::SceneObject* Model(eng::SceneObject* parent, const char* name, eng::BeadModel model) {
  auto* obj = eng::SceneObject::Create(name, parent);
  obj->ReserveComponents(kModelComponents);
  AddModelParts(obj, model);
  return obj;
}

}  // namespace

eng::SceneObject* BoardPieces::MakeTile(eng::SceneObject* parent) {
  auto* obj = eng::SceneObject::Create("Tile", parent);
  obj->ReserveComponents(kTileComponents);
  auto* r = obj->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::MeshFactory::SharedPegTile());
  r->SetMaterial(SharedLit("Tile"));
  auto* box = obj->AddComponent<eng::BoxCollider>();
  box->SetSize(DedodiZavo::TileProxy::kColliderSize);
  box->SetTrigger(true);
  obj->AddComponent<DedodiZavo::TileProxy>();
  return obj;
}

eng::SceneObject* BoardPieces::MakeNode(eng::SceneObject* parent) {
  auto* obj = eng::SceneObject::Create("Node", parent);
  obj->ReserveComponents(kNodeComponents);
  // The loose model on the bead's own object: a board has a bead per cell, and
  // an object of its own for it cost an object, a transform and a child list.
  AddModelParts(obj, eng::BeadModel::Loose);
  obj->AddComponent<DedodiZavo::NodeProxy>();
  return obj;
}

eng::SceneObject* BoardPieces::AddFusedModel(eng::SceneObject& node, bool circle) {
  const char* name = circle ? "CircleFinish" : "Finish";
  if (eng::SceneObject* existing = node.FindChild(name)) return existing;
  eng::SceneObject* model = Model(&node, name, circle ? eng::BeadModel::FusedCircle : eng::BeadModel::Fused);
  model->SetActive(false);
  return model;
}

eng::SceneObject* BoardPieces::AddGhostModel(eng::SceneObject& tile) {
  if (eng::SceneObject* existing = tile.FindChild("Ghost")) return existing;
  auto* ghost = Model(&tile, "Ghost", eng::BeadModel::Loose);
  ghost->GetTransform().SetLocalScale(glm::vec3(eng::MeshFactory::kBeadDrawScale));  // a one-cell bead on a 1-scale tile
  ghost->SetActive(false);
  return ghost;
}
