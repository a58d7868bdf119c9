/*
 * Compiles the two stages in turn, then links them; each failing step copies the driver's log into
 * why and deletes what was made so far, so the caller owns only a program that linked.
 */
#include "engine/render/GlProgram.h"

namespace eng {
namespace {

GLuint CompileStage(const gl::Functions& gl, GLenum type, const std::string& source, std::string& why) {
  const char* text = source.c_str();
  GLuint s = gl.CreateShader(type);
  gl.ShaderSource(s, 1, &text, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[2048] = {};
  gl.GetShaderInfoLog(s, sizeof log - 1, nullptr, log);
  why = std::string("does not compile: ") + log;
  gl.DeleteShader(s);
  return 0;
}

}  // namespace

GLuint LinkGlProgram(const gl::Functions& gl, const std::string& vertexSource, const std::string& fragmentSource,
                     std::string& why) {
  const GLuint vs = CompileStage(gl, GL_VERTEX_SHADER, vertexSource, why);
  if (!vs) return 0;
  const GLuint fs = CompileStage(gl, GL_FRAGMENT_SHADER, fragmentSource, why);
  if (!fs) {
    gl.DeleteShader(vs);
    return 0;
  }
  GLuint p = gl.CreateProgram();
  gl.AttachShader(p, vs);
  gl.AttachShader(p, fs);
  gl.LinkProgram(p);
  // An attached shader is only marked for deletion here and goes away with the program, so
  // deleting p is enough from now on, whether the link worked or not.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  char log[2048] = {};
  gl.GetProgramInfoLog(p, sizeof log - 1, nullptr, log);
  why = std::string("does not link: ") + log;
  gl.DeleteProgram(p);
  return 0;
}

}  // namespace eng
