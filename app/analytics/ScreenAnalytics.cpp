/*
 * Forwards screen events to DotEvent with their arguments unchanged; the prop-unlock choice is the
 * exception, as it is turned into two events.
 */
#include "app/analytics/ScreenAnalytics.h"

#include "app/analytics/DotEvent.h"

void ScreenAnalytics::ClickBack(const std::string& metaId, float seconds, const std::string& progress) {
  DotEvent::ClickBack(metaId, seconds, progress);
}
void ScreenAnalytics::ReplayBack(const std::string& metaId, float seconds) { DotEvent::ReplayBack(metaId, seconds); }
void ScreenAnalytics::ClickTips(const std::string& metaId) { DotEvent::ClickTips(metaId); }
void ScreenAnalytics::BackHome(const std::string& metaId) { DotEvent::BackHome(metaId); }
void ScreenAnalytics::DailyGuideStep(int step) { DotEvent::DailyGuideStepN(step); }
void ScreenAnalytics::DailyClickDelete() { DotEvent::DailyClickDelete(); }
void ScreenAnalytics::DailyClickTips() { DotEvent::DailyClickTips(); }
// The first event depends on kind, and a value other than 1, 2 or 3 counts as tweezers. The second
// goes out for every kind: (2, 10, false) sends UnlockThemeChoose(false), then
// UnlockItemChooseLevelN(10, false).
void ScreenAnalytics::UnlockChoose(int kind, int needLevel, bool skip) {
  switch (kind) {
    case 1: DotEvent::UnlockIronChoose(skip); break;
    case 2: DotEvent::UnlockThemeChoose(skip); break;
    case 3: DotEvent::UnlockBoxChoose(skip); break;
    default: DotEvent::UnlockTweezersChoose(skip); break;
  }
  DotEvent::UnlockItemChooseLevelN(needLevel, skip);
}
void ScreenAnalytics::RecordFPS(int fps) { DotEvent::RecordFPS(fps); }
