#pragma once
// One day slot of the daily list: the today tag, the day number, or the
// captured picture once the day's reward was taken. A tap starts the slot's
// picture, handing out the next daily picture first when it has none.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/CustomGameAssetInfo.h"

class DailyCustomWidget : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> todayTag;
  eng::Ref<eng::RawImage> icon;
  eng::Ref<eng::UiText> dayText;
  CustomGameAssetInfoPtr CustomGameAssetInfo;

  void setData(CustomGameAssetInfoPtr slot);
  // Redraws the slot (after its picture was finished: the new capture).
  void PlayNewItem() { setData(CustomGameAssetInfo); }
  void OnClick();

  // "todayTag", "icon", "dayText".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;

 private:
  unsigned generation_ = 0;
};
