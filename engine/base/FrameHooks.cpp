/*
 * Keeps one list of callbacks per stage of the frame loop and runs a list through RunAll, which
 * catches standard exceptions around each hook so that the next one still gets its turn.
 */
#include "engine/base/FrameHooks.h"

#include <exception>

#include "engine/base/Log.h"

namespace eng {
namespace {

template <class H, class... A>
void RunAll(const std::vector<H>& hooks, A... args) {
  static Logger log = GetLogger("Runtime");
  for (const auto& hook : hooks) {
    try {
      hook(args...);
    } catch (const std::exception& e) {
      log->error("frame hook threw: {}", e.what());
    }
  }
}

}  // namespace

FrameHooks& FrameHooks::Get() {
  // Allocated and not deleted, so the hooks are still there while static objects are destroyed at
  // exit.
  static FrameHooks* hooks = new FrameHooks();
  return *hooks;
}

void FrameHooks::RunBeforeFrame() { RunAll(beforeFrame_); }
void FrameHooks::RunFrameBegin() { RunAll(frameBegin_); }
void FrameHooks::RunRender() { RunAll(render_); }
void FrameHooks::RunPause(bool paused) { RunAll(pause_, paused); }
void FrameHooks::RunQuit() { RunAll(quit_); }

void FrameHooks::Clear() {
  beforeFrame_.clear();
  frameBegin_.clear();
  render_.clear();
  pause_.clear();
  quit_.clear();
}

}  // namespace eng
