#include "app/dev/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Window.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/board/NodeProxyData.h"
#include "gameplay/board/PicutreContent.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "gameplay/scene/SceneProxy.h"
#include "gameplay/tools/Flatiron.h"
#include "gameplay/tools/Tweezer.h"
#include "ui/play/ColorToggle.h"
#include "ui/play/GameView.h"
#include "ui/window/WindowManagerV2.h"

using DedodiZavo::TileProxy;

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("AutoPlayer");
  return log;
}

constexpr int kReachedFramesBeforeSkip = 6;
constexpr int kArmFramesBeforeRetry = 90;
constexpr float kDailyStepPixels = 10.0f;
// Fraction of a cell from its centre: two opposite points this far out lie in
// the cell with the cast's radius to spare, and far enough apart to cast.
constexpr float kDailyInset = 0.25f;

glm::vec2 ScreenOf(eng::Camera& cam, const glm::vec3& world) {
  glm::vec3 s = cam.WorldToScreenPoint(world);
  return {s.x, s.y};
}

GameView* PlayScreen() {
  eng::SceneObject* view = WindowManagerV2::GetView(GameView::kName, WindowManagerV2::NormalWindowDistance);
  return view ? view->GetComponent<GameView>() : nullptr;
}

// Where an element lies on the screen, when it is shown.
bool ScreenBoxOf(eng::SceneObject* object, glm::vec2& lo, glm::vec2& hi) {
  if (!object || !object->ActiveInHierarchy()) return false;
  auto* rect = object->GetComponent<eng::UiRect>();
  eng::Canvas* canvas = eng::CanvasOf(*object);
  if (!rect || !canvas || !canvas->RootCanvas()) return false;
  const auto corners = rect->WorldCorners();
  glm::vec2 a, b;
  if (!canvas->RootCanvas()->WorldToScreen(corners[0], a) || !canvas->RootCanvas()->WorldToScreen(corners[2], b)) {
    return false;
  }
  lo = glm::min(a, b);
  hi = glm::max(a, b);
  return true;
}

bool ScreenCentreOf(eng::SceneObject* object, glm::vec2& out) {
  glm::vec2 lo, hi;
  if (!ScreenBoxOf(object, lo, hi)) return false;
  out = (lo + hi) * 0.5f;
  return true;
}

bool Tweening(const eng::Component& c) { return eng::TweenEngine::Get().IsTweening(&c.GetTransform()); }

}  // namespace

void AutoPlayer::Press(const glm::vec2& at) {
  eng::PointerEvent e;
  e.phase = eng::PointerEvent::Phase::Down;
  e.pointerId = 0;
  e.fromMouse = true;
  e.button = 1;
  e.position = at;
  e.time = eng::Clock::Get().UnscaledTime();
  eng::Input::Get().OnPointer(e);
  finger_ = at;
  down_ = true;
  ++presses_;
}

bool AutoPlayer::TapElement(const std::string& path) {
  GameView* view = PlayScreen();
  glm::vec2 at;
  if (!view || !ScreenCentreOf(view->Object().FindChild(path), at)) return false;
  Lift();
  Press(at);
  tapPending_ = true;
  return true;
}

int AutoPlayer::TapColorEntry(int colorIndex) {
  GameView* view = PlayScreen();
  if (!view) return -1;
  for (ColorToggle* entry : view->colorToggles) {
    glm::vec2 at;
    if (entry->colorIndex != colorIndex || !ScreenCentreOf(&entry->Object(), at)) continue;
    // An entry scrolled out of the palette's view is scrolled in first, as a swipe would.
    glm::vec2 lo, hi;
    ScrollViewNevigation* nav = view->ScrollRect.Get();
    eng::SceneObject* viewport = nav ? nav->Object().FindChild("Viewport") : nullptr;
    if (nav && ScreenBoxOf(viewport, lo, hi) && (at.x < lo.x || at.x > hi.x)) {
      nav->NavigateItem(entry->Object().GetComponent<eng::UiRect>());
      return 0;
    }
    Lift();
    Press(at);
    tapPending_ = true;
    return 1;
  }
  return -1;
}

bool AutoPlayer::FinishTap() {
  if (!tapPending_) return false;
  Lift();
  tapPending_ = false;
  return true;
}

void AutoPlayer::MoveFinger(const glm::vec2& to) {
  if (!down_) return;
  eng::PointerEvent e;
  e.phase = eng::PointerEvent::Phase::Move;
  e.pointerId = 0;
  e.fromMouse = true;
  e.button = 1;
  e.position = to;
  e.time = eng::Clock::Get().UnscaledTime();
  eng::Input::Get().OnPointer(e);
  finger_ = to;
}

