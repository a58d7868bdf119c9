#pragma once
// Copies a finished frame image into a framebuffer (the window's) with one
// full-screen triangle. A framebuffer blit into a window, whose rows the driver
// keeps top down, makes Mesa's software rasteriser build its own blit shaders
// afresh at every start (tens of milliseconds before the first frame shows);
// a plain program's code comes back from the driver's shader cache.
#include "engine/render/GlFunctions.h"

namespace eng {

class GlScreenCopy {
 public:
  explicit GlScreenCopy(const gl::Functions& gl) : gl_(gl) {}
  ~GlScreenCopy();
  GlScreenCopy(const GlScreenCopy&) = delete;
  GlScreenCopy& operator=(const GlScreenCopy&) = delete;

  // Builds the program; false (and Copy falls back to a blit) when the driver refuses it.
  bool Init();
  // Texel (x, y) of the source texture becomes pixel (x, y) of target, for
  // the width x height rectangle at the origin (the source is sized to match).
  // The source's filters become nearest; blending, depth, stencil, culling and
  // scissor are left off, and the copy's program and vertex array bound.
  void Copy(GLuint sourceTexture, GLuint sourceFbo, int width, int height, GLuint targetFbo);
  bool UsesProgram() const { return program_ != 0; }

 private:
  const gl::Functions& gl_;
  GLuint program_ = 0, vao_ = 0, ibo_ = 0;
};

}  // namespace eng
