/*
 * Draws frames with OpenGL 3.3: it keeps GPU copies of meshes, textures and targets, compiles
 * shader variants on first use and chooses between single, instanced and merged draws. A frame
 * runs BeginFrame, then BeginCamera and its draws for each view, then EndFrame, which copies the
 * offscreen frame to the window and frees what has gone unused. A draw finds its mesh and program
 * first, then sets state, uniforms, textures and vertex array. Impl mirrors GL's current program,
 * vertex array and state to skip repeated calls, so code that changes these directly must reset
 * usedProgram, boundVao or state.valid.
 */
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlScreenCopy.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureArray.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("OpenGL");
  return log;
}

// Instanced draws take per instance what a single draw takes as uniforms and
// work them out the same way, so a batched renderer gives the very pixels it
// gives drawn alone. What the fragments need is kept small (the software
// rasteriser sets up every interpolated value of every triangle and shades
// every pixel it covers): the material's colour goes into the vertex colour,
// the normal's matrix is worked out from the model's columns, and what is the
// same across a pixel's neighbourhood is worked out per vertex: the half
// vector between light and eye (smooth over a surface), the highlight's
// exponent and strength (one per object). Big flat faces of little gloss
// (floors, boards, boxes) are lit per vertex altogether: their light does not
// change across a face.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#if defined(MERGED)
layout(location = 9) in vec2 aInstanceValues;
#define MODEL mat4(1.0)
#define COLOR vec4(1.0)
#define VALUES aInstanceValues
#elif defined(INSTANCED)
layout(location = 4) in mat4 aInstanceModel;
layout(location = 8) in vec4 aInstanceColor;
layout(location = 9) in vec2 aInstanceValues;
#define MODEL aInstanceModel
#define COLOR aInstanceColor
#define VALUES aInstanceValues
#else
uniform mat4 uModel;
uniform vec4 uColor;
uniform float uGlossiness;
uniform float uIndex;
#define MODEL uModel
#define COLOR uColor
#define VALUES vec2(uGlossiness, uIndex)
#endif
uniform mat4 uViewProj;
uniform vec3 uToLight;  // normalised, towards the light
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform vec3 uCameraPos;
// One colour per object when the mesh has none of its own: nothing to interpolate.
#if defined(OBJECT_COLOR) && !defined(LIT_VERTEX)
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
#if defined(LIT)
out vec3 vNormal;
out vec3 vHalf;
#endif
#if defined(LIT) || defined(LIT_VERTEX) || defined(ARRAY)
flat out vec3 vValues;  // highlight exponent, highlight strength, array layer
#endif
#if defined(LIT_VERTEX) && defined(TEXTURED)
out vec3 vSpecular;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  mat3 m = mat3(MODEL);
  // The inverse transpose up to its length; its sign follows the determinant.
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float det = dot(m[0], cofactor[0]);
  vec3 normal = (det < 0.0 ? -cofactor : cofactor) * aNormal;
  vec2 values = VALUES;
  float glossiness = values.x;
  vec4 world = MODEL * vec4(aPos, 1.0);
  vec4 color = COLOR * aColor;
  vec3 toEye = normalize(uCameraPos - world.xyz);
#if defined(LIT) || defined(LIT_VERTEX) || defined(ARRAY)
  vValues = vec3(mix(8.0, 64.0, glossiness), 0.3 * glossiness, values.y);
#endif
#if defined(LIT)
  vNormal = normal;
  vHalf = uToLight + toEye;
  vColor = color;
#elif defined(LIT_VERTEX)
  vec3 n = normalize(normal);
  float diffuse = max(dot(n, uToLight), 0.0);
  float spec = pow(max(dot(n, normalize(uToLight + toEye)), 0.0), vValues.x) * vValues.y;
  vec3 lit = color.rgb * (uAmbient.rgb + diffuse * uLightColor.rgb);
#ifdef TEXTURED
  vColor = vec4(lit, color.a);
  vSpecular = spec * uLightColor.rgb;
#else
  vColor = vec4(lit + spec * uLightColor.rgb, color.a);
#endif
#else
  vColor = color;
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
  gl_Position = uViewProj * world;
}
)";

// The inputs follow the same switches as the vertex source's outputs, and type and flat qualifier
// must agree in both or the program does not link. With LIT, a back face turns its normal round,
// so a surface drawn without culling is lit on both sides. With LIT_VERTEX the colour arrives
// already lit; if there is a texture too, the highlight arrives apart and is added after the
// texture, which therefore does not tint it.
constexpr const char* kFragmentSource = R"(
#if defined(OBJECT_COLOR) && !defined(LIT_VERTEX)
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
#if defined(LIT)
in vec3 vNormal;
in vec3 vHalf;
#endif
#if defined(LIT) || defined(LIT_VERTEX) || defined(ARRAY)
flat in vec3 vValues;
#endif
#if defined(LIT_VERTEX) && defined(TEXTURED)
in vec3 vSpecular;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
uniform sampler2D uMainTex;
uniform sampler2DArray uArrayTex;
uniform vec3 uToLight;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
out vec4 fragColor;
void main() {
  vec4 base = vColor;
#ifdef ARRAY
  base *= texture(uArrayTex, vec3(vUv, vValues.z));
#elif defined(TEXTURED)
  base *= texture(uMainTex, vUv);
#endif
#if defined(LIT)
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, uToLight), 0.0);
  float spec = pow(max(dot(n, normalize(vHalf)), 0.0), vValues.x) * vValues.y;
  fragColor = vec4(base.rgb * (uAmbient.rgb + diffuse * uLightColor.rgb) + spec * uLightColor.rgb, base.a);
#elif defined(LIT_VERTEX) && defined(TEXTURED)
  fragColor = vec4(base.rgb + vSpecular, base.a);
#else
  fragColor = base;
#endif
}
)";

// Flat faces this little glossy are lit per vertex: across a face only the
// highlight could change, and it is too faint and too broad to show.
constexpr float kVertexLitGlossiness = 0.2f;

// Whether every triangle's three corners share one normal.
bool HasFlatFaces(const Mesh& mesh) {
  const auto& normals = mesh.Normals();
  // A mesh with no normals at all counts as flat, because MeshFor then gives all its vertices the
  // same normal; a list that covers just some of the vertices does not.
  if (normals.size() != mesh.Vertices().size()) return normals.empty();
  for (size_t s = 0; s < mesh.SubmeshCount(); ++s) {
    const auto& idx = mesh.Indices(s);
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
      // An index past the normals answers false rather than reading beyond the array.
      if (idx[k] >= normals.size() || idx[k + 1] >= normals.size() || idx[k + 2] >= normals.size()) return false;
      const glm::vec3& a = normals[idx[k]];
      if (glm::any(glm::greaterThan(glm::abs(normals[idx[k + 1]] - a), glm::vec3(1e-5f))) ||
          glm::any(glm::greaterThan(glm::abs(normals[idx[k + 2]] - a), glm::vec3(1e-5f)))) {
        return false;
      }
    }
  }
  return true;
}

// Floats per instance: model 16, colour 4, glossiness and layer 2, two spare.
constexpr int kInstanceFloats = 24;

