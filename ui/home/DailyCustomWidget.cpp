/*
 * Binds a day slot to its visuals and turns a tap into a started game. setData shows the day
 * number first and swaps in the capture only when the slot's reward was taken and the image
 * arrives. That read may finish late, so generation_ ties its callback to the setData call that
 * asked for it. OnClick writes a handed-out picture into the slot record, where later taps find
 * it.
 */
#include "ui/home/DailyCustomWidget.h"

#include <string>

#include "core/image/AsyncImageDownload.h"
#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"
#include "gameplay/data/DataManager.h"
#include "ui/home/LoadingView.h"
#include "ui/widgets/PointerTrigger.h"

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("MainMenuView");
  return log;
}
}  // namespace

void DailyCustomWidget::ReadFields(eng::TemplateFields& f) {
  f.NodeRef("todayTag", todayTag);
  f.ComponentRef("icon", icon);
  f.ComponentRef("dayText", dayText);
}

void DailyCustomWidget::OnCreated() {
  std::weak_ptr<eng::Component> self = weak_from_this();
  if (auto* trigger = Object().GetComponent<PointerTrigger>()) {
    trigger->AddEntry(PointerTriggerType::PointerClick, [self](const eng::UiPointer&) {
      if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<DailyCustomWidget*>(live.get())->OnClick();
    });
  }
}

void DailyCustomWidget::setData(CustomGameAssetInfoPtr slot) {
  // Raised even for a null slot, so a read begun for the previous slot can no longer put its
  // picture here.
  ++generation_;
  CustomGameAssetInfo = std::move(slot);
  if (!CustomGameAssetInfo) return;
  if (todayTag) todayTag->SetActive(CustomGameAssetInfo->isToday);
  eng::RawImage* image = icon.Get();
  if (image) {
    // Clears the previous slot's capture, which would otherwise stay visible until, or unless, a
    // new one arrives.
    image->SetEnabled(false);
    image->SetTexture(nullptr);
  }
  eng::UiText* text = dayText.Get();
  if (text) {
    text->SetText(std::to_string(CustomGameAssetInfo->day));
    text->Object().SetActive(true);
  }
  const std::string& id = CustomGameAssetInfo->CustomId();
  if (!DataManager::Instance().HasGetFinishReward(id)) return;
  std::weak_ptr<eng::Component> self = weak_from_this();
  const unsigned generation = generation_;
  // A missing or unreadable capture leaves the day number showing.
  AsyncImageDownload::Instance().ReadLocalImage(id, [self, generation](std::shared_ptr<eng::Texture> texture) {
    auto live = self.lock();
    if (!live || live->IsDestroyed() || !texture) return;
    auto* w = static_cast<DailyCustomWidget*>(live.get());
    // A read started at generation 4 is dropped once another setData has moved the count to 5.
    if (w->generation_ != generation) return;
    if (eng::RawImage* i = w->icon.Get()) {
      i->SetTexture(std::move(texture));
      i->SetEnabled(true);
    }
    if (eng::UiText* t = w->dayText.Get()) t->Object().SetActive(false);
  });
}

void DailyCustomWidget::OnClick() {
  if (!CustomGameAssetInfo) return;
  auto& slot = *CustomGameAssetInfo;
  if (slot.gameAssetInfo) {
    // A picture the slot already holds loses its guide mark before it starts, while a guide
    // picture handed out below keeps it.
    slot.gameAssetInfo->isGuide = false;
  } else {
    GameAssetInfoPtr next = DataManager::Instance().getNextGameAsset();
    if (!next) {
      Log()->warn("daily slot {}: no daily picture to hand out", slot.CustomId());
      return;
    }
    // The guide picture is a fresh record; a catalogue one is shared, so the slot gets a copy.
    if (!next->isGuide) next = next->clone();
    next->isCustom = true;
    next->customId = slot.CustomId();
    // The choice is saved and put in the slot before the game starts, so the next tap takes the
    // branch above instead of asking for another picture.
    DataManager::Instance().saveCustomDate(slot.CustomId(), next->metaId);
    slot.gameAssetInfo = next;
  }
  LoadingView::GotoGame(slot.gameAssetInfo);
}
