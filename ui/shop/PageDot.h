#pragma once
// The page dots of a paged list: the dot to copy, where the copies go, and the
// colours of the page shown and of the others.
#include <glm/glm.hpp>

#include "engine/scene/SceneObject.h"

struct PageDot {
  eng::Ref<eng::SceneObject> DotRes;
  eng::Ref<eng::SceneObject> DotParent;
  glm::vec4 SelectColor{1.0f, 0.478f, 0.349f, 1.0f};
  glm::vec4 UnSelectColor{0.85f, 0.8f, 0.74f, 1.0f};
};