// A run drawn alike for this many frames in a row is drawn from one vertex
// buffer of its instances set in place (the software rasteriser pays for
// every instance of an instanced draw); runs of fewer instances stay
// instanced. The buffers of all such runs together stay under a budget.
constexpr int kStillFrames = 2;
// At 31 items a run stays instanced however long it is still.
constexpr size_t kMergeAtLeast = 32;
constexpr size_t kMergedBudgetBytes = size_t{32} << 20;  // a whole 128 x 128 board takes about 22 MB
// A run last drawn in frame 100 survives the sweep of frame 130 and is freed in that of frame 131.
constexpr uint64_t kMergedIdleFrames = 30;
// Floats per merged vertex: world position 3, normal 3, colour 4, glossiness and layer 2.
constexpr int kMergedFloats = 12;

// The normal's matrix as the vertex shader works it out.
glm::mat3 NormalMatrixOf(const glm::mat4& model) {
  // The cofactor matrix is the inverse transpose times the determinant, so it needs no division
  // and stays finite for a scale of zero. Scaling by (2, 1, 1) gives the diagonal (1, 2, 2), which
  // is twice the inverse transpose (0.5, 1, 1): the right direction at another length, which the
  // shaders normalise away. A change here must be made in the vertex shader too, or a run's light
  // would jump when it goes from instanced to merged.
  const glm::mat3 m(model);
  glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  return glm::dot(m[0], cofactor[0]) < 0.0f ? -cofactor : cofactor;
}

// One run kept from frame to frame: what it drew, and once still, its merged buffers.
struct MergedRun {
  // The object and the material are compared as addresses to recognise the run and are not read
  // through, so a record may outlast them.
  const void* leadObject = nullptr;
  uint64_t mesh = 0, meshVersion = 0;
  int submesh = 0;
  const Material* material = nullptr;
  size_t count = 0;
  std::vector<float> instances;  // the last draw's per-instance floats
  // Counts the later frames in which the run's floats were unchanged; any difference sets it back
  // to 0.
  int stillFrames = 0;
  uint64_t lastFrame = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  // What BuildMerged added to mergedBytes for this run, so that FreeMerged takes off the same
  // amount.
  size_t bytes = 0;
};

// One compiled variant with its uniform locations. An id of 0 marks a variant that failed to
// compile, and a location of -1 a uniform this variant does not use.
struct Program {
  GLuint id = 0;
  GLint model = -1, viewProj = -1, color = -1, mainTex = -1, arrayTex = -1, index = -1, lightDir = -1,
        lightColor = -1, ambient = -1, glossiness = -1, cameraPos = -1;
  bool textured = false;  // samples a texture along the mesh's uvs
  // What was sent last: a uniform keeps its value in its program, so an
  // unchanged one is not sent again.
  uint64_t sentCamera = 0, sentFrame = 0;
  glm::vec4 sentColor{0.0f};
  float sentGlossiness = 0.0f, sentIndex = 0.0f;
  // False until the first SendValues, because the zeros above are not what was sent and must not
  // be taken for a match.
  bool sentValues = false;
};

// The buffers of one Mesh, found by its id. A vao of 0 means that no GL names were made yet; a
// version that differs from the mesh's means that the contents are out of date while the names can
// be kept.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  std::vector<std::pair<size_t, size_t>> submeshes;  // first index, count
  bool hasColors = false;
  bool flatFaces = false;  // every triangle's corners share one normal
  uint64_t lastUsed = 0;
};

// Whether a draw of this mesh with this (largest) glossiness is lit per vertex.
bool LitPerVertex(const GpuMesh& mesh, float glossiness) {
  return mesh.flatFaces && glossiness <= kVertexLitGlossiness;
}

// A texture or texture array, found by the address of its owner. An address can be used again for
// another object after the first is gone, so the weak owner tells whether the entry still belongs
// to the object asking.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0, layers = 0;
  std::weak_ptr<const void> owner;
};

struct GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  uint64_t version = 0;
};

// The GL state as ApplyState left it last. While valid is false nothing is known about the
// context, and the next ApplyState sends all of it whatever the other fields say.
struct DrawState {
  BlendMode blend = BlendMode::Opaque;
  bool depthWrite = true, depthTest = true;
  CullMode cull = CullMode::Back;
  bool frontClockwise = true;
  bool stencil = false;
  bool colorWrite = true;
  bool valid = false;
};

