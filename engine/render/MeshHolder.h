#pragma once
// Holds the mesh of a scene object; its MeshRenderer draws it, a mesh collider
// or a mesh combine reads it. A new mesh is made known to the object's renderers.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace eng {

class MeshHolder : public Component {
 public:
  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh);

 protected:
  void OnDestroyed() override;

 private:
  void TellRenderers();
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace eng
