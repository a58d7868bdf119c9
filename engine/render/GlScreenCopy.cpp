#include "engine/render/GlScreenCopy.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/GlProgram.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("OpenGL");
  return log;
}

// Vertices 0, 1, 2 at (-1, -1), (3, -1), (-1, 3): one triangle over the whole viewport.
constexpr const char* kVertexSource = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each pixel's centre samples its own texel's centre (nearest filtering): the
// software rasteriser takes its fast path for a plain textured copy.
constexpr const char* kFragmentSource = R"(#version 330 core
uniform sampler2D uFrame;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uFrame, vUv); }
)";

}  // namespace

GlScreenCopy::~GlScreenCopy() {
  if (program_) gl_.DeleteProgram(program_);
  if (vao_) gl_.DeleteVertexArrays(1, &vao_);
  if (ibo_) gl_.DeleteBuffers(1, &ibo_);
}

bool GlScreenCopy::Init() {
  std::string why;
  const GLuint p = LinkGlProgram(gl_, kVertexSource, kFragmentSource, why);
  if (!p) {
    Log()->warn("the screen copy's program {}, blitting instead", why);
    return false;
  }
  program_ = p;
  gl_.UseProgram(p);
  gl_.Uniform1i(gl_.GetUniformLocation(p, "uFrame"), 0);
  // A core context draws only with a vertex array; the triangle needs no attributes.
  const uint32_t indices[3] = {0, 1, 2};
  gl_.GenVertexArrays(1, &vao_);
  gl_.BindVertexArray(vao_);
  gl_.GenBuffers(1, &ibo_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
  gl_.BindVertexArray(0);
  return true;
}

void GlScreenCopy::Copy(GLuint sourceTexture, GLuint sourceFbo, int width, int height, GLuint targetFbo) {
  gl_.Disable(GL_SCISSOR_TEST);
  if (!program_) {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, sourceFbo);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo);
    gl_.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  gl_.Viewport(0, 0, width, height);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_STENCIL_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.UseProgram(program_);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, sourceTexture);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_.BindVertexArray(vao_);
  gl_.DrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  // The source is drawn into again next frame: not left where a draw could sample it.
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