// A value outside the list compares as always passing, so an odd material value does not hide the
// object. The value 0 does not get here from ApplyState, which turns the test off for it.
GLenum StencilFunc(int comp) {
  switch (static_cast<StencilCompare>(comp)) {
    case StencilCompare::Never: return GL_NEVER;
    case StencilCompare::Less: return GL_LESS;
    case StencilCompare::Equal: return GL_EQUAL;
    case StencilCompare::LessEqual: return GL_LEQUAL;
    case StencilCompare::Greater: return GL_GREATER;
    case StencilCompare::NotEqual: return GL_NOTEQUAL;
    case StencilCompare::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// Keep and unknown values share the default, which leaves the stencil buffer as it is.
GLenum StencilOperation(int op) {
  switch (static_cast<StencilOp>(op)) {
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    case StencilOp::IncrementSaturate: return GL_INCR;
    case StencilOp::DecrementSaturate: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::IncrementWrap: return GL_INCR_WRAP;
    case StencilOp::DecrementWrap: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

// The names are turned into ids once, on the first call of Ids, since ApplyState asks for several
// of these properties on each draw.
struct StateIds {
  PropertyId stencil = PropertyIdOf("_Stencil"), stencilComp = PropertyIdOf("_StencilComp"),
             stencilOp = PropertyIdOf("_StencilOp"), readMask = PropertyIdOf("_StencilReadMask"),
             writeMask = PropertyIdOf("_StencilWriteMask"), colorMask = PropertyIdOf("_ColorMask");
};
const StateIds& Ids() {
  static const StateIds ids;
  return ids;
}

// The block's value, else the material's.
float FloatOf(const DrawItem& d, PropertyId id, float fallback) {
  // The same v goes through both lookups, so this counts on FindFloat leaving it alone when the
  // property is not set; the fallback then comes out at the end.
  float v = fallback;
  if (d.block && d.block->FindFloat(id, v)) return v;
  d.material->Properties().FindFloat(id, v);
  return v;
}

// The per-instance values a draw of this item shows.
InstanceValues ValuesOf(const DrawItem& d, const InstanceValues& material) {
  // Prepared block values take precedence, which spares reading the block again for this draw.
  if (d.blockValues) return d.blockValues->Over(material);
  if (d.block) return InstanceValues::Of(*d.block).Over(material);
  return material;
}

// The getter is passed as a member pointer, so one function serves textures, render targets and
// texture arrays. The item's block is asked first, and the material when the block has none.
template <class T>
std::shared_ptr<T> Resource(const DrawItem& d, const char* name,
                            std::shared_ptr<T> (ShaderProperties::*get)(const std::string&) const) {
  if (d.block) {
    if (auto r = (d.block->*get)(name)) return r;
  }
  return (d.material->Properties().*get)(name);
}

}  // namespace

struct GlBackend::Impl {
  gl::Functions gl;
  std::function<void()> present;
  std::unique_ptr<GlScreenCopy> screenCopy;
  std::unordered_map<std::string, Program> programs;  // shader name + "|i" for instanced
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<const void*, GpuTexture> textures;
  std::unordered_map<const RenderTarget*, GpuTarget> targets;
  GpuTarget frame;
  GLuint instanceVbo = 0;
  size_t instanceVboBytes = 0;
  // DrawRun and DrawRecorded fill this with kInstanceFloats per instance, then DrawMerged and
  // UploadInstances read it. Nothing may refill it between the two steps.
  std::vector<float> instanceScratch;
  // A vector whose elements move when it grows or shrinks, so a reference to a run must not be
  // kept across an insertion or a sweep.
  std::vector<MergedRun> mergedRuns;
  size_t mergedBytes = 0;
  bool mergeStillRuns = true;
  SceneLighting lighting;
  CameraView view;
  glm::mat4 viewProj{1.0f};
  DrawState state;
  uint64_t frameNumber = 0;
  // This and frameNumber are raised before they are compared, so the 0 in a new Program reads as
  // not sent yet.
  uint64_t cameraNumber = 0;
  GLuint usedProgram = 0;
  GLuint boundVao = 0;
  int uploads = 0;
  // Set once EndFrame has finished a frame; until then ReadPixels refuses to read the offscreen
  // frame.
  bool frameDrawn = false;

  bool Init(std::string* error);
  ~Impl();
  bool Compile(const std::string& key, const std::string& defines, Program& out);
  // vertexLit: a lit shader worked out per vertex (flat faces of little gloss);
  // objectColor: the mesh has no vertex colours, so one colour holds per object.
  Program* ProgramFor(const std::string& shader, bool instanced, bool textured, bool merged = false,
                      bool vertexLit = false, bool objectColor = false);
  Program* ProgramOf(const DrawItem& item, bool instanced, const GpuMesh& mesh, bool vertexLit);
  // The 2D texture the item samples (0: none), uploaded when due.
  GLuint MainTextureOf(const DrawItem& item);
  GpuMesh* MeshFor(const Mesh& mesh);
  GLuint TextureFor(const std::shared_ptr<Texture>& texture);
  GLuint ArrayFor(const std::shared_ptr<TextureArray>& array);
  GpuTarget* TargetFor(const RenderTarget* target);
  bool MakeTarget(GpuTarget& t, int width, int height, bool depth);
  void FreeTarget(GpuTarget& t);
  void BindTarget(const RenderTarget* target);
  void ApplyState(const DrawItem& item);
  void Use(Program& p);
  void BindVao(GLuint vao);
  void SendValues(Program& p, const InstanceValues& values);
  void BindTextures(Program& p, const DrawItem& item);
  void UploadInstances(size_t count);
  // The run just packed into instanceScratch, drawn merged when it has been still; false: draw it instanced.
  bool DrawMerged(const DrawItem& lead, const Mesh& mesh, const GpuMesh& gpu, size_t n, bool vertexLit);
  bool BuildMerged(MergedRun& run, const Mesh& mesh, size_t n);
  void FreeMerged(MergedRun& run);
  void SweepMerged();
  void Sweep();
};

bool GlBackend::Impl::Init(std::string* error) {
  gl.GenBuffers(1, &instanceVbo);
  // Never empty: the meshes' instance attributes point into it.
  instanceScratch.assign(kInstanceFloats, 0.0f);
  UploadInstances(1);
  // The frame's copy to the window, and the one program a launch screen draws
  // with (which also proves the driver takes our shaders); every other program
  // is built when it is first drawn with.
  screenCopy = std::make_unique<GlScreenCopy>(gl);
  screenCopy->Init();
  if (!ProgramFor(shaders::kUnlit, false, false)) {
    if (error) *error = "the built-in shaders do not compile";
    return false;
  }
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  return true;
}

// Makes GL calls, so the context the names were created in must still exist and be current.
// Deleting the name 0 does nothing in GL, which covers programs that failed to compile.
GlBackend::Impl::~Impl() {
  for (auto& [key, p] : programs) gl.DeleteProgram(p.id);
  for (auto& [key, m] : meshes) {
    gl.DeleteVertexArrays(1, &m.vao);
    gl.DeleteBuffers(1, &m.vbo);
    gl.DeleteBuffers(1, &m.ibo);
  }
  for (auto& [key, t] : textures) gl.DeleteTextures(1, &t.id);
  for (auto& [key, t] : targets) FreeTarget(t);
  FreeTarget(frame);
  gl.DeleteBuffers(1, &instanceVbo);
  for (MergedRun& run : mergedRuns) FreeMerged(run);
}

bool GlBackend::Impl::Compile(const std::string& key, const std::string& defines, Program& out) {
  // GLSL wants the version line ahead of the code, and the switches must come before the first
  // #if. Both stages get the same switches, so their outputs and inputs match.
  const std::string head = "#version 330 core\n" + defines;
  std::string why;
  const GLuint p = LinkGlProgram(gl, head + kVertexSource, head + kFragmentSource, why);
  if (!p) {
    Log()->error("shader {} {}", key, why);
    return false;
  }
  out.id = p;
  auto loc = [&](const char* name) { return gl.GetUniformLocation(p, name); };
  out.model = loc("uModel");
  out.viewProj = loc("uViewProj");
  out.color = loc("uColor");
  out.mainTex = loc("uMainTex");
  out.arrayTex = loc("uArrayTex");
  out.index = loc("uIndex");
  out.lightDir = loc("uToLight");
  out.lightColor = loc("uLightColor");
  out.ambient = loc("uAmbient");
  out.glossiness = loc("uGlossiness");
  out.cameraPos = loc("uCameraPos");
  // A sampler uniform can be set only on the program in use and then keeps its value, so the units
  // are fixed once here: 0 for the 2D texture and 1 for the array, as BindTextures expects.
  // usedProgram is updated along with it, or the next Use could skip a switch that is needed.
  gl.UseProgram(p);
  usedProgram = p;
  if (out.mainTex >= 0) gl.Uniform1i(out.mainTex, 0);
  if (out.arrayTex >= 0) gl.Uniform1i(out.arrayTex, 1);
  return true;
}

Program* GlBackend::Impl::ProgramFor(const std::string& shader, bool instanced, bool textured, bool merged,
                                     bool vertexLit, bool objectColor) {
  // An array texture is always sampled.
  textured = textured || shader == shaders::kUnlitArray;
  // A merged run is keyed and defined as instanced too; the vertex source tests MERGED first, so
  // its inputs are the merged ones.
  instanced = instanced || merged;
  // Dropped for the other shaders, which would otherwise get a second, identical program under
  // another key.
  vertexLit = vertexLit && shader == shaders::kLit;
  // The key holds all that decides the defines. An instanced lit mesh without vertex colours, lit
  // per vertex, gets the shader name followed by "|i|v|c". A new switch needs its own mark here,
  // or two variants would share one program.
  const std::string key = shader + (instanced ? "|i" : "") + (textured ? "|t" : "") + (merged ? "|m" : "") +
                          (vertexLit ? "|v" : "") + (objectColor ? "|c" : "");
  auto it = programs.find(key);
  // A failed variant is found here with id 0 and answered with null, so it is neither compiled nor
  // logged again at each draw.
  if (it != programs.end()) return it->second.id ? &it->second : nullptr;
  std::string defines = instanced ? "#define INSTANCED\n" : "";
  if (merged) defines += "#define MERGED\n";
  if (textured) defines += "#define TEXTURED\n";
  if (objectColor) defines += "#define OBJECT_COLOR\n";
  if (shader == shaders::kLit) {
    defines += vertexLit ? "#define LIT_VERTEX\n" : "#define LIT\n";
  } else if (shader == shaders::kUnlitArray) {
    defines += "#define ARRAY\n";
  } else if (shader != shaders::kUnlit) {
    // With neither a lit nor an array switch defined, both sources fall to their unlit branch. The
    // warning comes once per variant, since the result is stored under the key.
    Log()->warn("unknown shader {}, drawing it unlit", shader);
  }
  Program p;
  p.textured = textured;
  Compile(key, defines, p);
  // Stored even when Compile failed. The address handed out stays good while more programs are
  // added, because an unordered_map does not move its elements when it grows.
  auto& slot = programs[key] = p;
  return slot.id ? &slot : nullptr;
}

GpuMesh* GlBackend::Impl::MeshFor(const Mesh& mesh) {
  GpuMesh& m = meshes[mesh.Id()];
  m.lastUsed = frameNumber;
  // The usual way out: an unchanged mesh costs a lookup and this comparison.
  if (m.vao && m.version == mesh.Version()) return &m;
  // A changed mesh keeps its names and gets new contents below.
  if (!m.vao) {
    gl.GenVertexArrays(1, &m.vao);
    gl.GenBuffers(1, &m.vbo);
    gl.GenBuffers(1, &m.ibo);
  }
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.Uvs();
  const auto& c = mesh.Colors();
  // Colours count only when there is one for each vertex. Otherwise the buffer gets white, which
  // leaves the object's colour as it is and lets the OBJECT_COLOR variants pass one flat colour.
  m.hasColors = c.size() == v.size() && !c.empty();
  m.flatFaces = HasFlatFaces(mesh);
  // Interleaved: position 3, normal 3, uv 2, colour 4.
  const size_t stride = 12;
  std::vector<float> data(v.size() * stride);
  for (size_t i = 0; i < v.size(); ++i) {
    float* d = &data[i * stride];
    std::memcpy(d, &v[i], sizeof(float) * 3);
    glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
    std::memcpy(d + 3, &normal, sizeof(float) * 3);
    glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0.0f);
    std::memcpy(d + 6, &t, sizeof(float) * 2);
    glm::vec4 col = m.hasColors ? c[i] : glm::vec4(1.0f);
    std::memcpy(d + 8, &col, sizeof(float) * 4);
  }
  std::vector<uint32_t> indices;
  m.submeshes.clear();
  for (size_t s = 0; s < mesh.SubmeshCount(); ++s) {
    const auto& idx = mesh.Indices(s);
    // The start is noted before the indices are added: submeshes of 30 and 12 indices become (0,
    // 30) and (30, 12) in the one index buffer.
    m.submeshes.emplace_back(indices.size(), idx.size());
    indices.insert(indices.end(), idx.begin(), idx.end());
  }
  // The order matters from here on. The vertex array records, for each attribute, the buffer bound
  // to GL_ARRAY_BUFFER when its pointer is set, and it records the element buffer bound while it
  // is itself bound. Binding it later would write these into another mesh's vertex array.
  gl.BindVertexArray(m.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei bytes = stride * sizeof(float);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(0));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(3 * sizeof(float)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(6 * sizeof(float)));
  gl.EnableVertexAttribArray(3);
  gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(8 * sizeof(float)));
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                GL_STATIC_DRAW);
  // Per-instance attributes come from the shared instance buffer; programs that
  // draw one object at a time do not read them.
  gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const GLsizei instanceStride = kInstanceFloats * sizeof(float);
  // The pointers refer to the name of instanceVbo, not to its store at the time, so
  // UploadInstances can replace the store without touching the vertex arrays. The divisor of 1
  // moves on once per instance instead of once per vertex.
  auto instanceAttribute = [&](GLuint location, GLint size, size_t firstFloat) {
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, instanceStride,
                           reinterpret_cast<void*>(firstFloat * sizeof(float)));
    gl.VertexAttribDivisor(location, 1);
  };
  // A mat4 input takes four locations, one per column: 4 to 7, starting at floats 0, 4, 8 and 12.
  for (GLuint k = 0; k < 4; ++k) instanceAttribute(4 + k, 4, k * 4);  // model
  instanceAttribute(8, 4, 16);                                         // colour
  instanceAttribute(9, 2, 20);                                         // glossiness, layer
  // Unbound so that later buffer calls cannot change this vertex array; boundVao has to follow, as
  // these binds went past BindVao.
  gl.BindVertexArray(0);
  boundVao = 0;
  m.version = mesh.Version();
  return &m;
}

