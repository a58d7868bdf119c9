#pragma once
// Draws the object's mesh (from its MeshHolder) with one material per submesh,
// with this renderer's own copy of a property block on top of the materials.
// While active it is listed with the render system, which is told when its
// transform, mesh or materials change and keeps its world box from that.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/RendererBlock.h"
#include "engine/render/ShaderProperties.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

class MeshRenderer : public Component, private TransformWatcher {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  // Template fields: "mesh" (a built-in mesh record, MeshRecord.h), "material"
  // (a material record, MaterialRecord.h), "castShadows", "receiveShadows",
  // "sortingOrder". An unreadable mesh or material is logged and left unset.
  void ReadFields(TemplateFields& fields) override;

  // The mesh of the object's MeshHolder; setting it adds the holder when missing.
  std::shared_ptr<const Mesh> GetMesh() const;
  // The same without touching the shared count (the render system's refresh).
  const Mesh* MeshPointer() const;
  void SetMesh(std::shared_ptr<const Mesh> mesh);

  // Material of submesh 0 / all of them. Submeshes beyond the list use the last one.
  std::shared_ptr<Material> GetMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void SetMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& Materials() const { return materials_; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> MaterialFor(size_t submesh) const;
  // The same without touching the shared count (drawing asks this every frame).
  const Material* MaterialAt(size_t submesh) const {
    if (materials_.empty()) return nullptr;
    return (submesh < materials_.size() ? materials_[submesh] : materials_.back()).get();
  }

  // Copies the block's values at this moment; later changes to the block do not
  // reach this renderer until it is applied again.
  void SetPropertyBlock(const PropertyBlock& block);
  // The same with a block the caller no longer needs (no copy of its values).
  void SetPropertyBlock(PropertyBlock&& block);
  void GetPropertyBlock(PropertyBlock& out) const { out = Block(); }
  const PropertyBlock& Block() const { return block_ ? block_->values : RendererBlock::Empty(); }
  void ClearPropertyBlock();
  // The block with what drawing reads of it; null when the renderer has none.
  const RendererBlock* SharedBlock() const { return block_.get(); }
  // Whether that block changes how a draw is made (read without touching it).
  bool BlockChangesDrawState() const { return blockChangesDrawState_; }

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  bool CastShadows() const { return castShadows_; }
  void SetCastShadows(bool on) { castShadows_ = on; }
  bool ReceiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool on) { receiveShadows_ = on; }

  // World-space box of the mesh.
  Bounds WorldBounds() const;
  // Enabled, on an active object, with a mesh and a material.
  bool IsDrawable() const;
  uint64_t Serial() const { return serial_; }

  // The holder's mesh changed (the holder tells its renderers, and is then
  // known without a search).
  void OnMeshChanged(const MeshHolder& holder);

 protected:
  // Only active renderers are listed for drawing: pooled and hidden pieces of a
  // big board then cost the frame nothing.
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class RenderSystem;
  void OnTransformMoved() override;
  // Asks the memory for what a refresh of this renderer reads next (its
  // transform, holder and materials): a board's refresh walks a hundred
  // thousand renderers gone cold, and waiting for each in turn is most of it.
  void PrefetchRefreshed() const;
  // Takes the block and notes what drawing reads of it.
  void AdoptBlock(std::shared_ptr<const RendererBlock> block);

  std::vector<std::shared_ptr<Material>> materials_;
  const MeshHolder* Holder() const;
  void Remember(const MeshHolder* holder) const;
  // The object's MeshHolder, found once (when the renderer is activated or the
  // holder reports, while the object is at hand); the weak handle tells when it
  // is gone without the cost of locking it on every look.
  mutable const MeshHolder* holder_ = nullptr;
  mutable std::weak_ptr<const Component> holderLife_;
  std::shared_ptr<const RendererBlock> block_;
  int sortingOrder_ = 0;
  int renderSlot_ = -1;  // the render system's entry while listed
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  bool blockChangesDrawState_ = false;  // the block's, noted while it is at hand
  uint64_t serial_;
};

}  // namespace eng
