#pragma once
// What the render system hands a backend. The same frame goes to the null
// backend (headless runs and tests, which records it) or to OpenGL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RendererBlock.h"
#include "engine/render/ShaderProperties.h"

namespace eng {

class SceneObject;

// One camera's view for one frame.
struct CameraView {
  const Camera* camera = nullptr;  // null for a capture without a camera
  std::string name;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  RenderTarget* target = nullptr;  // null: the screen; may be gone once the frame is over
  glm::ivec2 targetSize{1, 1};     // pixels of the target or the screen
  glm::ivec4 viewport{0, 0, 1, 1};  // pixels
  ClearFlags clear = ClearFlags::SolidColor;
  glm::vec4 background{0.0f};
};

// One draw of one submesh.
struct DrawItem {
  const SceneObject* object = nullptr;  // null for command-buffer and immediate draws
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  int pass = 0;
  const ShaderProperties* block = nullptr;  // the renderer's overrides, may be null
  // What block sets of the per-instance values, when the caller worked it out.
  const InstanceValues* blockValues = nullptr;
  glm::mat4 model{1.0f};
  // When set, the model matrix (model is then unused): renderers' matrices are
  // not copied per draw.
  const glm::mat4* modelRef = nullptr;
  // Instanced draws: one matrix per instance (model is unused), per-instance
  // values in block's arrays.
  const glm::mat4* instanceMatrices = nullptr;
  int instanceCount = 0;
  int sortingOrder = 0;

  const glm::mat4& Model() const { return modelRef ? *modelRef : model; }
};

// The directional light and ambient term of the lit shader.
struct SceneLighting {
  glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.45f));  // towards which light travels
  glm::vec4 lightColor{1.0f, 0.98f, 0.94f, 1.0f};
  glm::vec4 ambient{0.45f, 0.45f, 0.48f, 1.0f};
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;
  // Whether pixels exist (false for the null backend).
  virtual bool DrawsPixels() const = 0;
  // Whether a run needs all its items; false: only its first (a backend that
  // keeps nothing of the draws but their count).
  virtual bool NeedsEveryItem() const { return true; }

  virtual void BeginFrame(glm::ivec2 screenSize, const SceneLighting& lighting) = 0;
  virtual void BeginCamera(const CameraView& view) = 0;
  virtual void Draw(const DrawItem& item) = 0;
  // Draws count renderer items in order that share mesh, submesh, material,
  // pass, winding and every value of their blocks but the per-instance ones
  // (InstanceValues). Returns the draw calls made: a backend may draw the run
  // as one instanced draw; by default each item is drawn alone.
  virtual int DrawRun(const DrawItem* items, size_t count) {
    for (size_t i = 0; i < count; ++i) Draw(items[i]);
    return static_cast<int>(count);
  }
  virtual void EndCamera() = 0;
  // Shows the frame (a window swaps its buffers).
  virtual void EndFrame() = 0;

  // Clears a target (null: the screen) to a colour with depth and stencil.
  virtual void ClearTarget(RenderTarget* target, const glm::vec4& color) = 0;
  // RGBA8 pixels of a target, rows top first; target null: the last frame shown.
  // False when there are no pixels to read.
  virtual bool ReadPixels(RenderTarget* target, int& width, int& height, std::vector<uint8_t>& rgba) = 0;

  // Resources going away; a backend frees what it made for them.
  virtual void ReleaseTarget(const RenderTarget* target) {}
};

}  // namespace eng
