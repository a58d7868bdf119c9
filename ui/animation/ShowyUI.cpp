/*
 * Lets a rect wander around the place where it started. OnStart records the anchored position, and
 * Drift tweens to a random point near it and calls itself again on completion. Each offset is
 * added to the recorded start and not to the current place, so the moves do not add up and carry
 * the rect away.
 */
#include "ui/animation/ShowyUI.h"

#include <algorithm>
#include <random>

#include "engine/scene/TemplateFields.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"

namespace {

std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

float Uniform(float a, float b) {
  // An empty or reversed range gives a back, as the distribution requires its lower bound not to
  // exceed the upper.
  if (!(b > a)) return a;
  return std::uniform_real_distribution<float>(a, b)(Random());
}

}  // namespace

void ShowyUI::ReadFields(eng::TemplateFields& f) {
  f.Read("m_BaseShowyFlo", m_BaseShowyFlo);
  f.Read("m_MinTime", m_MinTime);
  f.Read("m_MaxTime", m_MaxTime);
  m_BaseShowyFlo = std::max(0.0f, m_BaseShowyFlo);
}

void ShowyUI::OnStart() {
  m_ShowyImg = eng::Ref<eng::UiImage>(Object().GetComponent<eng::UiImage>());
  m_ShowyRect = eng::Ref<eng::UiRect>(Object().GetComponent<eng::UiRect>());
  if (!m_ShowyRect) return;
  // The anchored position it moves, so the first move starts where it stands.
  m_ShowyImgStartV2Pos = m_ShowyRect->AnchoredPosition();
  Drift();
}

void ShowyUI::OnDestroyed() {
  // The tween is found by its target, the rect, since Drift keeps no handle to it.
  if (eng::UiRect* rect = m_ShowyRect.Get()) eng::TweenEngine::Get().KillTarget(rect);
}

void ShowyUI::Drift() {
  eng::UiRect* rect = m_ShowyRect.Get();
  if (!rect) return;
  const float r = m_BaseShowyFlo;
  glm::vec2 offset(Uniform(-r, r), Uniform(-r, r));
  const float length = glm::length(offset);
  // The offset is drawn from a square, and points beyond the circle are pulled onto it: with r 10,
  // (9, 9) becomes about (7.1, 7.1).
  if (length > r && length > 0) offset *= r / length;
  eng::Ref<eng::UiRect> ref(rect);
  std::weak_ptr<eng::Component> life = weak_from_this();
  eng::Tweens::AnchorMove([ref] { return ref ? ref->AnchoredPosition() : glm::vec2(0.0f); },
                          [ref](glm::vec2 p) {
                            if (ref) ref->SetAnchoredPosition(p);
                          },
                          m_ShowyImgStartV2Pos + offset, Uniform(m_MinTime, std::max(m_MinTime, m_MaxTime)))
      .SetEase(eng::Ease::Linear)
      .SetTarget(rect)
      .SetLink(&Object())
      .OnComplete([life] {
        auto live = life.lock();
        if (live && !live->IsDestroyed()) static_cast<ShowyUI*>(live.get())->Drift();
      });
}