GLuint GlBackend::Impl::TextureFor(const std::shared_ptr<Texture>& texture) {
  GpuTexture& t = textures[texture.get()];
  // True for a new entry and for one whose owner is gone, even if the texture now at that address
  // happens to have the same version number.
  const bool stale = t.owner.expired() || t.owner.lock().get() != texture.get();
  if (!t.id) gl.GenTextures(1, &t.id);
  // Binds on whichever unit is active, so the caller picks the unit first. It happens on a hit
  // too, because MainTextureOf's callers count on the texture being bound.
  gl.BindTexture(GL_TEXTURE_2D, t.id);
  if (stale || t.version != texture->Version()) {
    const GLint filter = texture->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->Wrap() == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Row 0 at the bottom is what GL expects, so the pixels go up as they are.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  texture->Data());
    t.version = texture->Version();
    // Held weakly: the cache does not keep the texture alive, and Sweep deletes the GL copy once
    // the owner is gone.
    t.owner = std::shared_ptr<const void>(texture, texture.get());
    texture->ClearDirty();
    ++uploads;
  }
  t.width = texture->Width();
  t.height = texture->Height();
  return t.id;
}

GLuint GlBackend::Impl::ArrayFor(const std::shared_ptr<TextureArray>& array) {
  GpuTexture& t = textures[array.get()];
  const bool stale = t.owner.expired() || t.owner.lock().get() != array.get();
  if (!t.id) gl.GenTextures(1, &t.id);
  gl.BindTexture(GL_TEXTURE_2D_ARRAY, t.id);
  if (stale || t.version != array->Version()) {
    const GLint filter = array->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // All layers are read from one pointer, so they must lie one after another in memory from
    // layer 0 on: ten layers of 64 x 64 are 10 * 64 * 64 * 4 = 163840 bytes.
    gl.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, array->Width(), array->Height(), array->Layers(), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, array->LayerData(0));
    t.version = array->Version();
    t.owner = std::shared_ptr<const void>(array, array.get());
    ++uploads;
  }
  return t.id;
}

