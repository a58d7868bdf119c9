#include "gameplay/board/BoardPieces.h"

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

eng::SceneObject* Model(eng::SceneObject* parent, const char* name, eng::BeadModel model) {
  auto* obj = eng::SceneObject::Create(name, parent);
  auto* lod = obj->AddComponent<eng::DetailLevels>();
  for (int level = 0; level < eng::MeshFactory::kBeadLevels; ++level) {
    lod->AddLevel(eng::MeshFactory::SharedBead(model, level));
  }
  auto* r = obj->AddComponent<eng::MeshRenderer>();
  r->SetMaterial(SharedLit("Bead"));
  return obj;
}

}  // namespace

eng::SceneObject* BoardPieces::MakeTile(eng::SceneObject* parent) {
  auto* obj = eng::SceneObject::Create("Tile", parent);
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
  Model(obj, "Base", eng::BeadModel::Loose);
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
