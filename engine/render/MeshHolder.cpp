/*
 * Swaps the mesh a scene object holds and reports each change, and the holder's end, to the
 * object's MeshRenderers.
 */
#include "engine/render/MeshHolder.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace eng {

void MeshHolder::SetMesh(std::shared_ptr<const Mesh> mesh) {
  if (mesh == mesh_) return;
  mesh_ = std::move(mesh);
  TellRenderers();
}

void MeshHolder::OnDestroyed() { TellRenderers(); }

void MeshHolder::TellRenderers() {
  // A holder without an object has nobody to tell.
  if (!HasObject()) return;
  for (const auto& c : Object().Components()) {
    if (auto* r = ComponentAs<MeshRenderer>(c.get())) r->OnMeshChanged(*this);
  }
}

}  // namespace eng