void AutoPlayer::Lift() {
  if (!down_) return;
  eng::PointerEvent e;
  e.phase = eng::PointerEvent::Phase::Up;
  e.pointerId = 0;
  e.fromMouse = true;
  e.button = 1;
  e.position = finger_;
  e.time = eng::Clock::Get().UnscaledTime();
  eng::Input::Get().OnPointer(e);
  down_ = false;
}

bool AutoPlayer::TargetDone(const TileProxy& tile, bool ironing) const {
  if (ironing) return tile.hasIroned;
  return tile.hasFill;
}

void AutoPlayer::Plan(std::vector<TileProxy*> cells) {
  // Rows bottom to top, every other row right to left: one serpentine swipe.
  std::sort(cells.begin(), cells.end(), [](const TileProxy* a, const TileProxy* b) {
    if (a->Pic_Y != b->Pic_Y) return a->Pic_Y < b->Pic_Y;
    return (a->Pic_Y % 2 == 0) ? a->Pic_X < b->Pic_X : a->Pic_X > b->Pic_X;
  });
  plan_.clear();
  for (TileProxy* t : cells) plan_.emplace_back(t);
  reachedFrames_ = 0;
  lastTarget_ = nullptr;
}

TileProxy* AutoPlayer::NextTarget(bool ironing, const glm::vec2& toolScreen, float reachPixels) {
  while (!plan_.empty()) {
    TileProxy* t = plan_.front().Get();
    if (!t || TargetDone(*t, ironing)) {
      plan_.erase(plan_.begin());
      reachedFrames_ = 0;
      continue;
    }
    return t;
  }
  return nullptr;
}

void AutoPlayer::Steer(const glm::vec3& toolWorld, const glm::vec3& targetWorld, float gain, bool regrip) {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) return;
  toolScreen_ = ScreenOf(*cam, toolWorld);
  glm::vec2 delta = (ScreenOf(*cam, targetWorld) - toolScreen_) * gain;
  const float len = glm::length(delta);
  if (len > maxStepPixels) delta *= maxStepPixels / len;
  const glm::ivec2 size = cam->PixelSize();
  const glm::vec2 wanted = finger_ + delta;
  glm::vec2 to = wanted;
  to.x = std::clamp(to.x, 1.0f, static_cast<float>(size.x - 1));
  to.y = std::clamp(to.y, 1.0f, static_cast<float>(size.y - 1));
  if (regrip && glm::length(to - wanted) > 0.5f) {
    // The finger has drifted to the screen's edge away from the tool (the tool
    // follows at an offset): let go; the next press takes the tool where it is.
    Lift();
    return;
  }
  MoveFinger(to);
}

int AutoPlayer::Progress(const BeadColorGame& game) const {
  int n = 0;
  for (const TileProxy* t : game.Tiles()) n += (t->hasFill ? 1 : 0) + (t->hasIroned ? 1 : 0);
  return n;
}

void AutoPlayer::ReportStall(const BeadColorGame& game) {
  stalled_ = true;
  stallReason_ = game.HasFill() ? "ironing made no progress" : "filling made no progress";
  Log()->error("autoplay stalled: {}", stallReason_);
  if (TileProxy* next = plan_.empty() ? nullptr : plan_.front().Get()) {
    glm::vec2 cell(-1.0f);
    if (eng::Camera* cam = eng::Camera::Main()) cell = ScreenOf(*cam, next->GetTransform().Position());
    Log()->error(
        "autoplay stalled at cell ({}, {}) of group {} in group {}, on screen at ({:.0f}, {:.0f}), tool at ({:.0f}, "
        "{:.0f}), finger at ({:.0f}, {:.0f}){}{}; {} cell(s) left in the plan",
        next->Pic_X, next->Pic_Y, next->Group, game.GetCurrentGroup(), cell.x, cell.y, toolScreen_.x, toolScreen_.y,
        finger_.x, finger_.y, *waitingFor_ ? ", waiting for " : "", waitingFor_, plan_.size());
  }
  Lift();
}

