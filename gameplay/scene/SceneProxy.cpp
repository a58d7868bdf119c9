/*
 * Stages one picture on the 3D board as a chain of calls: UpdateFloor stores the corners and sizes
 * the base, StartFillColor brings the tweezer, StartIroning replaces it with paper and iron, and
 * an animated FinishIroning clears those, flips the beads and builds the copy that Capture
 * renders. LD, RU and Center feed the later calls, so UpdateFloor has to come first. The long
 * parts are coroutines that wait out fixed tween times, and Reset stops them before it undoes the
 * stage reached. The tools and spawned roots are held through eng::Ref and tested before use.
 */
#include "gameplay/scene/SceneProxy.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioMgr.h"
#include "core/debug/DebugOptions.h"
#include "core/image/AsyncImageDownload.h"
#include "core/pool/MonoPoolMgr.h"
#include "core/resources/ResourcesManager.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/ISceneProxy.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/TileGroup.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/PlayRunData.h"
#include "gameplay/scene/BoardSceneContent.h"
#include "gameplay/scene/CurlEf.h"
#include "gameplay/scene/PlanarShadow.h"
#include "gameplay/scene/StandInSceneTools.h"
#include "gameplay/ports/ITweezer.h"

PIXOLET_REGISTER_COMPONENT(SceneProxy, "SceneProxy");

using DedodiZavo::TileProxy;

namespace {

auto Log() {
  static auto log = eng::GetLogger("SceneProxy");
  return log;
}

StandInSceneTools& StandIn() {
  static StandInSceneTools tools;
  return tools;
}

// Takes a member function of AudioMgr, so each sound shares one null check; without an audio
// manager the call does nothing.
void PlayAudio(void (AudioMgr::*play)()) {
  if (AudioMgr* audio = AudioMgr::Existing()) (audio->*play)();
}

// Stops a transform's tweens, letting them reach their ends.
void CompleteTweens(eng::SceneObject* obj) {
  if (obj) eng::TweenEngine::Get().KillTarget(&obj->GetTransform(), true);
}

// Accepts null and already destroyed objects, so callers can pass the result of Ref::Get()
// unchecked.
void DestroyNow(eng::SceneObject* obj) {
  if (obj && !obj->IsDestroyed()) eng::DestroyImmediate(obj);
}

}  // namespace

void SceneProxy::OnCreated() {
  instance_ = this;
  eng::ServiceRegistry::Register<ISceneProxy>(this);
}

void SceneProxy::OnDestroyed() {
  // The UpdateTheme handler captures this, so it has to leave the bus before the object goes.
  eng::MessageBus::Get().UnsubscribeOwner(this);
  eng::ServiceRegistry::Unregister<ISceneProxy>(this);
}

void SceneProxy::OnStart() {
  // Saved before any picture moves the base, because Reset puts the base back at this position.
  if (BeadBase) beadBaseStartPosition = BeadBase->GetTransform().Position();
  if (IroningPaper) paperStartPosition = IroningPaper->GetTransform().Position();
  ironing_ = false;
  eng::MessageBus::Get().Subscribe<>("UpdateTheme", [this] { UpdateTheme(); }, this);
  UpdateTheme();
}

ISceneTools& SceneProxy::Tools() { return tools_ ? *tools_ : StandIn(); }

eng::SceneObject* SceneProxy::CreateHighLight() {
  // HighLight only decides whether a copy is made; the copy itself comes from BoardSceneContent.
  if (!HighLight) return nullptr;
  auto* copy = BoardSceneContent::MakeHighLight(nullptr);
  copy->SetActive(true);
  return copy;
}

ITweezer* SceneProxy::Tweezer() {
  eng::SceneObject* t = tweezer_.Get();
  return t ? t->GetComponent<ITweezer>() : nullptr;
}

glm::vec3 SceneProxy::CenterScale() const {
  if (!BeadBase) return glm::vec3(1.0f);
  // Follows UpdateFloor, which scales the base itself for an svg picture but only the base's first
  // child for the others. IroningSteps uses the result to size the paper.
  if (isSVG || BeadBase->GetTransform().ChildCount() == 0) return BeadBase->GetTransform().LocalScale();
  return BeadBase->GetTransform().Child(0)->LocalScale();
}

