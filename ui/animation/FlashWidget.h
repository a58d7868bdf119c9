#pragma once
// A shine bar sweeping across the element it sits in: a move along x by the
// element's width (at least m_ParentWidth) plus its own, then a pause, looped,
// played once, or played three times while the element pulses to 1.3.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

class FlashWidget : public eng::Component {
 public:
  float m_MoveTime = 0.8f;
  float m_IntervalTime = 0.8f;
  eng::Ref<eng::UiRect> m_ScaleRect;
  float m_ParentWidth = 0;

  void PlayFlashRepeat();
  void PlayFlashOnce(std::function<void()> callback);
  void PlayFlashAndScale(std::function<void()> callback);
  bool IsPlaying() const;
  // How far one sweep moves the bar.
  float SweepDistance() const;

  // "m_MoveTime", "m_IntervalTime", "m_ScaleRect" (a node with a rect), "m_ParentWidth".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void Build();
  void PlayPasses(int passes, std::function<void()> callback);

  eng::Tween tweener;
  eng::Sequence sequence;
  eng::Sequence pulse_;
};
