/*
 * Drags and the wheel place the content at once, while OnAfterUpdate runs what happens between
 * them: spring, glide, clamping and the change notice. They rely on OffsetFor, which compares the
 * content's box with the view's and says how far back the nearest allowed place is. A drag
 * measures from the pointer and content positions stored when it began, so OnDrag does nothing
 * until OnBeginDrag has succeeded. velocity_ links the two halves: the frame step derives it from
 * the dragged movement and spends it after release.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/ScreenToRect.h"
#include "engine/ui/UiListeners.h"
#include "engine/ui/UiRect.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(ScrollView, "UI.ScrollView")

namespace {

// Slower than this (units per second) counts as standing still.
constexpr float kRestSpeed = 1.0f;
// Closer to an edge than this (units) counts as on it: positions far from the
// origin cannot land exactly, and a spring that never arrives would move the
// content, and lay out the canvas, every frame.
constexpr float kEdgeTolerance = 1e-3f;
// A spring this close to its edge lands on it.
constexpr float kSpringArrived = 0.05f;

// A pull past an edge moves the content less the further it goes: never more
// than the view's size however far the finger goes.
float RubberBand(float overStretch, float viewSize) {
  // A view without size would divide by zero below; written this way the test turns away NaN too.
  if (!(viewSize > 0)) return 0.0f;
  // A pull of 100 on a view of 200 gives (1 - 1 / 1.275) * 200, about 43 units, with the sign of
  // the pull.
  return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (!(dt > 0)) return current;
  // Keeps omega finite for an elasticity of 0, which then lands almost exactly on the target in
  // one ordinary frame.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1, so a long frame damps harder instead of
  // diverging. At x = 1 it gives 1 / 2.715, about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when out has reached or passed the target from above, or passed it from below. The step
  // is then cut at the target and the speed dropped, or the next call would carry on past it.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

void ScrollView::SetContent(UiRect* content) { content_ = Ref<UiRect>(content); }
void ScrollView::SetViewport(UiRect* viewport) { viewport_ = Ref<UiRect>(viewport); }

UiRect* ScrollView::Viewport() const {
  if (UiRect* v = viewport_.Get()) return v;
  return HasObject() ? Object().GetComponent<UiRect>() : nullptr;
}

void ScrollView::SetElasticity(float seconds) { elasticity_ = std::max(0.0f, FiniteOr0(seconds)); }

// The rate is the share of speed left after a second: at 0 a glide ends in its first frame, at 1
// it never slows.
void ScrollView::SetDecelerationRate(float rate) { decelerationRate_ = std::clamp(FiniteOr0(rate), 0.0f, 1.0f); }

glm::vec2 ScrollView::ContentPosition() const {
  const UiRect* c = Content();
  return c ? c->AnchoredPosition() : glm::vec2(0.0f);
}

// A switched-off axis keeps its present coordinate, so callers can pass a full position without
// checking the axes.
void ScrollView::SetContentPosition(const glm::vec2& position) {
  if (UiRect* c = Content()) {
    glm::vec2 p = c->AnchoredPosition();
    const glm::vec2 want = FiniteOr0(position);
    if (horizontal_) p.x = want.x;
    if (vertical_) p.y = want.y;
    c->SetAnchoredPosition(p);
  }
}

RectBox ScrollView::ViewBox() const {
  const UiRect* v = Viewport();
  return v ? v->Rect() : RectBox{};
}

// Works out the content's box where it is now and shifts it by the distance to position, so a
// place can be tested without moving the content.
RectBox ScrollView::ContentBoxAt(const glm::vec2& position) const {
  const UiRect* c = Content();
  const UiRect* v = Viewport();
  if (!c || !v) return {};
  const SceneObject* parent = c->Object().Parent();
  const UiRect* parentRect = parent ? parent->GetComponent<UiRect>() : nullptr;
  RectBox box = c->BoxIn(parentRect ? parentRect->Rect() : ViewBox());
  box.min += FiniteOr0(position) - c->AnchoredPosition();
  if (!parent || parent == &v->Object()) return box;
  // The content sits deeper: bring its corners into the viewport's space.
  const glm::mat4 m = v->GetTransform().WorldToLocal() * parent->GetTransform().LocalToWorld();
  const glm::vec2 a(m * glm::vec4(box.min, 0, 1)), b(m * glm::vec4(box.Max(), 0, 1));
  return RectBox::FromCorners(a, b);
}

glm::vec2 ScrollView::OffsetFor(const glm::vec2& position) const {
  glm::vec2 offset(0.0f);
  const UiRect* c = Content();
  if (!c || movement_ == ScrollMovement::Unrestricted) return offset;
  const RectBox view = ViewBox();
  const RectBox box = ContentBoxAt(position);
  const bool on[2] = {horizontal_, vertical_};
  for (int a = 0; a < 2; ++a) {
    if (!on[a]) continue;
    float lo = box.min[a], hi = box.Max()[a];
    // Content smaller than the view rests where its pivot says.
    const float extra = view.size[a] - box.size[a];
    // The box is padded to the view's size around the pivot, which leaves a single resting place.
    // With a view of 300, content of 200 and a pivot of 0.25, it grows by 25 at the low end and 75
    // at the high end.
    if (extra > 0) {
      lo -= extra * c->Pivot()[a];
      hi += extra * (1.0f - c->Pivot()[a]);
    }
    // The box is at least as long as the view by now, so only one edge can show a gap. A low edge
    // 20 inside the view gives -20.
    if (lo > view.min[a]) offset[a] = view.min[a] - lo;
    else if (hi < view.Max()[a]) offset[a] = view.Max()[a] - hi;
    if (std::abs(offset[a]) < kEdgeTolerance) offset[a] = 0.0f;
  }
  return offset;
}

// The share of the hidden length that lies before the view's low edge: content of 1000 in a view
// of 400 hides 600, and 150 of that before the edge gives 0.25. Content pulled past an edge gives
// values below 0 or above 1.
float ScrollView::NormalizedAlong(int axis) const {
  const RectBox view = ViewBox();
  const RectBox box = ContentBox();
  const float hidden = box.size[axis] - view.size[axis];
  // With nothing hidden there is no length to divide by, so the answer is one of the two ends.
  if (!(hidden > 0)) return view.min[axis] > box.min[axis] ? 1.0f : 0.0f;
  return (view.min[axis] - box.min[axis]) / hidden;
}

void ScrollView::SetNormalizedAlong(int axis, float n) {
  if (!Content()) return;
  const RectBox view = ViewBox();
  const RectBox box = ContentBox();
  const float hidden = std::max(0.0f, box.size[axis] - view.size[axis]);
  const float wantMin = view.min[axis] - FiniteOr0(n) * hidden;
  glm::vec2 p = ContentPosition();
  // The box and the anchored position move together, so the distance the low edge must go is added
  // to the position as it is.
  p[axis] += wantMin - box.min[axis];
  UiRect* c = Content();
  // Set on the rect directly, since SetContentPosition would ignore an axis that is switched off.
  c->SetAnchoredPosition(p);
  velocity_[axis] = 0.0f;
}

void ScrollView::SetNormalizedPosition(const glm::vec2& n) {
  SetNormalizedAlong(0, n.x);
  SetNormalizedAlong(1, n.y);
}

bool ScrollView::PointerLocal(const UiPointer& p, glm::vec2& local) const {
  const UiRect* v = Viewport();
  return v && ScreenToRectLocal(*v, p.position, local);
}

void ScrollView::RunHook(const std::function<void(const UiPointer&)>& hook, const UiPointer& p, const char* what) {
  if (!hook || IsDestroyed()) return;
  // The hook is copied first, so one that replaces or clears itself does not destroy the function
  // being run.
  const std::vector<std::function<void(const UiPointer&)>> one{hook};
  RunListeners<const UiPointer&>(*this, what, one, p);
}

// A press stops a glide before it is known whether a drag follows; content past an edge still
// springs back meanwhile.
void ScrollView::OnPointerDown(const UiPointer&) {
  if (IsActiveAndEnabled()) StopMovement();
}

void ScrollView::OnBeginDrag(const UiPointer& p) {
  if (!IsActiveAndEnabled() || !Content()) return;
  glm::vec2 local;
  if (!PointerLocal(p, local)) return;
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  pointerStart_ = local;
  contentStart_ = ContentPosition();
  RunHook(onBeginDrag, p, "begin drag");
}

void ScrollView::OnDrag(const UiPointer& p) {
  if (!dragging_ || !IsActiveAndEnabled()) return;
  glm::vec2 local;
  if (!PointerLocal(p, local)) return;
  // Measured from the start of the drag and not from the last event, so the rubber band does not
  // build on itself and the content returns with the pointer.
  glm::vec2 position = contentStart_ + (local - pointerStart_);
  const glm::vec2 offset = OffsetFor(position);
  if (movement_ == ScrollMovement::Elastic) {
    const RectBox view = ViewBox();
    for (int a = 0; a < 2; ++a) {
      // The offset brings the content to the edge and taking off the band puts the reduced stretch
      // back: -100 in a view of 200 moves it by about -57, leaving 43 past the edge.
      if (offset[a] != 0.0f) position[a] += offset[a] - RubberBand(offset[a], view.size[a]);
    }
  } else if (movement_ == ScrollMovement::Clamped) {
    position += offset;
  }
  SetContentPosition(position);
  RunHook(onDrag, p, "drag");
}

void ScrollView::OnEndDrag(const UiPointer& p) {
  if (!dragging_) return;
  // velocity_ stays as the drag built it, for the next frame step to glide on.
  dragging_ = false;
  RunHook(onEndDrag, p, "end drag");
}

void ScrollView::OnScroll(const UiPointer& p) {
  if (!IsActiveAndEnabled() || !Content()) return;
  glm::vec2 d = p.scrollDelta;
  // One axis only: the wheel's other axis drives it.
  if (vertical_ && !horizontal_ && std::abs(d.x) > std::abs(d.y)) d.y = -d.x;
  // A notch of 1 away from the user becomes -1 sideways, which moves the content 50 units right at
  // the default sensitivity and shows what lies left.
  if (horizontal_ && !vertical_ && std::abs(d.y) > std::abs(d.x)) d.x = -d.y;
  // Away from the user shows what lies above; to the right what lies right.
  glm::vec2 position = ContentPosition() + glm::vec2(-d.x, -d.y) * scrollSensitivity_;
  // Elastic movement is held at the edge here as well, so the wheel alone does not start a spring.
  if (movement_ != ScrollMovement::Unrestricted) position += OffsetFor(position);
  SetContentPosition(position);
}

void ScrollView::OnAfterUpdate() {
  if (!Content()) {
    AfterScroll();
    return;
  }
  const float dt = static_cast<float>(Clock::Get().UnscaledDeltaTime());
  glm::vec2 position = ContentPosition();
  // Whatever SteerContent writes to position is still applied below when it returns true.
  if (!dragging_ && !SteerContent(position, dt)) {
    const glm::vec2 offset = OffsetFor(position);
    if (dt > 0 && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
      const bool on[2] = {horizontal_, vertical_};
      for (int a = 0; a < 2; ++a) {
        if (!on[a]) {
          velocity_[a] = 0.0f;
          continue;
        }
        // The spring takes over the glide's speed, so content flung at an edge runs on past it a
        // little before it is pulled back.
        if (movement_ == ScrollMovement::Elastic && offset[a] != 0.0f) {
          if (std::abs(offset[a]) < kSpringArrived) {
            position[a] += offset[a];
            velocity_[a] = 0.0f;
          } else {
            // The spring keeps its own speed until it arrives.
            position[a] = SmoothDamp(position[a], position[a] + offset[a], velocity_[a], elasticity_, dt);
          }
        } else if (inertia_) {
          // Raising the rate to the frame time makes the slowing independent of the frame rate: at
          // 0.135 a speed of 1000 is down to 135 after a second.
          velocity_[a] *= std::pow(decelerationRate_, dt);
          if (std::abs(velocity_[a]) < kRestSpeed) velocity_[a] = 0.0f;
          position[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0.0f;
        }
      }
      // Asked again because the glide may have crossed an edge in this very step.
      if (movement_ == ScrollMovement::Clamped) position += OffsetFor(position);
    }
  }
  SetContentPosition(position);
  // Read back because a switched-off axis did not take the new value, and the comparison below
  // needs what was really set.
  position = ContentPosition();
  if (dragging_ && inertia_ && dt > 0 && hasPrevious_) {
    // The speed the finger gives, smoothed over a few frames.
    const glm::vec2 now = (position - previous_) / dt;
    // At 60 frames a second about a sixth of the new speed is mixed in each frame. A finger held
    // still feeds in zeros, so a pause before release fades the fling.
    velocity_ = glm::mix(velocity_, now, std::min(dt * 10.0f, 1.0f));
  }
  // Compared with the last frame's place, so moves by drag, wheel, glide or code share one notice
  // per frame. The first frame has nothing to compare and reports nothing.
  const bool moved = hasPrevious_ && position != previous_;
  previous_ = position;
  hasPrevious_ = true;
  if (moved) {
    // A listener may destroy this view; the object has to last until the list has run.
    const auto hold = shared_from_this();
    RunListeners(*this, "value", onValueChanged_, NormalizedPosition());
  }
  if (!IsDestroyed()) AfterScroll();
}

// A drag cut short here would otherwise leave dragging_ set and block spring and glide once the
// view is active again.
void ScrollView::OnDeactivated() {
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

void ScrollView::ReadFields(TemplateFields& f) {
  f.ComponentRef("content", content_);
  f.ComponentRef("viewport", viewport_);
  f.Read("horizontal", horizontal_);
  f.Read("vertical", vertical_);
  std::string movement;
  // A name other than the first two means Elastic; without the field the present mode stays.
  if (f.Read("movementType", movement)) {
    movement_ = movement == "Unrestricted" ? ScrollMovement::Unrestricted
                : movement == "Clamped"    ? ScrollMovement::Clamped
                                           : ScrollMovement::Elastic;
  }
  float v = elasticity_;
  if (f.Read("elasticity", v)) SetElasticity(v);
  f.Read("inertia", inertia_);
  v = decelerationRate_;
  if (f.Read("decelerationRate", v)) SetDecelerationRate(v);
  v = scrollSensitivity_;
  if (f.Read("scrollSensitivity", v)) SetScrollSensitivity(v);
}

}  // namespace eng
