#pragma once
// The processor time all processes of the machine have used so far, in
// seconds: read from /proc/stat (busy time of every core), behind an interface
// tests fake.
#include <memory>
#include <optional>
#include <string>

namespace eng {

class IProcessorTime {
 public:
  virtual ~IProcessorTime() = default;
  // None when it cannot be read.
  virtual std::optional<double> TotalSeconds() = 0;
};

class ProcStatProcessorTime : public IProcessorTime {
 public:
  explicit ProcStatProcessorTime(std::string path = "/proc/stat") : path_(std::move(path)) {}
  std::optional<double> TotalSeconds() override;
  // The busy seconds of the "cpu" line of a /proc/stat text (user, nice,
  // system, irq, softirq, steal; idle and waits left out), ticksPerSecond a tick.
  static std::optional<double> ParseTotal(const std::string& text, double ticksPerSecond);

 private:
  std::string path_;
};

}  // namespace eng
