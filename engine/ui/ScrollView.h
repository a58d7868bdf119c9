#pragma once
// Moves a content rect inside a viewport rect (its parent; the scroll view's own
// rect when no viewport is set) by drags and the wheel, along the axes switched
// on. Movement past the edges is free, elastic (pulled back over the elasticity
// in seconds, stretched less the further it goes) or clamped. Released with
// speed, it glides on and slows by the deceleration rate per second (inertia).
// Positions are the content's anchored position; the normalised position is 0
// at the left and bottom, 1 at the right and top. Drag hooks run after the
// view's own handling of each drag event; a disabled view ignores pointers and
// stands still. Time is the unscaled frame time.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectBox.h"
#include "engine/ui/UiEventHandlers.h"
#include "engine/ui/UiRect.h"

namespace eng {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// Critically damped approach of current towards target over about smoothTime
// seconds, never overshooting; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

class ScrollView : public Component,
                   public PointerDownHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  static constexpr float kDefaultElasticity = 0.1f;
  static constexpr float kDefaultDecelerationRate = 0.135f;
  static constexpr float kDefaultScrollSensitivity = 50.0f;  // canvas units per wheel notch

  UiRect* Content() const { return content_.Get(); }
  void SetContent(UiRect* content);
  UiRect* Viewport() const;
  void SetViewport(UiRect* viewport);
  bool Horizontal() const { return horizontal_; }
  bool Vertical() const { return vertical_; }
  void SetAxes(bool horizontal, bool vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }
  ScrollMovement Movement() const { return movement_; }
  void SetMovement(ScrollMovement m) { movement_ = m; }
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds);
  bool Inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate);
  float ScrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float units) { scrollSensitivity_ = FiniteOr0(units); }

  glm::vec2 Velocity() const { return velocity_; }
  void SetVelocity(const glm::vec2& v) { velocity_ = FiniteOr0(v); }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool Dragging() const { return dragging_; }

  glm::vec2 ContentPosition() const;
  void SetContentPosition(const glm::vec2& position);
  glm::vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(const glm::vec2& n);
  float HorizontalNormalizedPosition() const { return NormalizedAlong(0); }
  float VerticalNormalizedPosition() const { return NormalizedAlong(1); }
  void SetHorizontalNormalizedPosition(float n) { SetNormalizedAlong(0, n); }
  void SetVerticalNormalizedPosition(float n) { SetNormalizedAlong(1, n); }

  // Called with the normalised position whenever the content moved in a frame.
  void AddOnValueChanged(std::function<void(glm::vec2)> listener) { onValueChanged_.push_back(std::move(listener)); }
  // Run after the view's own handling of the event.
  std::function<void(const UiPointer&)> onBeginDrag, onDrag, onEndDrag;

  void OnPointerDown(const UiPointer& p) override;
  void OnBeginDrag(const UiPointer& p) override;
  void OnDrag(const UiPointer& p) override;
  void OnEndDrag(const UiPointer& p) override;
  void OnScroll(const UiPointer& p) override;
  void ReadFields(TemplateFields& fields) override;

 protected:
  void OnAfterUpdate() override;
  void OnDeactivated() override;

  // The viewport's rect and the content's (at its anchored position, or at pos),
  // both in the viewport's local space.
  RectBox ViewBox() const;
  RectBox ContentBox() const { return ContentBoxAt(ContentPosition()); }
  RectBox ContentBoxAt(const glm::vec2& position) const;
  // How far the content at position must move to lie within the edges (0 on
  // axes that are off or with free movement).
  glm::vec2 OffsetFor(const glm::vec2& position) const;

  // A subclass may move the content itself while no drag is on (snapping):
  // true means it did, and inertia and elasticity stay out this frame.
  virtual bool SteerContent(glm::vec2& position, float dt) { return false; }
  // Every frame after the content found its place.
  virtual void AfterScroll() {}

 private:
  float NormalizedAlong(int axis) const;
  void SetNormalizedAlong(int axis, float n);
  bool PointerLocal(const UiPointer& p, glm::vec2& local) const;
  void RunHook(const std::function<void(const UiPointer&)>& hook, const UiPointer& p, const char* what);

  Ref<UiRect> content_, viewport_;
  bool horizontal_ = true, vertical_ = true;
  ScrollMovement movement_ = ScrollMovement::Elastic;
  float elasticity_ = kDefaultElasticity;
  bool inertia_ = true;
  float decelerationRate_ = kDefaultDecelerationRate;
  float scrollSensitivity_ = kDefaultScrollSensitivity;

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f}, contentStart_{0.0f};
  glm::vec2 previous_{0.0f};
  bool hasPrevious_ = false;
  std::vector<std::function<void(glm::vec2)>> onValueChanged_;
};

}  // namespace eng
