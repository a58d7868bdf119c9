/*
 * Builds a visible marker for one board group: a unit cube at the centre and four bead-mesh
 * children at the corners, sharing one material. Index, Center and the corners must be filled in
 * before Create, which reads them once; changing them later does not move the markers.
 */
#include "gameplay/board/TileGroup.h"

#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

void TileGroup::Create() {
  Group = eng::SceneObject::Create("TileGroup" + std::to_string(Index));
  Group->GetTransform().SetPosition(Center);
  auto material = std::make_shared<eng::Material>(eng::shaders::kLit, "TileGroupDebug");
  auto* cube = Group->AddComponent<eng::MeshRenderer>();
  cube->SetMesh(eng::MeshFactory::Box(glm::vec3(1.0f)));
  cube->SetMaterial(material);
  for (const glm::vec3& corner : {LU, LD, RU, RD}) {
    auto* s = eng::SceneObject::Create("Corner", Group);
    s->GetTransform().SetPosition(corner);
    s->GetTransform().SetLocalScale(glm::vec3(eng::MeshFactory::kBeadDrawScale));  // a one-cell marker
    auto* r = s->AddComponent<eng::MeshRenderer>();
    r->SetMesh(eng::MeshFactory::Bead(eng::BeadModel::Loose, eng::MeshFactory::kBeadLevels - 1));
    r->SetMaterial(material);
  }
}
