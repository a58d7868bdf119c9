#pragma once
// An image a camera can draw into (and that materials can sample), with an
// optional depth buffer. The backend keeps the pixels; the target is the handle.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class RenderTarget {
 public:
  // depthBits: 0, 16 or 24 (24 also carries 8 stencil bits).
  static std::shared_ptr<RenderTarget> Create(int width, int height, int depthBits = 24, std::string name = {});
  RenderTarget(int width, int height, int depthBits, std::string name);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depthBits_; }
  const std::string& Name() const { return name_; }
  uint64_t Id() const { return id_; }
  // Changing the size drops the contents.
  void Resize(int width, int height);
  uint64_t Version() const { return version_; }

 private:
  int width_, height_, depthBits_;
  std::string name_;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace eng
