#pragma once
// A component is a piece of behaviour attached to a scene object. The world calls
// its lifecycle callbacks in this order: created, activated, start (before its
// first update), update, after-update, end of frame, deactivated, destroyed;
// pause, focus and quit arrive whenever the application reports them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace nlohmann {
}

namespace eng {

class SceneObject;
class Transform;
class Step;
class TemplateFields;
struct StepHandle;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Object() const { return *object_; }
  bool HasObject() const { return object_ != nullptr; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }
  bool HasStarted() const { return started_; }

  // The full type name ("Namespace.Class") when the type is registered, else its C++ name.
  std::string FullTypeName() const;

  // Resumable steps hosted by this component; they all end when it is destroyed.
  StepHandle StartStep(Step step, const void* owner = nullptr);
  void StopStep(StepHandle handle);
  void StopAllSteps();

  // Template loading: reads this component's fields (see TemplateFields).
  virtual void ReadFields(TemplateFields& fields) {}

 protected:
  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnStart() {}
  // The per-frame callbacks' own bodies mark the pass as idle for this component,
  // so the world stops calling it there: thousands of board pieces without
  // per-frame work then cost nothing per frame. An override must not call them.
  virtual void OnUpdate() { idlePasses_ |= 1u << 0; }
  virtual void OnAfterUpdate() { idlePasses_ |= 1u << 1; }
  virtual void OnEndOfFrame() { idlePasses_ |= 1u << 2; }
  virtual void OnDestroyed() {}
  virtual void OnPause(bool paused) {}
  virtual void OnFocus(bool focused) {}
  virtual void OnQuit() {}

 private:
  friend class SceneObject;
  friend class World;

  // The passes class T leaves to the base bodies, known when T is added by
  // type: the world then never lists it there (a board adds a million pieces
  // before its first frame). An override T keeps to itself counts as used.
  template <class T>
  static constexpr uint8_t IdlePassesOf() {
    uint8_t idle = 0;
    if constexpr (requires { &T::OnUpdate; }) {
      if constexpr (std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) idle |= 1u << 0;
    }
    if constexpr (requires { &T::OnAfterUpdate; }) {
      if constexpr (std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>) idle |= 1u << 1;
    }
    if constexpr (requires { &T::OnEndOfFrame; }) {
      if constexpr (std::is_same_v<decltype(&T::OnEndOfFrame), void (Component::*)()>) idle |= 1u << 2;
    }
    if (idle == kAllPassesIdle && LeavesToBase<T>()) idle |= kStartsAtOnce;
    return idle;
  }
  static constexpr uint8_t kAllPassesIdle = 0x7;
  // A component with nothing to do at its start, per frame, on pause or on
  // focus counts as started once it is active: the world keeps no list of
  // them to start (a board activates hundreds of thousands before a frame).
  static constexpr uint8_t kStartsAtOnce = 1u << 3;
  // An override the base cannot name (protected or private in T) counts as one.
  template <class T>
  static constexpr bool LeavesToBase() {
    bool base = true;
    if constexpr (requires { &T::OnStart; }) {
      base = base && std::is_same_v<decltype(&T::OnStart), void (Component::*)()>;
    } else {
      base = false;
    }
    if constexpr (requires { &T::OnPause; }) {
      base = base && std::is_same_v<decltype(&T::OnPause), void (Component::*)(bool)>;
    } else {
      base = false;
    }
    if constexpr (requires { &T::OnFocus; }) {
      base = base && std::is_same_v<decltype(&T::OnFocus), void (Component::*)(bool)>;
    } else {
      base = false;
    }
    return base;
  }

  // Indices fit 32 bits: a world holds far fewer than four billion components,
  // and a board's hundreds of thousands each save the difference.
  using Slot = uint32_t;
  static constexpr Slot kNoSlot = UINT32_MAX;

  SceneObject* object_ = nullptr;
  uint64_t passOrder_ = 0;  // creation order, which the passes keep
  Slot worldSlot_ = kNoSlot;
  // Where this component sits in the world's update, after-update and end-of-frame
  // lists; it is listed only while active and not idle in that pass.
  Slot passSlot_[3] = {kNoSlot, kNoSlot, kNoSlot};
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool activeNotified_ = false;  // OnActivated sent without a matching OnDeactivated
  bool destroyed_ = false;
  uint8_t idlePasses_ = 0;
};

}  // namespace eng
