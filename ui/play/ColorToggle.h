#pragma once
// One palette entry of the play screen: a toggle with the colour's icon, the
// daily count "used/total" (red with an outline once over), the finished
// mask and the bead box behind it (re-read on "UpdateBg"). Template
// "ColorToggle": "toggle", "icon", "iconLight", "progressView", "progressText",
// "mask", "bg".
#include "engine/bus/MessageBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "gameplay/picture/PColor.h"

class ColorToggle : public eng::Component {
 public:
  static constexpr const char* BOXS_ATLAS_PATH = "Main/Texture/UI/PropIcon/Boxs/";
  static constexpr float kUpScale = 1.0f;
  static constexpr float kDownScale = 0.88f;
  static constexpr float kScaleSeconds = 0.2f;

  eng::Ref<eng::Toggle> Toggle;
  eng::Ref<eng::UiImage> Icon, IconLight, bgImage;
  eng::Ref<eng::SceneObject> customProgressView, Mask;
  eng::Ref<eng::UiText> customProgressText;
  int totalCount = 0;
  int usedCount = 0;
  int colorIndex = -1;

  void SetData(const ProtobufData::PColor& color, int index, int count);
  void UpdateProgress(int used);
  void MoveUp();
  void MoveDown();
  void ShowMask();
  void showProgress();
  void UpdateBg();
  // What the icon shows for a palette colour: opaque, pure white softened.
  static glm::vec4 IconColor(const ProtobufData::PColor& color);

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void ScaleTo(float scale);
  eng::MessageBus::Token bgToken_ = 0;
  bool subscribed_ = false;
};
