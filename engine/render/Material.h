#pragma once
// A material: which of our shaders draws a mesh, its named values, and the fixed
// state it draws with (queue, blending, depth, culling). Stencil state is read from
// the values "_Stencil", "_StencilComp", "_StencilOp", "_StencilReadMask" and
// "_StencilWriteMask" so that interface images can set it like any other value.
#include <memory>
#include <string>

#include "engine/render/ShaderProperties.h"

namespace eng {

// Shaders the backends know.
namespace shaders {
inline constexpr const char* kLit = "Lit";          // beads and pegs: ambient + one directional light
inline constexpr const char* kUnlit = "Unlit";      // overlays, interface, capture copies
inline constexpr const char* kUnlitArray = "UnlitArray";  // one layer ("_Index") of "_MainTexArray"
}  // namespace shaders

namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
// From here on draws are sorted back to front and by sorting order.
inline constexpr int kFirstTransparent = 2500;
}  // namespace render_queue

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };
// Values of "_StencilComp" (as the interface layer writes them).
enum class StencilCompare { Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5,
                            NotEqual = 6, GreaterEqual = 7, Always = 8 };
// Values of "_StencilOp".
enum class StencilOp { Keep = 0, Zero = 1, Replace = 2, IncrementSaturate = 3, DecrementSaturate = 4,
                       Invert = 5, IncrementWrap = 6, DecrementWrap = 7 };

class Material {
 public:
  explicit Material(std::string shader = shaders::kLit, std::string name = {});
  // A copy with its own values (materials are shared; a copy can be changed alone).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) {
    renderQueue_ = queue;
    ++queueEdits_;
  }
  // Grows with every change of any material's queue: draw order kept between
  // frames is worked out again then.
  static uint64_t QueueEdits() { return queueEdits_; }
  bool IsTransparent() const { return renderQueue_ >= render_queue::kFirstTransparent; }
  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode blend) { blend_ = blend; }
  bool DepthWrite() const { return depthWrite_; }
  void SetDepthWrite(bool on) { depthWrite_ = on; }
  bool DepthTest() const { return depthTest_; }
  void SetDepthTest(bool on) { depthTest_ = on; }
  CullMode Cull() const { return cull_; }
  void SetCull(CullMode cull) { cull_ = cull; }
  // Shorthand for an alpha-blended material in the transparent queue without depth writes.
  void MakeTransparent();

  ShaderProperties& Properties() { return properties_; }
  const ShaderProperties& Properties() const { return properties_; }

  void SetFloat(const std::string& name, float value) { properties_.SetFloat(name, value); }
  void SetInt(const std::string& name, int value) { properties_.SetInt(name, value); }
  void SetVector(const std::string& name, const glm::vec4& value) { properties_.SetVector(name, value); }
  void SetColor(const std::string& name, const glm::vec4& value) { properties_.SetColor(name, value); }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    properties_.SetTexture(name, std::move(texture));
  }
  float GetFloat(const std::string& name, float fallback = 0.0f) const { return properties_.GetFloat(name, fallback); }
  glm::vec4 GetVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const {
    return properties_.GetVector(name, fallback);
  }
  glm::vec4 GetColor(const std::string& name, const glm::vec4& fallback = glm::vec4(1.0f)) const {
    return properties_.GetColor(name, fallback);
  }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const { return properties_.GetTexture(name); }
  bool HasProperty(const std::string& name) const;

  // "_Color", white when unset.
  glm::vec4 Color() const { return GetColor("_Color"); }
  void SetColor(const glm::vec4& color) { SetColor("_Color", color); }

 private:
  std::string shader_;
  std::string name_;
  int renderQueue_ = render_queue::kGeometry;
  BlendMode blend_ = BlendMode::Opaque;
  bool depthWrite_ = true;
  bool depthTest_ = true;
  CullMode cull_ = CullMode::Back;
  ShaderProperties properties_;
  static inline uint64_t queueEdits_ = 0;
};

}  // namespace eng
