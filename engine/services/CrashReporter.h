#pragma once
// The crash reporter as the game calls it: a debug flag, initialisation with
// the reporter's app id (an empty id is refused) and the handler for uncaught
// exceptions. The game reaches it through CrashReporter::Service(); the
// stand-in (records each call in services/crash.jsonl) is used by default and
// tests put in a fake.
#include <memory>
#include <string>

namespace eng {

class CrashReporterService {
 public:
  virtual ~CrashReporterService() = default;
  virtual void SetDebug(bool debug) = 0;
  // False, and nothing set up, for an empty app id.
  virtual bool Init(const std::string& appId) = 0;
  virtual void EnableExceptionHandler() = 0;
};

class CrashReporter {
 public:
  static CrashReporterService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<CrashReporterService> service);
};

}  // namespace eng
