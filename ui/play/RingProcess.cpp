/*
 * Splits progress into a counter advanced by the timer and a fill recomputed from it on each
 * update, so several ticks in one frame cost one redraw.
 */
#include "ui/play/RingProcess.h"

#include <cmath>
#include <vector>

#include "engine/bus/MessageBus.h"
#include "engine/scene/TemplateFields.h"

void RingProcess::ReadFields(eng::TemplateFields& f) {
  f.Read("totalTime", totalTime);
  f.ComponentRef("image", _image);
  std::vector<glm::vec4> keys;
  // A missing or empty key list keeps the default linear curve.
  if (f.Read("aniCurve", keys) && !keys.empty()) {
    std::vector<eng::CurveKey> curve;
    for (const glm::vec4& k : keys) curve.push_back({k.x, k.y, k.z, k.w});
    aniCurve = std::make_shared<eng::EaseCurve>(std::move(curve));
  }
}

void RingProcess::StartAuto() {
  currentAmount = 0;
  timer_.Stop();
  // With totalTime 0.5 the interval is 5 ms.
  timer_.Start(static_cast<int>(std::lround(totalTime * 10.0f)), [this] { OnTick(); });
  ShowFill();
}

void RingProcess::ResetTimer() {
  currentAmount = 0;
  timer_.Stop();
}

void RingProcess::OnTick() {
  ++currentAmount;
  // Count 100 passes, so a full ring can be shown; tick 101 ends the run.
  if (currentAmount <= 100) return;
  currentAmount = 0;
  timer_.Stop();
  eng::MessageBus::Get().Send("hideCustomProgress");
}

void RingProcess::ShowFill() {
  if (eng::UiImage* image = _image.Get()) image->SetFillAmount(aniCurve->EvaluateFraction(currentAmount / 100.0f));
}

void RingProcess::OnUpdate() {
  timer_.Poll();
  ShowFill();
}