void AutoPlayer::OnUpdate() {
  if (stalled_) return;
  auto* game = GameMgr::Instance().GetCurrentGame<BeadColorGame>();
  if (!game || game->IsClosed()) return;
  // Progress counts every tile: once a second is enough to see a stall.
  const double now = eng::Clock::Get().Time();
  if (now - lastCheckTime_ >= 1.0) {
    lastCheckTime_ = now;
    const int progress = Progress(*game);
    if (progress != lastProgress_) {
      lastProgress_ = progress;
      lastProgressTime_ = now;
    } else if (now - lastProgressTime_ > kStallSeconds && game->CurrentPictureIndex() >= 0) {
      ReportStall(*game);
      return;
    }
  }
  if (FinishTap()) return;
  if (!game->HasFill()) {
    FillStep(*game);
  } else {
    IronStep(*game);
  }
}

void AutoPlayer::FillStep(BeadColorGame& game) {
  SceneProxy* scene = SceneProxy::Instance();
  eng::SceneObject* obj = scene ? scene->TweezerObject() : nullptr;
  Tweezer* tweezer = obj ? obj->GetComponent<Tweezer>() : nullptr;
  const TouchMgr* touch = TouchMgr::Existing();
  DedodiZavo::PicutreContent* content = game.Content(static_cast<size_t>(std::max(0, game.CurrentPictureIndex())));
  eng::Camera* cam = eng::Camera::Main();
  // Taps on the screens go nowhere while an advert is up, so nothing is chosen then.
  const bool advertUp = eng::ServiceRegistry::Get<IAdsPlayController>().AdvertOnScreen();
  waitingFor_ = advertUp                          ? "the advert"
                : !tweezer || !content || !cam     ? "a tweezer, a board and a camera"
                : (touch && touch->isMovingGroup) ? "the camera's move"
                : !tweezer->TouchEnabled()        ? "the tweezer's touch"
                : tweezer->m_IsChanging           ? "the tweezer's change"
                : Tweening(*tweezer)              ? "the tweezer's tween"
                                                  : "";
  if (*waitingFor_) {
    Lift();
    return;
  }
  if (game.IsCustom()) {
    DailyStep(game, *tweezer, *cam);
    return;
  }
  // Catalogue play: the beads of the colour in play in the current group.
  const int group = game.GetCurrentGroup();
  const int color = game.GetCurrentColorIndex();
  const size_t key = static_cast<size_t>(group) * 100003u + static_cast<size_t>(color + 1);
  if (key != planKey_ || plan_.empty()) {
    std::vector<TileProxy*> cells;
    for (TileProxy* t : game.Tiles()) {
      if (!t->hasFill && t->colorIndex == color && t->Group == group && t->DominoNodeProxy) cells.push_back(t);
    }
    planKey_ = key;
    Plan(std::move(cells));
  }
  const glm::vec3 toolWorld = tweezer->GetTransform().Position();
  TileProxy* target = NextTarget(false, ScreenOf(*cam, toolWorld), 3.0f);
  if (!target) {
    Lift();
    return;
  }
  TrackReached(*target, glm::length(ScreenOf(*cam, target->GetTransform().Position()) - ScreenOf(*cam, toolWorld)));
  if (!down_) Press(ScreenOf(*cam, toolWorld));
  Steer(toolWorld, target->GetTransform().Position(), 0.6f);
}

void AutoPlayer::TrackReached(TileProxy& target, float distance) {
  if (&target == lastTarget_ && distance < 4.0f) {
    // Reached but not placed (the casts of a move start past the point where it
    // stood): try it again later, coming from another cell.
    // A tool that comes to rest short of a cast step casts no more: a new touch
    // casts right under it. Then try the others first, coming back from elsewhere.
    if (++reachedFrames_ > kReachedFramesBeforeSkip) {
      Lift();
      if (plan_.size() > 1) std::rotate(plan_.begin(), plan_.begin() + 1, plan_.end());
      reachedFrames_ = 0;
    }
  } else {
    reachedFrames_ = 0;
  }
  lastTarget_ = &target;
}

