/*
 * Makes and caches material copies that count mask nesting in the stencil. For a mask at depth 2,
 * Raise passes where the value is 1 and makes it 2, Inside draws where it is 2, and Lower turns 2
 * back into 1.
 */
#include "engine/ui/UiStencil.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace eng {

const std::shared_ptr<Material>& StencilVariant(const std::shared_ptr<Material>& base, int depth, StencilRole role,
                                                bool colour) {
  const int d = std::clamp(depth, 1, kMaxStencilDepth);
  // Forced before the key is built, so both colour settings share one lowering copy.
  if (role == StencilRole::Lower) colour = false;
  // Kept for the process like the textured copies: few bases, few depths.
  using Key = std::tuple<const Material*, int, int, bool>;
  static std::map<Key, std::shared_ptr<Material>> variants;
  // A reference into a std::map stays valid as other variants are added, so it can be returned.
  std::shared_ptr<Material>& m = variants[Key{base.get(), d, static_cast<int>(role), colour}];
  if (m) return m;
  m = base->Clone();
  m->SetName(base->Name() + "/stencil" + std::to_string(d));
  // Equal also makes overlapping shapes of one mask count once: after the first raise the value is
  // d, no longer d - 1.
  m->SetFloat("_StencilComp", static_cast<float>(StencilCompare::Equal));
  switch (role) {
    case StencilRole::Raise:
      m->SetFloat("_Stencil", static_cast<float>(d - 1));
      m->SetFloat("_StencilOp", static_cast<float>(StencilOp::IncrementSaturate));
      break;
    case StencilRole::Inside:
      m->SetFloat("_Stencil", static_cast<float>(d));
      m->SetFloat("_StencilOp", static_cast<float>(StencilOp::Keep));
      break;
    case StencilRole::Lower:
      m->SetFloat("_Stencil", static_cast<float>(d));
      m->SetFloat("_StencilOp", static_cast<float>(StencilOp::DecrementSaturate));
      break;
  }
  m->SetFloat("_StencilReadMask", 255.0f);
  m->SetFloat("_StencilWriteMask", 255.0f);
  m->SetFloat("_ColorMask", colour ? 15.0f : 0.0f);
  return m;
}

}  // namespace eng