bool SceneProxy::IsDragIroning() const {
  eng::SceneObject* iron = flatiron_.Get();
  return iron && const_cast<SceneProxy*>(this)->Tools().IsDragIroning(*iron);
}

eng::Bounds SceneProxy::GetBaseBounds() const {
  eng::Bounds bounds;
  if (!BeadBase) return bounds;
  std::vector<eng::MeshRenderer*> renderers;
  BeadBase->GetComponentsInChildren<eng::MeshRenderer>(renderers, false);
  for (auto* r : renderers) {
    if (r->GetMesh()) bounds.Encapsulate(r->WorldBounds());
  }
  return bounds;
}

// ---- theme ----

const char* const* SceneProxy::ThemeMaterials(int themeId) {
  // Rows are theme ids 0 to 3. The columns must keep the order of the targets array in
  // UpdateTheme: floor, Plane, floorBottom. A new theme needs a row here, a higher bound in the
  // return below and an entry in the sets array there.
  static const char* const table[4][3] = {
      {"Main/Material/BeadFloor.mat", "Main/Material/PlaneBlue.mat", "Main/Material/BeadsPurple.mat"},
      {"Main/Material/BeadWood.mat", "Main/Material/wood.mat", "Main/Material/BoardWood.mat"},
      {"Main/Material/BeadOcean.mat", "Main/Material/ocean.mat", "Main/Material/BoardSand.mat"},
      {"Main/Material/BeadPink.mat", "Main/Material/pink.mat", "Main/Material/BoardPink.mat"},
  };
  return themeId >= 0 && themeId < 4 ? table[themeId] : nullptr;
}

std::shared_ptr<eng::Material> SceneProxy::LoadMaterial(const std::string& path) {
  std::shared_ptr<eng::Material> material;
  if (materialLoader_) {
    // A custom loader replaces the resource manager entirely: when it returns null, the built-in
    // colours are not tried.
    material = materialLoader_(path);
  } else {
    material = ResourcesManager::LoadMaterial(path);
    // A pack without the material: the built-in colour keeps the scene themed.
    if (!material) material = BoardSceneContent::ThemeMaterial(path);
  }
  if (!material) Log()->warn("theme material missing: {}", path);
  return material;
}

void SceneProxy::UpdateTheme() { UpdateTheme(DataManager::Instance().CurrentThemeId()); }

void SceneProxy::UpdateTheme(int themeId) {
  const char* const* paths = ThemeMaterials(themeId);
  if (!paths) return;  // any other id changes nothing
  eng::MeshRenderer* targets[3] = {floor, Plane, floorBottom};
  for (int i = 0; i < 3; ++i) {
    if (!targets[i]) continue;
    // A material that fails to load leaves the previous one on that renderer, while the other
    // parts still change.
    if (auto m = LoadMaterial(paths[i])) targets[i]->SetMaterial(m);
  }
  eng::SceneObject* sets[4] = {objectsDefault, objectsWood, objectsOcean, objectsPink};
  for (int i = 0; i < 4; ++i) {
    if (sets[i]) sets[i]->SetActive(i == themeId);
  }
}

// ---- board sizing ----

eng::SceneObject* SceneProxy::Floor() const {
  eng::Transform* f = GetTransform().Find("Floor");
  return f ? &f->Object() : nullptr;
}

eng::SceneObject* SceneProxy::Pegboard() const {
  if (!BeadBase || BeadBase->GetTransform().ChildCount() == 0) return nullptr;
  return &BeadBase->GetTransform().Child(0)->Object();
}

