// The null services of the interface's ports.
#include "ui/ports/IHomeAnalytics.h"

namespace {

// Empty bodies let callers report events without first testing whether a service is registered.
class NullHomeAnalytics : public IHomeAnalytics {
 public:
  void StartGame() override {}
  void DailyModStart() override {}
  void ReplayGame(const std::string&) override {}
  void EnterDaily() override {}
  void EnterShop() override {}
  void ClickHomePage() override {}
  void ClickCabinetPage() override {}
  void ClickCollectionPage() override {}
};

}  // namespace

// One stateless instance, created on first use, is shared by later callers.
IHomeAnalytics& eng::NullService<IHomeAnalytics>::Get() {
  static NullHomeAnalytics service;
  return service;
}
