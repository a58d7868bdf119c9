#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/base/FrameHooks.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/base/OutputFile.h"
#include "engine/render/Camera.h"
#include "engine/render/CoarseMesh.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/FarVersions.h"
#include "engine/render/Frustum.h"
#include "engine/render/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Render");
  return log;
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

const SortingGroup* GroupAbove(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (const auto* g = t->Object().GetComponent<SortingGroup>(); g && g->IsActiveAndEnabled()) return g;
  }
  return nullptr;
}

std::string pendingScreenshot;

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!PngCodec::Encode(image, bytes, &why) || !WriteOutputFile(path, bytes.data(), bytes.size(), &why)) {
    Log()->error("screenshot {}: {}", path, why);
    if (error) *error = why;
    return false;
  }
  Log()->info("screenshot written to {} ({}x{})", path, image.width, image.height);
  return true;
}

}  // namespace

// What the system keeps of one listed renderer, worked out when it changed.
// A board lists a hundred thousand: only what drawing reads is kept (the
// backend works out normals from the model matrix itself), eight-byte
// fields first, the small ones packed behind them.
struct RenderSystem::Entry {
  MeshRenderer* renderer = nullptr;  // null: a free slot
  const Mesh* mesh = nullptr;  // the holder's; a new one is reported before it is used
  uint64_t meshVersion = 0;
  glm::mat4 model{1.0f};
  uint64_t drawable = 0;  // a bit per submesh with triangles and a material
  const SortingGroup* group = nullptr;
  uint64_t kept = 0;                     // the submeshes the camera pass keptMark kept
  const Material* material0 = nullptr;   // the renderer's first material, read at refresh
  uint64_t refreshStamp = 0;             // grows with every refresh
  uint64_t serial = 0;                   // the renderer's, for keys
  int32_t sortingOrder = 0;              // the renderer's, read at refresh
  uint32_t groupEpoch = 0;
  uint32_t generation = 0;
  uint32_t visibleMark = 0;  // the camera pass that last had it in view
  uint32_t keptMark = 0;     // the camera pass whose queues kept `kept`
  bool dirty = false;

  const SceneObject& Object() const { return renderer->Object(); }
};

// What one camera keeps between frames.
struct RenderSystem::CameraState {
  DrawQueue opaque, transparent;
  glm::mat4 lastViewProjection{0.0f};
  uint64_t viewStamp = 1;  // grows with every change of the view
};

namespace {
constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
// Longest run handed to the backend at once: bounds the scratch and the
// instance buffer; a whole board is still a few dozen draws.
constexpr size_t kMaxRun = 4096;
}  // namespace

RenderSystem::Entry& RenderSystem::At(uint32_t slot) { return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)]; }

uint32_t RenderSystem::NewSlot() {
  // The lowest hole first: renderers listed one after another (a board built
  // after one was closed) take slots in the order they were made, and the
  // whole-view walk then meets them nearly in key order.
  if (!freeSlots_.empty()) {
    std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
    const uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  if ((slotCount_ >> kChunkBits) >= chunks_.size()) chunks_.push_back(std::make_unique<Entry[]>(kChunkSize));
  return slotCount_++;
}

RenderSystem& RenderSystem::Get() {
  static RenderSystem* system = new RenderSystem();
  return *system;
}

RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) {}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

NullBackend* RenderSystem::Null() { return dynamic_cast<NullBackend*>(backend_.get()); }

void RenderSystem::InstallRenderHook() {
  FrameHooks::Get().AddRender([] { RenderSystem::Get().RenderFrame(); });
}

void RenderSystem::SetScreenSize(glm::ivec2 size) { screenSize_ = glm::max(size, glm::ivec2(1)); }

void RenderSystem::ResetForTests() {
  backend_ = std::make_unique<NullBackend>();
  screenSize_ = {720, 1280};
  lighting_ = SceneLighting{};
  activeTarget_.reset();
  framesDrawn_ = 0;
  culling_ = true;
  batching_ = true;
  coarseStandIns_ = false;
  FarVersions::SetEnabled(true);
  pendingScreenshot.clear();
}

