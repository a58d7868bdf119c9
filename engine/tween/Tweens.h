#pragma once
// Making tweens: values through a getter and a setter, and the transform
// shortcuts (moves, rotations, scales). Every tween made here plays from the
// next frame's update; transform tweens have the transform as their target and
// die with its scene object.
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace eng {

class Transform;

enum class RotateMode {
  Shortest,      // to the end angles by the shortest way (each axis within 180 degrees)
  FullTurn,      // through every degree between, so 0 to 385 spins once and then some
  LocalAxisAdd,  // the angles are added about the object's own axes
  WorldAxisAdd,  // the angles are added about the world axes
};

class Tweens {
 public:
  template <class T>
  using Getter = std::function<T()>;
  template <class T>
  using Setter = std::function<void(T)>;

  static Tween To(Getter<float> get, Setter<float> set, float end, float duration);
  static Tween To(Getter<glm::vec2> get, Setter<glm::vec2> set, const glm::vec2& end, float duration);
  static Tween To(Getter<glm::vec3> get, Setter<glm::vec3> set, const glm::vec3& end, float duration);
  static Tween To(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration);
  // Whole numbers, rounded on the way.
  static Tween ToInt(Getter<int> get, Setter<int> set, int end, float duration);
  // A colour as RGBA in 0..1.
  static Tween Color(Getter<glm::vec4> get, Setter<glm::vec4> set, const glm::vec4& end, float duration);
  // An alpha in 0..1 (images, texts, canvas groups plug in their own getter and setter).
  static Tween Fade(Getter<float> get, Setter<float> set, float endAlpha, float duration);
  // An anchored position of a canvas rect.
  static Tween AnchorMove(Getter<glm::vec2> get, Setter<glm::vec2> set, const glm::vec2& end, float duration);
  // A free value from a to b handed to onValue on every step.
  static Tween Value(float from, float to, float duration, Setter<float> onValue);
  // Calls back after that many seconds (a tween with nothing to move).
  static Tween Delay(float seconds, std::function<void()> callback, bool unscaled = false);

  static Tween Move(Transform& t, const glm::vec3& end, float duration);
  static Tween MoveX(Transform& t, float end, float duration);
  static Tween MoveY(Transform& t, float end, float duration);
  static Tween MoveZ(Transform& t, float end, float duration);
  static Tween LocalMove(Transform& t, const glm::vec3& end, float duration);
  static Tween LocalMoveX(Transform& t, float end, float duration);
  static Tween LocalMoveY(Transform& t, float end, float duration);
  static Tween LocalMoveZ(Transform& t, float end, float duration);
  // Euler angles in degrees.
  static Tween Rotate(Transform& t, const glm::vec3& endAngles, float duration,
                      RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotate(Transform& t, const glm::vec3& endAngles, float duration,
                           RotateMode mode = RotateMode::Shortest);
  static Tween Scale(Transform& t, const glm::vec3& end, float duration);
  static Tween Scale(Transform& t, float uniformEnd, float duration);

  static Sequence NewSequence();
};

}  // namespace eng
