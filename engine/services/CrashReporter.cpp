#include "engine/services/CrashReporter.h"

#include "engine/services/CrashReporterStandIn.h"

namespace eng {
namespace {

std::shared_ptr<CrashReporterService>& Current() {
  // Never deleted, so calls during static destruction still find a reporter.
  static auto* service = new std::shared_ptr<CrashReporterService>(std::make_shared<CrashReporterStandIn>());
  return *service;
}

}  // namespace

CrashReporterService& CrashReporter::Service() { return *Current(); }

void CrashReporter::SetService(std::shared_ptr<CrashReporterService> service) {
  // References from earlier Service() calls outlive this only if someone else owns the old
  // service.
  Current() = service ? std::move(service) : std::make_shared<CrashReporterStandIn>();
}

}  // namespace eng