// Registration order does not matter: draw order is sorted.
void RenderSystem::AddRenderer(MeshRenderer* r) {
  if (r->renderSlot_ >= 0) return;
  const uint32_t slot = NewSlot();
  Entry& e = At(slot);
  const uint32_t generation = e.generation + 1;
  e = Entry{};
  e.generation = generation;
  e.renderer = r;
  r->renderSlot_ = static_cast<int>(slot);
  ++entryCount_;
  RendererChanged(r);
}

void RenderSystem::RemoveRenderer(MeshRenderer* r) {
  if (r->renderSlot_ < 0) return;
  const auto slot = static_cast<uint32_t>(r->renderSlot_);
  Entry& e = At(slot);
  grid_.Remove(slot);
  e.renderer = nullptr;
  e.mesh = nullptr;
  e.dirty = false;
  ++e.generation;  // queued draws of the old renderer read as gone
  freeSlots_.push_back(slot);
  std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
  r->renderSlot_ = -1;
  --entryCount_;
  if (entryCount_ == 0) {
    // An emptied world gives its memory back.
    chunks_.clear();
    chunks_.shrink_to_fit();
    slotCount_ = 0;
    freeSlots_.clear();
    freeSlots_.shrink_to_fit();
    std::vector<uintptr_t>().swap(runWords_);
    dirty_.clear();
    for (auto& [camera, state] : cameraStates_) {
      state->opaque.Clear();
      state->transparent.Clear();
    }
  }
}

void RenderSystem::RendererChanged(MeshRenderer* r) {
  if (r->renderSlot_ < 0) return;
  Entry& e = At(static_cast<uint32_t>(r->renderSlot_));
  if (e.dirty) return;
  e.dirty = true;
  dirty_.push_back(static_cast<uint32_t>(r->renderSlot_));
}

namespace {
// Draws of one submesh with equal run words can be one run: the same winding,
// and the same block where a block changes the draw state (other blocks differ
// only in per-instance values).
static_assert(alignof(RendererBlock) > 1, "the low bit of a block's address tells the winding");
uintptr_t RunWordOf(const MeshRenderer& r, bool mirrored) {
  const uintptr_t state = r.BlockChangesDrawState() ? reinterpret_cast<uintptr_t>(r.SharedBlock()) : 0;
  return state | (mirrored ? 1u : 0u);
}
}  // namespace

void RenderSystem::SetRunWord(uint32_t slot, uintptr_t word) {
  if (slot >= runWords_.size()) runWords_.resize(std::max<size_t>(slotCount_, slot + 1));
  runWords_[slot] = word;
}

void RenderSystem::RendererBlockChanged(MeshRenderer* r) {
  if (r->renderSlot_ < 0) return;
  const auto slot = static_cast<uint32_t>(r->renderSlot_);
  const bool mirrored = slot < runWords_.size() && (runWords_[slot] & 1u);
  SetRunWord(slot, RunWordOf(*r, mirrored));
}

void RenderSystem::AddCamera(Camera* c) { cameras_.push_back(c); }

void RenderSystem::RemoveCamera(Camera* c) {
  EraseOne(cameras_, c);
  cameraStates_.erase(c);
}

void RenderSystem::AddDetailLevels(DetailLevels* d) { detailLevels_.Add(d); }
void RenderSystem::RemoveDetailLevels(DetailLevels* d) { detailLevels_.Remove(d); }

void RenderSystem::AddSortingGroup(SortingGroup* g) {
  ++sortingGroups_;
  ++groupEpoch_;
}

void RenderSystem::RemoveSortingGroup(SortingGroup* g) {
  --sortingGroups_;
  ++groupEpoch_;
}

void RenderSystem::OnTargetReleased(const RenderTarget* target) {
  if (backend_) backend_->ReleaseTarget(target);
}