bool GlBackend::Impl::MakeTarget(GpuTarget& t, int width, int height, bool depth) {
  // Freeing first lets the same call serve a new target and a resize. The new framebuffer stays
  // bound afterwards, so callers that were drawing elsewhere have to bind their own again.
  FreeTarget(t);
  gl.GenFramebuffers(1, &t.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl.GenTextures(1, &t.color);
  gl.BindTexture(GL_TEXTURE_2D, t.color);
  // Reserves storage without filling it; the contents are undefined until the first clear or draw.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  // Depth and stencil share one buffer, so a target made without depth has no stencil either.
  if (depth) {
    gl.GenRenderbuffers(1, &t.depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  t.width = width;
  t.height = height;
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log()->error("a {}x{} render target is not complete", width, height);
    // Leaves the target zeroed, so the next TargetFor sees no framebuffer and tries again.
    FreeTarget(t);
    return false;
  }
  return true;
}

void GlBackend::Impl::FreeTarget(GpuTarget& t) {
  if (t.fbo) gl.DeleteFramebuffers(1, &t.fbo);
  if (t.color) gl.DeleteTextures(1, &t.color);
  if (t.depth) gl.DeleteRenderbuffers(1, &t.depth);
  // With the names back at 0, freeing a second time does nothing.
  t = GpuTarget{};
}

GpuTarget* GlBackend::Impl::TargetFor(const RenderTarget* target) {
  // A null target stands for the offscreen frame, which does not exist before the first
  // BeginFrame.
  if (!target) return frame.fbo ? &frame : nullptr;
  GpuTarget& t = targets[target];
  // A new version or size means new storage, and what was drawn in the old one is lost.
  if (!t.fbo || t.version != target->Version() || t.width != target->Width() || t.height != target->Height()) {
    if (!MakeTarget(t, target->Width(), target->Height(), target->DepthBits() > 0)) return nullptr;
    t.version = target->Version();
  }
  return &t;
}

void GlBackend::Impl::BindTarget(const RenderTarget* target) {
  GpuTarget* t = TargetFor(target);
  // When the target could not be made, drawing goes to framebuffer 0, the window's own.
  gl.BindFramebuffer(GL_FRAMEBUFFER, t ? t->fbo : 0);
}

void GlBackend::Impl::ApplyState(const DrawItem& item) {
  const Material& m = *item.material;
  DrawState want;
  want.blend = m.Blend();
  want.depthWrite = m.DepthWrite();
  want.depthTest = m.DepthTest();
  want.cull = m.Cull();
  // The view flips Z, so front faces wind clockwise on screen; a mirroring
  // matrix flips that again.
  const glm::mat4& model = item.instanceMatrices ? item.instanceMatrices[0] : item.Model();
  // A scale of (-1, 1, 1) has determinant -1 and so sets counter-clockwise. An instanced draw is
  // judged by its first matrix, because winding is one setting for the whole draw: its instances
  // must all mirror or none of them.
  want.frontClockwise = glm::determinant(glm::mat3(model)) >= 0.0f;
  const StateIds& ids = Ids();
  const int comp = static_cast<int>(FloatOf(item, ids.stencilComp, 0.0f));
  // A comparison of 0, which is also the value when the property is not set, switches the test
  // off.
  want.stencil = comp > 0;
  // The mask is all or nothing: 0 closes the four channels, and any other value opens them all.
  want.colorWrite = FloatOf(item, ids.colorMask, 15.0f) != 0.0f;
  want.valid = true;

  if (!state.valid || state.blend != want.blend) {
    if (want.blend == BlendMode::Opaque) {
      gl.Disable(GL_BLEND);
    } else {
      gl.Enable(GL_BLEND);
      switch (want.blend) {
        // Adds the source colour scaled by its alpha and keeps the destination's alpha: a red of
        // 0.8 at alpha 0.5 adds 0.4.
        case BlendMode::Additive: gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case BlendMode::Premultiplied:
          gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          break;
        default: gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
      }
    }
  }
  if (!state.valid || state.depthWrite != want.depthWrite) gl.DepthMask(want.depthWrite ? GL_TRUE : GL_FALSE);
  if (!state.valid || state.depthTest != want.depthTest) {
    if (want.depthTest) {
      gl.Enable(GL_DEPTH_TEST);
      // Equal depths pass, so a surface can be drawn again over itself, as a second material pass
      // on the same geometry does.
      gl.DepthFunc(GL_LEQUAL);
    } else {
      gl.Disable(GL_DEPTH_TEST);
    }
  }
  if (!state.valid || state.cull != want.cull) {
    if (want.cull == CullMode::Off) {
      gl.Disable(GL_CULL_FACE);
    } else {
      gl.Enable(GL_CULL_FACE);
      gl.CullFace(want.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
  }
  if (!state.valid || state.frontClockwise != want.frontClockwise) gl.FrontFace(want.frontClockwise ? GL_CW : GL_CCW);
  if (!state.valid || state.colorWrite != want.colorWrite) {
    const GLboolean on = want.colorWrite ? GL_TRUE : GL_FALSE;
    gl.ColorMask(on, on, on, on);
  }
  // Reference, masks and operation are not kept in DrawState, so they are sent for each stencil
  // draw. That also means a change of them alone is not missed.
  if (want.stencil) {
    gl.Enable(GL_STENCIL_TEST);
    const GLint ref = static_cast<GLint>(FloatOf(item, ids.stencil, 0.0f));
    const GLuint readMask = static_cast<GLuint>(FloatOf(item, ids.readMask, 255.0f));
    const GLuint writeMask = static_cast<GLuint>(FloatOf(item, ids.writeMask, 255.0f));
    const GLenum pass = StencilOperation(static_cast<int>(FloatOf(item, ids.stencilOp, 0.0f)));
    gl.StencilFunc(StencilFunc(comp), ref, readMask);
    gl.StencilMask(writeMask);
    gl.StencilOp(GL_KEEP, GL_KEEP, pass);
  } else if (!state.valid || state.stencil) {
    gl.Disable(GL_STENCIL_TEST);
  }
  state = want;
}

void GlBackend::Impl::Use(Program& p) {
  if (usedProgram != p.id) {
    gl.UseProgram(p.id);
    usedProgram = p.id;
  }
  // The view's values go once to each program per camera, when it is first used there. BeginCamera
  // raises cameraNumber, which makes them due again.
  if (p.sentCamera != cameraNumber) {
    p.sentCamera = cameraNumber;
    gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    if (p.cameraPos >= 0) gl.Uniform3fv(p.cameraPos, 1, glm::value_ptr(view.position));
  }
  // Lighting changes only in BeginFrame, so once per frame and program is enough. Programs that do
  // not light have neither location and skip this.
  if (p.sentFrame != frameNumber && (p.lightDir >= 0 || p.lightColor >= 0)) {
    p.sentFrame = frameNumber;
    // The direction runs from the light, while the shaders want it towards the light, hence the
    // minus. A direction of zero length cannot be normalised, and light from straight above is
    // used instead.
    const float length = glm::length(lighting.lightDirection);
    const glm::vec3 toLight = length > 0.0f ? -lighting.lightDirection / length : glm::vec3(0, 1, 0);
    gl.Uniform3fv(p.lightDir, 1, glm::value_ptr(toLight));
    gl.Uniform4fv(p.lightColor, 1, glm::value_ptr(lighting.lightColor));
    gl.Uniform4fv(p.ambient, 1, glm::value_ptr(lighting.ambient));
  }
}

void GlBackend::Impl::BindVao(GLuint vao) {
  if (boundVao == vao) return;
  gl.BindVertexArray(vao);
  boundVao = vao;
}

void GlBackend::Impl::SendValues(Program& p, const InstanceValues& v) {
  // Uniforms keep their values in their program, so a hundred objects of one colour drawn in a row
  // with it send that colour once. The comparison is with what this program got last, not with the
  // previous draw.
  const bool all = !p.sentValues;
  p.sentValues = true;
  if (p.color >= 0 && (all || v.color != p.sentColor)) {
    gl.Uniform4fv(p.color, 1, glm::value_ptr(v.color));
    p.sentColor = v.color;
  }
  if (p.glossiness >= 0 && (all || v.glossiness != p.sentGlossiness)) {
    gl.Uniform1f(p.glossiness, v.glossiness);
    p.sentGlossiness = v.glossiness;
  }
  if (p.index >= 0 && (all || v.index != p.sentIndex)) {
    gl.Uniform1f(p.index, v.index);
    p.sentIndex = v.index;
  }
}

GLuint GlBackend::Impl::MainTextureOf(const DrawItem& item) {
  if (auto texture = Resource<Texture>(item, "_MainTex", &ShaderProperties::GetTexture)) {
    // Unit 0 is made active before TextureFor, which binds and may upload on the active unit.
    gl.ActiveTexture(GL_TEXTURE0);
    return TextureFor(texture);
  }
  if (auto target = Resource<RenderTarget>(item, "_MainTex", &ShaderProperties::GetTargetTexture)) {
    // Never the target being drawn into.
    if (target.get() == view.target) return 0;
    // A target sampled before anything was drawn into it is created here, with undefined contents.
    GpuTarget* t = TargetFor(target.get());
    BindTarget(view.target);  // a new target's set-up binds it
    // Unlike the branch above, this returns a name without binding it; BindTextures does the
    // binding.
    return t ? t->color : 0;
  }
  return 0;
}

Program* GlBackend::Impl::ProgramOf(const DrawItem& item, bool instanced, const GpuMesh& mesh, bool vertexLit) {
  const std::string& shader = item.material->Shader();
  // Whether the variant samples a texture depends on there being one now, so a material without a
  // texture gets the program that carries no uvs. The array shader skips the question, as it reads
  // its own texture. Because the lookup can upload textures or set up a target, this comes before
  // the draw's state is applied.
  return ProgramFor(shader, instanced, shader != shaders::kUnlitArray && MainTextureOf(item) != 0, false, vertexLit,
                    !mesh.hasColors);
}

void GlBackend::Impl::BindTextures(Program& p, const DrawItem& item) {
  if (p.mainTex >= 0 && p.textured) {
    const GLuint tex = MainTextureOf(item);
    gl.ActiveTexture(GL_TEXTURE0);
    // Needed for a render target, whose name comes back unbound; for a plain texture it repeats a
    // bind.
    gl.BindTexture(GL_TEXTURE_2D, tex);
  }
  if (p.arrayTex >= 0) {
    if (auto array = Resource<TextureArray>(item, "_MainTexArray", &ShaderProperties::GetTextureArray)) {
      gl.ActiveTexture(GL_TEXTURE1);
      ArrayFor(array);
      // Goes back to unit 0, so that binds which do not choose a unit leave the array's unit
      // alone.
      gl.ActiveTexture(GL_TEXTURE0);
    }
  }
}

void GlBackend::Impl::UploadInstances(size_t count) {
  // A hundred instances take 100 * 24 * 4 = 9600 bytes.
  const size_t bytes = count * kInstanceFloats * sizeof(float);
  gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // A fresh store each time (the driver may still read the last one); it only grows.
  instanceVboBytes = std::max(instanceVboBytes, bytes);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceVboBytes), nullptr, GL_STREAM_DRAW);
  // Fills just the part in use; a store grown for a larger run keeps its size, and the rest is not
  // read.
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceScratch.data());
}

void GlBackend::Impl::FreeMerged(MergedRun& run) {
  if (run.vao) gl.DeleteVertexArrays(1, &run.vao);
  if (run.vbo) gl.DeleteBuffers(1, &run.vbo);
  if (run.ibo) gl.DeleteBuffers(1, &run.ibo);
  // GL unbinds a vertex array when it is deleted and may give its name out again, so a remembered
  // name could make BindVao skip a bind that is needed.
  if (boundVao == run.vao) boundVao = 0;
  // Taken off before bytes is cleared, so a second call for the same run takes off nothing.
  mergedBytes -= run.bytes;
  run.vao = run.vbo = run.ibo = 0;
  run.bytes = 0;
  run.indexCount = 0;
}

bool GlBackend::Impl::BuildMerged(MergedRun& run, const Mesh& mesh, size_t n) {
  const auto& positions = mesh.Vertices();
  const auto& normals = mesh.Normals();
  const auto& colors = mesh.Colors();
  const bool hasColors = colors.size() == positions.size() && !colors.empty();
  const auto& indices = mesh.Indices(static_cast<size_t>(run.submesh));
  const size_t vertices = positions.size();
  // For 100 copies of a mesh with 24 vertices and 36 indices this is 100 * (24 * 48 + 36 * 4) =
  // 129600 bytes.
  const size_t bytes = n * (vertices * kMergedFloats * sizeof(float) + indices.size() * sizeof(uint32_t));
  // The merged indices are 32 bits wide, so the vertices of all the copies together must be
  // countable in that range.
  if (vertices == 0 || indices.empty() || n * vertices > UINT32_MAX) return false;
  // Refused before anything is allocated. The run is then drawn instanced and asks again at its
  // next draw, so it gets its buffers once others have given theirs back.
  if (mergedBytes + bytes > kMergedBudgetBytes) return false;
  std::vector<float> data(n * vertices * kMergedFloats);
  std::vector<uint32_t> merged(n * indices.size());
  for (size_t i = 0; i < n; ++i) {
    // The layout is the one DrawRun packs: floats 0 to 15 the model, 16 to 19 the colour, 20 the
    // glossiness, 21 the layer.
    const float* in = &run.instances[i * kInstanceFloats];
    const glm::mat4 model = glm::make_mat4(in);
    const glm::mat3 normalMatrix = NormalMatrixOf(model);
    const glm::vec4 color = glm::make_vec4(in + 16);
    float* out = &data[i * vertices * kMergedFloats];
    for (size_t v = 0; v < vertices; ++v, out += kMergedFloats) {
      // Vertices are stored in world space because the merged program uses an identity model; a
      // run that moves therefore has to be built again.
      const glm::vec4 world = model * glm::vec4(positions[v], 1.0f);
      const glm::vec3 normal = normalMatrix * (v < normals.size() ? normals[v] : glm::vec3(0, 1, 0));
      const glm::vec4 c = color * (hasColors ? colors[v] : glm::vec4(1.0f));
      std::memcpy(out, glm::value_ptr(world), sizeof(float) * 3);
      std::memcpy(out + 3, glm::value_ptr(normal), sizeof(float) * 3);
      std::memcpy(out + 6, glm::value_ptr(c), sizeof(float) * 4);
      // Repeated on each vertex of the copy, since a merged draw has no per-instance input left to
      // carry these two.
      out[10] = in[20];
      out[11] = in[21];
    }
    const auto base = static_cast<uint32_t>(i * vertices);
    uint32_t* idx = &merged[i * indices.size()];
    // Shifts the indices to the copy's own vertices: with 24 vertices per copy, index 5 of copy 2
    // becomes 48 + 5 = 53.
    for (size_t k = 0; k < indices.size(); ++k) idx[k] = base + indices[k];
  }
  gl.GenVertexArrays(1, &run.vao);
  gl.GenBuffers(1, &run.vbo);
  gl.GenBuffers(1, &run.ibo);
  gl.BindVertexArray(run.vao);
  // Recorded by hand, as the bind above did not go through BindVao.
  boundVao = run.vao;
  gl.BindBuffer(GL_ARRAY_BUFFER, run.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei stride = kMergedFloats * sizeof(float);
  auto attribute = [&](GLuint location, GLint size, size_t firstFloat) {
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(firstFloat * sizeof(float)));
  };
  // These locations are those of the vertex source's MERGED branch. Location 2, the uv, is left
  // out: DrawRun sends only untextured runs this way.
  attribute(0, 3, 0);
  attribute(1, 3, 3);
  attribute(3, 4, 6);
  attribute(9, 2, 10);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, run.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(merged.size() * sizeof(uint32_t)), merged.data(),
                GL_STATIC_DRAW);
  run.indexCount = static_cast<GLsizei>(merged.size());
  run.bytes = bytes;
  mergedBytes += bytes;
  return true;
}

