/*
 * Judges a tap on release from what the press and the moves recorded: time, point and drag flag. A
 * tap toggles the switch and restarts the bounce; the press state is then cleared for the next
 * touch. Entries registered on the base class run last in each handler.
 */
#include "ui/widgets/TapClick.h"

#include "engine/base/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "ui/widgets/IEditSwitch.h"
#include "ui/window/WindowManagerV2.h"

void TapClick::ReadFields(eng::TemplateFields& f) { f.Read("TapSeconds", TapSeconds); }

void TapClick::OnDestroyed() { eng::TweenEngine::Get().KillTarget(&GetTransform()); }

void TapClick::OnPointerDown(const eng::UiPointer& p) {
  touchDownTime = eng::Clock::Get().Time();
  touchDownPoint = p.position;
  RunEntries(PointerTriggerType::PointerDown, p);
}

void TapClick::OnDrag(const eng::UiPointer& p) {
  const glm::vec2 d = p.position - touchDownPoint;
  // Squared lengths save the root: (20, 16) gives 656 > 625 and is a drag, (15, 20) gives 625 and
  // is not. The flag stays set until release, so moving back does not make it a tap again.
  if (glm::dot(d, d) > StationaryTolerance * StationaryTolerance) Is_Drag = true;
  RunEntries(PointerTriggerType::Drag, p);
}

bool TapClick::ContainsScreenPoint(const glm::vec2& screen) const {
  const auto* rect = Object().GetComponent<eng::UiRect>();
  eng::Canvas* canvas = eng::CanvasOf(Object());
  if (!rect || !canvas) return false;
  glm::vec3 world;
  if (!canvas->RootCanvas()->ScreenToWorld(screen, world)) return false;
  return rect->ContainsWorldPoint(world);
}

void TapClick::OnPointerUp(const eng::UiPointer& p) {
  const bool tap =
      ContainsScreenPoint(p.position) && eng::Clock::Get().Time() - touchDownTime < TapSeconds && !Is_Drag;
  if (tap) {
    TapAction();
    eng::Transform& t = GetTransform();
    // A quick second tap replaces the running bounce. Both ends use the scale stored at creation,
    // so bounces cut short do not shrink the node for good.
    eng::TweenEngine::Get().KillTarget(&t);
    eng::Sequence bounce = eng::Tweens::NewSequence();
    bounce.Append(eng::Tweens::Scale(t, OldScale * 0.9f, 0.1f));
    bounce.Append(eng::Tweens::Scale(t, OldScale, 0.1f));
    bounce.SetTarget(&t);
    bounce.SetLink(&Object());
  }
  touchDownTime = eng::Clock::Get().Time();
  touchDownPoint = glm::vec2(0.0f);
  Is_Drag = false;
  // The switch's handler may have destroyed this component.
  if (!IsDestroyed()) RunEntries(PointerTriggerType::PointerUp, p);
}

void TapClick::TapAction() {
  eng::SceneObject* view = WindowManagerV2::GetView("GameView", WindowManagerV2::NormalWindowDistance);
  if (!view) return;
  for (const auto& c : view->Components()) {
    if (auto* target = dynamic_cast<IEditSwitch*>(c.get()); target && !c->IsDestroyed()) {
      target->onSwitchChange();
      return;
    }
  }
}
