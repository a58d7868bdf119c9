#pragma once
// Play analytics that drop every event: what the play loop gets with none
// registered, and a base for fakes that listen to one or two events.
#include "gameplay/ports/IPlayAnalytics.h"

class NullPlayAnalytics : public IPlayAnalytics {
 public:
  void ClickReset(const std::string&, int) override {}
  void BeginPainting(const std::string&, int, const std::optional<std::string>&) override {}
  void Level1FinishBead() override {}
  void Level1FinishIron() override {}
  void FinishPainting(const std::string&, int, const std::string&, float) override {}
  void DailyModFinish(const std::string&, float, float) override {}
  void FinishGame(const std::string&, float) override {}
  void ClickRestart(const std::string&) override {}
  void FinishLevelN(int) override {}
  void StartLevel(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void ClearLevel(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};
