#pragma once
// Writes the light at a point as second-order spherical harmonics into the
// seven vectors of the lit shaders ("_SHAr/g/b", "_SHBr/g/b", "_SHC").
// Our scenes have no baked probes: the light is the scene's
// constant ambient term, so only the constant band is non-zero.
#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/ShaderProperties.h"

class LightProbeUtility {
 public:
  static constexpr const char* kNames[7] = {"_SHAr", "_SHAg", "_SHAb", "_SHBr",
                                            "_SHBg", "_SHBb", "_SHC"};
  static void SetSHCoefficients(const glm::vec3& position, eng::ShaderProperties& properties);
  static void SetSHCoefficients(const glm::vec3& position, eng::Material& material);
};
