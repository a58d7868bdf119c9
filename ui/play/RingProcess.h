#pragma once
// The daily progress ring shown while the tweezer is held on a cell: a
// repeating timer of totalTime x 10 ms counts 0..100, the ring's fill follows
// aniCurve(count / 100), and the tick past 100 stops it and sends
// "hideCustomProgress". Ticks arrive on the main thread, in the frame.
// Template "RingProcess": "totalTime" (s), "image" (the ring), "aniCurve"
// ([[time, value, inTangent, outTangent], ...]; linear 0..1 when absent).
#include <memory>

#include "engine/base/RepeatingTimer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiImage.h"

class RingProcess : public eng::Component {
 public:
  float totalTime = 0.5f;
  eng::Ref<eng::UiImage> _image;
  std::shared_ptr<const eng::EaseCurve> aniCurve = eng::EaseCurve::Linear01();
  int currentAmount = 0;

  void StartAuto();
  void ResetTimer();
  bool Running() const { return timer_.Running(); }
  int TickIntervalMs() const { return timer_.IntervalMs(); }

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnUpdate() override;
  void OnDestroyed() override { ResetTimer(); }

 private:
  void OnTick();
  void ShowFill();
  eng::RepeatingTimer timer_;
};
