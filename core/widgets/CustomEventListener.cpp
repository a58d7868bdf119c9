/*
 * Passes pointer presses on to callbacks and, polled each update, reports a long press once the
 * pointer has been held beyond the limit.
 */
#include "core/widgets/CustomEventListener.h"

#include "engine/base/Clock.h"

CustomEventListener* CustomEventListener::Get(eng::SceneObject* object) {
  return object ? object->GetOrAddComponent<CustomEventListener>() : nullptr;
}

void CustomEventListener::OnPointerDown(const eng::UiPointer&) {
  Call(onDown);
  // Only the first press sets the time, so another press while held does not restart the wait.
  if (isUp) time = static_cast<float>(eng::Clock::Get().UnscaledTime());
  isUp = false;
}

void CustomEventListener::OnPointerUp(const eng::UiPointer&) {
  Call(onUp);
  isUp = true;
  time = 0;
}

void CustomEventListener::OnUpdate() {
  if (!Enabled() || isUp || !onLongPress) return;
  if (eng::Clock::Get().UnscaledTime() - time <= kLongPressSeconds) return;
  isUp = true;  // once per press
  onLongPress(&Object());
}
