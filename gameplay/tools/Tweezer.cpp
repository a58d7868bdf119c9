/*
 * Moves a tool over the board with the finger and plays its put and colour-change animations as
 * steps. Load has to come first, because it finds the model parts and records the heights that the
 * other methods rely on. A touch claims one finger index; that finger's events then go to
 * checkCustom, which times a long press, and to SetGesturePos, which moves and tilts the tool,
 * until the finger lifts. Game and shop copies share the class and are told apart by isShop_. A
 * colour change and a camera move both block touch and give it back when they end.
 */
#include "gameplay/tools/Tweezer.h"

#include "gameplay/tools/PropLookTint.h"

#include <cmath>

#include <fmt/format.h>

#include "core/debug/DebugOptions.h"
#include "core/resources/ResourcesManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/TileGroup.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IGameQueries.h"
#include "gameplay/ports/IPlayViews.h"
#include "gameplay/ports/IWorldCamera.h"

PIXOLET_REGISTER_COMPONENT(Tweezer, "Tweezer")

namespace {

// The logger is created on the first call, so it does not depend on the order in which static
// objects of different source files are initialised.
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("Tweezer");
  return log;
}

// An exact comparison is enough: touchLastPoint is cleared by assigning zeros, and zero there
// marks that no previous finger point exists.
bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Below this the tips' bend has no real angle; tiny boards ask for less.
constexpr float kMinTweezerScale = 0.05f;
// BuildModel gives the bead this scale, and PutStep grows it back to the same value after
// shrinking it to zero, so both have to use one constant.
constexpr float kHeldBeadScale = 7.0f;

std::shared_ptr<eng::Material> ToolMaterial(const glm::vec4& colour) {
  auto m = std::make_shared<eng::Material>(eng::shaders::kLit, "Tweezer");
  m->SetColor("_Color", colour);
  return m;
}

// A null mesh gives an empty node without a renderer, which serves as a pivot or group, as
// TopAnchor and BeadHolder do.
eng::SceneObject* Part(eng::SceneObject* parent, const char* name, std::shared_ptr<eng::Mesh> mesh,
                       const std::shared_ptr<eng::Material>& material, const glm::vec3& localPos) {
  auto* obj = eng::SceneObject::Create(name, parent);
  obj->GetTransform().SetLocalPosition(localPos);
  if (mesh) {
    auto* r = obj->AddComponent<eng::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetMaterial(material);
  }
  return obj;
}

// Gives null while no game is registered, so each caller tests the result before using it.
IGameQueries* Game() { return eng::ServiceRegistry::Find<IGameQueries>(); }

}  // namespace

glm::quat Tweezer::SpawnRotation() { return eng::Transform::EulerToQuat(SpawnEuler()); }

std::string Tweezer::TemplatePath(int id) { return fmt::format("Main/Prefab/Object/Tweezer{}.prefab", id); }

// The built-in model: a root that tilts ("tweezers"), a top anchor that scales,
// two hinged tips and the held bead between them.
eng::SceneObject* Tweezer::BuildModel(const glm::vec3& position) {
  auto* obj = eng::SceneObject::Create("Tweezer");
  obj->GetTransform().SetPosition(position);
  obj->GetTransform().SetRotation(SpawnRotation());
  auto steel = ToolMaterial({0.78f, 0.8f, 0.84f, 1.0f});
  // The node names are lookup keys: FindParts searches for these same strings, so a rename has to
  // be made in both places. Both tips hang under TopAnchor so that one scale sizes them together,
  // while the bead sits outside it and keeps its own scale.
  auto* root = Part(obj, "tweezers", nullptr, steel, {0, 0, 0});
  Part(root, "default", eng::MeshFactory::Box({0.25f, 0.25f, 0.6f}), steel, {0, 2.6f, 0.3f});
  auto* top = Part(root, "TopAnchor", nullptr, steel, {0, 2.3f, 0});
  auto* left = Part(top, "LeftAnchor", eng::MeshFactory::Box({0.12f, 2.2f, 0.2f}), steel, {-0.18f, -1.1f, 0});
  auto* right = Part(top, "RightAnchor", eng::MeshFactory::Box({0.12f, 2.2f, 0.2f}), steel, {0.18f, -1.1f, 0});
  (void)left;
  (void)right;
  // The held bead is drawn at scale 7 like the board's beads (the bead models
  // are a seventh of a cell), so it is one cell across between the tips.
  auto* holder = Part(root, "BeadHolder", nullptr, steel, {0, 0, 0});
  auto* bead = Part(holder, "Bead", eng::MeshFactory::Bead(eng::BeadModel::Loose, 0),
                    ToolMaterial({1, 1, 1, 1}), {0, 0, 0});
  bead->GetTransform().SetLocalScale(glm::vec3(kHeldBeadScale));
  return obj;
}