// Sizes and shows the base for a picture whose corner cells are ld and ru. The unnamed size
// arguments are not used; everything is derived from the corners. The corners and isSVG are stored
// before the base is looked up, so they change even when there is no base, and both paths return
// 1.
int SceneProxy::UpdateFloor(MapType mapType, int, float, float, const glm::vec3& ld, const glm::vec3& ru) {
  LD = ld;
  RU = ru;
  isSVG = mapType == MapType::svg;
  const float cx = (LD.x + RU.x) / 2.0f, cz = (LD.z + RU.z) / 2.0f;
  const float w = RU.x - LD.x, h = RU.z - LD.z;
  eng::SceneObject* floorObj = Floor();
  // Under Floor, child 0 is the base for ordinary pictures and child 1 the one for svg. The
  // previous base and the other child are hidden, so only the chosen one shows.
  const size_t baseIndex = isSVG ? 1 : 0;
  if (floorObj && floorObj->GetTransform().ChildCount() > baseIndex) {
    eng::SceneObject* other = &floorObj->GetTransform().Child(1 - baseIndex)->Object();
    if (other != BeadBase && BeadBase) BeadBase->SetActive(false);
    BeadBase = &floorObj->GetTransform().Child(baseIndex)->Object();
    if (other != BeadBase) other->SetActive(false);
  }
  if (!BeadBase) {
    Log()->error("board scene has no base to size");
    return 1;
  }
  auto& base = BeadBase->GetTransform();
  glm::vec3 p;
  if (!isSVG) {
    p = glm::vec3(cx, 0.92f, cz);
    Center = p;
    // Corners are cell centres, so the cell count is the difference plus one: LD.x = 0 and RU.x =
    // 9 give w = 9, ten cells and a scale of 7.
    if (base.ChildCount() > 0) base.Child(0)->SetLocalScale({(w + 1) * 0.7f, (h + 1) * 0.7f, 7.0f});
    float f = std::max(w + 1, h + 1) * 0.9f;
    if (base.ChildCount() > 1) base.Child(1)->SetLocalScale(glm::vec3(f * 0.1f));
    // Here f stops being the child scale and becomes the measure for the tweezer. Ten cells a side
    // give f = 9, raised to 10.8, and a tweezer scale of (1 - 6 / 10.8) * 1.7, about 0.76. More
    // than 21 cells a side fixes f at 18, which gives about 1.13.
    if (std::ceil(w) > 20 || std::ceil(h) > 20) {
      f = 18.0f;
    } else if (f <= 10.0f) {
      f *= 1.2f;
    }
    // Boards under six cells or so would ask for a negative scale: the tips
    // then close as far as they go.
    DebugOptions::Current().SetTweezerScale(std::max(kMinTweezerScale, (1.0f - 6.0f / f) * 1.7f));
  } else {
    // With w = h = 20, c is 12 and hh is 0.2625, so children 1 and 2 get local heights of -1.9375
    // and -1.8375. The two keep a 0.1 gap at any size. The base stands at d on both axes, while
    // Center keeps the true middle for the tools.
    const float c = std::max(w, h) * 0.6f;
    const float d = std::min(LD.x + RU.x, LD.z + RU.z) * 0.5f;
    base.SetLocalScale({c, c, 7.0f});
    Center = glm::vec3(cx, 0.92f, cz);
    p = glm::vec3(d, 0.92f, d);
    const float hh = (c - 8.25f) * 0.07f;
    for (size_t i = 1; i <= 2 && i < base.ChildCount(); ++i) {
      glm::vec3 lp = base.Child(i)->LocalPosition();
      lp.y = hh - (i == 1 ? 2.2f : 2.1f);
      base.Child(i)->SetLocalPosition(lp);
    }
  }
  BeadBase->SetActive(true);
  base.SetPosition(p);
  if (FlatironStartTrans) {
    auto& s = FlatironStartTrans->GetTransform();
    s.SetPosition({cx, s.Position().y, LD.z});
  }
  return 1;
}

void SceneProxy::ResetConfig() {
  // Both distances grow with the map size: size 20 gives a slide of 30 and a lift of 6.
  // StartFillColor calls this before the tweezer slides in, and the iron, paper and pegboard steps
  // reuse the values.
  const float m = static_cast<float>(eng::ServiceRegistry::Get<PlayRunData>().CurrentMapSize);
  flatironMoveOffset = m / 10.0f * 15.0f;
  finalDisplayHeight = m / 10.0f * 3.0f;
}

