/*
 * Lets the screens report through the IScreenAnalytics port without depending on DotEvent; it
 * keeps no state.
 */
#pragma once
// The play, finish and prop-unlock screens' analytics through the game's event catalogue.
#include "ui/ports/IScreenAnalytics.h"

class ScreenAnalytics : public IScreenAnalytics {
 public:
  void ClickBack(const std::string& metaId, float seconds, const std::string& progress) override;
  void ReplayBack(const std::string& metaId, float seconds) override;
  void ClickTips(const std::string& metaId) override;
  void BackHome(const std::string& metaId) override;
  void DailyGuideStep(int step) override;
  void DailyClickDelete() override;
  void DailyClickTips() override;
  // kind selects the prop: 1 iron, 2 theme, 3 box, any other value tweezers.
  void UnlockChoose(int kind, int needLevel, bool skip) override;
  void RecordFPS(int fps) override;
};