bool GlBackend::Impl::DrawMerged(const DrawItem& lead, const Mesh& mesh, const GpuMesh& gpu, size_t n,
                                 bool vertexLit) {
  if (!mergeStillRuns || n < kMergeAtLeast) return false;
  const float* packed = instanceScratch.data();
  const size_t floats = n * kInstanceFloats;
  // A run is recognised by its first object, mesh, submesh, material and length. One more or one
  // fewer item makes it a new run, and the old record is left for SweepMerged.
  auto it = std::find_if(mergedRuns.begin(), mergedRuns.end(), [&](const MergedRun& r) {
    return r.leadObject == lead.object && r.mesh == mesh.Id() && r.submesh == lead.submesh &&
           r.material == lead.material && r.count == n;
  });
  if (it == mergedRuns.end()) {
    MergedRun run;
    run.leadObject = lead.object;
    run.mesh = mesh.Id();
    run.submesh = lead.submesh;
    run.material = lead.material;
    run.count = n;
    mergedRuns.push_back(std::move(run));
    it = mergedRuns.end() - 1;
  }
  MergedRun& run = *it;
  // The floats are compared byte by byte, so any change of matrix, colour, glossiness or layer in
  // any item ends the stillness. A record just added has no floats yet and counts as changed.
  const bool same = run.meshVersion == mesh.Version() && run.instances.size() == floats &&
                    std::memcmp(run.instances.data(), packed, floats * sizeof(float)) == 0;
  if (!same) {
    // The old buffers go at once, as they show the previous positions; this draw and the next ones
    // are instanced until the run is still again.
    FreeMerged(run);
    run.instances.assign(packed, packed + floats);
    run.meshVersion = mesh.Version();
    run.stillFrames = 0;
  } else if (run.lastFrame != frameNumber) {
    // Counted once per frame, so several cameras drawing the same run do not make it look still
    // sooner.
    ++run.stillFrames;
  }
  run.lastFrame = frameNumber;
  // A run first seen in frame 10 has a count of 0 there, 1 in frame 11 and 2 in frame 12, which is
  // the first frame drawn merged.
  if (run.stillFrames < kStillFrames) return false;
  if (!run.vao && !BuildMerged(run, mesh, n)) return false;
  Program* p = ProgramFor(lead.material->Shader(), true, false, true, vertexLit, !gpu.hasColors);
  // A false answer anywhere in this method comes before a draw is issued, so the caller can go on
  // to the instanced path without drawing the run twice.
  if (!p) return false;
  ApplyState(lead);
  Use(*p);
  BindTextures(*p, lead);
  BindVao(run.vao);
  gl.DrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT, nullptr);
  return true;
}

