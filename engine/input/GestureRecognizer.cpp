/*
 * Turns each frame's touches into gesture events and delivers them to subscribers. Update keeps a
 * Finger record for each touch between frames, fills a Gesture from it through Make and passes
 * that to Raise, which calls the handlers at once. Handlers may subscribe, unsubscribe, disable or
 * reset the recogniser in the middle of an update, so the code works on copies and checks its
 * state again after raising. Cameras are held through references that can lapse, and their order
 * sets the picking priority.
 */
#include "engine/input/GestureRecognizer.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace eng {
namespace {
Logger& Log() {
  static Logger log = GetLogger("Gestures");
  return log;
}
}  // namespace

GestureRecognizer& GestureRecognizer::Get() {
  // Allocated once and never deleted, so it stays usable while other statics are being destroyed.
  static GestureRecognizer* recognizer = new GestureRecognizer();
  return *recognizer;
}

GestureRecognizer::Token GestureRecognizer::Subscribe(GestureEvent event, Handler handler, const void* owner) {
  auto s = std::make_shared<Subscription>(Subscription{nextToken_++, event, std::move(handler), owner, {}, false, true});
  subscriptions_.push_back(s);
  return s->token;
}

GestureRecognizer::Token GestureRecognizer::Subscribe(GestureEvent event, Handler handler, Component* owner) {
  const Token token = Subscribe(event, std::move(handler), static_cast<const void*>(owner));
  // back() is the subscription just added. The flag is separate because an expired weak pointer
  // looks the same as one that was never set, and subscriptions without a component must not be
  // dropped.
  if (owner) {
    subscriptions_.back()->component = owner->weak_from_this();
    subscriptions_.back()->watchesComponent = true;
  }
  return token;
}

void GestureRecognizer::Unsubscribe(Token token) {
  for (auto& s : subscriptions_) {
    // Cleared before the erase because a Raise in progress may still hold this subscription in its
    // snapshot, and it checks the flag before calling.
    if (s->token == token) s->alive = false;
  }
  std::erase_if(subscriptions_, [](const auto& s) { return !s->alive; });
}

void GestureRecognizer::UnsubscribeOwner(const void* owner) {
  // Null is the default owner, so matching it would remove every subscription made without one.
  if (!owner) return;
  for (auto& s : subscriptions_) {
    if (s->owner == owner) s->alive = false;
  }
  std::erase_if(subscriptions_, [](const auto& s) { return !s->alive; });
}

size_t GestureRecognizer::SubscriberCount(GestureEvent event) const {
  return std::count_if(subscriptions_.begin(), subscriptions_.end(), [&](const auto& s) {
    if (!s->alive || s->event != event) return false;
    // A destroyed component's subscription can stay listed until a Raise of its event prunes it,
    // so it is left out of the count here.
    if (!s->watchesComponent) return true;
    auto c = s->component.lock();
    return c && !c->IsDestroyed();
  });
}

void GestureRecognizer::Raise(GestureEvent event, const Gesture& gesture) {
  // A snapshot: handlers may subscribe or unsubscribe while being called.
  std::vector<std::shared_ptr<Subscription>> now;
  for (const auto& s : subscriptions_) {
    if (s->event == event && s->alive) now.push_back(s);
  }
  bool prune = false;
  for (const auto& s : now) {
    // An earlier handler in this same pass may have unsubscribed this one.
    if (!s->alive) continue;
    if (s->watchesComponent) {
      auto c = s->component.lock();
      if (!c || c->IsDestroyed()) {
        s->alive = false;
        prune = true;
        continue;
      }
    }
    // Handlers run in subscription order, and one that throws a std::exception is logged without
    // stopping the rest.
    try {
      s->handler(gesture);
    } catch (const std::exception& e) {
      Log()->error("gesture handler threw: {}", e.what());
    }
  }
  if (prune) std::erase_if(subscriptions_, [](const auto& s) { return !s->alive; });
}

