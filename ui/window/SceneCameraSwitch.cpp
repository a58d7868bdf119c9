#include "ui/window/SceneCameraSwitch.h"

#include <algorithm>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "ui/window/WindowManagerV2.h"

namespace {

struct SwitchState {
  std::vector<eng::Ref<eng::Camera>> off;  // switched off here, in that order
  int holds = 0;
  // Holds taken before a reset let go of nothing after it.
  uint64_t generation = 1;
  int64_t refreshedFrame = -1;
};

// Never destroyed: a hold in a step may be let go of while the process ends.
SwitchState& St() {
  static SwitchState* state = new SwitchState;
  return *state;
}

bool SwitchedHere(const eng::Camera* camera) {
  const auto& off = St().off;
  return std::any_of(off.begin(), off.end(), [camera](const eng::Ref<eng::Camera>& c) { return c.Get() == camera; });
}

// Once a frame, after the frame's updates and before it is drawn.
class SceneCoverWatch : public eng::Component {
 public:
  void OnAfterUpdate() override {
    SwitchState& s = St();
    const int64_t frame = eng::Clock::Get().FrameCount();
    if (s.refreshedFrame == frame) return;
    s.refreshedFrame = frame;
    SceneCameraSwitch::Refresh();
  }
};

}  // namespace

SceneCameraSwitch::Hold::Hold() : generation_(St().generation) {
  ++St().holds;
  Refresh();
}

SceneCameraSwitch::Hold::~Hold() { Release(); }

SceneCameraSwitch::Hold::Hold(Hold&& other) noexcept : generation_(other.generation_) { other.generation_ = 0; }

SceneCameraSwitch::Hold& SceneCameraSwitch::Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    Release();
    generation_ = other.generation_;
    other.generation_ = 0;
  }
  return *this;
}

// The cameras go off again at the next frame's refresh, not here: a hold may
// end while steps are torn down, when nothing else should be touched.
void SceneCameraSwitch::Hold::Release() {
  if (generation_ != 0 && generation_ == St().generation && St().holds > 0) --St().holds;
  generation_ = 0;
}

void SceneCameraSwitch::Refresh() {
  SwitchState& s = St();
  if (s.holds == 0 && WindowManagerV2::SceneCovered()) {
    for (eng::Camera* camera : eng::Camera::AllEnabled()) {
      if (camera->Target() || WindowManagerV2::DrawsWindows(*camera)) continue;
      camera->SetEnabled(false);
      if (!SwitchedHere(camera)) s.off.emplace_back(camera);
    }
    return;
  }
  for (const eng::Ref<eng::Camera>& ref : s.off) {
    if (eng::Camera* camera = ref.Get()) camera->SetEnabled(true);
  }
  s.off.clear();
}

void SceneCameraSwitch::Watch(eng::SceneObject& window) { window.GetOrAddComponent<SceneCoverWatch>(); }

bool SceneCameraSwitch::CamerasOff() {
  const auto& off = St().off;
  return std::any_of(off.begin(), off.end(), [](const eng::Ref<eng::Camera>& c) { return c.Get() != nullptr; });
}

int SceneCameraSwitch::Holds() { return St().holds; }

void SceneCameraSwitch::Reset() {
  SwitchState& s = St();
  for (const eng::Ref<eng::Camera>& ref : s.off) {
    if (eng::Camera* camera = ref.Get()) camera->SetEnabled(true);
  }
  s.off.clear();
  s.holds = 0;
  ++s.generation;
  s.refreshedFrame = -1;
}
