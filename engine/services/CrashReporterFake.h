#pragma once
// The tests' crash reporter: keeps every call in order; Init refuses an empty
// app id as the service does.
#include <vector>

#include "engine/services/CrashReporter.h"

namespace eng {

class CrashReporterFake : public CrashReporterService {
 public:
  void SetDebug(bool debug) override { calls_.push_back(std::string("SetDebug ") + (debug ? "true" : "false")); }
  bool Init(const std::string& appId) override {
    calls_.push_back(appId.empty() ? "Init refused" : "Init");
    initialised_ = initialised_ || !appId.empty();
    return !appId.empty();
  }
  void EnableExceptionHandler() override { calls_.push_back("EnableExceptionHandler"); }

  bool Initialised() const { return initialised_; }
  const std::vector<std::string>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
  bool initialised_ = false;
};

}  // namespace eng
