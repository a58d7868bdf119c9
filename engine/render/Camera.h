#pragma once
// A camera draws the layers of its culling mask, in depth order among cameras,
// into the screen or into its target. Screen points are in pixels with the origin
// at the bottom left; their z is the distance in front of the camera.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CommandBuffer.h"
#include "engine/render/Layers.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Component.h"

namespace eng {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 At(float distance) const { return origin + direction * distance; }
};

enum class Projection { Perspective, Orthographic };
enum class ClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // The camera marked as main, else the enabled camera of lowest depth; null when none.
  static Camera* Main();
  void SetAsMain();
  // Every camera that is enabled on an active object, in depth order.
  static std::vector<Camera*> AllEnabled();

  Projection GetProjection() const { return projection_; }
  void SetProjection(Projection p) { projection_ = p; }
  bool IsOrthographic() const { return projection_ == Projection::Orthographic; }
  float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float OrthographicSize() const { return orthographicSize_; }  // half the view height
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float NearClip() const { return near_; }
  float FarClip() const { return far_; }
  void SetClipPlanes(float nearPlane, float farPlane) {
    near_ = nearPlane;
    far_ = farPlane;
  }
  uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  ClearFlags GetClearFlags() const { return clearFlags_; }
  void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }
  glm::vec4 BackgroundColor() const { return background_; }
  void SetBackgroundColor(const glm::vec4& c) { background_ = c; }
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  const std::shared_ptr<RenderTarget>& Target() const { return target_; }
  void SetTarget(std::shared_ptr<RenderTarget> target) { target_ = std::move(target); }
  // Normalised viewport (x, y, width, height) of the target or screen.
  glm::vec4 Viewport() const { return viewport_; }
  void SetViewport(const glm::vec4& rect) { viewport_ = rect; }
  // Aspect ratio; 0 means from the pixel size it draws into.
  void SetAspectOverride(float aspect) { aspectOverride_ = aspect; }

  // Pixel size of what the camera draws into (viewport of target or screen).
  glm::ivec2 PixelSize() const;
  float Aspect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  Ray ScreenPointToRay(const glm::vec2& screen) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // 0..1
  // Share of the view height an object of that diameter covers (level of detail).
  float ScreenHeightShare(const glm::vec3& centre, float diameter) const;

  // Buffers run at that point of this camera's frame, in the order added.
  void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
  void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
  void RemoveCommandBuffers(CameraEvent event);
  void RemoveAllCommandBuffers();
  const std::vector<std::shared_ptr<CommandBuffer>>& CommandBuffers(CameraEvent event) const {
    return buffers_[static_cast<int>(event)];
  }

  // Called after the camera has drawn each frame; immediate draws
  // (RenderSystem::DrawMeshNow) are allowed inside. Returns an id for removal.
  using AfterRenderHandler = std::function<void(Camera&)>;
  int AddAfterRenderHandler(AfterRenderHandler handler);
  void RemoveAfterRenderHandler(int id);
  void NotifyAfterRender();

 private:
  Projection projection_ = Projection::Perspective;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  uint32_t cullingMask_ = LayerMask::kEverything;
  ClearFlags clearFlags_ = ClearFlags::SolidColor;
  glm::vec4 background_{0.19f, 0.3f, 0.47f, 1.0f};
  float depth_ = 0.0f;
  float aspectOverride_ = 0.0f;
  glm::vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
  std::shared_ptr<RenderTarget> target_;
  std::vector<std::shared_ptr<CommandBuffer>> buffers_[kCameraEventCount];
  std::vector<std::pair<int, AfterRenderHandler>> afterRender_;
  int nextHandlerId_ = 1;
};

}  // namespace eng
