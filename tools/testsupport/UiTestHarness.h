#pragma once
// Drives interface tests the way a player would: a virtual screen at the design
// resolution on the null renderer, the fake clock stepped frame by frame (each
// frame drawn), taps and drags sent through the window's input sink as SDL's
// pointer events are, a recorder of every bus message, and queries of nodes by
// path ("Window(Normal)/ShopView/Tabs/Box": a root object's name, then child
// names). The window manager's view stacks are read through a hook:
// SetViewStackSource(ViewStackNames) (ui/window/ViewStackNames.h). One harness at a time; it installs the input, event, canvas and overlay
// passes and takes them down again when it goes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class SceneObject;
}

namespace testsupport {

class UiTestHarness {
 public:
  static constexpr glm::ivec2 kDesignResolution{1242, 2208};

  explicit UiTestHarness(glm::ivec2 screen = kDesignResolution);
  ~UiTestHarness();
  UiTestHarness(const UiTestHarness&) = delete;
  UiTestHarness& operator=(const UiTestHarness&) = delete;

  glm::ivec2 Screen() const { return screen_; }
  // Frames on the fake clock (1/60 s each), every one drawn.
  void Frames(int count);
  // Frames until at least that much game time has passed.
  void Seconds(double seconds);

  // A tap at the centre of the node's rect: down, a frame, up, a frame. False
  // (with LastError) when the node is missing or has no rect on a canvas.
  bool Tap(const std::string& path);
  // Down at the centre, moved by (dx, dy) screen pixels (y up) in steps, a frame
  // after each, then up.
  bool Drag(const std::string& path, float dx, float dy, int steps = 8);
  // Raw pointer events at screen pixels (origin bottom left), a frame after each.
  void PointerDown(const glm::vec2& at, int pointerId = 1);
  void PointerMove(const glm::vec2& at, int pointerId = 1);
  void PointerUp(const glm::vec2& at, int pointerId = 1);
  const std::string& LastError() const { return lastError_; }

  // Nodes.
  eng::SceneObject* Find(const std::string& path) const;
  // The node's rect on the screen: x, y of its top-left corner, width, height,
  // in screen pixels with y down (as a screenshot's rows run).
  std::optional<glm::vec4> ScreenRect(const std::string& path) const;
  struct NodeState {
    bool exists = false;
    bool active = false;        // active in the hierarchy
    bool shown = false;         // active, its canvases enabled, not faded out
    bool interactable = false;  // a button or toggle that reacts (its groups allow)
    bool hitAtCentre = false;   // a tap at its centre reaches it or a child
    std::optional<bool> isOn;   // a toggle's state
    std::string text;           // its text, else its first child text
    std::optional<glm::vec4> rect;
  };
  NodeState State(const std::string& path) const;

  // The bus recorder: every message since the harness began (or Clear).
  struct BusMessage {
    int64_t frame = 0;
    std::string name;
    std::vector<std::string> args;  // as JSON values
  };
  const std::vector<BusMessage>& Messages() const { return messages_; }
  size_t Count(const std::string& name) const;
  bool Sent(const std::string& name) const { return Count(name) > 0; }
  void ClearMessages() { messages_.clear(); }

  // The view stack of a window distance, bottom first, from the window
  // manager's hook; empty while none is set.
  using ViewStackSource = std::function<std::vector<std::string>(int distance)>;
  void SetViewStackSource(ViewStackSource source) { viewStacks_ = std::move(source); }
  std::vector<std::string> ViewStack(int distance) const;
  std::string TopView(int distance) const;

 private:
  bool CentreOf(const std::string& path, glm::vec2& out);
  void Pointer(int phase, const glm::vec2& at, int pointerId);

  glm::ivec2 screen_;
  std::vector<BusMessage> messages_;
  ViewStackSource viewStacks_;
  std::string lastError_;
};

}  // namespace testsupport
