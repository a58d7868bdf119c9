/*
 * Runs canvas-group alpha tweens through one shared helper, and opens the transition pop-up. Fade
 * sets the starting alpha, tweens to the end value and hands the surviving group to a completion
 * lambda, where the public methods run the caller's action and, in the timed fade-outs, restore
 * full alpha.
 */
#include "ui/animation/TransitionUtil.h"

#include "core/util/MonoExtensions.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/window/VoidDelegate.h"
#include "ui/window/WindowManagerV2.h"

namespace {

// A fade of go's group from `from` to `to`; done runs with the group still there.
void Fade(eng::SceneObject* go, float from, float to, float duration, float delay,
          std::function<void(eng::CanvasGroup&)> done) {
  eng::CanvasGroup* group = MonoExtensions::Must<eng::CanvasGroup>(go);
  if (!group) return;
  // Applied at once, before any delay, so a delayed fade-out already shows alpha 1 while it waits.
  group->SetAlpha(from);
  eng::Ref<eng::CanvasGroup> ref(group);
  eng::Tweens::Fade([ref] { return ref ? ref->Alpha() : 0.0f; },
                    [ref](float a) {
                      if (ref) ref->SetAlpha(a);
                    },
                    to, duration)
      .SetDelay(delay)
      .SetTarget(group)
      .SetLink(go)
      .OnComplete([ref, done] {
        // A group that is gone by the end skips done, and with it the caller's action.
        if (eng::CanvasGroup* g = ref.Get(); g && done) done(*g);
      });
}

}  // namespace

void TransitionUtil::PlayEffect(Action action) {
  WindowManagerV2::ShowPopUpView("TransitionView", {std::any(VoidDelegate::WithVoid(std::move(action)))});
}

void TransitionUtil::FadeInto(eng::SceneObject* go, Action action) {
  Fade(go, 0.0f, 1.0f, 0.3f, 0.0f, [action](eng::CanvasGroup&) {
    if (action) action();
  });
}

void TransitionUtil::FadeOut(eng::SceneObject* go, Action action) {
  Fade(go, 1.0f, 0.2f, 0.25f, 0.0f, [action](eng::CanvasGroup&) {
    if (action) action();
  });
}

void TransitionUtil::FadeOut(eng::SceneObject* go, float duration, Action action) {
  Fade(go, 1.0f, 0.0f, duration, 0.0f, [action](eng::CanvasGroup& group) {
    if (action) action();
    group.SetAlpha(1.0f);
  });
}

void TransitionUtil::FadeOut(eng::SceneObject* go, float duration, float delay, Action action) {
  // Fade tags its tween with the group as target, so this finds a fade still running; otherwise
  // both would write the same alpha.
  if (eng::CanvasGroup* group = go ? go->GetComponent<eng::CanvasGroup>() : nullptr) {
    eng::TweenEngine::Get().KillTarget(group);
  }
  Fade(go, 1.0f, 0.0f, duration, delay, [action](eng::CanvasGroup& group) {
    if (action) action();
    group.SetAlpha(1.0f);
  });
}
