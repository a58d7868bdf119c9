/*
 * Turns the tweezer's movement into bead placements. Each update, CheckPlacement casts along the
 * path since the last recorded position, and raycastDown clicks at most one tile per cast and
 * records the tweezer's position and the time for the next update. Casting stops while the board
 * moves to another group. A frame counter drawn through an overlay handler runs beside this, only
 * while DrawFPS is set.
 */
#include "gameplay/camera/CamMgr.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/OverlayGui.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/ports/IGameQueries.h"
#include "gameplay/ports/ISceneProxy.h"
#include "gameplay/ports/ITweezer.h"

PIXOLET_REGISTER_COMPONENT(CamMgr, "CamMgr")

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("CamMgr");
  return log;
}

// Exact comparison on purpose: an all-zero lastTweezerPutPos stands for no position recorded yet.
bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Beads are one cell across: two tiles nearer than that overlap.
constexpr float kOverlap = 0.999f;

}  // namespace

// Debug runs count frames in the debug overlay; this box stays off.
void CamMgr::OnSingletonCreated() { DrawFPS = false; }

void CamMgr::OnUpdate() { CheckPlacement(); }

void CamMgr::OnActivated() {
  // The zero test keeps a second activation from adding a second handler.
  if (overlayHandler_ == 0) overlayHandler_ = eng::OverlayGui::Get().AddHandler([this](eng::OverlayGui&) { DrawFpsBox(); });
}

void CamMgr::OnDeactivated() {
  // The handler captures this, so it has to be removed before the object goes; OnDestroyed comes
  // through here as well.
  eng::OverlayGui::Get().RemoveHandler(overlayHandler_);
  overlayHandler_ = 0;
}

void CamMgr::OnDestroyed() { OnDeactivated(); }

void CamMgr::DrawFpsBox() {
  if (!DrawFPS) return;
  CountFrame(static_cast<float>(eng::Clock::Get().UnscaledDeltaTime()));
  eng::OverlayGui::Get().DrawTextBox(Rect, FpsText(), FpsColor());
}

ITweezer* CamMgr::CurrentTweezer() const {
  ISceneProxy* scene = eng::ServiceRegistry::Find<ISceneProxy>();
  return scene ? scene->Tweezer() : nullptr;
}

eng::Camera* CamMgr::CastCamera() {
  // The camera is kept between casts and looked up again when the reference is empty.
  if (!camera) camera = eng::Camera::Main();
  return camera.Get();
}

bool CamMgr::CastLoopShouldStop() const {
  // A group that completes mid-loop starts the camera move; the rest of the path
  // belongs to the old group's view.
  const TouchMgr* touch = TouchMgr::Existing();
  return !NeedCheck || (touch && touch->isMovingGroup) || !CurrentTweezer();
}

void CamMgr::CheckPlacement() {
  if (!NeedCheck) return;
  ITweezer* tweezer = CurrentTweezer();
  if (!tweezer) return;
  const TouchMgr* touch = TouchMgr::Existing();
  if (touch && touch->isMovingGroup) return;
  if (!eng::Input::Get().AnyDown()) return;
  if (tweezer->IsChanging() || !tweezer->IsOnTouch()) return;

  for (auto& h : hits) h = eng::CastHit{};
  const glm::vec3 t = tweezer->Position();
  // With no earlier position there is no path to follow, so one cast at the tweezer is enough.
  if (IsZero(lastTweezerPutPos)) {
    raycastDown(t);
    return;
  }
  const glm::vec3 d = t - lastTweezerPutPos;
  const float m = glm::length(d);
  const double now = eng::Clock::Get().Time();
  // A short move soon after the last record is left to grow; after 0.15 seconds, or beyond one
  // unit, it is handled.
  if (m <= 1.0f && now - lastTime <= 0.15) return;
  // Two casts per unit, rounded down, so a fast drag skips no cells. A move of 2.6 gives 5 casts
  // 0.52 apart; one of 0.4 gives none and waits for more distance.
  const int n = static_cast<int>(2.0f * m);
  if (n <= 0) return;
  // Copied because raycastDown changes lastTweezerPutPos on a hit, which would bend the rest of
  // the path.
  const glm::vec3 from = lastTweezerPutPos;
  for (int i = 1; i <= n; ++i) {
    const glm::vec3 p = from + d * (static_cast<float>(i) / static_cast<float>(n));
    Log()->debug("count:{} i:{} tempPos:({}, {}, {})", n, i, p.x, p.y, p.z);
    raycastDown(p);
    if (CastLoopShouldStop()) break;
  }
}

