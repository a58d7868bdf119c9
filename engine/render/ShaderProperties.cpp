#include "engine/render/ShaderProperties.h"

#include <cmath>

namespace eng {
namespace {

template <class M, class T>
T Lookup(const M& map, const std::string& name, const T& fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

template <class M>
auto Pointer(const M& map, const std::string& name) -> const typename M::mapped_type* {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

template <class M>
void Overlay(M& into, const M& from) {
  for (const auto& [name, value] : from) into[name] = value;
}

}  // namespace

float ShaderProperties::GetFloat(const std::string& name, float fallback) const {
  return Lookup(floats_, name, fallback);
}

int ShaderProperties::GetInt(const std::string& name, int fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : static_cast<int>(std::lround(it->second));
}

glm::vec4 ShaderProperties::GetVector(const std::string& name, const glm::vec4& fallback) const {
  return Lookup(vectors_, name, fallback);
}

glm::mat4 ShaderProperties::GetMatrix(const std::string& name, const glm::mat4& fallback) const {
  return Lookup(matrices_, name, fallback);
}

const std::vector<float>* ShaderProperties::GetFloatArray(const std::string& name) const {
  return Pointer(floatArrays_, name);
}

const std::vector<glm::vec4>* ShaderProperties::GetVectorArray(const std::string& name) const {
  return Pointer(vectorArrays_, name);
}

std::shared_ptr<Texture> ShaderProperties::GetTexture(const std::string& name) const {
  return Lookup(textures_, name, std::shared_ptr<Texture>());
}

std::shared_ptr<TextureArray> ShaderProperties::GetTextureArray(const std::string& name) const {
  return Lookup(textureArrays_, name, std::shared_ptr<TextureArray>());
}

std::shared_ptr<RenderTarget> ShaderProperties::GetTargetTexture(const std::string& name) const {
  return Lookup(targets_, name, std::shared_ptr<RenderTarget>());
}

void ShaderProperties::Clear() {
  floats_.clear();
  vectors_.clear();
  matrices_.clear();
  floatArrays_.clear();
  vectorArrays_.clear();
  textures_.clear();
  textureArrays_.clear();
  targets_.clear();
}

bool ShaderProperties::IsEmpty() const {
  return floats_.empty() && vectors_.empty() && matrices_.empty() && floatArrays_.empty() &&
         vectorArrays_.empty() && textures_.empty() && textureArrays_.empty() && targets_.empty();
}

void ShaderProperties::MergeFrom(const ShaderProperties& other) {
  Overlay(floats_, other.floats_);
  Overlay(vectors_, other.vectors_);
  Overlay(matrices_, other.matrices_);
  Overlay(floatArrays_, other.floatArrays_);
  Overlay(vectorArrays_, other.vectorArrays_);
  Overlay(textures_, other.textures_);
  Overlay(textureArrays_, other.textureArrays_);
  Overlay(targets_, other.targets_);
}

}  // namespace eng
