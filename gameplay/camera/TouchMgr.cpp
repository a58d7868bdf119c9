/*
 * Derives the camera position from the look centre, currentDistance and a view ray; UpdatePos is
 * where they meet. CamInit sets the starting values for a picture, while MoveToOtherGroup and
 * FadeOutCamera tween them and call UpdatePos on each step. Init has to bind worldCamera first,
 * since without it UpdatePos does nothing. isMovingGroup stays true from hiding or framing until a
 * move or zoom-out finishes.
 */
#include "gameplay/camera/TouchMgr.h"

#include <cmath>

#include "core/config/Global.h"
#include "engine/base/Log.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/camera/CamMgr.h"

PIXOLET_REGISTER_COMPONENT(TouchMgr, "TouchMgr")

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("TouchMgr");
  return log;
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kGroupMaxWidth = 20.0f;  // cells per group step, as the board cuts them
constexpr float kGroupMaxHeight = 20.0f;
// The camera frames at least this many cells: closer in, a tiny board's tweezer
// (which hovers at a fixed height) would be above the view and could not reach it.
constexpr float kMinFramedCells = 4.0f;

}  // namespace

void TouchMgr::OnSingletonCreated() {
  eng::ServiceRegistry::Register<IWorldCamera>(this);
  eng::ServiceRegistry::Register<IPlayCamera>(this);
  if (!LookCenter) LookCenter = eng::SceneObject::Create("LookCenter", &Object());
}

void TouchMgr::OnDestroyed() {
  // The distance and depth tweens read and write members of this object, so they end before it
  // does.
  KillAllTween();
  eng::ServiceRegistry::Unregister<IWorldCamera>(this);
  eng::ServiceRegistry::Unregister<IPlayCamera>(this);
}

// Creates the look centre again if it is gone, so callers can use the result without a null check.
eng::Transform* TouchMgr::LookCenterTransform() {
  if (!LookCenter) LookCenter = eng::SceneObject::Create("LookCenter", &Object());
  return &LookCenter->GetTransform();
}

void TouchMgr::Init() {
  // When worldCamera is already set, worldCamera2 is not looked up either; both are then only
  // hidden.
  if (!worldCamera) {
    eng::Camera* main = eng::Camera::Main();
    if (!main) {
      Log()->warn("no main camera to bind");
      return;
    }
    worldCamera = main;
    if (main->Object().ChildCount() > 0) {
      worldCamera2 = main->Object().Child(0)->GetComponent<eng::Camera>();
    }
  }
  HideCamera();
}

void TouchMgr::HideCamera() {
  // An empty mask draws no layer, while the camera itself stays enabled.
  if (auto* c = worldCamera.Get()) c->SetCullingMask(0);
  if (auto* c = worldCamera2.Get()) c->SetCullingMask(0);
  isMovingGroup = true;
}

void TouchMgr::ShowCamera() {
  // The masks are layer bits: 1 and 2 are layers 0 and 1, and 4 is layer 2. Gesture picking
  // follows the second camera's mask, so it changes only when that camera exists.
  if (auto* c = worldCamera.Get()) c->SetCullingMask(1u | 2u);
  if (auto* c = worldCamera2.Get()) {
    c->SetCullingMask(4u);
    eng::GestureRecognizer::Get().SetPickableLayers3D(c->CullingMask());
  }
}

// Scales the design field of view by design aspect over screen aspect, so a wider screen gets a
// narrower angle. 1125 x 2436 is about 0.462; on a 1080 x 1920 screen (0.5625) 60 degrees becomes
// about 49.3. An empty screen size gives the design value.
float TouchMgr::GetFitFov() const {
  glm::ivec2 screen = worldCamera ? worldCamera->PixelSize() : eng::RenderSystem::Get().ScreenSize();
  if (screen.x <= 0 || screen.y <= 0 || desigerHeight <= 0.0f) return desigerFov;
  const float design = desigerWidth / desigerHeight;
  const float actual = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  Log()->debug("design aspect {} screen aspect {}", design, actual);
  return design / actual * desigerFov;
}