void SceneProxy::UpdateFlatiron() {
  eng::SceneObject* iron = flatiron_.Get();
  if (!iron) return;
  // The iron's trigger hangs below it in proportion to its scale: below a few
  // cells' width it would no longer reach the pegs when pressed.
  const float s = std::max({RU.x - LD.x + 1, RU.z - LD.z + 1, kMinIronCells}) / 10.0f;
  iron->GetTransform().SetLocalScale(glm::vec3(s));
}

// ---- tools ----

void SceneProxy::SlideIn(eng::SceneObject& tool, float duration) {
  auto& t = tool.GetTransform();
  // The tool must already stand at its resting place: that position is read as the end of the
  // slide before the tool is moved back along z.
  const glm::vec3 end = t.Position();
  t.SetPosition(end - glm::vec3(0, 0, flatironMoveOffset));
  eng::Tweens::MoveZ(t, end.z, duration).SetEase(eng::Ease::OutCubic);
}

void SceneProxy::StartFillColor() {
  ResetConfig();
  const float height = FlatironStartTrans ? FlatironStartTrans->GetTransform().Position().y : 0.0f;
  glm::vec3 position(Center.x, height, LD.z);
  // With a current group the tweezer comes to rest two thirds of the way from the group's LD to
  // its RD, so x from 0 to 9 gives 6. Height always comes from FlatironStartTrans, or is 0 without
  // it.
  if (const TileGroup* group = Tools().GetCurrentTileGroup()) {
    const glm::vec3 at = group->LD + (group->RD - group->LD) * 2.0f / 3.0f;
    position = glm::vec3(at.x, height, at.z);
  } else {
    Log()->warn("tweezer entry without a current group: placed at the board's near edge");
  }
  eng::SceneObject* made = Tools().CreateTweezer(position);
  if (!made) {
    Log()->error("the tweezer could not be made");
    return;
  }
  tweezer_ = made;
  Tools().ScaleTweezer(*made);
  SlideIn(*made, 1.0f);
}

void SceneProxy::FinishFillColor() {
  eng::SceneObject* t = tweezer_.Get();
  // Cleared before the tweens complete, so Tweezer() already returns null to anything they call
  // while ending.
  tweezer_.Reset();
  if (!t) return;
  CompleteTweens(t);
  DestroyNow(t);
}

void SceneProxy::DestroyFlatiron() {
  eng::SceneObject* iron = flatiron_.Get();
  flatiron_.Reset();
  if (!iron) return;
  CompleteTweens(iron);
  DestroyNow(iron);
}

void SceneProxy::DestroyPaper() {
  eng::SceneObject* paper = paper_.Get();
  paper_.Reset();
  if (paperObject) CompleteTweens(paperObject);
  paperObject = nullptr;
  // The curl front's tween is killed without reaching its end, unlike the paper's own. Both
  // pointers are cleared before the paper is destroyed because curl was found inside it and would
  // dangle.
  if (curl && curl->_Front) eng::TweenEngine::Get().KillTarget(&curl->_Front->GetTransform(), false);
  curl = nullptr;
  DestroyNow(paper);
}

eng::Step SceneProxy::TweezerExit() {
  eng::SceneObject* t = tweezer_.Get();
  // Without a tweezer the step ends at once, so ironing starts without the 1.5 second wait.
  if (!t) co_return;
  const float z = FlatironStartTrans ? FlatironStartTrans->GetTransform().Position().z : t->GetTransform().Position().z;
  eng::Tweens::MoveZ(t->GetTransform(), z - flatironMoveOffset, 1.0f).SetEase(eng::Ease::OutCubic);
  // One second lets the slide finish and the next half second is a pause; destroying the tweezer
  // sooner would cut the slide short.
  co_await eng::WaitSeconds(1.0);
  co_await eng::WaitSeconds(0.5);
  FinishFillColor();
}