// Daily play: the armed tweezer places every bead it passes in the colour
// chosen, so each bead gets its own press: choose the bead's colour, move the
// tweezer (unarmed) to a point inside the cell, hold it there until armed, then
// slide to the opposite point inside the same cell, which casts onto that cell
// alone, and lift.
void AutoPlayer::DailyStep(BeadColorGame& game, Tweezer& tweezer, eng::Camera& cam) {
  if (customFinished_) {
    Lift();
    return;
  }
  if (plan_.empty()) {
    std::vector<TileProxy*> cells;
    for (TileProxy* t : game.Tiles()) {
      // A cell's own colour is the tile's until a bead sits on it.
      if (!t->hasFill && t->DominoNodeProxyData && !t->isAlpha && t->colorIndex >= 0) cells.push_back(t);
    }
    Plan(std::move(cells));
    if (plan_.empty()) {
      Lift();
      customFinished_ = true;
      // The done button, as a player would; without a play screen, the game's own call.
      if (!TapElement("CustomPanel/DoneButton")) game.CustomFinish();
      return;
    }
  }
  const glm::vec3 toolWorld = tweezer.GetTransform().Position();
  const glm::vec2 toolScreen = ScreenOf(cam, toolWorld);
  TileProxy* target = NextTarget(false, toolScreen, 3.0f);
  if (!target) return;
  if (target != lastTarget_) {
    lastTarget_ = target;
    Lift();
    daily_ = DailyState::Approach;
    armFrames_ = 0;
    if (target->colorIndex != dailyColor_) {
      // The colour's palette entry; without a play screen, the message it would send.
      const int tapped = TapColorEntry(target->colorIndex);
      if (tapped == 0) {
        lastTarget_ = nullptr;  // scrolled: tap it next frame
        return;
      }
      dailyColor_ = target->colorIndex;
      if (tapped > 0) return;
      eng::MessageBus::Get().Send<int>("SetCurrentColorIndex", dailyColor_);
    }
  }
  const glm::vec3 centre = target->GetTransform().Position();
  const glm::vec3 inset(kDailyInset, 0.0f, kDailyInset);
  const float keep = maxStepPixels;
  maxStepPixels = kDailyStepPixels;
  switch (daily_) {
    case DailyState::Approach: {
      const glm::vec3 a = centre - inset;
      if (!down_) Press(toolScreen);
      Steer(toolWorld, a, 0.3f);
      // Close to the point within a tenth of a cell (a pixel on big cells): on a
      // wide board framed whole a cell is only a few pixels across.
      const float cellPixels = glm::length(ScreenOf(cam, centre + glm::vec3(1, 0, 0)) - ScreenOf(cam, centre));
      if (glm::length(ScreenOf(cam, a) - toolScreen) < std::min(1.0f, 0.1f * cellPixels)) {
        Lift();
        daily_ = DailyState::Arm;
        armFrames_ = 0;
      }
      break;
    }
    case DailyState::Arm:
      if (!down_) Press(toolScreen);  // and hold still
      if (tweezer.EnablePutAction()) {
        daily_ = DailyState::Sweep;
        armFrames_ = 0;
      } else if (++armFrames_ > kArmFramesBeforeRetry) {
        Lift();
        daily_ = DailyState::Approach;
      }
      break;
    case DailyState::Sweep:
      if (!down_ || !tweezer.EnablePutAction() || ++armFrames_ > kArmFramesBeforeRetry) {
        Lift();
        daily_ = DailyState::Approach;
        break;
      }
      // Gently: the tweezer moves up to twice the finger's way (its movement
      // factor), and overshooting a cell of a few pixels places the next one.
      Steer(toolWorld, centre + inset, 0.3f);
      break;
  }
  maxStepPixels = keep;
}

void AutoPlayer::IronStep(BeadColorGame& game) {
  SceneProxy* scene = SceneProxy::Instance();
  eng::SceneObject* obj = scene ? scene->FlatironObject() : nullptr;
  Flatiron* iron = obj ? obj->GetComponent<Flatiron>() : nullptr;
  eng::Camera* cam = eng::Camera::Main();
  const TouchMgr* touch = TouchMgr::Existing();
  if (!scene || !scene->IsIroning() || !iron || !cam || Tweening(*iron) || (touch && touch->isMovingGroup)) {
    Lift();
    planKey_ = SIZE_MAX;
    return;
  }
  if (planKey_ != SIZE_MAX - 1 || plan_.empty()) {
    std::vector<TileProxy*> cells;
    for (TileProxy* t : game.Tiles()) {
      if (t->hasIroned) continue;
      const bool relevant = game.IsCustom() ? (t->DominoNodeProxy && t->DominoNodeProxy->isDown) : !t->isAlpha;
      if (relevant) cells.push_back(t);
    }
    planKey_ = SIZE_MAX - 1;
    Plan(std::move(cells));
  }
  const glm::vec3 ironWorld = iron->GetTransform().Position();
  TileProxy* target = NextTarget(true, ScreenOf(*cam, ironWorld), 3.0f);
  if (!target) {
    Lift();
    return;
  }
  if (!down_) Press(ScreenOf(*cam, ironWorld));
  glm::vec3 targetWorld = target->GetTransform().Position();
  targetWorld.y = ironWorld.y;
  Steer(ironWorld, targetWorld, 0.8f, false);
}
