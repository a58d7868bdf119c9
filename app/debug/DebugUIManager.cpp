/*
 * Turns a running total of processor seconds into a percentage on a worker thread and shows it in
 * a text label. The thread hands its result over through the atomic CpuUsage alone, and OnUpdate
 * does the text work, so the label is touched only outside the sampler thread. OnStart launches
 * the thread; OnDestroyed and the destructor both stop and join it.
 */
#include "app/debug/DebugUIManager.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiText.h"

PIXOLET_REGISTER_COMPONENT(DebugUIManager, "DebugUIManager")
PIXOLET_REGISTER_COMPONENT(DebugUIRayLine, "DebugUIRayLine")

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("DebugUIManager");
  return log;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the values, about 0.00005 at 50, and has a small floor so that two
  // zeros count as equal.
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

}  // namespace

void DebugUIManager::ReadFields(eng::TemplateFields& fields) {
  fields.ComponentRef("cpuCounterText", cpuCounterText);
  fields.Read("updateInterval", updateInterval);
  fields.Read("processorCount", processorCount);
}

int DebugUIManager::Processors() const {
  if (processorCount > 0) return processorCount;
  const unsigned threads = std::thread::hardware_concurrency();
  // Eight hardware threads give 4. The standard library may report 0 when the number is unknown,
  // and the lower bound then avoids a division by zero.
  return std::max(1, static_cast<int>(threads / 2));
}

void DebugUIManager::SampleOnce() {
  if (!source_) source_ = std::make_shared<eng::ProcStatProcessorTime>();
  const std::optional<double> sum = source_->TotalSeconds();
  if (!sum) return;  // unreadable: the label keeps its value
  const float interval = updateInterval > 0.0f ? updateInterval : 1.0f;
  // With a 1 second interval and 4 processors, 2 more busy seconds give 2 * 100 / 1 / 4 = 50. The
  // first pass measures against a previous sum of 0, so it usually lands far above 100 and
  // OnUpdate skips it.
  CpuUsage.store(static_cast<float>((*sum - previousSum_) * 100.0 / interval / Processors()));
  previousSum_ = *sum;
}

void DebugUIManager::SamplerLoop() {
  // Below normal priority: the measurement should not show in what it measures.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
  const auto pause = std::chrono::milliseconds(std::lround((updateInterval > 0.0f ? updateInterval : 1.0f) * 1000.0f));
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // The lock is released while sampling, so StopSampler can set stop_ without waiting for a
    // read. The wait below ends early once stop_ is set.
    lock.unlock();
    SampleOnce();
    lock.lock();
    wake_.wait_for(lock, pause, [this] { return stop_; });
  }
}

void DebugUIManager::OnStart() {
  // The sampler keeps running while the application is in the background.
  SetLabel("0% CPU");
  // Assigning to a std::thread that is still joinable would end the program, hence the check.
  if (runSampler && !thread_.joinable()) {
    stop_ = false;
    thread_ = std::thread([this] { SamplerLoop(); });
  }
}

void DebugUIManager::OnUpdate() {
  const float usage = CpuUsage.load();
  // NaN needs its own test because it passes both range comparisons.
  if (std::isnan(usage) || usage < 0.0f || usage > 100.0f || Approximately(usage, _lasCpuUsage)) return;
  SetLabel(fmt::format("{:.1f}% CPU", usage));
  _lasCpuUsage = usage;
}

void DebugUIManager::SetLabel(std::string text) {
  label_ = std::move(text);
  if (cpuCounterText) cpuCounterText->SetText(label_);
}

std::string DebugUIManager::LabelText() const { return label_; }

void DebugUIManager::StopSampler() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // The second stop finds nothing to join and returns.
  if (thread_.joinable()) thread_.join();
}

void DebugUIManager::OnDestroyed() { StopSampler(); }

DebugUIManager::~DebugUIManager() { StopSampler(); }
