/*
 * Works out the time left as a fixed end time minus the UTC clock instead of summing frame times,
 * so a late update catches up in one step. SetLastTimeInSeconds starts a round; OnUpdate then
 * refreshes the label and reports the end.
 */
#include "sdk/util/CountDownLabel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/base/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiText.h"

namespace Zov::Utils {

PIXOLET_REGISTER_COMPONENT(CountDownLabel, "Zov.Utils.CountDownLabel")

void CountDownLabel::ReadFields(eng::TemplateFields& fields) { fields.ComponentRef("_cooldownLabel", _cooldownLabel); }

void CountDownLabel::SetLastTimeInSeconds(int64_t seconds) {
  countFinish_ = false;
  const double now = eng::Clock::Get().UtcSeconds();
  endTime_ = now + static_cast<double>(seconds);
  remain_ = static_cast<double>(seconds);
  Refresh();
}

void CountDownLabel::OnUpdate() {
  if (paused_) return;
  const double now = eng::Clock::Get().UtcSeconds();
  if (remain_ > 0.0) {
    // With endTime_ at 110, updates at 108.5, 109.5 and 110.5 give 1.5, 0.5 and -0.5 seconds left,
    // and the last one ends the count.
    if (now - lastTime_ >= 1.0) {
      remain_ = endTime_ - now;
      Refresh();
      lastTime_ = now;
    }
  }
  // The flag is raised before the call because the callback may start a new countdown, which
  // lowers it again; raised afterwards, it would suppress that round's finish.
  if (remain_ <= 0.0 && !countFinish_) {
    countFinish_ = true;
    if (DoWhenCountFinish) DoWhenCountFinish();
  }
}

std::string CountDownLabel::Format(double seconds) {
  // 3725.9 seconds become 3725, shown as 01:02:05; a negative rest shows 00:00.
  const int64_t total = seconds < 0.0 ? 0 : static_cast<int64_t>(std::floor(seconds));
  const int64_t hours = total / 3600, minutes = total / 60 % 60, secs = total % 60;
  if (hours == 0) return fmt::format("{:02}:{:02}", minutes, secs);
  return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
}

void CountDownLabel::Refresh() {
  if (_cooldownLabel) _cooldownLabel->SetText(Format(remain_));
}

}  // namespace Zov::Utils