void GlBackend::Impl::SweepMerged() {
  // Runs not drawn for a while give their buffers back.
  for (auto it = mergedRuns.begin(); it != mergedRuns.end();) {
    if (frameNumber - it->lastFrame > kMergedIdleFrames) {
      FreeMerged(*it);
      it = mergedRuns.erase(it);
    } else {
      ++it;
    }
  }
}

void GlBackend::Impl::Sweep() {
  // Meshes not drawn for a while give their buffers back; textures whose owner is gone too.
  boundVao = 0;  // a freed name may come back for another mesh
  for (auto it = meshes.begin(); it != meshes.end();) {
    // Checked in frames that are multiples of 120: a mesh last drawn in frame 100 has waited 500
    // frames at 600 and is freed at 720.
    if (frameNumber - it->second.lastUsed > 600) {
      gl.DeleteVertexArrays(1, &it->second.vao);
      gl.DeleteBuffers(1, &it->second.vbo);
      gl.DeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    // Asks only whether the owner still exists; a live texture keeps its GL copy however long it
    // goes undrawn.
    if (it->second.owner.expired()) {
      gl.DeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

std::unique_ptr<GlBackend> GlBackend::Create(gl::ProcLoader loader, std::function<void()> present,
                                             std::string* error) {
  auto impl = std::make_unique<Impl>();
  const char* missing = nullptr;
  if (!gl::Load(impl->gl, loader, &missing)) {
    if (error) *error = std::string("OpenGL entry point missing: ") + (missing ? missing : "?");
    return nullptr;
  }
  impl->present = std::move(present);
  if (!impl->Init(error)) return nullptr;
  std::unique_ptr<GlBackend> backend(new GlBackend(std::move(impl)));
  auto* version = reinterpret_cast<const char*>(backend->impl_->gl.GetString(GL_VERSION));
  auto* renderer = reinterpret_cast<const char*>(backend->impl_->gl.GetString(GL_RENDERER));
  backend->driver_ = renderer ? renderer : "";
  Log()->info("OpenGL {} on {}", version ? version : "?", backend->driver_);
  return backend;
}

GlBackend::GlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here and not in the header because destroying the unique_ptr needs the complete Impl.
GlBackend::~GlBackend() = default;

int GlBackend::TextureUploads() const { return impl_->uploads; }

void GlBackend::SetMergingStillRuns(bool on) {
  Impl& d = *impl_;
  d.mergeStillRuns = on;
  if (!on) {
    for (MergedRun& run : d.mergedRuns) d.FreeMerged(run);
    // The records go along with their buffers, so after switching on again each run has to prove
    // itself still from the start.
    d.mergedRuns.clear();
  }
}

void GlBackend::BeginFrame(glm::ivec2 screenSize, const SceneLighting& lighting) {
  Impl& d = *impl_;
  // A new number makes the lighting due again in each program and moves the ages the sweeps work
  // with.
  ++d.frameNumber;
  d.lighting = lighting;
  if (d.frame.width != screenSize.x || d.frame.height != screenSize.y || !d.frame.fbo) {
    d.MakeTarget(d.frame, screenSize.x, screenSize.y, true);
  }
  // Other code may have used the context between frames, so the first draw sends its whole state.
  d.state.valid = false;
}

void GlBackend::BeginCamera(const CameraView& view) {
  Impl& d = *impl_;
  // Stored before any draw, because MainTextureOf compares with view.target and returns to it
  // after setting up another target.
  d.view = view;
  d.viewProj = view.projection * view.view;
  ++d.cameraNumber;
  d.BindTarget(view.target);
  d.gl.Viewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  if (view.clear != ClearFlags::Nothing) {
    // A clear ignores the viewport but obeys the scissor rectangle; without it, a camera with a
    // small viewport would wipe the whole target.
    d.gl.Enable(GL_SCISSOR_TEST);
    d.gl.Scissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    // Clears also obey the write masks, so whatever the last draw closed has to be opened first.
    // As this goes past ApplyState, state is marked invalid afterwards.
    d.gl.DepthMask(GL_TRUE);
    d.gl.StencilMask(0xFF);
    d.gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Depth and stencil are cleared for any kind of clear; the colour is added only for a solid
    // background, which lets a later camera draw over an earlier one's picture.
    GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (view.clear == ClearFlags::SolidColor) {
      d.gl.ClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    d.gl.ClearDepth(1.0);
    d.gl.ClearStencil(0);
    d.gl.Clear(bits);
    d.gl.Disable(GL_SCISSOR_TEST);
    d.state.valid = false;
  }
}

void GlBackend::Draw(const DrawItem& item) {
  Impl& d = *impl_;
  if (!item.mesh || !item.material) return;
  if (item.instanceMatrices && item.instanceCount > 0) {
    DrawRecorded(item);
    return;
  }
  GpuMesh* m = d.MeshFor(*item.mesh);
  if (item.submesh < 0 || static_cast<size_t>(item.submesh) >= m->submeshes.size()) return;
  const auto [first, count] = m->submeshes[item.submesh];
  if (count == 0) return;
  const InstanceValues values = ValuesOf(item, InstanceValues::Of(item.material->Properties()));
  // Lighting per vertex is decided with the glossiness this item ends up with, so a block can move
  // an object from one variant to the other.
  Program* p = d.ProgramOf(item, false, *m, LitPerVertex(*m, values.glossiness));
  if (!p) return;

  d.ApplyState(item);
  // Uniform calls act on the program in use, so Use has to come before the matrix and the values.
  d.Use(*p);
  d.gl.UniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(item.Model()));
  d.SendValues(*p, values);
  d.BindTextures(*p, item);
  d.BindVao(m->vao);
  // The last argument is a byte offset into the index buffer: a submesh that starts at index 30
  // begins at byte 120.
  d.gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(first * sizeof(uint32_t)));
}

int GlBackend::DrawRun(const DrawItem* items, size_t n) {
  Impl& d = *impl_;
  if (n == 0) return 0;
  // One item goes through Draw and its uniforms, which leaves the instance buffer alone.
  if (n == 1) {
    Draw(items[0]);
    return 1;
  }
  const DrawItem& lead = items[0];
  if (!lead.mesh || !lead.material) return 0;
  GpuMesh* m = d.MeshFor(*lead.mesh);
  if (lead.submesh < 0 || static_cast<size_t>(lead.submesh) >= m->submeshes.size()) return 0;
  const auto [first, count] = m->submeshes[lead.submesh];
  if (count == 0) return 0;

  // Everything but the per-instance values is the same along a run.
  const InstanceValues material = InstanceValues::Of(lead.material->Properties());
  d.instanceScratch.resize(n * kInstanceFloats);
  float glossiest = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const DrawItem& item = items[i];
    float* out = &d.instanceScratch[i * kInstanceFloats];
    const InstanceValues v = ValuesOf(item, material);
    // One program draws the whole run, so its glossiest item decides: with values of 0.1 and 0.5,
    // both are lit per pixel.
    glossiest = std::max(glossiest, v.glossiness);
    std::memcpy(out, glm::value_ptr(item.Model()), sizeof(float) * 16);
    std::memcpy(out + 16, glm::value_ptr(v.color), sizeof(float) * 4);
    out[20] = v.glossiness;
    out[21] = v.index;
    out[22] = out[23] = 0.0f;  // compared from frame to frame
  }
  const bool vertexLit = LitPerVertex(*m, glossiest);
  Program* p = d.ProgramOf(lead, true, *m, vertexLit);
  if (!p) return 0;
  // Textured runs stay instanced, as merged vertices carry no uv. DrawMerged reads the floats
  // packed above, and when it declines, the same floats are uploaded below.
  if (!p->textured && d.DrawMerged(lead, *lead.mesh, *m, n, vertexLit)) return 1;
  d.ApplyState(lead);
  d.Use(*p);
  d.BindTextures(*p, lead);
  d.UploadInstances(n);
  d.BindVao(m->vao);
  d.gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(first * sizeof(uint32_t)), static_cast<GLsizei>(n));
  return 1;
}

// A command buffer's instanced draw: matrices from the command, colours from
// the block's "_Color" array times the material's colour.
void GlBackend::DrawRecorded(const DrawItem& item) {
  Impl& d = *impl_;
  GpuMesh* m = d.MeshFor(*item.mesh);
  if (item.submesh < 0 || static_cast<size_t>(item.submesh) >= m->submeshes.size()) return;
  const auto [first, count] = m->submeshes[item.submesh];
  if (count == 0) return;
  const InstanceValues v = ValuesOf(item, InstanceValues::Of(item.material->Properties()));
  Program* p = d.ProgramOf(item, true, *m, LitPerVertex(*m, v.glossiness));
  if (!p) return;
  // Taken from the material alone, so a single colour in the block does not multiply with the
  // block's array.
  const glm::vec4 materialColor = InstanceValues::Of(item.material->Properties()).color;
  const std::vector<glm::vec4>* colors = item.block ? item.block->GetVectorArray("_Color") : nullptr;
  const auto n = static_cast<size_t>(item.instanceCount);
  d.instanceScratch.resize(n * kInstanceFloats);
  for (size_t i = 0; i < n; ++i) {
    float* out = &d.instanceScratch[i * kInstanceFloats];
    // Instances beyond the end of the array are drawn in the material's colour: with 3 colours for
    // 5 instances, that is the last two.
    const glm::vec4 c = materialColor * ((colors && i < colors->size()) ? (*colors)[i] : glm::vec4(1.0f));
    std::memcpy(out, glm::value_ptr(item.instanceMatrices[i]), sizeof(float) * 16);
    std::memcpy(out + 16, glm::value_ptr(c), sizeof(float) * 4);
    // Glossiness and layer are the same for all instances of a recorded draw; only colour and
    // matrix vary.
    out[20] = v.glossiness;
    out[21] = v.index;
    out[22] = out[23] = 0.0f;
  }
  d.ApplyState(item);
  d.Use(*p);
  d.BindTextures(*p, item);
  d.UploadInstances(n);
  d.BindVao(m->vao);
  d.gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(first * sizeof(uint32_t)), item.instanceCount);
}

