#pragma once
// The home screen's analytics: the catalogue's start and page events through the
// game's event catalogue, the tab events through the logger events.
#include "ui/ports/IHomeAnalytics.h"

class HomeAnalytics : public IHomeAnalytics {
 public:
  void StartGame() override;
  void DailyModStart() override;
  void ReplayGame(const std::string& id) override;
  void EnterDaily() override;
  void EnterShop() override;
  void ClickHomePage() override;
  void ClickCabinetPage() override;
  void ClickCollectionPage() override;
};
