/*
 * Turns the kernel's aggregate processor line into busy seconds: TotalSeconds fetches the first
 * line and the tick rate, ParseTotal does the arithmetic without touching a file.
 */
#include "engine/services/ProcessorTime.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace eng {

std::optional<double> ProcStatProcessorTime::ParseTotal(const std::string& text, double ticksPerSecond) {
  std::istringstream in(text);
  std::string label;
  if (!(in >> label) || label != "cpu" || ticksPerSecond <= 0) return std::nullopt;
  // user nice system idle iowait irq softirq steal
  unsigned long long v[8] = {};
  for (int i = 0; i < 8; ++i) {
    if (!(in >> v[i])) {
      if (i < 4) return std::nullopt;  // older kernels stop early; four fields at least
      break;
    }
  }
  // v[3] and v[4], idle and iowait, are skipped, and fields not given stay zero. At 100 ticks a
  // second, "cpu 100 0 50 900" gives 150 ticks, so 1.5 seconds.
  const unsigned long long busy = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
  return static_cast<double>(busy) / ticksPerSecond;
}

std::optional<double> ProcStatProcessorTime::TotalSeconds() {
  std::ifstream file(path_);
  std::string line;
  if (!file || !std::getline(file, line)) return std::nullopt;
  const long ticks = sysconf(_SC_CLK_TCK);
  return ParseTotal(line, ticks > 0 ? static_cast<double>(ticks) : 100.0);
}

}  // namespace eng
