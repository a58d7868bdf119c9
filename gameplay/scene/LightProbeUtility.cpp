#include "gameplay/scene/LightProbeUtility.h"

#include "engine/render/RenderSystem.h"

void LightProbeUtility::SetSHCoefficients(const glm::vec3&, eng::ShaderProperties& properties) {
  // A constant probe: the linear and quadratic bands are zero and the constant
  // term (w of the first-order vectors) is the ambient colour.
  const glm::vec4 ambient = eng::RenderSystem::Get().Lighting().ambient;
  properties.SetVector(kNames[0], glm::vec4(0.0f, 0.0f, 0.0f, ambient.r));
  properties.SetVector(kNames[1], glm::vec4(0.0f, 0.0f, 0.0f, ambient.g));
  properties.SetVector(kNames[2], glm::vec4(0.0f, 0.0f, 0.0f, ambient.b));
  for (int i = 3; i < 7; ++i) properties.SetVector(kNames[i], glm::vec4(0.0f));
}

void LightProbeUtility::SetSHCoefficients(const glm::vec3& position, eng::Material& material) {
  SetSHCoefficients(position, material.Properties());
}
