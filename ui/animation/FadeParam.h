#pragma once
// One stage of a staged fade: a canvas group and renderers faded together in
// costTime, then a pause of intervalTime before the next stage.
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

struct FadeParam {
  eng::Ref<eng::CanvasGroup> canvasGroup;
  std::vector<eng::Ref<eng::MeshRenderer>> renderers;
  float costTime = 0;
  float intervalTime = 0;
};