void GlBackend::EndFrame() {
  Impl& d = *impl_;
  if (d.frame.fbo) {
    d.screenCopy->Copy(d.frame.color, d.frame.fbo, d.frame.width, d.frame.height, 0);
    // The copy draws with a program and settings of its own, so the mirrors no longer hold and the
    // next draw must set everything again.
    d.usedProgram = 0;
    d.boundVao = 0;
    d.state.valid = false;
    d.frameDrawn = true;
  }
  if (d.present) d.present();
  // Sweeping comes after the frame's draws, when no reference to a run or a mesh entry is in use
  // any more.
  d.SweepMerged();
  if (d.frameNumber % 120 == 0) d.Sweep();
}

void GlBackend::ClearTarget(RenderTarget* target, const glm::vec4& color) {
  Impl& d = *impl_;
  GpuTarget* t = d.TargetFor(target);
  if (!t) return;
  // The target stays bound and the viewport covers all of it, so a clear belongs before
  // BeginCamera and not between it and its draws.
  d.gl.BindFramebuffer(GL_FRAMEBUFFER, t->fbo);
  d.gl.Viewport(0, 0, t->width, t->height);
  d.gl.DepthMask(GL_TRUE);
  d.gl.StencilMask(0xFF);
  d.gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  d.gl.ClearColor(color.r, color.g, color.b, color.a);
  d.gl.ClearDepth(1.0);
  d.gl.ClearStencil(0);
  d.gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  d.state.valid = false;
}

bool GlBackend::ReadPixels(RenderTarget* target, int& width, int& height, std::vector<uint8_t>& rgba) {
  Impl& d = *impl_;
  GpuTarget* t = d.TargetFor(target);
  // A render target can be read at any time, the frame only after an EndFrame.
  if (!t || (!target && !d.frameDrawn)) return false;
  width = t->width;
  height = t->height;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  d.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
  d.gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // Unbinds for reading and drawing alike; the next BeginCamera binds its target again.
  d.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL delivers the bottom row first and the result starts at the top: with a height of 3,
    // output row 0 takes row 2.
    std::memcpy(&rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  }
  return true;
}

void GlBackend::ReleaseTarget(const RenderTarget* target) {
  Impl& d = *impl_;
  // The table is keyed by address, so this has to be called while the target's address is still
  // its own. An entry left behind would keep its GL objects, and a new target at the same address
  // with equal version and size would take them over.
  auto it = d.targets.find(target);
  if (it == d.targets.end()) return;
  d.FreeTarget(it->second);
  d.targets.erase(it);
}

}  // namespace eng
