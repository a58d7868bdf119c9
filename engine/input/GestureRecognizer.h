#pragma once
// The gesture recogniser: per finger, touch start, touch down (every frame the
// finger is down, its first included), touch up; a finger that moves past the
// swipe threshold starts a swipe (swipe start, swipe on each frame it moves,
// swipe end when it lifts), or a drag instead when it began over a pickable 3D
// object (drag start, drag, drag end). On lifting, swipe or drag end comes
// before touch up. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Gesture.h"
#include "engine/input/Touch.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class Camera;
class Collider;
class Component;

enum class GestureEvent { TouchStart, TouchDown, TouchUp, SwipeStart, Swipe, SwipeEnd, DragStart, Drag, DragEnd };

class GestureRecognizer {
 public:
  static GestureRecognizer& Get();

  using Handler = std::function<void(const Gesture&)>;
  using Token = uint64_t;
  // owner groups subscriptions for UnsubscribeOwner.
  Token Subscribe(GestureEvent event, Handler handler, const void* owner = nullptr);
  // Also dropped by itself once the component is destroyed.
  Token Subscribe(GestureEvent event, Handler handler, Component* owner);
  void Unsubscribe(Token token);
  void UnsubscribeOwner(const void* owner);
  size_t SubscriberCount(GestureEvent event) const;

  // Reads this frame's touches (the input frame hook calls it).
  void Update(const std::vector<Touch>& touches);

  // Cameras for picking and world points; destroyed ones drop out.
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  size_t CameraCount();
  Camera* GetCamera(size_t index);
  bool HasCamera(Camera* camera);

  // Layers a touch must begin over to drag; default layer 0.
  uint32_t PickableLayers3D() const { return pickableLayers_; }
  void SetPickableLayers3D(uint32_t mask) { pickableLayers_ = mask; }
  // On: touches over interface elements still make gestures (marked as over
  // the interface). Off: a touch that begins over an element makes none.
  bool InterfaceCompatible() const { return interfaceCompatible_; }
  void SetInterfaceCompatible(bool on) { interfaceCompatible_ = on; }
  // Off: no gestures; fingers down are forgotten without end reports.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Pixels a finger moves from its start before a swipe or drag begins.
  float SwipeThreshold() const { return swipeThreshold_; }
  void SetSwipeThreshold(float pixels) { swipeThreshold_ = pixels < 0 ? 0 : pixels; }

  // The canvas layer answers which interface element is under a screen point;
  // until it exists nothing is.
  using InterfacePicker = std::function<SceneObject*(const glm::vec2& screen)>;
  void SetInterfacePicker(InterfacePicker picker) { interfacePicker_ = std::move(picker); }
  bool IsOverInterface(const glm::vec2& screen) const { return FirstInterfaceElement(screen) != nullptr; }
  SceneObject* FirstInterfaceElement(const glm::vec2& screen) const;

  // Forgets fingers, cameras, subscriptions and settings (tests).
  void Reset();

 private:
  GestureRecognizer() = default;

  struct Subscription {
    Token token;
    GestureEvent event;
    Handler handler;
    const void* owner;
    std::weak_ptr<Component> component;
    bool watchesComponent;
    bool alive;
  };
  struct Finger {
    int id = 0;
    glm::vec2 start{0.0f};
    double startTime = 0;
    double lastTime = 0;
    bool swiping = false;
    bool dragging = false;
    bool ignored = false;
    Ref<SceneObject> picked;
    Ref<Collider> pickedCollider;
    Ref<Camera> pickedCamera;
  };

  void Raise(GestureEvent event, const Gesture& gesture);
  void Pick(Finger& finger, const glm::vec2& screen);
  Gesture Make(const Finger& finger, const Touch& touch, int touchCount) const;
  void PruneCameras();

  std::vector<std::shared_ptr<Subscription>> subscriptions_;
  std::vector<Finger> fingers_;
  std::vector<Ref<Camera>> cameras_;
  InterfacePicker interfacePicker_;
  Token nextToken_ = 1;
  uint32_t pickableLayers_ = 1u;
  float swipeThreshold_ = 5.0f;
  bool interfaceCompatible_ = true;
  bool enabled_ = true;
};

}  // namespace eng
