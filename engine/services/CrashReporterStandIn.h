#pragma once
// What stands in for the crash reporter on a desktop: each call becomes a JSON
// line in services/crash.jsonl (the app id as "(set, N chars)"). Once
// initialised, a fatal signal, and once the exception handler is on, an
// uncaught exception, writes one more line ({"call":"crash","args":[what]})
// and the process then dies as it would have. The handlers are the process's,
// set up once; the line is written with async-signal-safe calls only.
#include "engine/services/CrashReporter.h"
#include "engine/services/StandInRecord.h"

namespace eng {

class CrashReporterStandIn : public CrashReporterService {
 public:
  void SetDebug(bool debug) override;
  bool Init(const std::string& appId) override;
  void EnableExceptionHandler() override;

 private:
  StandInRecord record_{"crash.jsonl"};
  bool initialised_ = false;
};

}  // namespace eng