// Turns a width into the view height it needs, then into a distance through half the field of
// view, and lengthens it for the tilt. Width 10 at aspect 0.5, 60 degrees and pitch 80 gives 20,
// half is 10, over 0.577 is 17.3, over 0.985 is about 17.6. It reads the camera's present angle
// and field of view, so set those first.
float TouchMgr::GetFitDistance(float width) const {
  auto* c = worldCamera.Get();
  if (!c) return currentDistance;
  const float aspect = c->Aspect();
  const float halfFov = std::tan(c->FieldOfView() * 0.5f * kDegToRad);
  const float pitch = std::sin(c->GetTransform().EulerAngles().x * kDegToRad);
  // A degenerate camera keeps the distance it has rather than flying off.
  if (aspect <= 0.0f || halfFov <= 0.0f || std::abs(pitch) < 1e-4f) return currentDistance;
  return width / aspect * 0.5f / halfFov / pitch;
}

void TouchMgr::UpdatePos() {
  auto* c = worldCamera.Get();
  if (!c) return;
  glm::ivec2 size = c->PixelSize();
  // ViewOffset is a fraction of the screen: on 1000 x 2000 pixels the ray goes through (500,
  // 1300). Stepping back along it from the look centre makes the centre appear at that point
  // instead of mid-screen.
  eng::Ray ray = c->ScreenPointToRay(ViewOffset * glm::vec2(size));
  c->GetTransform().SetPosition(LookCenterTransform()->Position() - ray.direction * currentDistance);
}

void TouchMgr::CamInit(float map_width, const glm::vec3& LD, const glm::vec3& RU, float offset) {
  const float fov = GetFitFov();
  if (auto* c = worldCamera.Get()) c->SetFieldOfView(fov);
  if (auto* c = worldCamera2.Get()) c->SetFieldOfView(fov);
  isMovingGroup = true;
  const glm::vec3 centre = (LD + RU) * 0.5f;
  // The corners are inclusive cell positions: x from 0 to 29 is 30 cells.
  const float spanX = RU.x - LD.x + 1.0f;
  const float spanZ = RU.z - LD.z + 1.0f;
  // Cut as the board cuts: a board W cells wide has ceil((W - 1) / 20) groups
  // across, so a group is up to 21 cells and the zoom shows all of it.
  const float nx = std::max(1.0f, std::ceil((spanX - 1.0f) / kGroupMaxWidth));
  // The minimum of 1 covers a side of one cell, where the ceil gives 0 and the group size below
  // would divide by it.
  const float nz = std::max(1.0f, std::ceil((spanZ - 1.0f) / kGroupMaxHeight));
  // Must come before GetFitDistance below, which reads this pitch.
  if (auto* c = worldCamera.Get()) c->GetTransform().SetEulerAngles({80.0f, 0.0f, 0.0f});
  tempConfig = PicConfig{};
  tempConfig.FloorAddSize = 1.0f;
  tempConfig.FinalAddSize = (map_width + offset) * 2.0f / 10.0f + 1.0f;
  // The larger side wins, with two cells of margin. Spans of 41 by 21 cut into 2 and 1 groups,
  // giving 22.5 and 23, so 23 is used.
  tempConfig.FitGroupSize = std::max(spanX / nx + 2.0f, spanZ / nz + 2.0f);
  LookCenterTransform()->SetPosition(centre);
  const float fit = GetFitDistance(std::max(map_width, kMinFramedCells) + offset + tempConfig.FloorAddSize);
  // init_view_width keeps this distance as the base that each FadeOutCamera starts from.
  init_view_width = MaxDistance = currentDistance = fit;
  UpdatePos();
  ShowCamera();
}