eng::SceneObject* SceneProxy::MakeTemplate(const std::string& path, eng::SceneObject* parent) {
  // The injected maker is asked first, and a null from it still falls through to the resource
  // manager. Callers must handle null, which is logged here.
  eng::SceneObject* made = templateMaker_ ? templateMaker_(path, parent) : nullptr;
  if (!made) {
    auto asset = ResourcesManager::Load(path);
    made = asset ? ResourcesManager::Instantiate(asset, parent) : nullptr;
  }
  if (!made) Log()->error("can not instantiate {}", path);
  return made;
}

void SceneProxy::StartIroning() { StartStep(IroningSteps(), this); }

// Runs the ironing entry in order: tweezer out, paper in, then iron in. The paper's front takes 1
// second to arrive and the two waits add up to 1.2, so the iron appears only after it lies flat. A
// missing paper template skips the paper but not the iron.
eng::Step SceneProxy::IroningSteps() {
  co_await TweezerExit();
  if (!IroningPaper || !BeadBase) co_return;
  IroningPaper->SetActive(true);
  eng::SceneObject* paper = MakeTemplate(kPaperTemplate, IroningPaper);
  if (paper) {
    paper_ = paper;
    // The first child's group alpha = 1: with the canvas layer's group alpha.
    auto& pt = paper->GetTransform();
    const glm::vec3 base = BeadBase->GetTransform().Position();
    // Only x and z follow the base; the paper keeps its own height, and below it its own z scale.
    pt.SetPosition({base.x, pt.Position().y, base.z});
    const glm::vec3 scale = CenterScale();
    pt.SetLocalScale({1.2f * scale.x, 1.2f * scale.y, pt.LocalScale().z});
    eng::Transform* first = IroningPaper->GetTransform().Child(0);
    paperObject = first && first->ChildCount() > 0 ? &first->Child(0)->Object() : nullptr;
    curl = paper->GetComponentInChildren<CurlEf>(true);
    if (curl) {
      if (paperObject) curl->SetPos(paperObject->GetTransform().Position());
      curl->StartUpdate = true;
      if (curl->_Front) {
        auto& ft = curl->_Front->GetTransform();
        const glm::vec3 lp = ft.LocalPosition();
        ft.SetLocalPosition({curl->frontSize.x * 2.5f, curl->frontSize.y * 0.7f, lp.z});
        eng::Tweens::LocalMove(ft, {0.0f, 0.0f, lp.z}, 1.0f);
      }
    }
  }
  co_await eng::WaitSeconds(0.3);
  PlayAudio(&AudioMgr::PlayPaperIn);
  co_await eng::WaitSeconds(0.9);
  const glm::vec3 start = FlatironStartTrans ? FlatironStartTrans->GetTransform().Position() : Center;
  eng::SceneObject* iron = Tools().CreateFlatiron(start);
  if (!iron) {
    Log()->error("the flat iron could not be made");
    co_return;
  }
  flatiron_ = iron;
  UpdateFlatiron();
  SlideIn(*iron, 1.0f);
  // Set last, so IsIroning() stays false during the entry and also when the iron could not be
  // made.
  ironing_ = true;
}

void SceneProxy::SetBaseShadow(bool on) {
  if (!BeadBase) return;
  if (auto* shadow = BeadBase->GetComponent<PlanarShadow>()) shadow->SetEnabled(on);
}

// Without animation everything is removed and the callback runs before this returns; tiles are not
// used and no capture copy is built. With animation the callback runs at the end of FinishSteps.
void SceneProxy::FinishIroning(bool withAnim, std::vector<TileProxy*> tiles, std::function<void()> callback) {
  ironing_ = false;
  if (!withAnim) {
    if (IroningPaper) IroningPaper->SetActive(false);
    DestroyPaper();
    DestroyFlatiron();
    if (callback) callback();
    return;
  }
  StartStep(FinishSteps(std::move(tiles), std::move(callback)), this);
}