std::vector<Camera*> RenderSystem::CamerasInDepthOrder() const {
  std::vector<Camera*> out;
  for (Camera* c : cameras_) {
    if (c->IsActiveAndEnabled()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
  return out;
}

CameraView RenderSystem::ViewOf(const Camera& camera, RenderTarget* target) const {
  CameraView v;
  v.camera = &camera;
  v.name = camera.HasObject() ? camera.Object().Name() : std::string();
  v.view = camera.ViewMatrix();
  v.projection = camera.ProjectionMatrix();
  v.position = camera.GetTransform().Position();
  v.target = target;
  glm::ivec2 full = target ? glm::ivec2(target->Width(), target->Height()) : screenSize_;
  v.targetSize = full;
  glm::vec4 r = camera.Viewport();
  v.viewport = {static_cast<int>(r.x * full.x), static_cast<int>(r.y * full.y),
                std::max(1, static_cast<int>(r.z * full.x + 0.5f)), std::max(1, static_cast<int>(r.w * full.y + 0.5f))};
  v.clear = camera.GetClearFlags();
  v.background = camera.BackgroundColor();
  return v;
}

void RenderSystem::RunBuffers(const Camera& camera, CameraEvent event) {
  for (const auto& buffer : camera.CommandBuffers(event)) {
    for (const auto& c : buffer->Commands()) {
      if (!c.mesh || !c.material || c.matrices.empty()) continue;
      DrawItem item;
      item.mesh = c.mesh.get();
      item.submesh = c.submesh;
      item.material = c.material.get();
      item.pass = c.pass;
      item.block = c.block.IsEmpty() ? nullptr : &c.block;
      item.model = c.matrices.front();
      if (c.instanced) {
        item.instanceMatrices = c.matrices.data();
        item.instanceCount = static_cast<int>(c.matrices.size());
      }
      backend_->Draw(item);
      ++drawCalls_;
    }
  }
}

void RenderSystem::UpdateDetailLevels(const Camera& camera, CameraState& state) {
  for (DetailLevels* d : detailLevels_) d->UpdateIfMoved(camera, state.viewStamp);
}

void RenderSystem::Refresh() {
  // A mesh changed in place (rare): the renderers showing it need new boxes.
  if (Mesh::EditCount() != meshEdits_) {
    meshEdits_ = Mesh::EditCount();
    for (uint32_t slot = 0; slot < slotCount_; ++slot) {
      Entry& e = At(slot);
      if (e.renderer && !e.dirty && e.mesh && e.mesh->Version() != e.meshVersion) RendererChanged(e.renderer);
    }
  }
  // Refreshing may not add to the list, but stay safe if it does. What is read
  // of the renderers ahead is asked for early, in two steps: the renderer,
  // then what it points to.
  constexpr size_t kAhead = 6;
  for (size_t i = 0; i < dirty_.size(); ++i) {
    if (i + 2 * kAhead < dirty_.size()) {
      if (const MeshRenderer* r = At(dirty_[i + 2 * kAhead]).renderer) {
        const char* bytes = reinterpret_cast<const char*>(r);
        for (size_t line = 0; line < sizeof(MeshRenderer); line += 64) __builtin_prefetch(bytes + line);
      }
    }
    if (i + kAhead < dirty_.size()) {
      if (const MeshRenderer* r = At(dirty_[i + kAhead]).renderer) r->PrefetchRefreshed();
    }
    RefreshEntry(dirty_[i]);
  }
  dirty_.clear();
}

void RenderSystem::RefreshEntry(uint32_t slot) {
  Entry& e = At(slot);
  if (!e.dirty || !e.renderer) return;
  e.dirty = false;
  MeshRenderer& r = *e.renderer;
  const Mesh* mesh = r.MeshPointer();
  e.mesh = mesh;
  e.meshVersion = mesh ? mesh->Version() : 0;
  e.model = r.GetTransform().LocalToWorld();
  const bool mirrored = glm::determinant(glm::mat3(e.model)) < 0.0f;
  e.groupEpoch = 0;  // a new parent may mean a new group
  e.material0 = r.MaterialAt(0);
  SetRunWord(slot, RunWordOf(r, mirrored));
  e.refreshStamp = ++refreshCount_;
  e.serial = r.Serial();
  e.sortingOrder = r.SortingOrder();
  e.drawable = 0;
  if (mesh && !r.Materials().empty()) {
    const size_t submeshes = std::min<size_t>(mesh->SubmeshCount(), 64);
    for (size_t s = 0; s < submeshes; ++s) {
      if (!mesh->Indices(s).empty() && r.MaterialAt(s)) e.drawable |= uint64_t{1} << s;
    }
  }
  if (e.drawable) {
    grid_.Place(slot, mesh->LocalBounds().Transformed(e.model), LayerMask::Bit(e.Object().Layer()));
  } else {
    grid_.Remove(slot);
  }
}

const Material* RenderSystem::MaterialOf(Entry& e, uint32_t submesh) {
  return submesh == 0 ? e.material0 : e.renderer->MaterialAt(submesh);
}

const SortingGroup* RenderSystem::GroupOf(Entry& e) {
  if (sortingGroups_ <= 0) return nullptr;
  if (e.groupEpoch != groupEpoch_) {
    e.group = GroupAbove(e.Object());
    e.groupEpoch = groupEpoch_;
  }
  return e.group;
}

namespace {
// Sorting orders compare as unsigned words.
uint64_t Biased(int v) { return static_cast<uint32_t>(v) ^ 0x80000000u; }
}  // namespace

DrawKey RenderSystem::KeyOf(Entry& e, uint32_t submesh, const Material& material, const Mesh* mesh,
                            bool transparent, const glm::vec3& eye) {
  // Read from the entry: the renderer is not touched again after its refresh.
  const SortingGroup* group = GroupOf(e);
  const int outer = group ? group->SortingOrder() : e.sortingOrder;
  const int inner = group ? e.sortingOrder : 0;
  const uint64_t groupId = group ? group->Object().InstanceId() : 0;
  const uint64_t serial = e.serial * 64 + submesh;
  DrawKey k;
  if (!transparent) {
    // Queue, sorting order, then material and mesh together, so runs form.
    k.words[0] = Biased(material.RenderQueue()) << 32 | Biased(outer);
    k.words[1] = groupId;
    k.words[2] = Biased(inner);
    k.words[3] = reinterpret_cast<uintptr_t>(&material);
    k.words[4] = reinterpret_cast<uintptr_t>(mesh);
    k.words[5] = serial;
  } else {
    // Sorting order, queue, then back to front.
    const float distance = glm::length(glm::vec3(e.model[3]) - eye);
    uint32_t bits;
    std::memcpy(&bits, &distance, sizeof bits);
    k.words[0] = Biased(outer);
    k.words[1] = groupId;
    k.words[2] = Biased(inner) << 32 | Biased(material.RenderQueue());
    k.words[3] = ~bits;  // a farther draw first
    k.words[5] = serial;
  }
  return k;
}

void RenderSystem::Collect(const CameraView& view, uint32_t mask) {
  visible_.clear();
  grid_.Query(culling_ ? Frustum(view.projection * view.view) : Frustum::All(), mask, visible_);
  lastVisible_ = visible_.size();
  const uint32_t mark = ++visibleMark_;
  for (uint32_t slot : visible_) At(slot).visibleMark = mark;
}

const Mesh* RenderSystem::DrawnMesh(Entry& e, uint32_t slot, const Material& material, float pixelsPerUnit,
                                    bool orthographic, const glm::vec3& eye) {
  // Versions the mesh's maker made go for any material; a mesh with versions
  // of its own keeps itself while they are switched off.
  // Neighbours mostly show one mesh: its versions are looked up once a run.
  if (e.mesh != farMesh_) {
    farMesh_ = e.mesh;
    farList_ = FarVersions::Of(*e.mesh);
  }
  const FarVersions::List* versions = farList_;
  const bool ownVersions = versions != nullptr;
  if (ownVersions && !FarVersions::Enabled()) return e.mesh;
  if (!ownVersions && !coarseStandIns_) return e.mesh;
  const Bounds& box = grid_.BoxOf(slot);
  const float across = glm::length(box.Size());
  const float distance = orthographic ? 1.0f : glm::length(box.Center() - eye);
  if (!(distance > 0.0f)) return e.mesh;
  const float pixels = across * pixelsPerUnit / distance;
  if (ownVersions) return &FarVersions::ForPixels(*e.mesh, *versions, pixels);
  // Textured or specially drawn objects keep their mesh: a stand-in's corners
  // carry no sensible texture coordinates.
  if (!(pixels < CoarseMesh::kCoarsePixels) || material.Properties().HasResources()) return e.mesh;
  if (e.renderer->BlockChangesDrawState()) return e.mesh;
  const Mesh* coarse = CoarseMesh::Of(*e.mesh, pixels);
  return coarse ? coarse : e.mesh;
}

void RenderSystem::Queue(CameraState& state, const CameraView& view) {
  const uint32_t mark = visibleMark_;
  // Pixels one unit covers at distance one (perspective) or anywhere (orthographic).
  const Camera* camera = view.camera;
  const bool orthographic = camera && camera->IsOrthographic();
  float pixelsPerUnit = 0.0f;
  if (camera) {
    const float height = static_cast<float>(view.viewport.w);
    pixelsPerUnit = orthographic ? height / (2.0f * std::max(camera->OrthographicSize(), 1e-6f))
                                 : height / (2.0f * std::tan(glm::radians(camera->FieldOfView()) * 0.5f));
  }
  // Lighter meshes by size only where drawing shows (or is looked at): the far
  // versions of meshes that have them, coarse stand-ins of the others only
  // when switched on.
  const bool bySize = camera && (backend_->DrawsPixels() || backend_->NeedsEveryItem());
  farMesh_ = nullptr;  // meshes may have come and gone since the last pass
  auto meshOf = [&](Entry& e, uint32_t slot, const Material& m) {
    return bySize && e.mesh ? DrawnMesh(e, slot, m, pixelsPerUnit, orthographic, view.position) : e.mesh;
  };
  // Kept keys stay while nothing they read changed: the entry (its refresh),
  // orders and queues, and the view for distances and sizes on screen.
  auto stampFor = [&](bool transparent) {
    const uint64_t switches = (FarVersions::Enabled() ? 1u : 0u) | (coarseStandIns_ ? 2u : 0u);
    const uint64_t viewWord = (state.viewStamp << 16 ^ static_cast<uint64_t>(view.viewport.w & 0xFFFF)) << 2 | switches;
    return std::array<uint64_t, 3>{sortEpoch_, Material::QueueEdits(), transparent || bySize ? viewWord : 0};
  };
  for (bool transparent : {false, true}) {
    DrawQueue& queue = transparent ? state.transparent : state.opaque;
    const std::array<uint64_t, 3> stamp = stampFor(transparent);
    const bool stampsHold = queue.keyStamp == stamp;
    queue.Retain([&](QueueItem& item) {
      Entry& e = At(item.slot);
      if (!e.renderer || e.generation != item.generation || e.visibleMark != mark) return false;
      const uint64_t bit = uint64_t{1} << item.submesh;
      if (!(e.drawable & bit)) return false;
      const bool fresh = stampsHold && item.entryStamp == e.refreshStamp;
      const Material* material = fresh ? nullptr : MaterialOf(e, item.submesh);
      if (material && material->IsTransparent() != transparent) return false;  // comes back as a newcomer
      if (e.keptMark != mark) {
        e.keptMark = mark;
        e.kept = 0;
      }
      e.kept |= bit;
      if (!fresh) {
        item.mesh = meshOf(e, item.slot, *material);
        item.material = material;
        item.key = KeyOf(e, item.submesh, *material, item.mesh, transparent, view.position);
        item.entryStamp = e.refreshStamp;
      }
      return true;
    });
    queue.keyStamp = stamp;
  }
  // The first frame of a big board queues every piece: room for all at once,
  // not a doubling (and a copy of them all) per power of two.
  if (state.opaque.Items().empty()) state.opaque.ReserveNewcomers(visible_.size());
  auto queueNew = [&](uint32_t slot, Entry& e) {
    uint64_t fresh = e.keptMark == mark ? e.drawable & ~e.kept : e.drawable;
    while (fresh) {
      const auto s = static_cast<uint32_t>(__builtin_ctzll(fresh));
      fresh &= fresh - 1;
      const Material* material = MaterialOf(e, s);
      const bool transparent = material->IsTransparent();
      QueueItem item;
      item.mesh = meshOf(e, slot, *material);
      item.material = material;
      item.key = KeyOf(e, s, *material, item.mesh, transparent, view.position);
      item.slot = slot;
      item.generation = e.generation;
      item.submesh = s;
      item.entryStamp = e.refreshStamp;
      (transparent ? state.transparent : state.opaque).AddNewcomer(item);
    }
  };
  // Most of the entries in view (a whole board): walked in slot order, so the
  // entries are read one after the other and the newcomers come in the order
  // their renderers were listed, mostly the order of their keys' last word.
  // Else only the few in view.
  if (visible_.size() * 4 > slotCount_) {
    for (uint32_t slot = 0; slot < slotCount_; ++slot) {
      Entry& e = At(slot);
      if (e.renderer && e.visibleMark == mark) queueNew(slot, e);
    }
  } else {
    for (uint32_t slot : visible_) queueNew(slot, At(slot));
  }
  state.opaque.Order();
  state.transparent.Order();
}

void RenderSystem::DrawQueued(const DrawQueue& queue, const glm::vec3* eye) {
  const std::vector<QueueItem>& items = queue.Items();
  // Groups: consecutive draws of one queue, sorting order, material and mesh.
  auto sameGroup = [&](const QueueItem& a, const QueueItem& b) {
    for (int w = 0; w < 3; ++w) {
      if (a.key.words[w] != b.key.words[w]) return false;
    }
    return a.mesh == b.mesh && a.material == b.material;
  };
  groups_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    if (i == 0 || !sameGroup(items[i - 1], items[i])) groups_.push_back({i, i, 0.0f});
    groups_.back().end = i + 1;
  }
  // Opaque groups of one queue and sorting order that write and test depth go
  // nearest first: what they hide is then not shaded. An object stands at the
  // middle of the depths its box spans, so a big backdrop (a floor, a ground
  // plane) that passes under the camera but reaches far behind everything
  // standing on it comes after them. The pixels are the same.
  if (eye && backend_->DrawsPixels()) {
    auto plain = [&](const Group& g) {
      const QueueItem& q = items[g.begin];
      const Material* m = q.material;
      return m->Blend() == BlendMode::Opaque && m->DepthWrite() && m->DepthTest();
    };
    for (Group& g : groups_) {
      g.depth = std::numeric_limits<float>::max();
      for (size_t i = g.begin; i < g.end; ++i) {
        const Bounds& box = grid_.BoxOf(items[i].slot);
        const float nearest = glm::length(glm::clamp(*eye, box.min, box.max) - *eye);
        const float farthest = glm::length(glm::max(glm::abs(box.min - *eye), glm::abs(box.max - *eye)));
        g.depth = std::min(g.depth, 0.5f * (nearest + farthest));
      }
    }
    for (size_t s = 0; s < groups_.size();) {
      size_t e = s + 1;
      bool allPlain = plain(groups_[s]);
      const QueueItem& lead = items[groups_[s].begin];
      for (; e < groups_.size(); ++e) {
        const QueueItem& q = items[groups_[e].begin];
        if (q.key.words[0] != lead.key.words[0] || q.key.words[1] != lead.key.words[1] ||
            q.key.words[2] != lead.key.words[2]) {
          break;
        }
        allPlain = allPlain && plain(groups_[e]);
      }
      if (allPlain && e - s > 1) {
        std::stable_sort(groups_.begin() + s, groups_.begin() + e,
                         [](const Group& a, const Group& b) { return a.depth < b.depth; });
      }
      s = e;
    }
  }
  // Runs inside a group: draws a backend can make as one (the same winding;
  // blocks that differ only in per-instance values).
  auto sameRun = [&](const QueueItem& a, const QueueItem& b) {
    return a.submesh == b.submesh && runWords_[a.slot] == runWords_[b.slot];
  };
  for (const Group& g : groups_) {
    size_t start = g.begin;
    for (size_t i = g.begin + 1; i <= g.end; ++i) {
      if (i < g.end && batching_ && i - start < kMaxRun && sameRun(items[i - 1], items[i])) continue;
      DrawRunOf(items, start, i);
      start = i;
    }
  }
}

void RenderSystem::DrawRunOf(const std::vector<QueueItem>& items, size_t begin, size_t end) {
  // A backend that keeps only the count gets the run's first draw alone.
  const size_t count = end - begin;
  if (!backend_->NeedsEveryItem()) end = begin + 1;
  runScratch_.resize(end - begin);
  for (size_t i = begin; i < end; ++i) {
    const QueueItem& q = items[i];
    Entry& e = At(q.slot);
    const MeshRenderer& r = *e.renderer;
    const RendererBlock* block = r.SharedBlock();
    DrawItem& d = runScratch_[i - begin];
    d.object = &r.Object();
    d.mesh = q.mesh;
    d.submesh = static_cast<int>(q.submesh);
    d.material = q.material;
    d.pass = 0;
    d.block = block ? &block->values : nullptr;
    d.blockValues = block ? &block->instance : nullptr;
    d.modelRef = &e.model;
    d.sortingOrder = e.sortingOrder;
  }
  const DrawItem& lead = runScratch_.front();
  if (lead.mesh && static_cast<size_t>(lead.submesh) < lead.mesh->SubmeshCount()) {
    triangles_ += lead.mesh->Indices(static_cast<size_t>(lead.submesh)).size() / 3 * count;
  }
  drawCalls_ += backend_->DrawRun(runScratch_.data(), runScratch_.size());
}

void RenderSystem::DrawCamera(Camera& camera, RenderTarget* overrideTarget) {
  RenderTarget* target = overrideTarget ? overrideTarget : camera.Target().get();
  CameraView view = ViewOf(camera, target);
  auto& slot = cameraStates_[&camera];
  if (!slot) slot = std::make_unique<CameraState>();
  CameraState& state = *slot;
  const glm::mat4 viewProjection = view.projection * view.view;
  if (viewProjection != state.lastViewProjection) {
    state.lastViewProjection = viewProjection;
    ++state.viewStamp;
  }
  UpdateDetailLevels(camera, state);
  Refresh();
  Collect(view, camera.CullingMask());
  Queue(state, view);

  backend_->BeginCamera(view);
  inCamera_ = true;
  RunBuffers(camera, CameraEvent::BeforeOpaque);
  DrawQueued(state.opaque, &view.position);
  RunBuffers(camera, CameraEvent::AfterOpaque);
  RunBuffers(camera, CameraEvent::BeforeTransparent);
  DrawQueued(state.transparent, nullptr);
  RunBuffers(camera, CameraEvent::AfterTransparent);
  RunBuffers(camera, CameraEvent::AfterEverything);
  camera.NotifyAfterRender();
  inCamera_ = false;
  backend_->EndCamera();
}

void RenderSystem::RenderFrame() {
  CoarseMesh::Trim();
  drawCalls_ = 0;
  triangles_ = 0;
  inFrame_ = true;
  backend_->BeginFrame(screenSize_, lighting_);
  RunFramePasses(FramePoint::BeforeCameras);
  for (Camera* camera : CamerasInDepthOrder()) DrawCamera(*camera, nullptr);
  RunFramePasses(FramePoint::AfterCameras);
  backend_->EndFrame();
  inFrame_ = false;
  lastDrawCalls_ = drawCalls_;
  lastTriangles_ = triangles_;
  ++framesDrawn_;
  if (!pendingScreenshot.empty()) {
    std::string path = std::move(pendingScreenshot);
    pendingScreenshot.clear();
    RequestScreenshot(path);  // a failure is logged there
  }
}

int RenderSystem::AddFramePass(FramePoint point, FramePass pass) {
  const int id = nextPassId_++;
  framePasses_.push_back({id, point, std::move(pass)});
  return id;
}

void RenderSystem::RemoveFramePass(int id) {
  std::erase_if(framePasses_, [id](const PassEntry& e) { return e.id == id; });
}

void RenderSystem::RunFramePasses(FramePoint point) {
  // A pass may add or remove passes; run over a copy of the ids.
  std::vector<int> ids;
  for (const PassEntry& e : framePasses_) {
    if (e.point == point) ids.push_back(e.id);
  }
  for (int id : ids) {
    auto it = std::find_if(framePasses_.begin(), framePasses_.end(), [id](const PassEntry& e) { return e.id == id; });
    if (it == framePasses_.end()) continue;
    FramePass pass = it->pass;
    pass(*backend_);
  }
}

bool RenderSystem::Capture(Camera& camera, int width, int height, RgbaImage& out) {
  auto temp = RenderTarget::Create(width, height, 24, "Capture");
  auto previousActive = activeTarget_;
  auto previousTarget = camera.Target();
  const ClearFlags previousClear = camera.GetClearFlags();
  camera.SetTarget(temp);
  camera.SetClearFlags(ClearFlags::DepthOnly);
  activeTarget_ = temp;
  const bool ownFrame = !inFrame_;
  if (ownFrame) backend_->BeginFrame(screenSize_, lighting_);
  backend_->ClearTarget(temp.get(), glm::vec4(0.0f));
  DrawCamera(camera, temp.get());
  bool ok = backend_->ReadPixels(temp.get(), out.width, out.height, out.rgba);
  camera.SetTarget(previousTarget);
  camera.SetClearFlags(previousClear);
  activeTarget_ = previousActive;
  if (!ok) Log()->warn("capture of camera {}: the {} backend has no pixels", camera.Object().Name(), backend_->Name());
  return ok;
}

bool RenderSystem::ReadLastFrame(RgbaImage& out) {
  if (framesDrawn_ == 0) return false;
  return backend_->ReadPixels(nullptr, out.width, out.height, out.rgba);
}

bool RenderSystem::DrawMeshNow(const Mesh& mesh, const Material& material, const glm::mat4& matrix, int pass,
                               const ShaderProperties* block) {
  if (!inCamera_) {
    Log()->error("DrawMeshNow of {} outside a camera's after-render notice", mesh.Name());
    return false;
  }
  DrawItem item;
  item.mesh = &mesh;
  item.material = &material;
  item.pass = pass;
  item.block = block;
  item.model = matrix;
  backend_->Draw(item);
  ++drawCalls_;
  return true;
}

bool RequestScreenshot(const std::string& path, std::string* error) {
  RenderSystem& system = RenderSystem::Get();
  if (!system.Backend().DrawsPixels()) {
    Log()->info("no screenshot: the {} renderer draws no pixels", system.Backend().Name());
    if (error) *error = std::string("the ") + system.Backend().Name() + " renderer draws no pixels";
    return false;
  }
  if (system.FramesDrawn() == 0) {
    pendingScreenshot = path;
    return true;
  }
  RgbaImage image;
  if (!system.ReadLastFrame(image)) {
    Log()->error("screenshot {}: the last frame could not be read", path);
    if (error) *error = "the last frame could not be read";
    return false;
  }
  return WritePng(path, image, error);
}

}  // namespace eng
