// The frame image reaches the window (or a texture) texel for texel, whether
// the copy draws with its own program or falls back to a framebuffer blit.
// Skipped without a GL context.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/app/Window.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlScreenCopy.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

void* LoadProc(const char* name) { return SDL_GL_GetProcAddress(name); }

struct ColourTarget {
  GLuint fbo = 0, texture = 0;
};

ColourTarget MakeTarget(const gl::Functions& gl, int width, int height, const std::vector<uint8_t>* pixels) {
  ColourTarget t;
  gl.GenTextures(1, &t.texture);
  gl.BindTexture(GL_TEXTURE_2D, t.texture);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                pixels ? pixels->data() : nullptr);
  // The frame image filters linearly; the copy must not.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.GenFramebuffers(1, &t.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

TEST(GlScreenCopy, CopiesEveryTexelUnchangedWithItsProgramOrByBlitting) {
  World::Get().Clear();
  RenderSystem::Get().ResetForTests();
  std::string error;
  if (!Window::OpenOffscreen(16, 16, &error)) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
  gl::Functions gl;
  ASSERT_TRUE(gl::Load(gl, &LoadProc, nullptr));
  // Odd sizes and a distinct value in every channel of every texel: a flip, a
  // shift by one or a filtered sample shows.
  constexpr int kWidth = 13, kHeight = 7;
  std::vector<uint8_t> pattern(kWidth * kHeight * 4);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>((i * 37 + 11) % 251);

  struct Case {
    const char* name;
    bool ownProgram;
    bool intoWindow;  // the window's own framebuffer (read back before any swap)
  };
  for (const Case& c : {Case{"program into a texture", true, false}, Case{"program into the window", true, true},
                        Case{"blit into a texture", false, false}, Case{"blit into the window", false, true}}) {
    SCOPED_TRACE(c.name);
    GlScreenCopy copy(gl);
    if (c.ownProgram) ASSERT_TRUE(copy.Init());
    EXPECT_EQ(copy.UsesProgram(), c.ownProgram);
    const ColourTarget source = MakeTarget(gl, kWidth, kHeight, &pattern);
    const ColourTarget target = MakeTarget(gl, kWidth, kHeight, nullptr);
    const GLuint targetFbo = c.intoWindow ? 0 : target.fbo;
    // State a frame's draws may leave behind does not change the copy.
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_ONE);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(0, 0, 2, 2);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_FRONT_AND_BACK);
    copy.Copy(source.texture, source.fbo, kWidth, kHeight, targetFbo);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    std::vector<uint8_t> out(pattern.size());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo);
    gl.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<uint8_t> expected = pattern;
    // The window may have no alpha channel of its own (it reads back opaque).
    if (c.intoWindow) {
      for (size_t i = 3; i < out.size(); i += 4) out[i] = expected[i] = 0;
    }
    EXPECT_EQ(out, expected);
    for (const ColourTarget& t : {source, target}) {
      gl.DeleteFramebuffers(1, &t.fbo);
      gl.DeleteTextures(1, &t.texture);
    }
  }
  Window::Close();
  RenderSystem::Get().ResetForTests();
}

}  // namespace
}  // namespace eng
