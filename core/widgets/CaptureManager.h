#pragma once
// Screen and render-target captures: a rectangle of the frame just drawn as a
// texture, and a render target's picture saved as a PNG file.
#include <functional>
#include <memory>
#include <string>

#include "core/singleton/Singleton.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/step/Step.h"

class CaptureManager : public Singleton<CaptureManager> {
 public:
  // Pixels of the frame, origin at the bottom left.
  struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  using CaptureCallback = std::function<void(std::shared_ptr<eng::Texture> texture)>;

  // At the end of this frame, the part of the frame inside rect (clipped to the
  // frame) as an opaque texture of that size; none when nothing is left of the
  // rect or no pixels are drawn (headless).
  void CaptureRect(PixelRect rect, CaptureCallback callback);
  // The target's picture as an opaque PNG at path, written beside it first and
  // renamed into place; the active target is restored on every path. False
  // (logged) when there are no pixels or the file cannot be written.
  bool SaveRenderTextureToPNG(const std::shared_ptr<eng::RenderTarget>& renderTexture, const std::string& path);

 private:
  static eng::Step Capture(PixelRect rect, CaptureCallback callback);
};