// Fills only the references that are still empty, so parts already assigned are kept. The top
// anchor is searched before the tips because they are looked up beneath it.
void Tweezer::FindParts() {
  eng::SceneObject& o = Object();
  if (!m_RootTransform) m_RootTransform = o.FindChild("tweezers");
  eng::SceneObject* root = m_RootTransform ? m_RootTransform.Get() : &o;
  if (!m_TopAnchor) m_TopAnchor = root->FindChild("TopAnchor");
  if (m_TopAnchor && !m_LeftAnchor) m_LeftAnchor = m_TopAnchor->FindChild("LeftAnchor");
  if (m_TopAnchor && !m_RightAnchor) m_RightAnchor = m_TopAnchor->FindChild("RightAnchor");
  if (!m_BeadObject) m_BeadObject = root->FindChild("BeadHolder/Bead");
  // A model without a "tweezers" node tilts as a whole. PutStep dereferences m_RootTransform
  // without a test and relies on this fallback.
  if (!m_RootTransform) m_RootTransform = &o;
  // scaleTweezer dereferences all three anchors, and this flag is its only guard.
  m_IsFlexible = m_TopAnchor && m_LeftAnchor && m_RightAnchor;
}

eng::MeshRenderer* Tweezer::BeadRenderer() const {
  return m_BeadObject ? m_BeadObject->GetComponent<eng::MeshRenderer>() : nullptr;
}

Tweezer* Tweezer::Create(const glm::vec3& position) {
  // Load copies this static into isShop_, so it has to be set before the object is loaded.
  s_IsShop = false;
  const int id = DataManager::Instance().CurrentTweezerId();
  Tweezer* t = FromTemplate<Tweezer>(TemplatePath(id), position, SpawnEuler(), nullptr, &BuildModel);
  PropLookTint::Apply(t->Object(), EProp::Tweezer, id);
  return t;
}

Tweezer* Tweezer::CreateForShop(eng::SceneObject* parent, int id) {
  s_IsShop = true;
  Tweezer* t = FromTemplate<Tweezer>(TemplatePath(id), glm::vec3(0.0f), SpawnEuler(), parent, &BuildModel);
  PropLookTint::Apply(t->Object(), EProp::Tweezer, id);
  if (parent) t->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  // Only the tweezer with id 0 is doubled, and the factor multiplies whatever scale its template
  // already has.
  if (id == 0) t->GetTransform().SetLocalScale(t->GetTransform().LocalScale() * 2.0f);
  t->SetForShop();
  return t;
}

// Hides the bead, moves the renderers to layer 5 and turns the object two levels up, if there is
// one. With no parent or grandparent the copy simply stands still.
void Tweezer::SetForShop() {
  if (m_BeadObject) m_BeadObject->SetActive(false);
  std::vector<eng::MeshRenderer*> renderers;
  Object().GetComponentsInChildren(renderers, true);
  for (auto* r : renderers) r->Object().SetLayer(5);
  eng::SceneObject* p = Object().Parent();
  eng::SceneObject* spinner = p ? p->Parent() : nullptr;
  if (!spinner) return;
  // Each loop adds 30 degrees in 0.7 seconds and starts where the last one ended, so linear easing
  // gives an even spin: twelve loops, or 8.4 seconds, make a full turn.
  eng::Tweens::Rotate(spinner->GetTransform(), {0, 30, 0}, 0.7f, eng::RotateMode::LocalAxisAdd)
      .SetRelative()
      .SetLoops(-1, eng::LoopType::Incremental)
      .SetEase(eng::Ease::Linear);
}

