#pragma once
// The stencil values of StencilImage and StencilMask: the canvas layer copies
// them into the material it builds for either (see ApplyTo). The interface
// images themselves come with the canvas layer.
#include "engine/render/Material.h"

struct StencilValues {
  float _Stencil = 1;
  float _StencilComp = 8;  // always
  float _StencilOp = 0;    // keep
  float _StencilReadMask = 255;
  float _StencilWriteMask = 255;

  // Writes the five values into the material the canvas layer built.
  void ApplyTo(eng::Material& material) const {
    material.SetFloat("_Stencil", _Stencil);
    material.SetFloat("_StencilComp", _StencilComp);
    material.SetFloat("_StencilOp", _StencilOp);
    material.SetFloat("_StencilReadMask", _StencilReadMask);
    material.SetFloat("_StencilWriteMask", _StencilWriteMask);
  }
};

// The image and the mask share the values; each becomes a canvas component later.
struct StencilImage : StencilValues {};
struct StencilMask : StencilValues {};
