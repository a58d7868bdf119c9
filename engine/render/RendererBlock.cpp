/*
 * Turns a property block into an immutable shared copy, so equal blocks can end up as one pointer.
 * Sharing first searches a ring of four recent copies by value; on a miss it stores the values,
 * then derives the per-instance values and the draw-state flag from them. The ring is static and
 * owns its entries, so up to four blocks outlive the renderers that used them.
 */
#include "engine/render/RendererBlock.h"

#include <array>
#include <utility>

namespace eng {
namespace {

struct Ids {
  PropertyId color = PropertyIdOf("_Color");
  PropertyId glossiness = PropertyIdOf("_Glossiness");
  PropertyId index = PropertyIdOf("_Index");
  PropertyId drawState[6] = {PropertyIdOf("_Stencil"),          PropertyIdOf("_StencilComp"),
                             PropertyIdOf("_StencilOp"),        PropertyIdOf("_StencilReadMask"),
                             PropertyIdOf("_StencilWriteMask"), PropertyIdOf("_ColorMask")};
};

const Ids& Names() {
  static const Ids ids;
  return ids;
}

bool ChangesDrawState(const ShaderProperties& p) {
  if (p.HasResources()) return true;
  bool changes = false;
  p.ForEachScalar([&](PropertyId id, bool isVector, const glm::vec4&) {
    // Only floats count: a vector stored under one of these names is a separate value and changes
    // nothing.
    if (isVector) return;
    for (PropertyId state : Names().drawState) changes = changes || id == state;
  });
  return changes;
}

}  // namespace

InstanceValues InstanceValues::Of(const ShaderProperties& p) {
  const Ids& ids = Names();
  InstanceValues v;
  // A failed find leaves its output alone, so the member's default stays when the flag is false.
  v.hasColor = p.FindVector(ids.color, v.color);
  v.hasGlossiness = p.FindFloat(ids.glossiness, v.glossiness);
  v.hasIndex = p.FindFloat(ids.index, v.index);
  return v;
}

InstanceValues InstanceValues::Over(const InstanceValues& fallback) const {
  // With only index 3 set here, the result has index 3 and the fallback's colour and glossiness.
  InstanceValues v = fallback;
  if (hasColor) v.color = color;
  if (hasGlossiness) v.glossiness = glossiness;
  if (hasIndex) v.index = index;
  v.hasColor = hasColor || fallback.hasColor;
  v.hasGlossiness = hasGlossiness || fallback.hasGlossiness;
  v.hasIndex = hasIndex || fallback.hasIndex;
  return v;
}

namespace {

// The board writes one block and applies it to a bead's models, or to tile
// after tile: the last few blocks handed out catch nearly every repeat.
struct Recent {
  std::array<std::shared_ptr<const RendererBlock>, 4> blocks;
  size_t next = 0;
};
Recent& RecentBlocks() {
  static Recent recent;
  return recent;
}

template <class Block>
std::shared_ptr<const RendererBlock> ShareBlock(Block&& block) {
  if (block.IsEmpty()) return nullptr;
  Recent& recent = RecentBlocks();
  for (const auto& r : recent.blocks) {
    if (r && r->values.SameValues(block)) return r;
  }
  auto made = std::make_shared<RendererBlock>();
  // Copies an lvalue and moves an rvalue. The two lines below must read made->values, since block
  // may be emptied by now.
  made->values = std::forward<Block>(block);
  made->instance = InstanceValues::Of(made->values);
  made->changesDrawState = ChangesDrawState(made->values);
  // Blocks holding textures are not kept: they would keep the images alive.
  if (!made->values.HasResources()) {
    recent.blocks[recent.next] = made;
    // Slots fill 0, 1, 2, 3, then 0 again, replacing the oldest entry.
    recent.next = (recent.next + 1) % recent.blocks.size();
  }
  return made;
}

}  // namespace

std::shared_ptr<const RendererBlock> RendererBlock::Share(const PropertyBlock& block) { return ShareBlock(block); }
std::shared_ptr<const RendererBlock> RendererBlock::Share(PropertyBlock&& block) { return ShareBlock(std::move(block)); }

const PropertyBlock& RendererBlock::Empty() {
  static const PropertyBlock empty;
  return empty;
}

}  // namespace eng