void Tweezer::Load(const Args& param) {
  // The static may change when another tweezer is created, so each object keeps its own copy for
  // Unload.
  isShop_ = s_IsShop;
  FindParts();
  const glm::vec3 p = GetTransform().Position();
  m_OriginPositionX = p.x;
  m_OriginPositionY = p.y;
  m_OriginPositionZ = p.z;
  // The base starts at the tool's own z, which makes the rise in SetGesturePos zero at the
  // starting place; cameraMoveEnd later moves it to the current group.
  m_HeightBaseZ = p.z;
  m_CurrentColorIndex = 0;
  if (!isShop_) {
    BaseTool::Load(param);
    SetPutColor(glm::vec2(0.0f), false);
  }
  // The callback captures this, so it has to be removed before the object goes; Unload and
  // OnDestroyed both see to that.
  debugListener_ = DebugOptions::Current().AddPropertyChanged([this](DebugOptions& o, const std::string& name) {
    if (name == "TweezerHeight") m_IsOnTouch = false;
    // Clamping at zero keeps the movement factor in SetGesturePos from falling below 1 when a
    // negative scale is asked for.
    if (name == "TweezerScale") moveFactor = std::max(0.0f, o.TweezerScale());
  });
}

void Tweezer::Unload() {
  auto& tweens = eng::TweenEngine::Get();
  // Running tweens hold on to these transforms, so they are stopped before the model is released.
  if (m_RootTransform) tweens.KillTarget(&m_RootTransform->GetTransform());
  if (m_BeadObject) tweens.KillTarget(&m_BeadObject->GetTransform());
  if (isShop_) {
    tweens.KillTarget(&GetTransform());
    // A shop copy skips BaseTool::Unload, so it releases its template here itself.
    if (!m_TemplatePath.empty()) ResourcesManager::UnloadAsset(m_TemplatePath);
  } else {
    BaseTool::Unload();
  }
  DropDebugListener();
}

void Tweezer::OnDestroyed() {
  BaseTool::OnDestroyed();
  DropDebugListener();
}

// Zero means no listener, which makes a second call harmless when Unload is followed by
// OnDestroyed.
void Tweezer::DropDebugListener() {
  if (debugListener_) DebugOptions::Current().RemovePropertyChanged(debugListener_);
  debugListener_ = 0;
}

// Scales the top anchor and bends the tips in opposite directions to make up for it, so a smaller
// tool has a wider angle.
void Tweezer::scaleTweezer() {
  if (!m_IsFlexible) return;
  // Tiny boards ask for a negative scale; the tips cannot bend past closed.
  const float s = std::max(kMinTweezerScale, DebugOptions::Current().TweezerScale());
  const float ratio = std::min(1.0f, 0.0332219973f / s);
  // The subtracted angle is the arcsine at scale 1, so the bend is about 0 there. At scale 0.5 the
  // ratio is 0.0664 and the bend about 1.9 degrees; at the 0.05 minimum it is about 39.7 degrees.
  const float a = std::asin(ratio) * 57.2957802f - 1.90383053f;
  m_LeftAnchor->GetTransform().SetLocalEulerAngles({-a, 0, 0});
  m_RightAnchor->GetTransform().SetLocalEulerAngles({a, 0, 0});
  m_TopAnchor->GetTransform().SetLocalScale(glm::vec3(s));
}

glm::vec3 Tweezer::Position() const { return GetTransform().Position(); }

bool Tweezer::IsDaily() const {
  IGameQueries* game = Game();
  return game && game->IsCustom();
}

// Takes the colour from the game at the moment of the call, or white without a game, and sets it
// through a property block, leaving the material object itself alone.
void Tweezer::ApplyBeadColor() {
  eng::MeshRenderer* r = BeadRenderer();
  if (!r) return;
  IGameQueries* game = Game();
  const glm::vec4 c = game ? game->GetCurrentColor().ToVec4() : glm::vec4(1.0f);
  eng::PropertyBlock block;
  // Only fully opaque, exact black gets the lower gloss of 0.5.
  const bool black = c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 1.0f;
  block.SetFloat("_Glossiness", black ? 0.5f : 1.0f);
  block.SetColor("_Color", c);
  r->SetPropertyBlock(block);
}

void Tweezer::SetPutColor(const glm::vec2& offset, bool withAnim) {
  if (!(withAnim && DebugOptions::Current().IsPlayPutTweezer())) {
    ApplyBeadColor();
    return;
  }
  // A newer colour change replaces the running one, so two flights never pull at the same
  // transform.
  if (m_ChangeColorCo.IsValid()) StopStep(m_ChangeColorCo);
  m_ChangeColorCo = StartStep(ChangeColorStep(offset));
}

