#pragma once
// The frame loop's extension points: hooks run before and at the start of each frame, at
// render time, on pause changes and on quit. The start-up shell installs the
// engine subsystems here; the frame loop runs them. Main thread only.
#include <functional>
#include <vector>

namespace eng {

class FrameHooks {
 public:
  using Hook = std::function<void()>;
  using BoolHook = std::function<void(bool)>;

  static FrameHooks& Get();

  // Before anything else in the frame, ahead of the main-thread queue's drain.
  void AddBeforeFrame(Hook hook) { beforeFrame_.push_back(std::move(hook)); }
  void AddFrameBegin(Hook hook) { frameBegin_.push_back(std::move(hook)); }
  void AddRender(Hook hook) { render_.push_back(std::move(hook)); }
  void AddPause(BoolHook hook) { pause_.push_back(std::move(hook)); }
  void AddQuit(Hook hook) { quit_.push_back(std::move(hook)); }

  // Each hook runs in the order added; one that throws is logged and the rest still run.
  void RunBeforeFrame();
  void RunFrameBegin();
  void RunRender();
  void RunPause(bool paused);
  void RunQuit();

  void Clear();

 private:
  std::vector<Hook> beforeFrame_, frameBegin_, render_, quit_;
  std::vector<BoolHook> pause_;
};

}  // namespace eng
