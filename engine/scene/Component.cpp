/*
 * Passes a component's requests on to the world and the step scheduler, with its own flags and its
 * object's activity deciding whether the world is told.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/step/Step.h"

namespace eng {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the world is called, so IsActiveAndEnabled gives the new answer during that call.
  // Under an inactive object only this flag changes.
  enabled_ = enabled;
  if (destroyed_ || !object_ || !object_->ActiveInHierarchy()) return;
  if (enabled) {
    World::Get().ActivateComponent(this);
  } else {
    World::Get().DeactivateComponent(this);
  }
}

// Component is polymorphic, so typeid gives the most derived type, not Component.
std::string Component::FullTypeName() const { return ComponentRegistry::NameOf(typeid(*this)); }

StepHandle Component::StartStep(Step step, const void* owner) {
  return StepScheduler::Get().Start(this, std::move(step), owner);
}

void Component::StopStep(StepHandle handle) { StepScheduler::Get().Stop(handle); }

void Component::StopAllSteps() { StepScheduler::Get().StopHost(this); }

}  // namespace eng
