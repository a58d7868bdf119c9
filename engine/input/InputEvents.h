#pragma once
// Raw pointer and key events as the window delivers them, and the one sink that
// turns them into touches and gestures.
#include <string>

#include <glm/glm.hpp>

namespace eng {

// A pointer going down, moving or going up. Positions are in pixels of the
// drawn frame with the origin at the bottom left, like camera screen points.
struct PointerEvent {
  enum class Phase { Down, Move, Up, Cancel };
  Phase phase = Phase::Down;
  int pointerId = 0;  // the mouse is 0; touches count from 1
  glm::vec2 position{0.0f};
  bool fromMouse = false;
  int button = 0;  // mouse: 1 left, 2 middle, 3 right
  double time = 0.0;  // unscaled seconds
};

// A mouse wheel or two-finger scroll at a screen point: delta in notches, x to
// the right and y away from the user.
struct WheelEvent {
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
};

struct KeyEvent {
  int key = 0;  // SDL key code
  bool down = true;
  bool repeat = false;
};

// Whoever turns raw input into touches and gestures.
class InputEventSink {
 public:
  virtual ~InputEventSink() = default;
  virtual void OnPointer(const PointerEvent& event) = 0;
  virtual void OnKey(const KeyEvent& event) {}
  virtual void OnWheel(const WheelEvent& event) {}
  // Text typed while text input is on (UTF-8).
  virtual void OnText(const std::string& utf8) {}
};

// The sink that receives input from now on (null: nobody). Not owned.
void SetInputEventSink(InputEventSink* sink);
InputEventSink* GetInputEventSink();

}  // namespace eng
