/*
 * On start, moves each part's mesh into this object's local space, joins them into one mesh and
 * gives the result to the object's own renderer and, if there is one, its mesh collider.
 */
#include "gameplay/scene/CombineMesh.h"

#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

PIXOLET_REGISTER_COMPONENT(CombineMesh, "CombineMesh");

int CombineMesh::Combine() {
  std::vector<eng::MeshHolder*> holders;
  Object().GetComponentsInChildren<eng::MeshHolder>(holders, false);
  const glm::mat4 toLocal = GetTransform().WorldToLocal();
  std::vector<eng::Mesh::CombineEntry> entries;
  std::vector<std::shared_ptr<eng::Material>> materials;
  for (eng::MeshHolder* holder : holders) {
    auto* renderer = holder->Object().GetComponent<eng::MeshRenderer>();
    // Entries and materials grow in step, so submesh i keeps material i; a part without a renderer
    // or mesh is left out of both and out of the returned count.
    if (!renderer || !holder->GetMesh()) continue;
    entries.push_back({holder->GetMesh(), toLocal * holder->GetTransform().LocalToWorld(), -1});
    materials.push_back(renderer->GetMaterial());
    renderer->SetEnabled(false);
  }
  auto combined = eng::Mesh::Combine(entries, false, "Combined");
  auto* own = Object().GetOrAddComponent<eng::MeshRenderer>();
  own->SetMesh(combined);
  own->SetMaterials(materials);
  // If the object's own renderer was among the parts, the loop switched it off, so it has to go on
  // again here.
  own->SetEnabled(true);
  if (auto* collider = Object().GetComponent<eng::MeshCollider>()) {
    std::vector<uint32_t> all;
    for (size_t s = 0; s < combined->SubmeshCount(); ++s) {
      const auto& idx = combined->Indices(s);
      all.insert(all.end(), idx.begin(), idx.end());
    }
    collider->SetTriangles(combined->Vertices(), std::move(all));
  }
  return static_cast<int>(entries.size());
}