void Tweezer::SetCurrentColorIndex(int index, const glm::vec2& offset) {
  // The index serves only to detect a change; the colour itself is read from the game in
  // ApplyBeadColor. Choosing the same index again starts no flight.
  if (index == m_CurrentColorIndex) return;
  m_CurrentColorIndex = index;
  SetPutColor(offset, true);
}

// Flies to the palette in 0.25 seconds, recolours the bead there and flies back in another 0.25.
// Touch is off throughout, because a drag would fight the movement tween.
eng::Step Tweezer::ChangeColorStep(glm::vec2 offset) {
  if (m_PutCo.IsValid()) StopStep(m_PutCo);
  // A stopped put never reaches its own last line, so its flag is cleared here.
  m_IsPuting = false;
  eng::TweenEngine::Get().KillTarget(&GetTransform());
  m_IsChanging = true;
  DisableTouch();
  const glm::vec3 start = GetTransform().Position();
  eng::Camera* cam = ToolCamera();
  std::optional<glm::vec2> entry = eng::ServiceRegistry::Get<IPlayViews>().SelectedColorTogglePoint();
  if (!entry || !cam) {
    m_IsChanging = false;
    // With no palette point or camera there is no flight, but touch still has to be given back
    // before leaving.
    EnableTouch();
    co_return;
  }
  glm::vec3 target = cam->ScreenToWorldPoint({entry->x, entry->y, cam->NearClip()});
  const float e = cam->ScreenToWorldPoint({offset.x * 0.4f, offset.y, cam->NearClip()}).x;
  const float mapSize = static_cast<float>(DataManager::TempGameData.CurrentGameMapSize());
  // The shift along the camera's right axis depends on board size: the bracketed term is 1 for a
  // map size of 10, 2 for 30 and 3 for 50.
  target -= cam->GetTransform().Right() * (e - ((mapSize - 10.0f) / 20.0f + 1.0f));
  // Keeping start.y makes the flight level, whatever height the palette point has.
  auto out = eng::Tweens::Move(GetTransform(), {target.x, start.y, target.z}, 0.25f);
  eng::Tweens::Rotate(GetTransform(), {10, -60, 0}, 0.25f);
  co_await eng::WaitWhile([out] { return out.IsActive(); });
  ApplyBeadColor();
  auto back = eng::Tweens::Move(GetTransform(), start, 0.25f);
  eng::Tweens::Rotate(GetTransform(), SpawnEuler(), 0.25f);
  co_await eng::WaitWhile([back] { return back.IsActive(); });
  m_IsChanging = false;
  EnableTouch();
}

void Tweezer::Put(const glm::vec3& position, PutCompletion spawnAction) {
  // An older put keeps running; each hands over its own bead.
  m_PutCo = StartStep(PutStep(position, std::move(spawnAction)));
}

eng::Step Tweezer::PutStep(glm::vec3 position, PutCompletion spawnAction) {
  m_IsPuting = true;
  if (spawnAction) {
    eng::Transform* bead = m_BeadObject ? &m_BeadObject->GetTransform() : &GetTransform();
    // The callback gets the bead's pose before the tilt and the shrink below, so the handed-over
    // bead starts exactly where the held one was seen.
    spawnAction(bead->Position(), eng::Transform::QuatToEuler(bead->Rotation()));
  }
  eng::Transform& root = m_RootTransform->GetTransform();
  eng::Tweens::LocalRotate(root, PutEuler(), 0.1f, eng::RotateMode::LocalAxisAdd)
      .SetRelative()
      .SetEase(eng::Ease::Linear);
  // The held bead vanishes in the same frame in which its pose was handed over, and grows back
  // during the return tilt.
  if (m_BeadObject) m_BeadObject->GetTransform().SetLocalScale(glm::vec3(0.0f));
  co_await eng::WaitSeconds(0.1);
  const glm::vec3 euler = root.LocalEulerAngles();
  float tilt = 0.0f;
  if (eng::Camera* cam = ToolCamera()) {
    const float w = static_cast<float>(cam->PixelSize().x);
    const float s = cam->WorldToScreenPoint(root.Position()).x;
    // The same tilt as in RotateByCenter, so the tool comes back to the angle that suits its place
    // on screen.
    if (w > 0.0f) tilt = (w * 0.5f - s) / w * 30.0f;
  }
  // This rotation is absolute: x returns to 0, y is kept and z takes the tilt, which undoes the 10
  // degrees added above.
  eng::Tweens::LocalRotate(root, {SpawnEuler().x, euler.y, tilt}, 0.1f).SetEase(eng::Ease::Linear);
  if (m_BeadObject) eng::Tweens::Scale(m_BeadObject->GetTransform(), kHeldBeadScale, 0.05f);
  co_await eng::WaitSeconds(0.1);
  m_IsPuting = false;
}

