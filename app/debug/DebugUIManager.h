#pragma once
// The CPU-usage label of the debug overlay: a sampler thread of low priority
// measures the processor time of all processes once per interval; each frame
// the label shows a new reading within 0 to 100 with one decimal.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/ProcessorTime.h"

namespace eng {
class UiText;
}

class DebugUIManager : public eng::Component {
 public:
  eng::Ref<eng::UiText> cpuCounterText;
  float updateInterval = 1.0f;
  int processorCount = 0;  // 0: half the hardware threads, at least 1
  // The only value shared with the sampler thread.
  std::atomic<float> CpuUsage{0.0f};
  float _lasCpuUsage = 0.0f;
  // Off: no thread; SampleOnce is driven by hand (tests).
  bool runSampler = true;

  // Where processor time is read (the machine's /proc/stat unless replaced
  // before the component starts).
  void SetProcessorTime(std::shared_ptr<eng::IProcessorTime> source) { source_ = std::move(source); }
  // One pass of the sampler: the busy share since the last pass, in percent.
  void SampleOnce();
  int Processors() const;
  // The label's text now.
  std::string LabelText() const;

  void ReadFields(eng::TemplateFields& fields) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroyed() override;
  ~DebugUIManager() override;

 private:
  void SamplerLoop();
  void StopSampler();
  void SetLabel(std::string text);

  std::shared_ptr<eng::IProcessorTime> source_;
  double previousSum_ = 0.0;
  std::string label_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
};

// An empty component of the overlay template.
class DebugUIRayLine : public eng::Component {};
