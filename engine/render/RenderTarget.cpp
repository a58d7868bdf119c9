/*
 * Builds render targets whose sides stay within 1 to 8192, gives each its own id, raises a version
 * on each resize and tells the render system when a target is destroyed.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <atomic>

#include "engine/render/RenderSystem.h"

namespace eng {
namespace {
constexpr int kMaxSide = 8192;
std::atomic<uint64_t> nextTargetId{1};
}  // namespace

std::shared_ptr<RenderTarget> RenderTarget::Create(int width, int height, int depthBits, std::string name) {
  return std::make_shared<RenderTarget>(width, height, depthBits, std::move(name));
}

RenderTarget::RenderTarget(int width, int height, int depthBits, std::string name)
    : width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      depthBits_(depthBits),
      name_(std::move(name)),
      id_(nextTargetId++) {}

RenderTarget::~RenderTarget() { RenderSystem::Get().OnTargetReleased(this); }

void RenderTarget::Resize(int width, int height) {
  // A width of 0 becomes 1 and 10000 becomes 8192; the version rises even when the size stays the
  // same.
  width_ = std::clamp(width, 1, kMaxSide);
  height_ = std::clamp(height, 1, kMaxSide);
  ++version_;
}

}  // namespace eng
