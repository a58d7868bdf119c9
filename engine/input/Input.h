#pragma once
// Turns the window's pointer events into touches, once per frame: a touch is
// Began on its first frame, then Moved or Stationary, then Ended (or Canceled)
// on its last. A press and release inside one frame still show as Began and,
// on the next frame, Ended, so no tap is lost. Main thread only.
#include <string>
#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/input/Touch.h"

namespace eng {

class Input : public InputEventSink {
 public:
  static Input& Get();

  // A touch that goes down within this time and distance of a recent tap
  // continues that tap's count; each finger keeps its own.
  static constexpr double kMultiTapSeconds = 0.3;
  static constexpr float kMultiTapPixels = 40.0f;

  void OnPointer(const PointerEvent& event) override;
  void OnKey(const KeyEvent& event) override;
  void OnWheel(const WheelEvent& event) override;
  void OnText(const std::string& utf8) override;
  // Builds this frame's touches from the events received since the last call.
  void BeginFrame();

  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* FindTouch(int fingerId) const;
  // The wheel turns and keys that arrived before this frame, in order.
  const std::vector<WheelEvent>& Wheels() const { return wheels_; }
  const std::vector<KeyEvent>& Keys() const { return keys_; }
  // The text typed before this frame (UTF-8), in order.
  const std::string& Text() const { return text_; }
  // Some finger (or the left button) is down this frame.
  bool AnyDown() const;

  // Becomes the window's input sink and adds the frame-begin hook that builds
  // touches and runs the gesture recogniser. Install after the window's hook.
  void Install();
  // Forgets every event and touch (tests, scene resets).
  void Reset();

 private:
  Input() = default;
  Touch* Find(int fingerId);
  // The count of the recent tap a touch down at position continues, else 0.
  int ContinueTap(double at, glm::vec2 position);

  std::vector<PointerEvent> queue_;
  std::vector<Touch> touches_;
  std::vector<WheelEvent> wheelQueue_, wheels_;
  std::vector<KeyEvent> keyQueue_, keys_;
  std::string textQueue_, text_;
  struct RecentTap {
    double time = 0;
    glm::vec2 position{0.0f};
    int count = 0;
  };
  // Taps that ended lately; a new touch takes the nearest one it continues.
  std::vector<RecentTap> recentTaps_;
};

}  // namespace eng
