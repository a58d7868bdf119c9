/*
 * Keeps the renderer's OpenGL calls behind a table of function pointers that is filled at run
 * time. One macro list names the entry points; it is expanded here into the members of the table
 * and in Load into the lookups that fill them, so the two cannot drift apart. Load has to succeed
 * before a member is called, since the members start out null. Other code then takes the table by
 * reference and calls through it, as in gl.CreateShader(type).
 */
#pragma once
// The OpenGL 3.3 core entry points we use, loaded once a context is current
// (through the window system's loader, so EGL and GLX contexts both work).
#include <GL/glcorearb.h>

namespace eng::gl {

// Each X(type, name) pairs a pointer type from glcorearb.h with the GL name less its gl prefix.
// X(PFNGLCLEARPROC, Clear) becomes the member PFNGLCLEARPROC Clear = nullptr and the lookup of
// "glClear", so the name must be spelled exactly as GL does after the prefix. The type needs the
// same care: Load casts whatever the loader returns, so a wrong pointer type still compiles there
// and the function would be called with the wrong signature. Every entry is required, as one null
// lookup fails the whole load. All lines but the last need the trailing backslash, or the list
// ends early.
#define PIXOLET_GL_FUNCTIONS(X)                                               \
  X(PFNGLGETSTRINGPROC, GetString)                                            \
  X(PFNGLGETERRORPROC, GetError)                                              \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                        \
  X(PFNGLVIEWPORTPROC, Viewport)                                              \
  X(PFNGLSCISSORPROC, Scissor)                                                \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                          \
  X(PFNGLCLEARDEPTHPROC, ClearDepth)                                          \
  X(PFNGLCLEARSTENCILPROC, ClearStencil)                                      \
  X(PFNGLCLEARPROC, Clear)                                                    \
  X(PFNGLENABLEPROC, Enable)                                                  \
  X(PFNGLDISABLEPROC, Disable)                                                \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                            \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                            \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                            \
  X(PFNGLCULLFACEPROC, CullFace)                                              \
  X(PFNGLFRONTFACEPROC, FrontFace)                                            \
  X(PFNGLCOLORMASKPROC, ColorMask)                                            \
  X(PFNGLSTENCILFUNCPROC, StencilFunc)                                        \
  X(PFNGLSTENCILOPPROC, StencilOp)                                            \
  X(PFNGLSTENCILMASKPROC, StencilMask)                                        \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                          \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                          \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                          \
  X(PFNGLBUFFERDATAPROC, BufferData)                                          \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                    \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                    \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                        \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)              \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                        \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                  \
  X(PFNGLCREATESHADERPROC, CreateShader)                                      \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                      \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                    \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                        \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                              \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                      \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                    \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                      \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                          \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                        \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                      \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                            \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                    \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                          \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                          \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                            \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                            \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                          \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                          \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                              \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                        \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                        \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                          \
  X(PFNGLTEXIMAGE3DPROC, TexImage3D)                                          \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                    \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                    \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                  \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                        \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                      \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                  \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                          \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                              \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                              \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                        \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                        \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                          \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                      \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                    \
  X(PFNGLFINISHPROC, Finish)

// Holds plain pointers and owns nothing, so a copy calls the same functions and there is nothing
// to release. A lookup that fails stores its null in the member before Load returns false, and the
// members after it in the list keep their earlier value, which is null in a fresh table. After a
// failed load the table is therefore only partly filled. GlScreenCopy keeps a reference to the
// table, so the table has to outlive it, including its destructor, which still deletes GL objects
// through it.
struct Functions {
#define PIXOLET_GL_MEMBER(type, name) type name = nullptr;
  // Members are declared in list order, which is also the order in which Load asks for them, so
  // the missing name it reports is the first in the list that the loader could not find. The
  // semicolons come from the member macro; none is needed after the list.
  PIXOLET_GL_FUNCTIONS(PIXOLET_GL_MEMBER)
#undef PIXOLET_GL_MEMBER
};

using ProcLoader = void* (*)(const char* name);
// Loads every entry point; false (with the first missing name) when one is absent.
bool Load(Functions& out, ProcLoader loader, const char** missing);

}  // namespace eng::gl