// Takes tiles and callback by value because the coroutine outlives the call, and references could
// dangle across the waits. Iron and paper leave first, then the beads flip while the pegboard
// slides away, and last the capture copy is built.
eng::Step SceneProxy::FinishSteps(std::vector<TileProxy*> tiles, std::function<void()> callback) {
  for (TileProxy* tile : tiles) {
    if (tile->PlanarShadow) tile->PlanarShadow->SetEnabled(false);
    if (tile->DominoNodeProxy) tile->DominoNodeProxy->SetShadowEnable(false);
  }
  SetBaseShadow(false);
  const float startZ = FlatironStartTrans ? FlatironStartTrans->GetTransform().Position().z : LD.z;
  if (eng::SceneObject* iron = flatiron_.Get()) {
    eng::Tweens::MoveZ(iron->GetTransform(), startZ - flatironMoveOffset, 1.0f).SetEase(eng::Ease::OutCubic);
  }
  co_await eng::WaitSeconds(0.5);

  if (IroningPaper) curl = IroningPaper->GetComponentInChildren<CurlEf>(true);
  if (curl) {
    curl->StartUpdate = true;
    if (curl->_Front) {
      auto& ft = curl->_Front->GetTransform();
      eng::Tweens::LocalMove(ft, {curl->frontSize.x * 3.0f, curl->frontSize.y * 0.7f, ft.LocalPosition().z}, 1.0f);
    }
  }
  PlayAudio(&AudioMgr::PlayPaperOut);
  // Longer than the 1 second tweens of paper and iron, so both have left before they are
  // destroyed.
  co_await eng::WaitSeconds(1.2);

  if (IroningPaper) IroningPaper->SetActive(false);
  DestroyPaper();
  DestroyFlatiron();
  PlayAudio(&AudioMgr::PlayFinish);

  eng::SceneObject* pegboard = Pegboard();
  auto* root = eng::SceneObject::Create("FlipRoot");
  auto* child = eng::SceneObject::Create("FlipChild", root);
  flipRoot_ = root;
  // Placed at the base before the beads are attached, so the flip turns around the base's
  // position.
  if (BeadBase) root->GetTransform().SetPosition(BeadBase->GetTransform().Position());
  for (TileProxy* tile : tiles) {
    // The tiles go to the pegboard and slide out with it, while the beads of filled tiles go to
    // the flip child. The bead of an unfilled tile keeps its parent.
    if (pegboard) tile->GetTransform().SetParent(&pegboard->GetTransform(), true);
    if (tile->hasFill && tile->DominoNodeProxy) {
      tile->DominoNodeProxy->GetTransform().SetParent(&child->GetTransform(), true);
    }
  }
  if (pegboard) {
    auto& pt = pegboard->GetTransform();
    // The callback below runs only after the 0.35 second delay, when tiles may be gone, so it
    // holds checked references instead of raw pointers.
    std::vector<eng::Ref<TileProxy>> refs(tiles.begin(), tiles.end());
    eng::Tweens::MoveX(pt, pt.Position().x - flatironMoveOffset, 0.5f).SetDelay(0.35f).OnStart([refs] {
      for (const auto& ref : refs) {
        if (TileProxy* t = ref.Get(); t && t->MeshRenderer) t->MeshRenderer->SetEnabled(true);
      }
    });
  }

  auto& rt = root->GetTransform();
  auto& ct = child->GetTransform();
  eng::Sequence seq = eng::Tweens::NewSequence();
  seq.Append(eng::Tweens::Move(rt, rt.Position() + glm::vec3(0, finalDisplayHeight, -1), 0.5f));
  seq.Join(eng::Tweens::Scale(rt, 0.75f, 0.75f).SetEase(eng::Ease::Linear));
  seq.Join(eng::Tweens::LocalRotate(ct, {-15, 10, 0}, 0.25f).SetEase(eng::Ease::Linear));
  seq.Append(eng::Tweens::LocalRotate(rt, {0, 0, 385}, 1.0f, eng::RotateMode::FullTurn).SetEase(eng::Ease::Linear));
  seq.Join(eng::Tweens::LocalRotate(ct, {-5, 0, 0}, 0.25f).SetEase(eng::Ease::OutQuad));
  // Takes back the extra 25 degrees: 385 - 25 = 360, one whole turn, so the beads end facing as
  // they began.
  seq.Append(eng::Tweens::LocalRotate(rt, {0, 0, -25}, 0.25f, eng::RotateMode::LocalAxisAdd).SetEase(eng::Ease::OutQuad));
  eng::Ref<SceneProxy> self(this);
  seq.OnComplete([self] {
    if (SceneProxy* s = self.Get()) {
      if (s->flipSeq) s->flipSeq->Kill();
      s->flipSeq.reset();
    }
  });
  seq.SetLink(root);
  flipSeq = seq;

  co_await eng::WaitSeconds(1.75);
  BuildCaptureCopy(tiles);
  if (callback) callback();
}