bool CamMgr::raycastDown(const glm::vec3& p) {
  ++castCount_;
  eng::Camera* cam = CastCamera();
  // The cast follows the line of sight from the camera through p, and goes straight down only
  // without a camera or when p lies on it.
  glm::vec3 dir = cam ? p - cam->GetTransform().Position() : glm::vec3(0, -1, 0);
  if (glm::length(dir) < 1e-6f) dir = glm::vec3(0, -1, 0);
  dir = glm::normalize(dir);
  eng::CastOptions options;
  options.layerMask = static_cast<uint32_t>(layerMask);
  const int count = eng::PhysicsWorld::Get().SphereCast(p, 0.15f, dir, ray_dis, hits, options);
  IGameQueries* game = eng::ServiceRegistry::Find<IGameQueries>();
  const bool daily = game && game->IsCustom();
  if (count == 0) {
    if (daily) game->HideRaycastHighlight();
    return false;
  }
  auto tileOf = [this](int i) -> DedodiZavo::TileProxy* {
    eng::Collider* collider = hits[i].collider;
    if (!collider || !collider->HasObject()) return nullptr;
    auto* tile = collider->Object().GetComponent<DedodiZavo::TileProxy>();
    // Filled tiles count as no tile, so the cast looks past them to the next hit.
    return tile && !tile->hasFill ? tile : nullptr;
  };
  for (int i = 0; i < count; ++i) {
    DedodiZavo::TileProxy* tile = tileOf(i);
    if (!tile) continue;
    if (daily) game->ShowRaycastHighlight(tile->Pic_X, tile->Pic_Y);
    // Circles of a vector picture may lie closer than a bead's width: of tiles
    // overlapping the first one hit, the one that takes a bead now is picked,
    // or a bead under another colour's could never be placed. Neighbouring
    // cells of a bitmap (a whole cell apart) never count as overlapping.
    DedodiZavo::TileProxy* taker = tile->IsCanHitDown() ? tile : nullptr;
    const glm::vec3 at = tile->GetTransform().Position();
    for (int j = i + 1; j < count && !taker; ++j) {
      DedodiZavo::TileProxy* other = tileOf(j);
      if (!other) continue;
      const glm::vec3 d = other->GetTransform().Position() - at;
      if (glm::length(glm::vec2(d.x, d.z)) < kOverlap && other->IsCanHitDown()) taker = other;
    }
    if (taker) taker->RayClick();
    const TouchMgr* touch = TouchMgr::Existing();
    // Asked after RayClick, since that click may have started a group move. Otherwise the position
    // is recorded even if no tile took a bead, and it is the tweezer's own, not p.
    if (!(touch && touch->isMovingGroup)) {
      if (ITweezer* tweezer = CurrentTweezer()) lastTweezerPutPos = tweezer->Position();
      lastTime = eng::Clock::Get().Time();
    }
    return true;
  }
  return false;
}

void CamMgr::CountFrame(float unscaledDelta) {
  timee += unscaledDelta;
  ++frameCount;
  // Averages over at least one second: four frames of 0.25 seconds give 4 fps, and then the count
  // restarts.
  if (timee >= 1.0f) {
    fps = static_cast<float>(frameCount) / timee;
    timee = 0.0f;
    frameCount = 0;
  }
}

std::string CamMgr::FpsText() const { return fmt::format("{:.2f}", fps); }

glm::vec4 CamMgr::FpsColor() const {
  if (fps >= 20.0f) return {1, 1, 1, 1};
  // Exactly 15 is already red; 17 is yellow and 20 is white.
  if (fps > 15.0f) return {1, 0.92f, 0.016f, 1};
  return {1, 0, 0, 1};
}
