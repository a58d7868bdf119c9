/*
 * Turns draw requests into Command records, appended in call order; nothing is drawn here. A
 * record shares ownership of its mesh and material but has its own copy of the matrices and the
 * block, so the caller's matrix array need not outlive the call.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/base/Log.h"

namespace eng {

void CommandBuffer::DrawMesh(std::shared_ptr<const Mesh> mesh, const glm::mat4& matrix,
                             std::shared_ptr<Material> material, int submesh, int pass, const PropertyBlock* block) {
  Command c;
  c.mesh = std::move(mesh);
  c.submesh = submesh;
  c.material = std::move(material);
  c.pass = pass;
  c.matrices.push_back(matrix);
  if (block) c.block = *block;
  commands_.push_back(std::move(c));
}

bool CommandBuffer::DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, int submesh, std::shared_ptr<Material> material,
                                      int pass, const glm::mat4* matrices, int count, const PropertyBlock* block) {
  // Checked before a record is built, so a refused draw leaves the list as it was.
  if (count <= 0 || count > kMaxInstances || !matrices) {
    GetLogger("CommandBuffer")->error("buffer {}: an instanced draw needs 1 to {} instances, not {}", name_,
                                      kMaxInstances, count);
    return false;
  }
  Command c;
  c.mesh = std::move(mesh);
  c.submesh = submesh;
  c.material = std::move(material);
  c.pass = pass;
  c.matrices.assign(matrices, matrices + count);
  c.instanced = true;
  if (block) c.block = *block;
  commands_.push_back(std::move(c));
  return true;
}

}  // namespace eng
