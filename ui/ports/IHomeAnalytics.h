#pragma once
// The analytics events of the home screen and the start of a picture: the
// game's event catalogue and the logger's page events. The application's
// analytics implement it; with none registered the events are dropped.
#include <string>

#include "engine/base/ServiceRegistry.h"

class IHomeAnalytics {
 public:
  virtual ~IHomeAnalytics() = default;
  virtual void StartGame() = 0;
  virtual void DailyModStart() = 0;
  virtual void ReplayGame(const std::string& id) = 0;
  virtual void EnterDaily() = 0;
  virtual void EnterShop() = 0;
  virtual void ClickHomePage() = 0;
  virtual void ClickCabinetPage() = 0;
  virtual void ClickCollectionPage() = 0;
};

template <>
struct eng::NullService<IHomeAnalytics> {
  static IHomeAnalytics& Get();
};
