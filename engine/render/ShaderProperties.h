#pragma once
// Named shader values: floats, vectors (colours are vectors), matrices, float and
// vector arrays and textures. Materials hold one set; property blocks hold the
// per-renderer overrides. Floats and vectors, what nearly every block holds,
// sit in one small sorted list keyed by interned names (a board has a block per
// bead); the rarer kinds live in maps allocated only when used.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Texture;
class TextureArray;
class RenderTarget;

// A value's name as a small number: the same text always gives the same id.
// Hot paths look values up by id instead of by text.
using PropertyId = uint32_t;
PropertyId PropertyIdOf(std::string_view name);

class ShaderProperties {
 public:
  ShaderProperties() = default;
  ShaderProperties(const ShaderProperties& other);
  ShaderProperties& operator=(const ShaderProperties& other);
  ShaderProperties(ShaderProperties&& other) noexcept;
  ShaderProperties& operator=(ShaderProperties&& other) noexcept;
  ~ShaderProperties();

  void SetFloat(const std::string& name, float value) { SetScalar(PropertyIdOf(name), false, glm::vec4(value, 0, 0, 0)); }
  void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetVector(const std::string& name, const glm::vec4& value) { SetScalar(PropertyIdOf(name), true, value); }
  void SetColor(const std::string& name, const glm::vec4& value) { SetVector(name, value); }
  // By id, for callers that set one name on many blocks.
  void SetVectorById(PropertyId id, const glm::vec4& value) { SetScalar(id, true, value); }
  void SetFloatById(PropertyId id, float value) { SetScalar(id, false, glm::vec4(value, 0, 0, 0)); }
  void SetMatrix(const std::string& name, const glm::mat4& value);
  void SetFloatArray(const std::string& name, std::vector<float> values);
  void SetVectorArray(const std::string& name, std::vector<glm::vec4> values);
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  void SetTextureArray(const std::string& name, std::shared_ptr<TextureArray> array);
  // A render target sampled as a texture (a camera drawing into an image).
  void SetTargetTexture(const std::string& name, std::shared_ptr<RenderTarget> target);

  bool HasFloat(const std::string& name) const { return FindScalar(PropertyIdOf(name), false) != nullptr; }
  bool HasVector(const std::string& name) const { return FindScalar(PropertyIdOf(name), true) != nullptr; }
  bool HasColor(const std::string& name) const { return HasVector(name); }
  bool HasMatrix(const std::string& name) const;
  bool HasFloatArray(const std::string& name) const { return GetFloatArray(name) != nullptr; }
  bool HasVectorArray(const std::string& name) const { return GetVectorArray(name) != nullptr; }
  bool HasTexture(const std::string& name) const;
  bool HasTextureArray(const std::string& name) const;

  // The value, or fallback when it is not set.
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  int GetInt(const std::string& name, int fallback = 0) const;
  glm::vec4 GetVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
  glm::vec4 GetColor(const std::string& name, const glm::vec4& fallback = glm::vec4(1.0f)) const {
    return GetVector(name, fallback);
  }
  glm::mat4 GetMatrix(const std::string& name, const glm::mat4& fallback = glm::mat4(1.0f)) const;
  const std::vector<float>* GetFloatArray(const std::string& name) const;
  const std::vector<glm::vec4>* GetVectorArray(const std::string& name) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  std::shared_ptr<TextureArray> GetTextureArray(const std::string& name) const;
  std::shared_ptr<RenderTarget> GetTargetTexture(const std::string& name) const;

  // By id: true and the value when it is set.
  bool FindFloat(PropertyId id, float& out) const;
  bool FindVector(PropertyId id, glm::vec4& out) const;

  void Clear();
  bool IsEmpty() const { return scalars_.empty() && !extras_; }
  // Copies every value of other over this one's.
  void MergeFrom(const ShaderProperties& other);
  // Becomes first's values and those of second that first does not set, in
  // one allocation of the exact size (a board merges a block per bead).
  void AssignUnion(const ShaderProperties& first, const ShaderProperties& second);
  // The same names with the same values (textures by identity).
  bool SameValues(const ShaderProperties& other) const;
  // Whether every float and vector other sets is set here too and other sets
  // nothing else: AssignUnion(*this, other) would then change nothing.
  bool SetsEveryScalarOf(const ShaderProperties& other) const;
  // Whether any matrix, array, texture, texture array or target texture is set.
  bool HasResources() const { return extras_ != nullptr; }
  // Visits every float (vector false, the value in x) and vector.
  template <class F>
  void ForEachScalar(F&& visit) const {
    for (const Scalar& s : scalars_) visit(s.id, s.isVector != 0, s.value);
  }

  using TextureMap = std::map<std::string, std::shared_ptr<Texture>>;
  using TextureArrayMap = std::map<std::string, std::shared_ptr<TextureArray>>;
  using TargetMap = std::map<std::string, std::shared_ptr<RenderTarget>>;
  const TextureMap& Textures() const;
  const TextureArrayMap& TextureArrays() const;
  const TargetMap& TargetTextures() const;

 private:
  struct Scalar {
    PropertyId id;
    uint32_t isVector;
    glm::vec4 value;
  };
  struct Extras;
  struct ExtrasDeleter {
    void operator()(Extras* extras) const;
  };
  void SetScalar(PropertyId id, bool isVector, const glm::vec4& value);
  const Scalar* FindScalar(PropertyId id, bool isVector) const;
  Extras& MakeExtras();
  void DropExtrasIfEmpty();

  std::vector<Scalar> scalars_;  // sorted by id, then kind
  std::unique_ptr<Extras, ExtrasDeleter> extras_;
};

// Per-renderer overrides of material values. A renderer copies the block when it
// is applied, so one block can be rewritten and applied to many renderers.
class PropertyBlock : public ShaderProperties {};

}  // namespace eng
