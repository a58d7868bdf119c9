#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/base/FrameHooks.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/base/OutputFile.h"
#include "engine/render/Camera.h"
#include "engine/render/DetailLevels.h"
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

const SortingGroup* GroupOf(const SceneObject& object) {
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

// One draw waiting to be sorted.
struct RenderSystem::Queued {
  DrawItem item;
  int queue;
  int outer, inner;
  uint64_t group;
  float distance;
  uint64_t serial;
};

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
  pendingScreenshot.clear();
}

// Registration order does not matter: draw order is sorted.
void RenderSystem::AddRenderer(MeshRenderer* r) { renderers_.Add(r); }
void RenderSystem::RemoveRenderer(MeshRenderer* r) { renderers_.Remove(r); }
void RenderSystem::AddCamera(Camera* c) { cameras_.push_back(c); }
void RenderSystem::RemoveCamera(Camera* c) { EraseOne(cameras_, c); }
void RenderSystem::AddDetailLevels(DetailLevels* d) { detailLevels_.Add(d); }
void RenderSystem::RemoveDetailLevels(DetailLevels* d) { detailLevels_.Remove(d); }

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

void RenderSystem::DrawCamera(Camera& camera, RenderTarget* overrideTarget) {
  RenderTarget* target = overrideTarget ? overrideTarget : camera.Target().get();
  CameraView view = ViewOf(camera, target);
  for (DetailLevels* d : detailLevels_) {
    if (!d->IsForced() && d->IsActiveAndEnabled()) d->UpdateForCamera(camera);
  }
  const uint32_t mask = camera.CullingMask();
  // Kept between frames: a big board's queues reallocated every frame cost more
  // in page faults than the drawing. Cameras draw one at a time.
  static std::vector<Queued> opaque, transparent;
  opaque.clear();
  transparent.clear();
  for (MeshRenderer* r : renderers_) {
    if (r->Materials().empty() || !r->IsActiveAndEnabled()) continue;
    const SceneObject& object = r->Object();
    if (!LayerMask::Contains(mask, object.Layer())) continue;
    auto mesh = r->GetMesh();
    if (!mesh) continue;
    const glm::mat4 model = r->GetTransform().LocalToWorld();
    const SortingGroup* group = sortingGroups_ > 0 ? GroupOf(object) : nullptr;
    const float distance = glm::length(glm::vec3(model[3]) - view.position);
    for (size_t s = 0; s < mesh->SubmeshCount(); ++s) {
      if (mesh->Indices(s).empty()) continue;
      const Material* material = r->MaterialFor(s).get();
      if (!material) continue;
      Queued q;
      q.item.object = &object;
      q.item.mesh = mesh.get();
      q.item.submesh = static_cast<int>(s);
      q.item.material = material;
      q.item.block = r->Block().IsEmpty() ? nullptr : &r->Block();
      q.item.model = model;
      q.item.sortingOrder = r->SortingOrder();
      q.queue = material->RenderQueue();
      q.outer = group ? group->SortingOrder() : r->SortingOrder();
      q.inner = group ? r->SortingOrder() : 0;
      q.group = group ? group->Object().InstanceId() : 0;
      q.distance = distance;
      q.serial = r->Serial() * 64 + s;
      (material->IsTransparent() ? transparent : opaque).push_back(q);
    }
  }
  auto sortKey = [](const Queued& a) { return std::tie(a.outer, a.group, a.inner); };
  std::sort(opaque.begin(), opaque.end(), [&](const Queued& a, const Queued& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (sortKey(a) != sortKey(b)) return sortKey(a) < sortKey(b);
    if (a.item.material != b.item.material) return a.item.material < b.item.material;
    if (a.item.mesh != b.item.mesh) return a.item.mesh < b.item.mesh;
    return a.serial < b.serial;
  });
  std::sort(transparent.begin(), transparent.end(), [&](const Queued& a, const Queued& b) {
    if (sortKey(a) != sortKey(b)) return sortKey(a) < sortKey(b);
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.serial < b.serial;
  });

  backend_->BeginCamera(view);
  inCamera_ = true;
  RunBuffers(camera, CameraEvent::BeforeOpaque);
  for (const Queued& q : opaque) backend_->Draw(q.item);
  RunBuffers(camera, CameraEvent::AfterOpaque);
  RunBuffers(camera, CameraEvent::BeforeTransparent);
  for (const Queued& q : transparent) backend_->Draw(q.item);
  RunBuffers(camera, CameraEvent::AfterTransparent);
  RunBuffers(camera, CameraEvent::AfterEverything);
  drawCalls_ += static_cast<int>(opaque.size() + transparent.size());
  camera.NotifyAfterRender();
  inCamera_ = false;
  backend_->EndCamera();
}

void RenderSystem::RenderFrame() {
  drawCalls_ = 0;
  inFrame_ = true;
  backend_->BeginFrame(screenSize_, lighting_);
  RunFramePasses(FramePoint::BeforeCameras);
  for (Camera* camera : CamerasInDepthOrder()) DrawCamera(*camera, nullptr);
  RunFramePasses(FramePoint::AfterCameras);
  backend_->EndFrame();
  inFrame_ = false;
  lastDrawCalls_ = drawCalls_;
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
