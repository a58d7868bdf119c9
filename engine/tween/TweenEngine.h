#pragma once
// Runs every tween once per frame. Tweens live in a pool of slots made at start
// (1000 tweens and 50 sequences) that grows when more are needed; a frame's
// update allocates nothing once the pool has settled.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

class SceneObject;
class Component;

class TweenEngine {
 public:
  static TweenEngine& Get();

  using Getter = std::function<glm::vec4()>;
  using Setter = std::function<void(const glm::vec4&)>;

  // Room for that many tweens and sequences; never shrinks.
  void SetCapacity(int tweens, int sequences);
  size_t Capacity() const { return slots_.size(); }
  int ActiveTweens() const { return liveTweens_; }
  int ActiveSequences() const { return liveSequences_; }

  // The ease of every tween made from now on (sequences run linear).
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  Ease DefaultEase() const { return defaultEase_; }

  // Once per frame from the frame loop: scaled and real seconds since the last.
  void Update(double deltaTime, double unscaledDeltaTime);

  // A value tween over `dimensions` components of a vec4 (1 float, 2, 3, 4).
  Tween Create(Getter getter, Setter setter, const glm::vec4& end, float duration, int dimensions);
  Sequence CreateSequence();

  // Operations on every live top-level tween whose target is this key; return
  // how many were touched.
  int KillTarget(const void* target, bool complete = false);
  int CompleteTarget(const void* target);
  int PauseTarget(const void* target);
  int PlayTarget(const void* target);
  bool IsTweening(const void* target) const;
  int KillAll(bool complete = false);

  // Kills everything without callbacks and restores the defaults (tests).
  void Reset();

  // Angle tweens that take the short way round (rotation shortcuts).
  static void MarkShortestAngles(Tween& tween);

 private:
  friend class Tween;
  friend class Sequence;
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Item {
    double at = 0;
    double length = 0;
    uint32_t child = kNone;
    std::function<void()> callback;
  };

  struct Slot {
    uint32_t generation = 1;
    bool inUse = false;
    bool killPending = false;
    bool isSequence = false;
    uint32_t parent = kNone;

    float delay = 0;
    float duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseParams easeParams;
    std::shared_ptr<const EaseCurve> curve;
    bool relative = false;
    bool speedBased = false;
    bool unscaled = false;
    bool autoKill = true;
    bool playing = true;
    bool shortestAngles = false;

    const void* target = nullptr;
    uint8_t linkMask = 0;
    std::weak_ptr<SceneObject> linkObject;
    std::weak_ptr<Component> linkComponent;
    std::weak_ptr<const void> linkAny;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    double elapsed = 0;  // position run to, delay included
    bool startedOnce = false;
    bool captured = false;
    bool complete = false;
    int completedLoops = 0;

    int dimensions = 1;
    glm::vec4 endInput{0.0f};
    glm::vec4 start{0.0f};
    glm::vec4 change{0.0f};
    Getter getter;
    Setter setter;

    std::vector<Item> items;
    double lastAppendAt = 0;
    double prevPosition = -1;
  };

  TweenEngine();
  Slot* Resolve(const Tween& handle);
  const Slot* Resolve(const Tween& handle) const;
  uint32_t Acquire(bool sequence);
  void Grow(size_t count);
  void Release(uint32_t index);
  void MarkKill(uint32_t index, bool fireCallback);
  void Flush();

  bool Alive(const Slot& s) const;
  double TotalLength(const Slot& s) const;
  float EaseAt(const Slot& s, float t) const;
  void Capture(Slot& s);
  void ApplyValue(Slot& s, int loop, double local);
  void Goto(uint32_t index, double position);
  void RunTimeline(uint32_t index, double to);
  void RewindChildren(uint32_t index);
  void Advance(uint32_t index, double delta);
  void CompleteTween(uint32_t index);
  void RestartTween(uint32_t index, bool play);
  void Fire(uint32_t index, std::function<void()> Slot::*which);
  void AddToSequence(uint32_t seq, double at, Tween child, bool isJoin);
  static bool Editable(const Slot* s);

  std::deque<Slot> slots_;  // a deque keeps slots in place while it grows
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;
  std::vector<uint32_t> pendingRelease_;
  int depth_ = 0;
  bool compactActive_ = false;
  int liveTweens_ = 0;
  int liveSequences_ = 0;
  Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace eng
