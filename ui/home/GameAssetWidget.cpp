/*
 * Carries a picture tile through binding, image loading, advert unlock, start and reveal. SetData
 * resets the tile and, if the picture's reward was taken, requests its image; the download
 * callback starts ShowIcon, which sets isIconReady. A tap passes CheckPlay, which diverts pictures
 * that need an advert, and then HandleClick, which needs that flag. generation_ and the stored
 * step handles belong to one binding, and Recover ends them so late results are dropped. For the
 * reveal, SetNewItem makes the icon transparent, PlayNewItemStart fades the background and
 * PlayNewItem brings the icon in.
 */
#include "ui/home/GameAssetWidget.h"

#include <string>

#include "core/image/AsyncImageDownload.h"
#include "core/singleton/CoroMgr.h"
#include "engine/bus/MessageBus.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/GameAssetRecord.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "ui/dialogs/OKCancelDialog.h"
#include "ui/home/LoadingView.h"
#include "ui/widgets/PointerTrigger.h"
#include "ui/window/WindowManagerV2.h"

namespace {

void Show(eng::SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

eng::UiGraphic* GraphicOf(eng::SceneObject* obj) { return obj ? obj->GetComponent<eng::UiGraphic>() : nullptr; }

float AlphaOf(eng::UiGraphic* g) { return g ? g->Color().a : 0.0f; }

void SetAlpha(eng::UiGraphic* g, float alpha) {
  if (!g) return;
  glm::vec4 c = g->Color();
  c.a = alpha;
  g->SetColor(c);
}

// A fade of a graphic's alpha, keyed by the graphic so it can be completed.
eng::Tween FadeGraphic(eng::UiGraphic& graphic, float alpha, float seconds) {
  // The tween reads and writes through this reference, so once the graphic is gone it reads 0 and
  // writes nothing.
  eng::Ref<eng::UiGraphic> ref = &graphic;
  eng::Tween t = eng::Tweens::Fade([ref] { return AlphaOf(ref.Get()); }, [ref](float a) { SetAlpha(ref.Get(), a); },
                                   alpha, seconds);
  t.SetTarget(&graphic).SetLink(&graphic.Object());
  return t;
}

}  // namespace

void GameAssetWidget::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("AssetIcon", AssetIcon);
  f.NodeRef("AdIcon", AdIcon);
  f.NodeRef("BG", BG);
  f.NodeRef("Button", Button);
  std::vector<std::string> fxs;
  f.Read("ShowFxs", fxs);
  // Sized in full before the loop, because each element is bound by reference and a vector growing
  // meanwhile could move them.
  ShowFxs.assign(fxs.size(), {});
  for (size_t i = 0; i < fxs.size(); ++i) f.NodeRefAt("ShowFxs", fxs[i], ShowFxs[i]);
  f.Read("isMysterious", isMysterious);
}

// At start: the button's node is bound by then.
void GameAssetWidget::OnStart() {
  if (wired_) return;
  wired_ = true;
  std::weak_ptr<eng::Component> self = weak_from_this();
  // Without a bound Button the tile's own object takes the taps.
  eng::SceneObject* target = Button ? Button.Get() : &Object();
  auto* trigger = target->GetComponent<PointerTrigger>();
  if (!trigger) return;
  trigger->AddEntry(PointerTriggerType::PointerClick, [self](const eng::UiPointer&) {
    auto live = self.lock();
    if (!live || live->IsDestroyed()) return;
    auto* tile = static_cast<GameAssetWidget*>(live.get());
    // CheckPlay goes first: for a picture that needs an advert it opens the dialog and returns
    // false, which ends this tap.
    if (tile->CheckPlay()) tile->HandleClick();
  });
}

void GameAssetWidget::Recover() {
  for (auto& fx : ShowFxs) Show(fx.Get(), false);
  if (eng::RawImage* icon = AssetIcon.Get()) {
    // Completed, not killed: the reveal scales by +0.15 and then -0.15, which cancel out only at
    // the end. Stopped halfway, an icon of scale 1 could stay at 1.15.
    eng::TweenEngine::Get().CompleteTarget(icon);
    SetAlpha(icon, 1.0f);
  }
  if (eng::UiGraphic* bg = GraphicOf(BG.Get())) {
    // This fade can simply be killed, as the alpha is written outright on the next line.
    eng::TweenEngine::Get().KillTarget(bg);
    SetAlpha(bg, 1.0f);
  }
  if (listening_) {
    // Drops both subscriptions made with this tile as owner; clearing the flag lets the next
    // SetData subscribe again.
    eng::MessageBus::Get().UnsubscribeOwner(this);
    listening_ = false;
  }
  // Invalidates callbacks that stopping the steps below may not reach, since they compare the
  // generation they were started with.
  ++generation_;
  for (const eng::StepHandle& h : imageSteps_) eng::StepScheduler::Get().Stop(h);
  imageSteps_.clear();
  if (iconStep_.IsValid()) CoroMgr::Instance().StopCoro(iconStep_);
  iconStep_ = {};
  isIconReady = false;
  Show(BG.Get(), true);
}

