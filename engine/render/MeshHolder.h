#pragma once
// Holds the mesh of a scene object; its MeshRenderer draws it, a mesh collider
// or a mesh combine reads it.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace eng {

class MeshHolder : public Component {
 public:
  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace eng