// ---- capture ----

eng::Camera* SceneProxy::CaptureCam() const {
  // Looks for the camera in three places: the assigned one, an object of that name in the world,
  // then a child of this object.
  if (captureCamera && !captureCamera->IsDestroyed()) return captureCamera;
  eng::SceneObject* obj = eng::World::Get().Find("CaptureCamera");
  if (!obj) {
    eng::Transform* t = GetTransform().Find("CaptureCamera");
    obj = t ? &t->Object() : nullptr;
  }
  return obj ? obj->GetComponent<eng::Camera>() : nullptr;
}

glm::vec3 SceneProxy::CapturePosition(int a, int b, float aspect, float fieldOfView) {
  const float n = static_cast<float>(std::max(a, b));
  const float rad = 3.14159265358979f / 180.0f;
  const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
  // The camera's place follows from 0.8 units per cell. A 10 x 10 board with aspect 1 and a 60
  // degree field gives x = 3.1 and y = 2.6; the distance is 4 / tan(48°) * cos(15°), about 3.48,
  // so z is about -5.48. An aspect of zero or less counts as 1.
  return {(a - 1) * 0.8f * 0.5f - 0.5f, (b - 1) * 0.8f * 0.5f - 1.0f,
          -2.0f - (n * 0.8f / safeAspect * 0.5f / std::tan(fieldOfView * 0.8f * rad)) * std::cos(15.0f * rad)};
}

void SceneProxy::BuildCaptureCopy(const std::vector<TileProxy*>& tiles) {
  const int a = static_cast<int>(RU.x - LD.x + 1), b = static_cast<int>(RU.z - LD.z + 1);
  eng::Camera* capture = CaptureCam();
  if (capture) {
    eng::SceneObject* camObj = &capture->Object();
    eng::Camera* main = eng::Camera::Main();
    const float aspect = main ? main->Aspect() : 9.0f / 16.0f;
    camObj->GetTransform().SetPosition(CapturePosition(a, b, aspect, capture->FieldOfView()));
  }
  // Removes the copy of an earlier picture, so two never overlap in one capture.
  DestroyNow(captureRoot_.Get());
  auto* root = eng::SceneObject::Create("captureRoot");
  captureRoot_ = root;
  for (TileProxy* tile : tiles) {
    DedodiZavo::NodeProxy* bead = tile->DominoNodeProxy;
    if (!tile->hasFill || !bead) continue;
    eng::SceneObject* copy = MakeTemplate(kFinishCaptureTemplate, root);
    // All beads use the same template, so one failure ends the loop instead of logging for every
    // bead.
    if (!copy) break;
    auto& t = copy->GetTransform();
    t.SetLocalScale(glm::vec3(7.0f));
    // The 0.8 spacing must match the one in CapturePosition, or the board leaves the middle of the
    // picture.
    t.SetLocalPosition({tile->Pic_X * 0.8f, tile->Pic_Y * 0.8f, 0.0f});
    if (auto* r = copy->GetComponent<eng::MeshRenderer>(); r && r->GetMaterial()) {
      // Cloned before colouring, since setting the colour on a shared material would recolour its
      // other users.
      auto m = r->GetMaterial()->Clone();
      m->SetColor(bead->Color);
      m->SetVector("_ShadowPlane", {0, -140, 360, 400});
      r->SetMaterial(m);
    }
  }
  root->GetTransform().SetEulerAngles({15, 0, 0});
  // Done after the loop, because the recursive call reaches only children that already exist.
  changePlayerLayer(*root, kCaptureLayer);
}