void GameAssetWidget::HideSelf() {
  Recover();
  GameAsset = nullptr;
  if (auto* icon = AssetIcon.Get()) {
    icon->SetEnabled(false);
    icon->SetTexture(nullptr);
  }
  Show(AdIcon.Get(), false);
  // Stays hidden until ShowIcon has a texture to show.
  Show(Button.Get(), false);
}

void GameAssetWidget::SetData(int index, GameAssetInfoPtr picture) {
  Object().SetName(std::to_string(index));
  HideSelf();
  GameAsset = std::move(picture);
  // A null picture leaves the tile blank, with its handlers off the message bus.
  if (!GameAsset) return;
  auto& data = DataManager::Instance();
  Show(AdIcon.Get(), data.IsGamePlayNeedAd(GameAsset->type, GameAsset->metaId));
  ListenForIconSwitches();
  // Without the reward the background stays as placeholder: no image is requested and isIconReady
  // remains false.
  if (!data.HasGetFinishReward(GameAsset->metaId)) return;
  const std::string& url = GameAsset->iconURL;
  std::weak_ptr<eng::Component> self = weak_from_this();
  const unsigned generation = generation_;
  const GameAssetInfoPtr shown = GameAsset;
  // The second path takes the part of the address after the last slash, so one ending in
  // "cats/12.png" gives "Main/Texture/DisplayModel/12.png". Without a slash, npos + 1 wraps to 0
  // and the whole string is used.
  const eng::StepHandle h = AsyncImageDownload::Instance().SetAsyncTexture(
      url, "Main/Texture/DisplayModel/" + url.substr(url.find_last_of('/') + 1),
      [self, generation, shown](std::shared_ptr<eng::Texture> texture) {
        auto live = self.lock();
        if (!live || live->IsDestroyed() || !texture) return;
        auto* tile = static_cast<GameAssetWidget*>(live.get());
        // The tile may show another picture by now; only the binding that asked may start
        // ShowIcon.
        if (tile->generation_ != generation) return;
        tile->iconStep_ = CoroMgr::Instance().StartCoro(tile->ShowIcon(shown, generation));
      },
      false);
  // Kept so that Recover can stop the request when the tile is rebound.
  if (h.IsValid()) imageSteps_.push_back(h);
}

eng::Step GameAssetWidget::ShowIcon(GameAssetInfoPtr picture, unsigned generation) {
  eng::Ref<eng::RawImage> target = AssetIcon;
  auto set = [target](std::shared_ptr<eng::Texture> texture) {
    if (eng::RawImage* image = target.Get()) image->SetTexture(std::move(texture));
  };
  // Named, not temporaries in the co_await: g++ 12 may destroy those twice.
  const GameAssetRecord::TextureTarget dest{set};
  eng::Step load = GameAssetRecord::AsyncSetProgressAssetIcon(dest, picture, nullptr);
  co_await load;
  // The tile may have been rebound during the wait, and everything below would then alter the new
  // picture's state.
  if (generation != generation_) co_return;
  eng::RawImage* icon = AssetIcon.Get();
  // HideSelf emptied the texture, so one found here was set during this binding; with none, the
  // placeholder stays.
  if (!icon || !icon->GetTexture()) co_return;
  icon->SetEnabled(true);
  Show(BG.Get(), false);
  Show(Button.Get(), true);
  isIconReady = true;
  // The coroutine is about to end, so its handle is cleared and Recover has nothing to stop.
  iconStep_ = {};
}

void GameAssetWidget::HandleClick() {
  if (isIconReady && GameAsset) LoadingView::GotoGame(GameAsset);
}

bool GameAssetWidget::CheckPlay() {
  if (GameAsset && DataManager::Instance().IsGamePlayNeedAd(GameAsset->type, GameAsset->metaId)) {
    OnBtnStartClick();
    return false;
  }
  return true;
}