void GestureRecognizer::PruneCameras() {
  std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
}

void GestureRecognizer::AddCamera(Camera* camera) {
  if (!camera || HasCamera(camera)) return;
  cameras_.emplace_back(camera);
}

void GestureRecognizer::RemoveCamera(Camera* camera) {
  std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.Get() == camera; });
}

size_t GestureRecognizer::CameraCount() {
  PruneCameras();
  return cameras_.size();
}

Camera* GestureRecognizer::GetCamera(size_t index) {
  PruneCameras();
  return index < cameras_.size() ? cameras_[index].Get() : nullptr;
}

bool GestureRecognizer::HasCamera(Camera* camera) {
  PruneCameras();
  return std::any_of(cameras_.begin(), cameras_.end(), [&](const Ref<Camera>& c) { return c.Get() == camera; });
}

SceneObject* GestureRecognizer::FirstInterfaceElement(const glm::vec2& screen) const {
  return interfacePicker_ ? interfacePicker_(screen) : nullptr;
}

void GestureRecognizer::SetEnabled(bool on) {
  enabled_ = on;
  // With its record gone, a finger still down when gestures come back on is skipped by Update
  // until it begins again.
  if (!on) fingers_.clear();
}

void GestureRecognizer::Reset() {
  // nextToken_ keeps counting, so a token from before the reset cannot remove a later
  // subscription.
  subscriptions_.clear();
  fingers_.clear();
  cameras_.clear();
  interfacePicker_ = nullptr;
  pickableLayers_ = 1u;
  swipeThreshold_ = 5.0f;
  interfaceCompatible_ = true;
  enabled_ = true;
}

void GestureRecognizer::Pick(Finger& finger, const glm::vec2& screen) {
  if (pickableLayers_ == 0) return;
  // Cameras are tried in the order they were added and the first hit wins, even if a later camera
  // would hit something nearer. With no hit the picked fields stay empty, which later makes the
  // movement a swipe.
  for (const Ref<Camera>& ref : cameras_) {
    Camera* camera = ref.Get();
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    const Ray ray = camera->ScreenPointToRay(screen);
    CastHit hit;
    CastOptions options;
    options.layerMask = pickableLayers_;
    if (PhysicsWorld::Get().Raycast(ray.origin, ray.direction, camera->FarClip() - camera->NearClip(), hit, options)) {
      finger.picked = &hit.collider->Object();
      finger.pickedCollider = hit.collider;
      finger.pickedCamera = camera;
      return;
    }
  }
}

Gesture GestureRecognizer::Make(const Finger& finger, const Touch& touch, int touchCount) const {
  Gesture g;
  g.fingerIndex = touch.fingerId;
  g.touchCount = touchCount;
  g.tapCount = touch.tapCount;
  g.position = touch.position;
  g.startPosition = finger.start;
  g.deltaPosition = touch.deltaPosition;
  g.swipeVector = touch.position - finger.start;
  g.swipeLength = glm::length(g.swipeVector);
  g.startTime = finger.startTime;
  // A resting finger sends no events, so time is read from the clock.
  const double now = Clock::Get().UnscaledTime();
  g.actionTime = now - finger.startTime;
  g.deltaTime = static_cast<float>(now - finger.lastTime);
  g.pickedObject = finger.picked.Get();
  g.pickedCollider = finger.pickedCollider.Get();
  g.pickedCamera = finger.pickedCamera.Get();
  g.pickedInterfaceElement = FirstInterfaceElement(touch.position);
  g.isOverInterface = g.pickedInterfaceElement != nullptr;
  // Takes the first camera still alive, active or not, whereas Pick skips inactive ones.
  for (const Ref<Camera>& c : cameras_) {
    if (Camera* camera = c.Get()) {
      g.camera = camera;
      break;
    }
  }
  return g;
}

