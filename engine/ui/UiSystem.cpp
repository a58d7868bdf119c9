/*
 * Turns canvas trees into sorted layers of batches, draws them and finds what lies under a point.
 * Each frame Update sizes every active root, hashes its tree, and lays out and rebuilds only when
 * the hash differs from the stored one. The layers live in a RootState per root canvas; both
 * drawing and hit testing read them, so hits follow what the last rebuild recorded. Camera
 * canvases are drawn from a handler hooked to their camera, overlays in a pass after all cameras.
 * Update must run before either.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/StencilMask.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStencil.h"

namespace eng {

// What is kept between frames for one root canvas. The signature means something only once built
// is set, and key is a plain address used for lookup, never followed.
struct UiSystem::RootState {
  Ref<Canvas> canvas;
  Canvas* key = nullptr;
  uint64_t signature = 0;
  bool built = false;
  std::vector<std::unique_ptr<UiLayer>> layers;  // sorted
  // The last rebuild's layers, reused so their meshes and buffers stay.
  std::vector<std::unique_ptr<UiLayer>> spare;
};

namespace {

// Running hash in which order matters: each step mixes the new value with shifts of the old hash,
// so swapping two siblings gives a different result.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Add(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  void Add(float f) {
    uint32_t bits;
    // Hashing the bits rather than the value lets a NaN match itself, so it does not force a
    // rebuild every frame.
    std::memcpy(&bits, &f, sizeof bits);
    // The cast picks the integer overload; a bare uint32_t would be ambiguous between it and
    // float.
    Add(static_cast<uint64_t>(bits));
  }
  void Add(const glm::vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
};

// Everything a layout or draw list depends on, walked over the whole tree: a
// change anywhere, however it was made, changes the hash.
void Sign(const SceneObject& object, Hasher& h) {
  h.Add(object.InstanceId());
  h.Add(static_cast<uint64_t>(object.ActiveSelf()));
  // An inactive subtree is neither laid out nor drawn, so changes inside it are left out;
  // switching it on changes the flag above and so the hash.
  if (!object.ActiveSelf()) return;
  const Transform& t = object.GetTransform();
  h.Add(t.LocalPosition());
  const glm::quat q = t.LocalRotation();
  h.Add(glm::vec3(q.x, q.y, q.z));
  h.Add(q.w);
  h.Add(t.LocalScale());
  for (const auto& c : object.Components()) {
    const Component* raw = c.get();
    if (raw->IsDestroyed()) continue;
    // The address catches a component that was added, replaced or reordered. A type without a
    // version below, such as RectMask, counts only by address and enabled flag, so a new type
    // whose fields affect layout or drawing needs its own branch.
    h.Add(reinterpret_cast<uintptr_t>(raw));
    h.Add(static_cast<uint64_t>(raw->Enabled()));
    if (auto* r = dynamic_cast<const UiRect*>(raw)) h.Add(r->Version());
    else if (auto* g = dynamic_cast<const UiGraphic*>(raw)) h.Add(g->Version());
    else if (auto* cv = dynamic_cast<const Canvas*>(raw)) h.Add(cv->Version());
    else if (auto* grp = dynamic_cast<const CanvasGroup*>(raw)) h.Add(grp->Version());
    else if (auto* lg = dynamic_cast<const LayoutGroup*>(raw)) h.Add(lg->Version());
    else if (auto* fit = dynamic_cast<const FitToContent*>(raw)) h.Add(fit->Version());
    else if (auto* sm = dynamic_cast<const StencilMask*>(raw)) h.Add(sm->Version());
  }
  // The count keeps tree shapes apart: the same objects as siblings or as parent and child hash
  // differently.
  h.Add(static_cast<uint64_t>(object.ChildCount()));
  for (size_t i = 0; i < object.ChildCount(); ++i) Sign(*object.Child(i), h);
}

// The pixel size a root canvas fills: its camera's target in camera space, otherwise the screen,
// also for a camera canvas that has no camera.
glm::vec2 ScreenOf(const Canvas& canvas) {
  if (canvas.Space() == CanvasSpace::Camera) {
    if (const Camera* camera = canvas.GetCamera()) return glm::vec2(camera->PixelSize());
  }
  return glm::vec2(RenderSystem::Get().ScreenSize());
}

// Writes only what differs, leaving an unmoved root's transform untouched from frame to frame.
void SetIfChanged(Transform& t, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  if (t.Position() != position) t.SetPosition(position);
  if (t.Rotation() != rotation) t.SetRotation(rotation);
  if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

}  // namespace

UiSystem& UiSystem::Get() {
  // Never deleted, so the passes and camera handlers that capture this stay valid until the
  // process ends.
  static UiSystem* system = new UiSystem();
  return *system;
}

void UiSystem::Install() {
  if (installed_) return;
  installed_ = true;
  RenderSystem& render = RenderSystem::Get();
  // Layout runs before the cameras because their handlers draw the lists it builds; overlays come
  // after so that they land on top.
  render.AddFramePass(RenderSystem::FramePoint::BeforeCameras, [this](RenderBackend&) { Update(); });
  render.AddFramePass(RenderSystem::FramePoint::AfterCameras, [this](RenderBackend& b) { DrawOverlays(b); });
}

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  std::erase(canvases_, canvas);
  // The state must go with the canvas, or a later canvas at the same address would inherit its
  // layers and signature.
  std::erase_if(states_, [canvas](const auto& s) { return s->key == canvas; });
}

// The camera watches and the installed flag are kept, so passes and handlers are not added a
// second time.
void UiSystem::ResetForTests() {
  states_.clear();
  stats_ = {};
}

// Finds the canvas's state or adds an empty one. The states are held by pointer, so the reference
// survives growth of the vector and ends with RemoveCanvas.
UiSystem::RootState& UiSystem::StateOf(Canvas* canvas) {
  for (auto& s : states_) {
    if (s->key == canvas) return *s;
  }
  auto s = std::make_unique<RootState>();
  s->canvas = Ref<Canvas>(canvas);
  s->key = canvas;
  states_.push_back(std::move(s));
  return *states_.back();
}

// Sizes the root rect in canvas units and places its transform so that the rect fills the screen
// or the camera's view. With a 1920 x 1080 screen and scale 2 the rect is 960 x 540 units.
void UiSystem::PlaceRoot(Canvas& canvas) {
  const glm::vec2 screen = ScreenOf(canvas);
  const CanvasScaler* scaler = canvas.Object().GetComponent<CanvasScaler>();
  float scale = scaler && scaler->Enabled() ? scaler->ScaleFor(screen) : 1.0f;
  // Written as a negated test so that NaN is caught along with zero and negative scales; the
  // division below needs a finite positive value.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1.0f;
  canvas.scaleFactor_ = scale;
  const glm::vec2 size = screen / scale;
  canvas.Object().GetOrAddComponent<UiRect>()->SetRootRect(size);
  Transform& t = canvas.GetTransform();
  const Camera* camera = canvas.GetCamera();
  if (canvas.Space() == CanvasSpace::Camera && camera) {
    const Transform& ct = camera->GetTransform();
    const float d = canvas.PlaneDistance();
    // Height of the view at the canvas plane. In perspective it grows with distance: at 60 degrees
    // and d = 10 it is 2 * 10 * tan(30) = about 11.55 world units, so a rect 1080 units high gets
    // a scale of about 0.0107.
    const float viewHeight = camera->IsOrthographic()
                                 ? 2.0f * camera->OrthographicSize()
                                 : 2.0f * d * std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
    const float unit = size.y > 0 ? viewHeight / size.y : 1.0f;
    SetIfChanged(t, ct.Position() + ct.Forward() * d, ct.Rotation(), glm::vec3(unit, unit, unit));
  } else {
    // Overlay world space is screen pixels, with the root at the centre: (400, 300) on an 800 x
    // 600 screen.
    SetIfChanged(t, glm::vec3(screen * 0.5f, 0.0f), glm::quat(1, 0, 0, 0), glm::vec3(scale, scale, 1.0f));
  }
}

void UiSystem::Update() {
  // Loops over a copy, so a canvas registered during layout does not invalidate the iteration.
  for (Canvas* canvas : std::vector<Canvas*>(canvases_)) {
    if (!canvas->IsRoot() || !canvas->Object().ActiveInHierarchy()) continue;
    RootState& state = StateOf(canvas);
    // Must come before the hash, which includes the root's transform and rect; a resized screen or
    // moved camera is then noticed in the same frame.
    PlaceRoot(*canvas);
    if (canvas->Space() == CanvasSpace::Camera) WatchCamera(canvas->GetCamera());
    Hasher before;
    Sign(canvas->Object(), before);
    before.Add(static_cast<uint64_t>(canvas->Space()));
    if (state.built && before.h == state.signature) continue;
    LayOutChildren(canvas->Object(), canvas->Object().GetComponent<UiRect>()->Rect());
    ++stats_.layouts;
    Rebuild(*canvas, state);
    ++stats_.drawListBuilds;
    // Hashed again because layout itself may change transforms and rect versions. Storing the
    // earlier hash would make those changes look new next frame and rebuild the tree again.
    Hasher after;
    Sign(canvas->Object(), after);
    after.Add(static_cast<uint64_t>(canvas->Space()));
    state.signature = after.h;
    state.built = true;
  }
}

// Walks up from object to its root, then places each rect from the top down, since every rect
// depends on its parent's. Siblings off this path are touched only by the layout groups on it. No
// draw list is rebuilt here.
void UiSystem::LayOutNow(SceneObject& object) {
  Canvas* canvas = CanvasOf(object);
  if (!canvas) return;
  Canvas& root = *canvas->RootCanvas();
  PlaceRoot(root);
  std::vector<SceneObject*> chain;
  for (SceneObject* o = &object; o != &root.Object(); o = o->Parent()) {
    if (!o) return;
    chain.push_back(o);
  }
  RectBox rect = root.Object().GetComponent<UiRect>()->Rect();
  SceneObject* parent = &root.Object();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // The parent's group arranges its children before the next element on the path is placed from
    // its parent's rect.
    if (LayoutGroup* group = parent->GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange(rect);
    rect = PlaceElement(**it, rect);
    parent = *it;
  }
}

// Refills the root's layers by one walk of the tree. Geometry is stored in the root's local space,
// and the draw calls later supply the root's matrix as the model.
void UiSystem::Rebuild(Canvas& root, RootState& state) {
  for (auto& layer : state.layers) state.spare.push_back(std::move(layer));
  state.layers.clear();
  if (!root.Enabled()) return;  // laid out, not drawn
  const glm::mat4 toRoot = root.GetTransform().WorldToLocal();
  auto layerFor = [&](Canvas& canvas, int sortingLayer, int order) -> UiLayer* {
    // The same canvas's layer of the last rebuild when there is one.
    auto it = std::find_if(state.spare.begin(), state.spare.end(),
                           [&](const auto& l) { return l->canvas.Get() == &canvas && l->order == order; });
    // With no exact match any spare will do, as everything that identifies a layer is set again
    // below.
    if (it == state.spare.end() && !state.spare.empty()) it = state.spare.begin();
    std::unique_ptr<UiLayer> layer;
    if (it != state.spare.end()) {
      layer = std::move(*it);
      state.spare.erase(it);
      layer->graphics.clear();
    } else {
      layer = std::make_unique<UiLayer>();
    }
    layer->canvas = Ref<Canvas>(&canvas);
    layer->sortingLayer = sortingLayer;
    layer->order = order;
    layer->list.Begin("UI/" + canvas.Object().Name());
    state.layers.push_back(std::move(layer));
    // The layer is owned through a unique_ptr, so this pointer stays good while further layers are
    // added and until the sort is done.
    return state.layers.back().get();
  };
  // Each rect mask met in the walk takes the next number; -1 means no clip.
  int nextClip = 0;
  // Carries the inherited state down the tree as arguments: layer, clip, alpha and stencil depth.
  // A change made for one object therefore reaches its subtree and not its siblings.
  struct Walker {
    const glm::mat4& toRoot;
    int& nextClip;
    const std::function<UiLayer*(Canvas&, int, int)>& layerFor;
    std::vector<UiGraphic*> graphics;  // of the object being visited
    // parent: the parent's matrix into root space (unused for the root).
    void Visit(SceneObject& object, const glm::mat4& parent, UiLayer* layer, const RectBox* clip, int clipId,
               float alpha, bool isRoot, int stencilDepth) {
      if (!object.ActiveSelf()) return;
      // One pass over the components, the graphics first as most are.
      Canvas* nested = nullptr;
      UiRect* rect = nullptr;
      RectMask* mask = nullptr;
      graphics.clear();
      for (const auto& c : object.Components()) {
        Component* raw = c.get();
        if (raw->IsDestroyed()) continue;
        if (auto* g = dynamic_cast<UiGraphic*>(raw)) {
          if (g->Enabled()) graphics.push_back(g);
        } else if (auto* r = dynamic_cast<UiRect*>(raw)) {
          if (!rect) rect = r;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(raw)) {
          // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The graphics are filled after this
          // loop, so the order of components does not matter.
          if (group->Enabled()) alpha *= group->Alpha();
        } else if (auto* m = dynamic_cast<RectMask*>(raw)) {
          if (!mask) mask = m;
        } else if (auto* cv = dynamic_cast<Canvas*>(raw)) {
          if (!nested) nested = cv;
        }
      }
      if (!isRoot && nested) {
        // A disabled nested canvas hides its whole subtree.
        if (!nested->Enabled()) return;
        // Without override sorting a nested canvas keeps drawing into the layer it inherited.
        if (nested->OverrideSorting()) layer = layerFor(*nested, 0, nested->SortingOrder());
      }
      const glm::mat4 local = isRoot ? toRoot * object.GetTransform().LocalToWorld()
                                     : parent * object.GetTransform().LocalMatrix();
      // Lives in this call's frame because clip points at it while the children are visited.
      RectBox maskRect;
      if (mask && mask->Enabled() && rect) {
        const RectBox r = rect->Rect();
        const glm::vec2 a(local * glm::vec4(r.min, 0, 1)), b(local * glm::vec4(r.Max(), 0, 1));
        maskRect = RectBox::FromCorners(a, b);
        // Clips only shrink: a mask inside another shows at most what the outer one shows.
        if (clip) maskRect = maskRect.Intersect(*clip);
        clip = &maskRect;
        clipId = nextClip++;
      }
      const StencilMask* stencil = object.GetComponent<StencilMask>();
      // At the depth limit a further mask no longer masks, and its subtree stays at the depth
      // already reached.
      const bool masking = stencil && stencil->Enabled() && rect && stencilDepth < kMaxStencilDepth;
      const int depth = stencilDepth + (masking ? 1 : 0);
      // The mask's own shapes, taken back out of the stencil after its subtree.
      std::vector<std::pair<const UiGeometry*, std::shared_ptr<Material>>> lowering;
      // (The children reuse the list, so it is read to the end first.)
      if (!rect) graphics.clear();
      for (UiGraphic* g : graphics) {
        UiLayer* target = layer;
        // Particles sort on their own, as an override canvas does.
        int sortingLayer = 0, order = 0;
        if (g->SortsOnItsOwn(sortingLayer, order)) target = layerFor(*layer->canvas.Get(), sortingLayer, order);
        // Recorded before the alpha and clip tests below, so a fully transparent graphic can still
        // be hit; RaycastAll checks the masks itself.
        target->graphics.push_back(Ref<UiGraphic>(g));
        if (alpha <= 0.0f) continue;
        // Wholly outside its mask there is nothing to fill (a long list's hidden rows).
        RectBox drawn;
        if (clip && g->DrawnBounds(rect->Rect(), drawn)) {
          const RectBox inRoot = RectBox::FromCorners(glm::vec2(local * glm::vec4(drawn.min, 0, 1)),
                                                      glm::vec2(local * glm::vec4(drawn.Max(), 0, 1)));
          const RectBox seen = inRoot.Intersect(*clip);
          if (seen.size.x <= 0 || seen.size.y <= 0) continue;
        }
        glm::vec4 tint = g->Color();
        tint.a *= alpha;
        // Each graphic fills once per rebuild, so its geometry stays put until the lists end.
        const UiGeometry& filled = g->Filled(rect->Rect(), tint);
        const std::shared_ptr<Material>& base = g->GetMaterial() ? g->GetMaterial() : UiDrawList::DefaultMaterial();
        if (masking) {
          // Raise at the new depth tests for the depth outside, so a nested mask marks only where
          // its outer mask already shows.
          target->list.Add(filled, local, StencilVariant(base, depth, StencilRole::Raise, stencil->ShowMaskGraphic()),
                           clip, clipId, true);
          // Points at the graphic's own geometry, which must not be filled again before the
          // lowering below reads it.
          lowering.emplace_back(&filled, base);
        } else {
          target->list.Add(filled, local, depth > 0 ? StencilVariant(base, depth, StencilRole::Inside, true) : base,
                           clip, clipId, true);
        }
      }
      // Children come after their parent's graphics and so draw over them; depth, unlike
      // stencilDepth, already counts this object's mask.
      for (size_t i = 0; i < object.ChildCount(); ++i) {
        Visit(*object.Child(i), local, layer, clip, clipId, alpha, false, depth);
      }
      for (const auto& [shape, base] : lowering) {
        layer->list.Add(*shape, local, StencilVariant(base, depth, StencilRole::Lower, false), clip, clipId, true);
      }
    }
  };
  // Walker takes references to this wrapper, to toRoot and to nextClip, so all three must outlive
  // the visit.
  const std::function<UiLayer*(Canvas&, int, int)> make = layerFor;
  Walker walker{toRoot, nextClip, make, {}};
  walker.Visit(root.Object(), glm::mat4(1.0f), layerFor(root, 0, root.SortingOrder()), nullptr, -1, 1.0f, true, 0);
  for (auto& layer : state.layers) layer->list.End();
  // Stable, so equal layers keep the order in which the walk made them. A nested canvas at order
  // -1 goes beneath a root at 0, one at 0 above it.
  std::stable_sort(state.layers.begin(), state.layers.end(),
                   [](const auto& a, const auto& b) {
                     return a->sortingLayer != b->sortingLayer ? a->sortingLayer < b->sortingLayer
                                                               : a->order < b->order;
                   });
}

// Gathers the roots that are active and enabled. A camera canvas without a camera lands in neither
// list, so it is neither drawn nor hit.
std::vector<Canvas*> UiSystem::RootsInDrawOrder() {
  std::vector<Canvas*> cameraRoots, overlays;
  for (Canvas* c : canvases_) {
    if (!c->IsRoot() || !c->Object().ActiveInHierarchy() || !c->Enabled()) continue;
    if (c->Space() == CanvasSpace::Camera && c->GetCamera()) cameraRoots.push_back(c);
    else if (c->Space() == CanvasSpace::Overlay) overlays.push_back(c);
  }
  std::stable_sort(cameraRoots.begin(), cameraRoots.end(), [](Canvas* a, Canvas* b) {
    const float da = a->GetCamera()->Depth(), db = b->GetCamera()->Depth();
    if (da != db) return da < db;
    // At equal camera depth the larger distance comes first: a plane at 10 is drawn before one at
    // 5, which then covers it.
    return a->PlaneDistance() > b->PlaneDistance();
  });
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  cameraRoots.insert(cameraRoots.end(), overlays.begin(), overlays.end());
  return cameraRoots;
}

// The pointers lead into the root states, and the next Update may refill or drop those layers.
std::vector<const UiLayer*> UiSystem::LayersInDrawOrder() {
  std::vector<const UiLayer*> out;
  for (Canvas* root : RootsInDrawOrder()) {
    for (const auto& layer : StateOf(root).layers) out.push_back(layer.get());
  }
  return out;
}

void UiSystem::DrawLayer(const UiLayer& layer, const glm::mat4& model, RenderBackend& backend) {
  const Canvas* canvas = layer.canvas.Get();
  for (const UiBatch& batch : layer.list.Batches()) {
    DrawItem item;
    // The canvas may be gone by now, so its reference is checked before use.
    item.object = canvas ? &canvas->Object() : nullptr;
    item.mesh = batch.mesh.get();
    item.material = batch.material.get();
    item.model = model;
    item.sortingOrder = layer.order;
    backend.Draw(item);
    ++stats_.drawCalls;
  }
}

void UiSystem::DrawOverlays(RenderBackend& backend) {
  stats_.drawCalls = 0;
  const glm::vec2 screen(RenderSystem::Get().ScreenSize());
  bool open = false;
  for (Canvas* root : RootsInDrawOrder()) {
    if (root->Space() != CanvasSpace::Overlay) continue;
    const RootState& state = StateOf(root);
    if (state.layers.empty()) continue;
    // The overlay view is opened by the first root that has layers and shared by the rest; with
    // none, no view is begun or ended.
    if (!open) {
      CameraView view;
      view.name = "UI Overlay";
      // One unit is one pixel with the origin at the bottom left, matching where PlaceRoot puts
      // overlay roots.
      view.projection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1000.0f, 1000.0f);
      view.targetSize = glm::ivec2(screen);
      view.viewport = {0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)};
      // Clearing here would wipe what the cameras have drawn.
      view.clear = ClearFlags::Nothing;
      backend.BeginCamera(view);
      open = true;
    }
    const glm::mat4 model = root->GetTransform().LocalToWorld();
    for (const auto& layer : state.layers) DrawLayer(*layer, model, backend);
  }
  if (open) backend.EndCamera();
}

// Runs from the camera's after-render handler and picks out the roots bound to exactly that
// camera.
void UiSystem::DrawCanvasesOf(const Camera& camera, RenderBackend& backend) {
  for (Canvas* root : RootsInDrawOrder()) {
    if (root->Space() != CanvasSpace::Camera || root->GetCamera() != &camera) continue;
    const glm::mat4 model = root->GetTransform().LocalToWorld();
    for (const auto& layer : StateOf(root).layers) DrawLayer(*layer, model, backend);
  }
}

void UiSystem::WatchCamera(Camera* camera) {
  // Entries of destroyed cameras go first, so the list does not grow as cameras come and go.
  std::erase_if(watchedCameras_, [](const auto& w) { return !w.first; });
  if (!camera) return;
  for (const auto& w : watchedCameras_) {
    // One handler per camera is enough for all its canvases; a second would draw them twice.
    if (w.first.Get() == camera) return;
  }
  const int id = camera->AddAfterRenderHandler(
      [this](Camera& c) { DrawCanvasesOf(c, RenderSystem::Get().Backend()); });
  watchedCameras_.emplace_back(Ref<Camera>(camera), id);
}

// Walks roots, layers and graphics backwards, so what was drawn last is hit first. A root needs an
// enabled raycaster to take part.
std::vector<UiHit> UiSystem::RaycastAll(const glm::vec2& screen) {
  std::vector<UiHit> hits;
  std::vector<Canvas*> roots = RootsInDrawOrder();
  for (auto r = roots.rbegin(); r != roots.rend(); ++r) {
    Canvas* root = *r;
    const PointerRaycaster* raycaster = root->Object().GetComponent<PointerRaycaster>();
    if (!raycaster || !raycaster->Enabled()) continue;
    glm::vec3 world;
    if (!root->ScreenToWorld(screen, world)) continue;
    const RootState& state = StateOf(root);
    for (auto l = state.layers.rbegin(); l != state.layers.rend(); ++l) {
      const auto& graphics = (*l)->graphics;
      for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
        UiGraphic* graphic = g->Get();
        // The lists date from the last rebuild, so a graphic may since have been destroyed or
        // switched off.
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->HitTarget()) continue;
        SceneObject& object = graphic->Object();
        UiRect* rect = graphic->Rect();
        if (!rect || !rect->ContainsWorldPoint(world)) continue;
        bool inMasks = true;
        // Starts at the graphic's own object, so a mask there counts too, and ends at the root.
        // Stencil masks are tested by their rect, not by the shape they draw.
        for (Transform* t = &object.GetTransform(); t && inMasks; t = t->Parent()) {
          RectMask* mask = t->Object().GetComponent<RectMask>();
          StencilMask* stencil = t->Object().GetComponent<StencilMask>();
          const bool masks = (mask && mask->Enabled()) || (stencil && stencil->Enabled());
          UiRect* maskRect = t->Object().GetComponent<UiRect>();
          if (masks && maskRect && !maskRect->ContainsWorldPoint(world)) inMasks = false;
          if (&t->Object() == &root->Object()) break;
          // A nested canvas with its own raycaster switched off takes no hits either.
          const PointerRaycaster* nested = t->Object().GetComponent<PointerRaycaster>();
          if (nested && !nested->Enabled()) inMasks = false;
        }
        // An element whose canvas groups do not block hits lets the pointer through to what lies
        // beneath.
        if (!inMasks || !GroupsBlockHits(object)) continue;
        hits.push_back({&object, graphic, root, world});
      }
    }
  }
  return hits;
}

SceneObject* UiSystem::Pick(const glm::vec2& screen) {
  std::vector<UiHit> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().object;
}

}  // namespace eng
