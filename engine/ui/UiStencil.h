#pragma once
// The stencil values interface graphics draw with under stencil masks, written
// into copies of their materials ("_Stencil", "_StencilComp", "_StencilOp",
// "_ColorMask"). At depth d (the number of masks at and above): a mask raises
// the stencil from d - 1 to d, what lies below draws where it is d, and the
// mask lowers it back to d - 1 after its subtree.
#include <memory>

#include "engine/render/Material.h"

namespace eng {

enum class StencilRole { Raise, Inside, Lower };

// Stencil values count to 255; deeper nesting draws as that depth.
inline constexpr int kMaxStencilDepth = 255;

// The copy of base for that depth and role, made once and kept; colour off
// keeps the draw out of the picture (a hidden mask, and every lowering).
const std::shared_ptr<Material>& StencilVariant(const std::shared_ptr<Material>& base, int depth, StencilRole role,
                                                bool colour);

}  // namespace eng
