#pragma once
// The analytics events the play, finish and prop-unlock screens log. The
// application's event catalogue implements it; with none registered they are dropped.
#include <string>

#include "core/config/CommonEnum.h"
#include "engine/base/ServiceRegistry.h"

class IScreenAnalytics {
 public:
  virtual ~IScreenAnalytics() = default;
  virtual void ClickBack(const std::string& metaId, float seconds, const std::string& progress) = 0;
  virtual void ReplayBack(const std::string& metaId, float seconds) = 0;
  virtual void ClickTips(const std::string& metaId) = 0;
  virtual void BackHome(const std::string& metaId) = 0;
  virtual void DailyGuideStep(int step) = 0;
  virtual void DailyClickDelete() = 0;
  virtual void DailyClickTips() = 0;
  // The kind's choice event ("keep" or "skip") and the level event.
  virtual void UnlockChoose(int kind, int needLevel, bool skip) = 0;
  virtual void RecordFPS(int fps) = 0;
};

template <>
struct eng::NullService<IScreenAnalytics> {
  static IScreenAnalytics& Get() {
    class Null : public IScreenAnalytics {
     public:
      void ClickBack(const std::string&, float, const std::string&) override {}
      void ReplayBack(const std::string&, float) override {}
      void ClickTips(const std::string&) override {}
      void BackHome(const std::string&) override {}
      void DailyGuideStep(int) override {}
      void DailyClickDelete() override {}
      void DailyClickTips() override {}
      void UnlockChoose(int, int, bool) override {}
      void RecordFPS(int) override {}
    };
    static Null null;
    return null;
  }
};
