/*
 * Maps between world, viewport and screen space from the object's transform and the lens settings,
 * and keeps the command buffers and after-render handlers attached to a camera. The point
 * conversions all go through ViewProjection, which is computed anew on each call, and through
 * PixelSize, so they follow the current target, viewport and aspect. Cameras join the render
 * system's list on construction and leave it on destruction; which one is main is shared by all of
 * them.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {
// Not owned; the destructor clears it so Main cannot return a destroyed camera.
Camera* markedMain = nullptr;
}

Camera::Camera() { RenderSystem::Get().AddCamera(this); }

Camera::~Camera() {
  if (markedMain == this) markedMain = nullptr;
  RenderSystem::Get().RemoveCamera(this);
}

Camera* Camera::Main() {
  // A marked camera that is disabled is passed over but stays marked, so it becomes main again
  // once enabled.
  if (markedMain && markedMain->IsActiveAndEnabled()) return markedMain;
  auto all = AllEnabled();
  return all.empty() ? nullptr : all.front();
}

void Camera::SetAsMain() { markedMain = this; }

std::vector<Camera*> Camera::AllEnabled() { return RenderSystem::Get().CamerasInDepthOrder(); }

glm::ivec2 Camera::PixelSize() const {
  glm::ivec2 full = target_ ? glm::ivec2(target_->Width(), target_->Height()) : RenderSystem::Get().ScreenSize();
  // At least one pixel each way, so Aspect and the screen conversions never divide by zero.
  int w = std::max(1, static_cast<int>(std::lround(full.x * viewport_.z)));
  int h = std::max(1, static_cast<int>(std::lround(full.y * viewport_.w)));
  return {w, h};
}

float Camera::Aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  glm::ivec2 size = PixelSize();
  return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Built from position and rotation alone, so the object's scale does not distort the view.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // The camera looks along its +Z; view space looks along -Z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (projection_ == Projection::Orthographic) {
    const float h = orthographicSize_;
    return glm::ortho(-h * aspect, h * aspect, -h, h, near_, far_);
  }
  return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  glm::ivec2 full = target_ ? glm::ivec2(target_->Width(), target_->Height()) : RenderSystem::Get().ScreenSize();
  glm::vec2 origin(viewport_.x * full.x, viewport_.y * full.y);
  glm::vec2 size = PixelSize();
  // Maps the camera's own viewport to -1..1. On a 1920 wide screen with the viewport covering the
  // right half, x 1440 gives (1440 - 960) / 960 * 2 - 1 = 0, the middle.
  glm::vec2 ndc = (screen - origin) / size * 2.0f - 1.0f;
  glm::mat4 inv = glm::inverse(ViewProjection());
  glm::vec4 n = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 f = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 nearPoint = glm::vec3(n) / n.w;
  glm::vec3 farPoint = glm::vec3(f) / f.w;
  // The ray starts on the near plane, not at the camera, and ScreenToWorldPoint relies on that.
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
  // Keeps a point in the camera's plane from dividing by zero.
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  glm::vec3 ndc = glm::vec3(clip) / w;
  // Depth is measured along the forward axis in world units, so it is negative behind the camera,
  // where x and y should not be trusted.
  float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::ivec2 full = target_ ? glm::ivec2(target_->Width(), target_->Height()) : RenderSystem::Get().ScreenSize();
  glm::vec2 size = PixelSize();
  glm::vec3 v = WorldToViewportPoint(world);
  return {viewport_.x * full.x + v.x * size.x, viewport_.y * full.y + v.y * size.y, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  Ray ray = ScreenPointToRay(glm::vec2(screen));
  float along = glm::dot(ray.direction, GetTransform().Forward());
  if (std::abs(along) < 1e-6f) return ray.origin;
  // The ray already starts near_ ahead, and dividing by along turns depth into length on a slanted
  // ray. With near 0.3, z 10 and along 0.8 that is 9.7 / 0.8 = 12.125.
  return ray.origin + ray.direction * ((screen.z - near_) / along);
}

float Camera::ScreenHeightShare(const glm::vec3& centre, float diameter) const {
  if (projection_ == Projection::Orthographic) return orthographicSize_ > 0 ? diameter / (2.0f * orthographicSize_) : 1.0f;
  float distance = glm::length(centre - GetTransform().Position());
  float half = std::tan(glm::radians(fieldOfView_) * 0.5f);
  if (distance < 1e-6f || half <= 0.0f) return 1.0f;
  // The divisor is the view height at that distance. At 60 degrees and distance 10 it is about
  // 11.55, so a diameter of 2 covers about 0.17.
  return diameter / (2.0f * distance * half);
}

void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
  if (buffer) buffers_[static_cast<int>(event)].push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer) {
  auto& list = buffers_[static_cast<int>(event)];
  // Drops every occurrence, so a buffer added twice to this event is gone after one call.
  list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
}

void Camera::RemoveCommandBuffers(CameraEvent event) { buffers_[static_cast<int>(event)].clear(); }

void Camera::RemoveAllCommandBuffers() {
  for (auto& list : buffers_) list.clear();
}

int Camera::AddAfterRenderHandler(AfterRenderHandler handler) {
  int id = nextHandlerId_++;
  afterRender_.emplace_back(id, std::move(handler));
  return id;
}

void Camera::RemoveAfterRenderHandler(int id) {
  for (auto& entry : afterRender_) {
    // Only blanked, since erasing here would shift entries under a running NotifyAfterRender,
    // which sweeps the blanks out when it finishes.
    if (entry.first == id) entry.second = nullptr;
  }
}

void Camera::NotifyAfterRender() {
  // A handler may add or remove handlers; run the ones present now.
  const size_t count = afterRender_.size();
  for (size_t i = 0; i < count && i < afterRender_.size(); ++i) {
    if (afterRender_[i].second) {
      // Called through a copy: a handler that adds another may reallocate the list, and one that
      // removes itself would destroy the function being run.
      auto handler = afterRender_[i].second;
      handler(*this);
    }
  }
  afterRender_.erase(std::remove_if(afterRender_.begin(), afterRender_.end(),
                                    [](const auto& e) { return !e.second; }),
                     afterRender_.end());
}

}  // namespace eng
