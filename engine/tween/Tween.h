#pragma once
// A handle to a running tween or sequence. Handles are cheap values; once the
// tween is killed (or done and auto-killed) every call on its handle is a no-op
// and IsActive() reads false, so a handle can be kept past its tween's end.
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"

namespace eng {

class SceneObject;
class Component;

enum class LoopType {
  Restart,      // every loop from the start value
  Yoyo,         // forward, then back
  Incremental,  // every loop continues from where the last ended
};

class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;

  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& other) const { return index_ == other.index_ && generation_ == other.generation_; }

  // Settings; all return the handle for chaining.
  Tween& SetEase(Ease ease);
  Tween& SetEase(std::shared_ptr<const EaseCurve> curve);
  Tween& SetEaseParams(const EaseParams& params);
  Tween& SetDelay(float seconds);
  // loops < 0: endless.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the value at start.
  Tween& SetRelative(bool relative = true);
  // The duration given is a speed in units per second (ignored inside a sequence,
  // where it stays a duration so that the timeline is known when it is built).
  Tween& SetSpeedBased(bool speedBased = true);
  // Runs on real time, unaffected by the time scale.
  Tween& SetUnscaled(bool unscaled = true);
  // false: the tween stays after it completes, ready for Restart.
  Tween& SetAutoKill(bool autoKill);
  // The key the tween is found by in KillTarget, IsTweening and the like.
  Tween& SetTarget(const void* target);
  // The tween dies with the object (without completing).
  Tween& SetLink(SceneObject* object);
  Tween& SetLink(Component* component);
  Tween& SetLink(std::weak_ptr<const void> life);

  // Starts from this value (now) and goes to the current value; relative: the
  // start is the current value plus this.
  Tween& From(float value, bool relative = false) { return FromValue(glm::vec4(value, 0, 0, 0), relative); }
  Tween& From(const glm::vec2& value, bool relative = false) { return FromValue(glm::vec4(value, 0, 0), relative); }
  Tween& From(const glm::vec3& value, bool relative = false) { return FromValue(glm::vec4(value, 0), relative); }
  Tween& From(const glm::vec4& value, bool relative = false) { return FromValue(value, relative); }

  // Start: first time it runs, after its delay. Update: every step. StepComplete:
  // the end of every loop. Complete: the end of the last loop. Kill: it is gone.
  Tween& OnStart(Callback callback);
  Tween& OnUpdate(Callback callback);
  Tween& OnStepComplete(Callback callback);
  Tween& OnComplete(Callback callback);
  Tween& OnKill(Callback callback);

  void Play();
  void Pause();
  void TogglePause();
  // From the start (delay included), playing.
  void Restart();
  // Back to the start values, paused.
  void Rewind();
  // Jumps to the end (of the current loop when endless) and runs the completion.
  void Complete();
  void Kill(bool complete = false);

  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsSequence() const;
  float Duration() const;  // one loop, without the delay
  float Delay() const;
  int Loops() const;
  int CompletedLoops() const;
  // Time run since it was started or restarted, delay included.
  double Elapsed() const;

 protected:
  friend class TweenEngine;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  Tween& FromValue(const glm::vec4& value, bool relative);

  uint32_t index_ = UINT32_MAX;
  uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay,
// callbacks, pause). Tweens placed in a sequence are run by it alone.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(Tween tween);
  // At the start of the last appended (or joined) tween.
  Sequence& Join(Tween tween);
  // At that time of the timeline.
  Sequence& Insert(float atSeconds, Tween tween);
  // Moves everything later by seconds and fills the start with nothing.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float atSeconds, Callback callback);

 private:
  friend class TweenEngine;
  Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace eng