bool SceneProxy::Capture(const std::string& name) {
  eng::Camera* camera = CaptureCam();
  bool stored = false;
  if (!camera) {
    Log()->error("no CaptureCamera: {} not captured", name);
  } else {
    eng::RgbaImage image;
    if (eng::RenderSystem::Get().Capture(*camera, kCaptureSize, kCaptureSize, image)) {
      // The read-back has its top row first; textures keep row 0 at the bottom.
      auto texture = eng::Texture::Create(image.width, image.height);
      const size_t row = static_cast<size_t>(image.width) * 4;
      std::vector<uint8_t> flipped(image.rgba.size());
      for (int y = 0; y < image.height; ++y) {
        // Row y lands at height - 1 - y, so in a 256 row image row 0 becomes row 255.
        std::copy_n(image.rgba.data() + y * row, row, flipped.data() + (image.height - 1 - y) * row);
      }
      texture->SetPixels(flipped.data(), flipped.size());
      stored = AsyncImageDownload::GetInstance().SaveLocalImage(name, *texture);
      Log()->warn("Capture Sucssed");
    }
    camera->GetTransform().SetPosition(glm::vec3(0.0f));
  }
  // The copy is removed whether or not an image was stored, so another capture needs a new
  // BuildCaptureCopy.
  DestroyNow(captureRoot_.Get());
  captureRoot_.Reset();
  return stored;
}

// ---- reset ----

void SceneProxy::Reset() {
  // Has to come first: a sequence still waiting would otherwise resume and spawn or move objects
  // after the cleanup.
  StopAllSteps();
  if (flatiron_.Get()) FinishIroning(false);
  if (tweezer_.Get()) FinishFillColor();
  // Covers a reset after the paper came in but before the iron existed, when the FinishIroning
  // call above is skipped.
  if (IroningPaper && IroningPaper->ActiveSelf()) {
    IroningPaper->SetActive(false);
    DestroyPaper();
  }
  if (flipSeq) {
    flipSeq->Kill();
    flipSeq.reset();
  }
  if (eng::SceneObject* root = flipRoot_.Get()) {
    MonoPoolMgr* pools = MonoPoolMgr::Existing();
    eng::SceneObject* tileParent = pools ? pools->GetParent("Tile") : nullptr;
    eng::SceneObject* nodeParent = pools ? pools->GetParent("Node") : nullptr;
    // Filled beads hang under the flip root, so they must move back to the pool parents, or to no
    // parent, before the root is destroyed; otherwise they would be destroyed with it.
    for (TileProxy* tile : Tools().RunningTiles()) {
      tile->GetTransform().SetParent(tileParent ? &tileParent->GetTransform() : nullptr, true);
      if (tile->DominoNodeProxy) {
        tile->DominoNodeProxy->GetTransform().SetParent(nodeParent ? &nodeParent->GetTransform() : nullptr, true);
      }
    }
    flipRoot_.Reset();
    DestroyNow(root);
  }
  SetBaseShadow(true);
  if (BeadBase) {
    // Tweens end before the position is set, or a running one would move the base away again. The
    // same order holds for the pegboard below.
    CompleteTweens(BeadBase);
    BeadBase->SetActive(false);
    BeadBase->GetTransform().SetPosition(beadBaseStartPosition);
    if (eng::SceneObject* peg = Pegboard()) {
      eng::TweenEngine::Get().KillTarget(&peg->GetTransform(), false);
      peg->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
  }
  if (curl && curl->_Front) eng::TweenEngine::Get().KillTarget(&curl->_Front->GetTransform(), false);
  DestroyNow(captureRoot_.Get());
  captureRoot_.Reset();
  ironing_ = false;
}
