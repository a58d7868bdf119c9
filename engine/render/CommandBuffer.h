#pragma once
// A recorded list of draws a camera runs at one point of its frame. Instanced
// draws carry their per-instance values as float and vector arrays in a block.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProperties.h"

namespace eng {

// Where in a camera's frame a buffer runs.
enum class CameraEvent { BeforeOpaque, AfterOpaque, BeforeTransparent, AfterTransparent, AfterEverything };
inline constexpr int kCameraEventCount = 5;

class CommandBuffer {
 public:
  static constexpr int kMaxInstances = 1023;

  struct Command {
    std::shared_ptr<const Mesh> mesh;
    int submesh = 0;
    std::shared_ptr<Material> material;
    int pass = 0;
    std::vector<glm::mat4> matrices;  // one per instance; a plain draw has one
    bool instanced = false;
    PropertyBlock block;  // copied when recorded
  };

  explicit CommandBuffer(std::string name = {}) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void DrawMesh(std::shared_ptr<const Mesh> mesh, const glm::mat4& matrix, std::shared_ptr<Material> material,
                int submesh = 0, int pass = 0, const PropertyBlock* block = nullptr);
  // Draws count instances (at most kMaxInstances) with the first count matrices.
  // Returns false and records nothing when count is out of range.
  bool DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, int submesh, std::shared_ptr<Material> material, int pass,
                         const glm::mat4* matrices, int count, const PropertyBlock* block = nullptr);
  void Clear() { commands_.clear(); }
  const std::vector<Command>& Commands() const { return commands_; }

 private:
  std::string name_;
  std::vector<Command> commands_;
};

}  // namespace eng