void GestureRecognizer::Update(const std::vector<Touch>& touches) {
  if (!enabled_) {
    fingers_.clear();
    return;
  }
  PruneCameras();
  // Lifting touches are not counted: when one of two fingers lifts, its last events carry a
  // touchCount of 1.
  int down = 0;
  for (const Touch& t : touches) down += t.IsDown() ? 1 : 0;
  // Fingers whose touch is gone without an end (input reset) are dropped.
  std::erase_if(fingers_, [&](const Finger& f) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == f.id; });
  });
  for (const Touch& touch : touches) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == touch.fingerId; });
    if (touch.phase == TouchPhase::Began) {
      if (it != fingers_.end()) fingers_.erase(it);
      Finger f;
      f.id = touch.fingerId;
      f.start = touch.position;
      f.startTime = f.lastTime = touch.time;
      // An ignored finger is still recorded, which keeps it silent until it lifts, even if it
      // slides off the element.
      if (!interfaceCompatible_ && IsOverInterface(touch.position)) f.ignored = true;
      if (!f.ignored) Pick(f, touch.position);
      fingers_.push_back(f);
      if (f.ignored) continue;
      const Gesture g = Make(f, touch, down);
      Raise(GestureEvent::TouchStart, g);
      // A handler that turned gestures off has also cleared fingers_; going on would send events
      // after that.
      if (!enabled_) return;
      Raise(GestureEvent::TouchDown, g);
      if (!enabled_) return;
      continue;
    }
    if (it == fingers_.end()) continue;  // began while gestures were off
    const size_t index = static_cast<size_t>(it - fingers_.begin());
    if (fingers_[index].ignored) {
      if (!touch.IsDown()) fingers_.erase(fingers_.begin() + index);
      continue;
    }
    // A copy, since the handlers called below can clear fingers_ and leave an iterator, index or
    // reference dangling.
    const Finger f = fingers_[index];
    const Gesture g = Make(f, touch, down);
    bool swiping = f.swiping, dragging = f.dragging;
    if (touch.IsDown()) {
      Raise(GestureEvent::TouchDown, g);
      if (!enabled_) return;
      const bool moved = touch.deltaPosition != glm::vec2(0.0f);
      // swipeLength is the straight distance from the start, not the path travelled, and must
      // exceed the threshold: with the default 5, a move of (3, 4) is exactly 5 and starts
      // nothing, while (3, 5) is about 5.8 and does. Once a swipe or drag has started, it keeps
      // its kind until the finger lifts.
      if (!swiping && !dragging && g.swipeLength > swipeThreshold_) {
        // A drag needs the picked object still there.
        if (g.pickedObject) {
          dragging = true;
          Raise(GestureEvent::DragStart, g);
          Raise(GestureEvent::Drag, g);
        } else {
          swiping = true;
          Raise(GestureEvent::SwipeStart, g);
          Raise(GestureEvent::Swipe, g);
        }
      } else if (swiping && moved) {
        Raise(GestureEvent::Swipe, g);
      } else if (dragging && moved) {
        Raise(GestureEvent::Drag, g);
      }
      if (!enabled_) return;
      // Handlers may have reset the recogniser: find the finger again.
      auto again = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& x) { return x.id == touch.fingerId; });
      if (again != fingers_.end()) {
        again->swiping = swiping;
        again->dragging = dragging;
        // The next deltaTime is measured from here, so it grows even while the finger rests.
        again->lastTime = Clock::Get().UnscaledTime();
      }
      continue;
    }
    // No handler has run on this path, so index is still valid. Ended and Canceled touches both
    // arrive here, so a canceled touch also reports its swipe or drag end and then TouchUp.
    fingers_.erase(fingers_.begin() + index);
    if (swiping) Raise(GestureEvent::SwipeEnd, g);
    if (dragging) Raise(GestureEvent::DragEnd, g);
    if (!enabled_) return;
    Raise(GestureEvent::TouchUp, g);
    if (!enabled_) return;
  }
}

}  // namespace eng
