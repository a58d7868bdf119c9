#pragma once
// A view's 3D display: on a raw image, a camera of its own draws a small stage
// (far from the board, on one layer only) into a render target that the raw
// image shows. The screen puts its model under Stage(); the model is moved to
// the display's layer. Template "UI.ModelDisplay": "pixels" [w, h] of the
// target, "layer", "fieldOfView" (degrees), "distance" of the camera from the
// stage centre, "pitch" (degrees the camera looks down), "background" colour.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {



class ModelDisplay : public Component {
 public:
  glm::ivec2 pixels{512, 512};
  int layer = 5;
  float fieldOfView = 30.0f;
  float distance = 6.0f;
  float pitch = 20.0f;
  glm::vec4 background{0.0f, 0.0f, 0.0f, 0.0f};

  // Where the model goes (made on first use).
  SceneObject* Stage();
  // Puts model under the stage at its centre, on the display's layer.
  void Show(SceneObject* model);
  Camera* DisplayCamera() const;
  const std::shared_ptr<RenderTarget>& Target() const { return target_; }

  void ReadFields(TemplateFields& fields) override;

  // Stages stand this far apart along x, from kStageOrigin on, out of every board camera's view.
  static constexpr float kStageSpacing = 200.0f;
  static constexpr float kStageOrigin = 10000.0f;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  void Build();

  Ref<SceneObject> stage_;
  Ref<Camera> camera_;
  std::shared_ptr<RenderTarget> target_;
  int slot_ = -1;
};

}  // namespace eng