void Tweezer::RotateByCenter() {
  eng::Camera* cam = ToolCamera();
  if (!cam || !m_RootTransform) return;
  eng::Transform& root = m_RootTransform->GetTransform();
  const float w = static_cast<float>(cam->PixelSize().x);
  if (w <= 0.0f) return;
  const float s = cam->WorldToScreenPoint(root.Position()).x;
  glm::vec3 e = root.LocalEulerAngles();
  // The tilt runs from +15 degrees at the left edge through 0 at the centre to -15 at the right.
  // On a 1000 pixel wide view, x = 250 gives 7.5.
  e.z = (w * 0.5f - s) / w * 30.0f;
  root.SetLocalEulerAngles(e);
}

void Tweezer::SetGesturePos(const eng::Gesture& gesture) {
  eng::Transform& t = GetTransform();
  const glm::vec3 q = gesture.WorldPointAtDepthOf(t.Position());
  // The first point of a touch becomes its own reference, so the movement is zero and the tool
  // does not jump to the finger.
  if (IsZero(touchLastPoint)) touchLastPoint = q;
  const glm::vec3 d = q - touchLastPoint;
  eng::Camera* cam = ToolCamera();
  const float halfWidth = cam ? static_cast<float>(cam->PixelSize().x) * 0.5f : 0.0f;
  const float factor = halfWidth > 0.0f ? 1.0f + moveFactor * std::abs(q.x - halfWidth) / halfWidth : 1.0f;
  const glm::vec3 n = t.Position() + d * factor;
  // A refused move leaves touchLastPoint unchanged, so the next movement is still measured from
  // the last accepted point.
  if (!IsInView(n)) return;
  t.SetPosition(n);
  RotateByCenter();
  glm::vec3 p = t.Position();
  // Height follows from z alone and replaces the moved y: three units up the board from the base
  // raise the tool by one, plus the debug height.
  p.y = m_OriginPositionY + (p.z - m_HeightBaseZ) / 3.0f + DebugOptions::Current().TweezerHeight();
  t.SetPosition(p);
  touchLastPoint = q;
}

void Tweezer::On_TouchStart(const eng::Gesture& gesture) {
  // An index of -1 means no finger holds the tool; a second finger is ignored until the first one
  // lifts.
  if (m_Enabled && m_FingerIndex == -1 && !gesture.isOverInterface && !IsTweening()) {
    m_IsOnTouch = true;
    m_FingerIndex = gesture.fingerIndex;
    lastSweepLocation = gesture.position;
    SetGesturePos(gesture);
  }
  if (!IsDaily()) {
    auto& data = DataManager::Instance();
    // The hint flag is saved on the first touch outside daily play, even when that touch did not
    // take hold of the tool.
    if (!data.isShowGesture()) {
      data.saveShowGesture();
      eng::MessageBus::Get().Send("RefreshGesture");
    }
  }
}

void Tweezer::On_SwipeStart(const eng::Gesture& gesture) {
  if (m_Enabled && IsHoldingFinger(gesture) && m_IsOnTouch && !m_IsOnDrag) m_IsOnDrag = true;
}

void Tweezer::On_Swipe(const eng::Gesture& gesture) {
  if (!IsHoldingFinger(gesture) || !m_IsOnDrag || !m_Enabled || IsTweening()) return;
  checkCustom(gesture);
  SetGesturePos(gesture);
}

void Tweezer::On_TouchDown(const eng::Gesture& gesture) {
  // Covers a finger held without dragging; once a drag has begun, On_Swipe calls checkCustom
  // instead, so the two do not both time the press.
  if (m_Enabled && IsHoldingFinger(gesture) && !m_IsOnDrag && !IsTweening()) checkCustom(gesture);
}

