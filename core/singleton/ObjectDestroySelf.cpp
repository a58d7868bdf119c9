/*
 * Schedules the removal of the whole scene object, not just this component.
 */
#include "core/singleton/ObjectDestroySelf.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

void ObjectDestroySelf::OnStart() { eng::Destroy(&Object(), delay); }

PIXOLET_REGISTER_COMPONENT(ObjectDestroySelf, "ObjectDestroySelf")
