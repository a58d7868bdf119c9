/*
 * Keeps a renderer's materials, property block and sorting order, and tells the render system when
 * they change. Activation finds the mesh holder, watches the transform and lists the renderer;
 * deactivation ends the watching and listing. The mesh itself lives in the object's MeshHolder, so
 * SetMesh goes through the holder and the news comes back by OnMeshChanged.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/MeshRecord.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer")
namespace {
// Serials start at 1 and rise in order of construction. The counter is not atomic, so renderers
// must not be constructed on several threads at once.
uint64_t nextSerial = 1;

Logger& Log() {
  static Logger log = GetLogger("MeshRenderer");
  return log;
}
}  // namespace

MeshRenderer::MeshRenderer() : serial_(nextSerial++) {}

// A renderer is deactivated before it is destroyed; this covers one that never was.
MeshRenderer::~MeshRenderer() { RenderSystem::Get().RemoveRenderer(this); }

// With a "mesh" field the renderer must already be on an object, because SetMesh finds or adds the
// holder there. After an unreadable record the remaining fields are still read.
void MeshRenderer::ReadFields(TemplateFields& fields) {
  const std::string where = fields.TemplateName() + " node \"" + fields.NodePath() + "\"";
  std::string error;
  if (const json::Json* mesh = fields.Raw("mesh")) {
    if (auto made = ReadMeshRecord(*mesh, &error)) {
      SetMesh(std::move(made));
    } else {
      Log()->error("{}: {}", where, error);
    }
  }
  if (const json::Json* material = fields.Raw("material")) {
    if (auto made = ReadMaterialRecord(*material, fields.TemplateName() + "/" + fields.NodePath(), &error)) {
      SetMaterial(std::move(made));
    } else {
      Log()->error("{}: {}", where, error);
    }
  }
  fields.Read("castShadows", castShadows_);
  fields.Read("receiveShadows", receiveShadows_);
  fields.Read("sortingOrder", sortingOrder_);
  RenderSystem::Get().RendererChanged(this);  // a listed renderer's entry keeps the order
}

void MeshRenderer::OnActivated() {
  // Found now, while the object's list is at hand: a board's first frame would
  // otherwise search a hundred thousand lists gone cold.
  Holder();
  GetTransform().AddWatcher(this);
  RenderSystem::Get().AddRenderer(this);
}

void MeshRenderer::OnDeactivated() {
  GetTransform().RemoveWatcher(this);
  RenderSystem::Get().RemoveRenderer(this);
}

void MeshRenderer::OnTransformMoved() { RenderSystem::Get().RendererChanged(this); }

void MeshRenderer::OnMeshChanged(const MeshHolder&) {
  // Looked for now (when not known or gone), while the object's list is at hand.
  Holder();
  RenderSystem::Get().RendererChanged(this);
}

void MeshRenderer::SetPropertyBlock(const PropertyBlock& block) { AdoptBlock(RendererBlock::Share(block)); }

void MeshRenderer::SetPropertyBlock(PropertyBlock&& block) { AdoptBlock(RendererBlock::Share(std::move(block))); }

void MeshRenderer::ClearPropertyBlock() { AdoptBlock(nullptr); }

// Setting and clearing both end here, which keeps blockChangesDrawState_ in step with block_; a
// null block makes it false.
void MeshRenderer::AdoptBlock(std::shared_ptr<const RendererBlock> block) {
  block_ = std::move(block);
  blockChangesDrawState_ = block_ && block_->changesDrawState;
  RenderSystem::Get().RendererBlockChanged(this);
}

void MeshRenderer::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  RenderSystem::Get().RendererChanged(this);  // its entry keeps the order
  RenderSystem::Get().SortingChanged();
}

const MeshHolder* MeshRenderer::Holder() const {
  // An object without a holder is searched again on each call, as only a found holder is
  // remembered.
  if (!HasObject()) return nullptr;
  // Looked for once: a type search over the object's components each time was
  // the bulk of a big board's draw.
  if (!holder_ || holderLife_.expired() || holder_->IsDestroyed()) Remember(Object().GetComponent<MeshHolder>());
  return holder_;
}

// The handle is reset first so that a null holder does not keep the old one's. Being weak, it does
// not prolong the holder's life.
void MeshRenderer::Remember(const MeshHolder* holder) const {
  holder_ = holder;
  holderLife_.reset();
  if (holder_) holderLife_ = holder_->weak_from_this();
}

// Reads nothing through holder_, only passes on its address, so no check that the holder still
// lives is needed: a prefetch is a hint and does not fault.
void MeshRenderer::PrefetchRefreshed() const {
  if (!HasObject()) return;
  const char* transform = reinterpret_cast<const char*>(&GetTransform());
  __builtin_prefetch(transform);
  __builtin_prefetch(transform + 64);
  if (holder_) __builtin_prefetch(holder_);
  if (!materials_.empty()) __builtin_prefetch(materials_.data());
}

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() const {
  const MeshHolder* holder = Holder();
  return holder ? holder->GetMesh() : nullptr;
}

// The pointer is borrowed: it lasts only while the holder, or another owner, keeps that mesh.
const Mesh* MeshRenderer::MeshPointer() const {
  const MeshHolder* holder = Holder();
  return holder ? holder->GetMesh().get() : nullptr;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  Object().GetOrAddComponent<MeshHolder>()->SetMesh(std::move(mesh));
}

// Replaces the first material only; those of later submeshes stay.
void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_.front() = std::move(material);
  }
  RenderSystem::Get().RendererChanged(this);
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  RenderSystem::Get().RendererChanged(this);
}

std::shared_ptr<Material> MeshRenderer::MaterialFor(size_t submesh) const {
  if (materials_.empty()) return nullptr;
  // With two materials, submesh 1 gets the second, and so does submesh 5.
  return submesh < materials_.size() ? materials_[submesh] : materials_.back();
}

Bounds MeshRenderer::WorldBounds() const {
  auto mesh = GetMesh();
  // Without a mesh the result is a default Bounds.
  if (!mesh) return {};
  return mesh->LocalBounds().Transformed(GetTransform().LocalToWorld());
}

bool MeshRenderer::IsDrawable() const {
  // The mesh is asked for last, since finding its holder may search the object's components.
  return HasObject() && IsActiveAndEnabled() && !materials_.empty() && MeshPointer() != nullptr;
}

}  // namespace eng
