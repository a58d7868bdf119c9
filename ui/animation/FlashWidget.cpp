/*
 * Sweeps this rect along x and pauses, using one sequence that is built once and replayed. The
 * play methods set the loop count and the completion handler on that shared sequence and restart
 * it, so the latest call replaces what was playing. The pulse of the surrounding element is a
 * second sequence that runs beside it on its own timing.
 */
#include "ui/animation/FlashWidget.h"

#include <algorithm>

#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"

namespace {

// Falls back to the size delta when the laid-out width is zero, so a sweep built before layout can
// still have a length.
float WidthOf(const eng::UiRect& rect) {
  const float laidOut = rect.Size().x;
  return laidOut > 0 ? laidOut : rect.SizeDelta().x;
}

eng::UiRect* ParentRect(const eng::SceneObject& object) {
  eng::SceneObject* parent = object.Parent();
  return parent ? parent->GetComponent<eng::UiRect>() : nullptr;
}

}  // namespace

void FlashWidget::ReadFields(eng::TemplateFields& f) {
  f.Read("m_MoveTime", m_MoveTime);
  f.Read("m_IntervalTime", m_IntervalTime);
  f.ComponentRef("m_ScaleRect", m_ScaleRect);
  f.Read("m_ParentWidth", m_ParentWidth);
}

float FlashWidget::SweepDistance() const {
  const eng::UiRect* parent = ParentRect(Object());
  const eng::UiRect* own = Object().GetComponent<eng::UiRect>();
  // A parent 200 wide with m_ParentWidth 300 counts as 300; with a bar of 50 the sweep is 350.
  const float parentWidth = std::max(parent ? WidthOf(*parent) : 0.0f, m_ParentWidth);
  return parentWidth + (own ? WidthOf(*own) : 0.0f);
}

void FlashWidget::Build() {
  // The distance and times are fixed when the sequence is built; while it is active, later changes
  // to widths or fields do not reach it.
  if (sequence.IsActive()) return;
  eng::Ref<eng::UiRect> rect(Object().GetComponent<eng::UiRect>());
  tweener = eng::Tweens::AnchorMove([rect] { return rect ? rect->AnchoredPosition() : glm::vec2(0.0f); },
                                    [rect](glm::vec2 p) {
                                      if (rect) rect->SetAnchoredPosition(p);
                                    },
                                    glm::vec2(SweepDistance(), 0.0f), m_MoveTime);
  tweener.SetRelative().SetAutoKill(false).Pause();
  sequence = eng::Tweens::NewSequence();
  sequence.Append(tweener);
  sequence.AppendInterval(m_IntervalTime);
  // Kept after completion, because the play methods restart the same sequence.
  sequence.SetAutoKill(false);
  sequence.SetLink(&Object());
  sequence.Pause();
}

void FlashWidget::OnStart() {
  Build();
  Object().SetActive(false);
  PlayFlashRepeat();
}

void FlashWidget::OnDestroyed() {
  sequence.Kill();
  tweener.Kill();
  pulse_.Kill();
}

bool FlashWidget::IsPlaying() const { return sequence.IsPlaying() && !sequence.IsComplete(); }

void FlashWidget::PlayFlashRepeat() {
  Build();
  Object().SetActive(true);
  // Drops the handler of earlier counted passes, which hides the object.
  sequence.OnComplete(nullptr);
  sequence.SetLoops(-1);
  sequence.Restart();
}

void FlashWidget::PlayPasses(int passes, std::function<void()> callback) {
  Build();
  Object().SetActive(true);
  std::weak_ptr<eng::Component> life = weak_from_this();
  sequence.SetLoops(passes);
  sequence.OnComplete([life, callback] {
    auto live = life.lock();
    if (!live || live->IsDestroyed()) return;
    // Hidden before the callback runs, so a callback that shows the object again has the last
    // word.
    live->Object().SetActive(false);
    if (callback) callback();
  });
  sequence.Restart();
}

void FlashWidget::PlayFlashOnce(std::function<void()> callback) { PlayPasses(1, std::move(callback)); }

void FlashWidget::PlayFlashAndScale(std::function<void()> callback) {
  PlayPasses(3, std::move(callback));
  eng::UiRect* target = m_ScaleRect ? m_ScaleRect.Get() : ParentRect(Object());
  if (!target) return;
  pulse_.Kill();
  eng::Transform& t = target->GetTransform();
  pulse_ = eng::Tweens::NewSequence();
  pulse_.Append(eng::Tweens::Scale(t, 1.3f, 0.65f));
  pulse_.Append(eng::Tweens::Scale(t, 1.0f, 0.65f));
  // Three pulses of 1.3 s take 3.9 s, while three passes at the default times take 4.8 s. Each
  // pulse ends at scale 1, whatever the scale was before.
  pulse_.SetLoops(3);
  pulse_.SetLink(&target->Object());
}
