#pragma once
// Named shader values: floats, vectors (colours are vectors), matrices, float and
// vector arrays and textures. Materials hold one set; property blocks hold the
// per-renderer overrides.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Texture;
class TextureArray;
class RenderTarget;

class ShaderProperties {
 public:
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  void SetInt(const std::string& name, int value) { floats_[name] = static_cast<float>(value); }
  void SetVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }
  void SetColor(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }
  void SetMatrix(const std::string& name, const glm::mat4& value) { matrices_[name] = value; }
  void SetFloatArray(const std::string& name, std::vector<float> values) { floatArrays_[name] = std::move(values); }
  void SetVectorArray(const std::string& name, std::vector<glm::vec4> values) {
    vectorArrays_[name] = std::move(values);
  }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { textures_[name] = std::move(texture); }
  void SetTextureArray(const std::string& name, std::shared_ptr<TextureArray> array) {
    textureArrays_[name] = std::move(array);
  }
  // A render target sampled as a texture (a camera drawing into an image).
  void SetTargetTexture(const std::string& name, std::shared_ptr<RenderTarget> target) {
    targets_[name] = std::move(target);
  }

  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  bool HasVector(const std::string& name) const { return vectors_.count(name) != 0; }
  bool HasColor(const std::string& name) const { return HasVector(name); }
  bool HasMatrix(const std::string& name) const { return matrices_.count(name) != 0; }
  bool HasFloatArray(const std::string& name) const { return floatArrays_.count(name) != 0; }
  bool HasVectorArray(const std::string& name) const { return vectorArrays_.count(name) != 0; }
  bool HasTexture(const std::string& name) const { return textures_.count(name) != 0; }
  bool HasTextureArray(const std::string& name) const { return textureArrays_.count(name) != 0; }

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

  void Clear();
  bool IsEmpty() const;
  // Copies every value of other over this one's.
  void MergeFrom(const ShaderProperties& other);

  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, glm::vec4>& Vectors() const { return vectors_; }
  const std::map<std::string, glm::mat4>& Matrices() const { return matrices_; }
  const std::map<std::string, std::vector<float>>& FloatArrays() const { return floatArrays_; }
  const std::map<std::string, std::vector<glm::vec4>>& VectorArrays() const { return vectorArrays_; }
  const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }
  const std::map<std::string, std::shared_ptr<TextureArray>>& TextureArrays() const { return textureArrays_; }
  const std::map<std::string, std::shared_ptr<RenderTarget>>& TargetTextures() const { return targets_; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> vectors_;
  std::map<std::string, glm::mat4> matrices_;
  std::map<std::string, std::vector<float>> floatArrays_;
  std::map<std::string, std::vector<glm::vec4>> vectorArrays_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::shared_ptr<TextureArray>> textureArrays_;
  std::map<std::string, std::shared_ptr<RenderTarget>> targets_;
};

// Per-renderer overrides of material values. A renderer copies the block when it
// is applied, so one block can be rewritten and applied to many renderers.
class PropertyBlock : public ShaderProperties {};

}  // namespace eng
