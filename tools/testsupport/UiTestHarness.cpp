/*
 * Plays pointer input into the engine's shared systems and reads the interface's state back. A
 * pointer call hands one event to the installed sink and then runs one frame, so its effects are
 * in place before the next call. Node queries look the path up anew, so no node pointer is kept
 * from one frame to another. Bus messages reach the recorder through an observer that holds a
 * pointer to the harness, which ties the observer's life to the harness's own.
 */
#include "tools/testsupport/UiTestHarness.h"

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiScreenRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace testsupport {

namespace {

// Runs before the constructor installs its passes as well as in the destructor, so a new harness
// starts from cleared hooks and input state even if earlier code in the process left some behind.
void TakeDown() {
  eng::SetInputEventSink(nullptr);
  eng::Runtime::Get().ClearHooks();
  eng::Input::Get().Reset();
  eng::GestureRecognizer::Get().Reset();
  eng::UiEventSystem::Get().Reset();
  eng::MessageBus::Get().SetArgsObserver(nullptr);
}

// Climbs from the hit object towards the root, so a hit on a label inside a button counts as a hit
// on the button. A null hit, where nothing was picked, gives false.
bool IsAtOrBelow(const eng::SceneObject* hit, const eng::SceneObject& node) {
  for (const eng::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    if (&t->Object() == &node) return true;
  }
  return false;
}

// Every canvas at and above the object is enabled.
bool CanvasesEnabled(const eng::SceneObject& object) {
  for (const eng::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    // Objects without a canvas are passed over, so a node with no canvas above it yields true.
    if (const eng::Canvas* c = t->Object().GetComponent<eng::Canvas>(); c && !c->Enabled()) return false;
  }
  return true;
}

}  // namespace

UiTestHarness::UiTestHarness(glm::ivec2 screen) : screen_(screen) {
  TakeDown();
  eng::Clock::Get().UseFakeClock(true);
  eng::RenderSystem::Get().SetScreenSize(screen_);
  // The shell's order: input after the window, then the interface's passes.
  eng::Input::Get().Install();
  eng::UiSystem::Get().Install();
  eng::UiEventSystem::Get().Install();
  eng::OverlayGui::Get().Install();
  eng::RenderSystem::Get().InstallRenderHook();
  // The lambda captures this, so TakeDown must clear it before the harness is gone. The name is
  // copied into a string because a view does not keep its characters alive.
  eng::MessageBus::Get().SetArgsObserver([this](std::string_view name, const std::vector<std::string>& args) {
    messages_.push_back({eng::Clock::Get().FrameCount(), std::string(name), args});
  });
}

UiTestHarness::~UiTestHarness() { TakeDown(); }

void UiTestHarness::Frames(int count) {
  for (int i = 0; i < count; ++i) eng::Runtime::Get().RunFrame();
}

void UiTestHarness::Seconds(double seconds) {
  // The small slack absorbs rounding: sixty steps of 1/60 s may add up to just under 1.0, and an
  // exact comparison would then run a 61st frame. Zero seconds runs no frame. Game time has to be
  // advancing for the loop to end.
  const double end = eng::Clock::Get().Time() + seconds - 1e-9;
  while (eng::Clock::Get().Time() < end) eng::Runtime::Get().RunFrame();
}

eng::SceneObject* UiTestHarness::Find(const std::string& path) const { return eng::World::Get().Find(path); }

// The centre is in screen pixels with y up, as pointer events expect. On failure out is left
// untouched and the reason is stored; success clears the reason of an earlier failure.
bool UiTestHarness::CentreOf(const std::string& path, glm::vec2& out) {
  eng::SceneObject* node = Find(path);
  if (!node) {
    lastError_ = "no node " + path;
    return false;
  }
  const auto rect = eng::ScreenRectOf(*node);
  if (!rect) {
    lastError_ = path + " has no rect on a canvas";
    return false;
  }
  out = rect->Center();
  lastError_.clear();
  return true;
}

// The phase travels as an int because the header does not declare the event type. With no sink
// installed the event is dropped, but the frame still runs.
void UiTestHarness::Pointer(int phase, const glm::vec2& at, int pointerId) {
  eng::PointerEvent e;
  e.phase = static_cast<eng::PointerEvent::Phase>(phase);
  e.pointerId = pointerId;
  e.position = at;
  e.time = eng::Clock::Get().UnscaledTime();
  // The window hands SDL's pointer events to the same sink.
  if (eng::InputEventSink* sink = eng::GetInputEventSink()) sink->OnPointer(e);
  Frames(1);
}

void UiTestHarness::PointerDown(const glm::vec2& at, int id) { Pointer(static_cast<int>(eng::PointerEvent::Phase::Down), at, id); }
void UiTestHarness::PointerMove(const glm::vec2& at, int id) { Pointer(static_cast<int>(eng::PointerEvent::Phase::Move), at, id); }
void UiTestHarness::PointerUp(const glm::vec2& at, int id) { Pointer(static_cast<int>(eng::PointerEvent::Phase::Up), at, id); }

// The centre is measured once, so the release goes to the same point even if the press moved the
// node. True means that the events were sent, not that the node reacted.
bool UiTestHarness::Tap(const std::string& path) {
  glm::vec2 at;
  if (!CentreOf(path, at)) return false;
  PointerDown(at);
  PointerUp(at);
  return true;
}

bool UiTestHarness::Drag(const std::string& path, float dx, float dy, int steps) {
  glm::vec2 at;
  if (!CentreOf(path, at)) return false;
  if (steps < 1) steps = 1;
  PointerDown(at);
  // Offsets count from the start point, not from the last move: dx = 80 in 8 steps gives 10, 20
  // and so on up to 80. The last move already lies at the release point.
  for (int i = 1; i <= steps; ++i) PointerMove(at + glm::vec2(dx, dy) * (static_cast<float>(i) / steps));
  PointerUp(at + glm::vec2(dx, dy));
  return true;
}

std::optional<glm::vec4> UiTestHarness::ScreenRect(const std::string& path) const {
  const eng::SceneObject* node = Find(path);
  if (!node) return std::nullopt;
  const auto rect = eng::ScreenRectOf(*node);
  if (!rect) return std::nullopt;
  // Turns the y-up rect into a y-down one: on a screen 2208 high, a rect from y = 100 with height
  // 50 has its top at 150, which becomes 2208 - 150 = 2058.
  return glm::vec4(rect->min.x, static_cast<float>(screen_.y) - rect->Max().y, rect->size.x, rect->size.y);
}

UiTestHarness::NodeState UiTestHarness::State(const std::string& path) const {
  NodeState s;
  eng::SceneObject* node = Find(path);
  if (!node) return s;
  s.exists = true;
  s.active = node->ActiveInHierarchy();
  s.shown = s.active && CanvasesEnabled(*node) && eng::GroupAlphaOf(*node) > 0.0f;
  if (const auto* b = node->GetComponent<eng::Button>()) s.interactable = s.active && b->Interactable();
  // Checked after the button, so on a node with both components the toggle's answer is the one
  // kept.
  if (const auto* t = node->GetComponent<eng::Toggle>()) {
    s.interactable = s.active && t->Interactable();
    s.isOn = t->IsOn();
  }
  if (const auto* text = node->GetComponentInChildren<eng::UiText>(true)) s.text = text->Text();
  s.rect = ScreenRect(path);
  if (s.rect && s.active) {
    // The rect is fetched again because Pick takes y-up coordinates, while s.rect has been flipped
    // to y down.
    const auto screenRect = eng::ScreenRectOf(*node);
    s.hitAtCentre = IsAtOrBelow(eng::UiSystem::Get().Pick(screenRect->Center()), *node);
  }
  return s;
}

size_t UiTestHarness::Count(const std::string& name) const {
  size_t n = 0;
  for (const BusMessage& m : messages_) n += m.name == name;
  return n;
}

std::vector<std::string> UiTestHarness::ViewStack(int distance) const {
  // Calling an empty std::function throws, hence the test.
  return viewStacks_ ? viewStacks_(distance) : std::vector<std::string>{};
}

std::string UiTestHarness::TopView(int distance) const {
  const auto stack = ViewStack(distance);
  return stack.empty() ? std::string() : stack.back();
}

}  // namespace testsupport
