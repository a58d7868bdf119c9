#pragma once
// The OpenGL 3.3 core backend. Screen cameras draw into an off-screen frame
// image that is copied to the window when the frame is shown, so the last frame
// can always be read back (screenshots). Runs of renderers are drawn instanced
// (a run that stays the same from frame to frame from one merged buffer), and
// state and uniforms are sent only when they change.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/GlFunctions.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class GlBackend : public RenderBackend {
 public:
  // Needs a current 3.3 core context. present shows the finished frame (may be
  // empty for a context without a window). Null with a reason on failure.
  static std::unique_ptr<GlBackend> Create(gl::ProcLoader loader, std::function<void()> present, std::string* error);
  ~GlBackend() override;

  const char* Name() const override { return "opengl"; }
  bool DrawsPixels() const override { return true; }
  void BeginFrame(glm::ivec2 screenSize, const SceneLighting& lighting) override;
  void BeginCamera(const CameraView& view) override;
  void Draw(const DrawItem& item) override;
  // A run of two or more is one instanced draw.
  int DrawRun(const DrawItem* items, size_t count) override;
  void EndCamera() override {}
  void EndFrame() override;
  void ClearTarget(RenderTarget* target, const glm::vec4& color) override;
  bool ReadPixels(RenderTarget* target, int& width, int& height, std::vector<uint8_t>& rgba) override;
  void ReleaseTarget(const RenderTarget* target) override;

  // The renderer string of the driver ("llvmpipe ..." under Mesa's software path).
  const std::string& DriverName() const { return driver_; }
  int TextureUploads() const;
  // Runs drawn alike frame after frame go from one buffer of their instances
  // set in place (on unless switched off: comparisons).
  void SetMergingStillRuns(bool on);

 private:
  struct Impl;
  explicit GlBackend(std::unique_ptr<Impl> impl);
  void DrawRecorded(const DrawItem& item);
  std::unique_ptr<Impl> impl_;
  std::string driver_;
};

}  // namespace eng