void GameAssetWidget::OnBtnStartClick() {
  eng::SceneObject* dialog = WindowManagerV2::ShowPopUpView(kBonusDialog, {});
  auto* ok = dialog ? dialog->GetComponentInChildren<OKCancelDialog>() : nullptr;
  if (!dialog || !ok) return;
  // A mysterious tile leaves the dialog's picture as it is, so the dialog does not give away what
  // will be unlocked.
  if (!isMysterious && GameAsset) {
    if (eng::SceneObject* iconObj = dialog->FindChild("Dialog/AssetIcon")) {
      if (auto* image = iconObj->GetComponent<eng::RawImage>()) {
        if (auto texture = GameAssetRecord::GetAssetIconByURL(GameAsset->iconURL)) {
          // Point filtering keeps the pixels hard-edged when the picture is scaled.
          texture->SetFilter(eng::FilterMode::Point);
          image->SetTexture(texture);
        }
      }
    }
  }
  // Dialog and tile can disappear independently while the advert runs, so each is held weakly and
  // tested by itself; the dialog is closed even if the tile is gone.
  std::weak_ptr<eng::Component> self = weak_from_this();
  eng::Ref<eng::SceneObject> dialogRef = dialog;
  ok->SetOKCallback([self, dialogRef] {
    eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayRewarded(REWARDED_PLACE::UnlockPicture, [self, dialogRef] {
      if (dialogRef) WindowManagerV2::CloseView(dialogRef.Get(), WindowManagerV2::PopUpWindowDistance);
      if (auto live = self.lock(); live && !live->IsDestroyed()) static_cast<GameAssetWidget*>(live.get())->OnFinishAdRewarded();
    });
  });
}

void GameAssetWidget::OnFinishAdRewarded() {
  if (!GameAsset) return;
  DataManager::Instance().AdUnlockGamePlay(GameAsset->metaId);
  // Asks DataManager again after the unlock instead of just hiding the mark, so the icon follows
  // the stored state.
  Show(AdIcon.Get(), DataManager::Instance().IsGamePlayNeedAd(GameAsset->type, GameAsset->metaId));
  HandleClick();
}

// ---- the debug panel's icon switches ----

void GameAssetWidget::ListenForIconSwitches() {
  // Subscribing twice would handle each switch message twice.
  if (listening_) return;
  listening_ = true;
  std::weak_ptr<eng::Component> self = weak_from_this();
  auto live = [self]() -> GameAssetWidget* {
    auto l = self.lock();
    return l && !l->IsDestroyed() ? static_cast<GameAssetWidget*>(l.get()) : nullptr;
  };
  auto& bus = eng::MessageBus::Get();
  bus.Subscribe<>(kShowIcons, [live] {
    if (GameAssetWidget* tile = live()) tile->ShowIconOverPlaceholder(true);
  }, this);
  bus.Subscribe<>(kHideIcons, [live] {
    GameAssetWidget* tile = live();
    if (!tile || !tile->GameAsset) return;
    // Hiding goes back to the usual rule: a picture whose reward was taken keeps its icon, and the
    // others return to the placeholder.
    tile->ShowIconOverPlaceholder(DataManager::Instance().HasGetFinishReward(tile->GameAsset->metaId));
  }, this);
}

void GameAssetWidget::ShowIconOverPlaceholder(bool iconOn) {
  if (eng::RawImage* icon = AssetIcon.Get()) icon->SetEnabled(iconOn);
  Show(BG.Get(), !iconOn);
}

// ---- reveal ----

void GameAssetWidget::SetNewItem() {
  Show(BG.Get(), true);
  if (eng::RawImage* icon = AssetIcon.Get()) {
    // A fade still running would overwrite the alpha set next, so it is finished first.
    eng::TweenEngine::Get().CompleteTarget(icon);
    SetAlpha(icon, 0.0f);
  }
}

void GameAssetWidget::PlayNewItemStart() {
  // Takes half a second and leaves the background active but transparent; Recover restores its
  // alpha.
  if (eng::UiGraphic* bg = GraphicOf(BG.Get())) FadeGraphic(*bg, 0.0f, 0.5f);
}

void GameAssetWidget::PlayNewItem() {
  for (auto& fx : ShowFxs) Show(fx.Get(), true);
  eng::RawImage* icon = AssetIcon.Get();
  if (!icon) return;
  // One sequence keyed by the icon, so Recover completes it as a whole.
  eng::TweenEngine::Get().CompleteTarget(icon);
  // The icon starts at 0.65, becomes opaque in 0.2 seconds, grows for 0.35 and shrinks back for
  // 0.25, 0.8 seconds in all. The scale steps are relative, so an icon at scale 1 goes to 1.15 and
  // returns to 1.
  SetAlpha(icon, 0.65f);
  eng::Transform& t = icon->GetTransform();
  eng::Sequence seq = eng::Tweens::NewSequence();
  seq.Append(FadeGraphic(*icon, 1.0f, 0.2f));
  seq.Append(eng::Tweens::Scale(t, glm::vec3(0.15f), 0.35f).SetRelative());
  seq.Append(eng::Tweens::Scale(t, glm::vec3(-0.15f), 0.25f).SetRelative());
  seq.SetTarget(icon).SetLink(&icon->Object());
}