void TouchMgr::MoveToOtherGroup(MapType type, const glm::vec3& p, float width, std::function<void()> finish) {
  isMovingGroup = true;
  // Nothing moves for svg: finish runs at once, while isMovingGroup is still true.
  if (type == MapType::svg) {
    if (finish) finish();
    isMovingGroup = false;
    return;
  }
  disTween.Kill();
  moveTween.Kill();
  // Up to 20 wide the zoom stays as it is; beyond that the camera goes to the distance that fits
  // one group.
  const float target = width <= 20.0f ? currentDistance : GetFitDistance(tempConfig.FitGroupSize);
  // This tween only changes the number. The look centre's tween, of the same length, calls
  // UpdatePos and so applies both.
  disTween = eng::Tweens::To([this] { return currentDistance; }, [this](float v) { currentDistance = v; }, target, 1.0f)
                 .SetLink(this);
  eng::Transform* look = LookCenterTransform();
  eng::Ref<TouchMgr> self(this);
  moveTween = eng::Tweens::Move(*look, p, 1.0f)
                  .OnUpdate([this] { UpdatePos(); })
                  .OnComplete([self, p, finish = std::move(finish)] {
                    TouchMgr* me = self.Get();
                    if (!me) return;
                    me->LookCenterTransform()->SetPosition(p);
                    me->UpdatePos();
                    // Lowered before finish runs, so a move that finish starts can raise it again.
                    me->isMovingGroup = false;
                    if (finish) finish();
                  });
}

void TouchMgr::FadeOutCamera(const glm::vec3& total_ld, const glm::vec3& total_ru, std::function<void()> action,
                             const glm::vec3& offset, bool useAddSize, float zOffset) {
  // Starts from the framed distance each time, so repeated zoom-outs do not add up.
  MaxDistance = init_view_width;
  depthOffset_ = 0.0f;
  tempTween.Kill();
  disTween.Kill();
  if (useAddSize) {
    MaxDistance += tempConfig.FinalAddSize;
    tempTween = eng::Tweens::To([this] { return depthOffset_; }, [this](float v) { depthOffset_ = v; }, zOffset, 0.5f)
                    .SetLink(this);
  }
  isMovingGroup = true;
  // The look centre jumps at once; only the distance and the depth offset are eased.
  LookCenterTransform()->SetPosition((total_ld + total_ru) * 0.5f + offset);
  eng::Ref<TouchMgr> self(this);
  disTween = eng::Tweens::To([this] { return currentDistance; }, [this](float v) { currentDistance = v; }, MaxDistance,
                             0.5f)
                 .SetLink(this)
                 .OnUpdate([this] {
                   UpdatePos();
                   if (auto* c = worldCamera.Get()) {
                     glm::vec3 pos = c->GetTransform().Position();
                     // UpdatePos has just rebuilt the position from scratch, so the offset is
                     // added once per step and does not pile up.
                     pos.z += depthOffset_;
                     c->GetTransform().SetPosition(pos);
                   }
                 })
                 .OnComplete([self, action = std::move(action)] {
                   if (TouchMgr* me = self.Get()) me->isMovingGroup = false;
                   // Runs even when the manager is gone, unlike finish in MoveToOtherGroup.
                   if (action) action();
                 });
}

glm::vec3 TouchMgr::customOffset() { return Global::IS_IPHONEX ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, -2); }

void TouchMgr::KillAllTween() {
  disTween.Kill();
  moveTween.Kill();
  tempTween.Kill();
  // Comes last because moveTween also targets the look centre: already killed, it is not completed
  // here and its finish does not run.
  if (LookCenter) eng::TweenEngine::Get().KillTarget(&LookCenter->GetTransform(), true);
}

void TouchMgr::ResetLastTweezerPutPos() {
  // Uses Existing so that a reset does not create a caster just to clear it.
  if (CamMgr* cam = CamMgr::Existing()) cam->lastTweezerPutPos = glm::vec3(0.0f);
}

void TouchMgr::SetCheck(bool check) {
  // Switching the cast on makes the scene camera's caster on first use; off
  // needs none.
  if (check) {
    CamMgr::Instance().SetCheck(true);
  } else if (CamMgr* cam = CamMgr::Existing()) {
    cam->SetCheck(false);
  }
}