// Advances the long press by one stage per call at most. With a wait begun at 10.0 seconds, the
// ring shows from 10.2 and the put action is armed from 10.7, as long as the finger stays within
// the tolerance.
void Tweezer::checkCustom(const eng::Gesture& gesture) {
  // Only daily pictures arm the tweezer; elsewhere the press state stays idle.
  if (!IsDaily() || m_enablePutAction) return;
  if (glm::length(gesture.position - lastSweepLocation) > StationaryTolerance) {
    resetCustomState();
    // This must follow the reset, which sets lastSweepLocation to zero.
    lastSweepLocation = gesture.position;
    return;
  }
  if (!EnableRaycast) return;
  const double now = eng::Clock::Get().Time();
  // Zero means that the wait has not begun, so this call only records the start time.
  if (waitingMovingBeginTime == 0.0) {
    waitingMovingBeginTime = now;
  } else if (!m_enableRingProcessAction) {
    if (now - waitingMovingBeginTime >= WAITING_MOVINT_LIMIT_TIME) {
      m_enableRingProcessAction = true;
      eng::MessageBus::Get().Send("ShowCustomProgress");
    }
  } else if (now - waitingMovingBeginTime >= WAITING_MOVINT_LIMIT_TIME + RING_PROCESS_LIMIT_TIME) {
    m_enablePutAction = true;
    eng::MessageBus::Get().Send("hideCustomProgress");
  }
}

// Also drops EnableRaycast, so a new wait cannot begin until SetEnableRaycast turns it on again.
// An armed put action is left as it is; resetCustom clears that too.
void Tweezer::resetCustomState() {
  waitingMovingBeginTime = 0.0;
  m_enableRingProcessAction = false;
  lastSweepLocation = glm::vec2(0.0f);
  EnableRaycast = false;
  eng::MessageBus::Get().Send("hideCustomProgress");
}

void Tweezer::resetCustom() {
  resetCustomState();
  m_enablePutAction = false;
}

void Tweezer::On_TouchUp(const eng::Gesture& gesture) {
  // Always, also during a camera move: a lifted finger never stays holding.
  if (!IsHoldingFinger(gesture)) return;
  const bool daily = IsDaily();
  if (daily) resetCustomState();
  m_enablePutAction = false;
  // Makes the next touch take a fresh reference point instead of measuring from where this finger
  // left.
  touchLastPoint = glm::vec3(0.0f);
  BaseTool::On_TouchUp(gesture);
  if (daily) {
    if (IGameQueries* game = Game()) game->HideRaycastHighlight();
  }
  if (IWorldCamera* camera = eng::ServiceRegistry::Find<IWorldCamera>()) camera->ResetLastTweezerPutPos();
}

void Tweezer::setEditModel(bool value) {
  // The rotation below is added or subtracted on each change, so a repeated value has to stop here
  // or the angle would build up.
  if (value == isEditModel) return;
  isEditModel = value;
  if (m_BeadObject) m_BeadObject->SetActive(value);
  glm::vec3 e = GetTransform().EulerAngles();
  GetTransform().SetEulerAngles(value ? e - removeRatation : e + removeRatation);
}

void Tweezer::cameraMoveEnd() {
  IGameQueries* game = Game();
  const TileGroup* group = game ? game->GetCurrentTileGroup() : nullptr;
  if (group) {
    // The tool goes two thirds of the way along the group's lower edge: with LD.x = 0 and RD.x = 9
    // it stands at x = 6.
    const glm::vec3 p = group->LD + (group->RD - group->LD) * (2.0f / 3.0f);
    const float y = IsZero(touchLastPoint) ? 3.2f : touchLastPoint.y;
    const glm::vec3 target(p.x, y, p.z);
    // A tweezer left outside the view could never be moved again (moves out of
    // the view are refused): when the group's start is out of view, the group's
    // centre, which the camera frames, serves instead.
    const glm::vec3 centre(group->Center.x, y, group->Center.z);
    if (IsInView(target) || IsInView(centre)) {
      // Both operands are const lvalues of one type, so the reference binds to one of them without
      // a copy, and the address test below can tell which was chosen.
      const glm::vec3& at = IsInView(target) ? target : centre;
      if (&at == &centre) {
        Log()->info("group start ({}, {}, {}) is outside the view; the tweezer goes to the group's centre", target.x,
                    target.y, target.z);
      }
      GetTransform().SetPosition(at);
      // The rise is counted from the new group onwards; without this, a far group would lift the
      // tool by its whole distance from the first one.
      m_HeightBaseZ = at.z;
      touchLastPoint = glm::vec3(0.0f);
    } else {
      Log()->info("group start ({}, {}, {}) is outside the view; the tweezer stays", target.x, target.y, target.z);
    }
  }
  // Touch comes back in every case, or the player could never move the tweezer again.
  EnableTouch();
}
