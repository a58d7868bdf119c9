/*
 * Shows a countdown in a text element and calls back when it runs out. One step does the ticking:
 * it shows lastSecond, lowers it and waits. Each start stops the earlier step first, so two never
 * tick at once, and lastSecond outlives a stop, which lets reactivation carry on from there.
 */
#include "core/widgets/CountDownController.h"

#include <fmt/format.h>

#include "core/util/TextFormatter.h"
#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("CountDownController");
  return log;
}

}  // namespace

void CountDownController::ReadFields(eng::TemplateFields& f) { f.Read("TimeFormat", _TimeFormat); }

void CountDownController::OnStart() {
  text = eng::Ref<eng::UiText>(Object().GetComponent<eng::UiText>());
  Restart();
}

void CountDownController::OnActivated() {
  // Before OnStart the text element is not looked up yet, and OnStart restarts by itself.
  if (HasStarted()) Restart();
}

void CountDownController::OnDeactivated() { Stop(); }

void CountDownController::Stop() {
  if (countdownStep.IsValid()) StopStep(countdownStep);
  countdownStep = {};
}

void CountDownController::Restart() {
  Stop();
  countdownStep = StartStep(CountDown());
}

void CountDownController::StartCountDown(int64_t seconds) {
  Stop();
  // Stored even when the text is missing or inactive, so a later Restart counts from it.
  lastSecond = seconds;
  eng::UiText* t = text.Get();
  if (t && t->IsActiveAndEnabled()) countdownStep = StartStep(CountDown());
}

void CountDownController::ShowTimeText(int64_t seconds) {
  eng::UiText* t = text.Get();
  if (!t) return;
  // 3661 seconds give 1, 1 and 1, shown as "01" each; hours are not wrapped into days.
  const int64_t hours = seconds / 3600;
  const int64_t minutes = (seconds % 3600) / 60;
  const int64_t rest = seconds % 60;
  const std::string h = fmt::format("{:02}", hours), m = fmt::format("{:02}", minutes), s = fmt::format("{:02}", rest);
  try {
    t->SetText(TextFormatter::Format(_TimeFormat.c_str(), h, m, s));
  } catch (const std::exception& e) {
    // A template's format that does not parse: the default one still shows the time.
    Log()->error("time format \"{}\" of {} is bad ({}); the default is used", _TimeFormat, Object().Name(), e.what());
    // The default replaces the bad format for good, so later ticks do not fail and log again.
    _TimeFormat = kDefaultTimeFormat;
    t->SetText(TextFormatter::Format(_TimeFormat.c_str(), h, m, s));
  }
}

eng::Step CountDownController::CountDown() {
  while (lastSecond >= 0) {
    ShowTimeText(lastSecond);
    // Lowered before the wait: from 2 it shows 2, 1 and 0, and finishes a second after the 0.
    --lastSecond;
    co_await eng::WaitSeconds(1.0);
  }
  if (lastSecond == -2) co_return;
  if (OnCountDownFinish) {
    // Set before the callback, so a new countdown started inside it is not overwritten. With no
    // callback the value stays -1.
    lastSecond = -2;
    OnCountDownFinish();
  }
}
