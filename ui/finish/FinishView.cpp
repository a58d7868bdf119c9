/*
 * Drives the end of a picture: it checks the parameters, shows rating or unlock progress, pays the
 * reward and leaves for home or restarts. The buttons pass through guards: isGetReward marks a
 * payment begun, leaving_ a departure begun, and replay a picture with nothing to pay. A payment
 * runs as a step on this view and ends in CloseCurrentGame, which plays an interstitial and then
 * starts a separate step that scrolls home and closes the screens. Opening and closing are paired:
 * the plane shift and the finish light are undone on close.
 */
#include "ui/finish/FinishView.h"

#include <algorithm>

#include "core/audio/AudioMgr.h"
#include "core/config/Global.h"
#include "core/singleton/CoroMgr.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"
#include "engine/step/Step.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "ui/play/GameView.h"
#include "ui/play/IHomeScroll.h"
#include "ui/play/IPlayScreenGame.h"
#include "ui/ports/IScreenAnalytics.h"
#include "ui/window/WindowManagerV2.h"

namespace {

constexpr const char* kHomeView = "MainMenuView";
constexpr int kScreens = WindowManagerV2::NormalWindowDistance;

IPlayScreenGame& Game() { return eng::ServiceRegistry::Get<IPlayScreenGame>(); }

// An unset or destroyed reference is skipped, so a template may leave nodes out.
void Show(const eng::Ref<eng::SceneObject>& ref, bool on) {
  if (eng::SceneObject* o = ref.Get()) o->SetActive(on);
}

eng::CanvasGroup* GroupOf(eng::SceneObject* o) { return o ? o->GetOrAddComponent<eng::CanvasGroup>() : nullptr; }

}  // namespace

void FinishView::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("UnlockProgressWidget", unlockProgressWidget);
  f.ComponentRef("AccuracyProgressWidget", AccuracyProgressWidget);
  f.ComponentRef("FadeAnim", FadeAnim);
  f.NodeRef("AdCoinIcon", AdCoinIcon);
  f.NodeRef("NormalCoinIcon", NormalCoinIcon);
  f.NodeRef("VictoryParticle", VictoryParticle);
  f.NodeRef("TitleRect", TitleRect);
  f.NodeRef("GoodView", GoodView);
  f.NodeRef("GreatView", GreatView);
  f.NodeRef("AwesomeView", AwesomeView);
  f.NodeRef("PerfectView", PerfectView);
  f.ComponentRef("CoinsWidget", coinsWidget);
  f.ComponentRef("AdMoneyText", AdMoneyText);
  f.ComponentRef("NormalMoneyText", NormalMoneyText);
  f.NodeRef("AdBtn", AdBtn);
  f.NodeRef("NormalBtn", NormalBtn);
  f.NodeRef("ContinueBtn", ContinueBtn);
  f.NodeRef("FinishLight", FinishLight);
}

bool FinishView::InvokeHandler(const std::string& handler, const std::string& arg) {
  using Fn = void (FinishView::*)();
  // Button names map to member functions; a new button needs a row here, and an unlisted name goes
  // to the base class.
  static const std::pair<const char*, Fn> kHandlers[] = {
      {"OnAdBtnClicked", &FinishView::OnAdBtnClicked}, {"OnNormalBtnClicked", &FinishView::OnNormalBtnClicked},
      {"OnHomeBtnClicked", &FinishView::OnHomeBtnClicked}, {"OnBtnContinue", &FinishView::OnBtnContinue},
      {"OnBtnReplay", &FinishView::OnBtnReplay}, {"onCaptureClick", &FinishView::onCaptureClick}};
  for (const auto& [name, fn] : kHandlers) {
    if (handler == name) {
      (this->*fn)();
      return true;
    }
  }
  return WindowViewController::InvokeHandler(handler, arg);
}

// Each mark belongs to the higher rating: 0.3f is Great and 0.6f is Awesome. 0.99f widens to
// slightly more than 0.99, so it is Perfect.
FinishView::Rating FinishView::RatingOf(float value) {
  if (value < 0.3f) return Rating::Good;
  if (value < 0.6f) return Rating::Great;
  if (static_cast<double>(value) < 0.99) return Rating::Awesome;
  return Rating::Perfect;
}

void FinishView::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  Show(VictoryParticle, false);
  // Once detached, the light is no longer destroyed with this view's hierarchy, so DropFinishLight
  // has to do it.
  if (eng::SceneObject* light = FinishLight.Get()) {
    // It lights the board, so it lives in the board's world, not under the canvas.
    light->GetTransform().SetParent(nullptr, false);
    light->SetActive(false);
  }
  // The size test comes first, so no index runs past the array. The types must match exactly: an
  // accuracy passed as a double gives null and makes the whole set invalid.
  const std::string* id = param.size() == 5 ? std::any_cast<std::string>(&param[0]) : nullptr;
  const int* size = param.size() == 5 ? std::any_cast<int>(&param[1]) : nullptr;
  const bool* finished = param.size() == 5 ? std::any_cast<bool>(&param[2]) : nullptr;
  const bool* custom = param.size() == 5 ? std::any_cast<bool>(&param[3]) : nullptr;
  const float* acc = param.size() == 5 ? std::any_cast<float>(&param[4]) : nullptr;
  paramsValid_ = id && !id->empty() && size && finished && custom && acc;
  if (paramsValid_) {
    metaId = *id;
    mapSize = *size;
    isFinished = *finished;
    isCustom = *custom;
    accuracy = *acc;
  } else {
    ViewLog()->error("FinishView: {} parameters, not [metaId, mapSize, isFinished, isCustom, accuracy]; no reward",
                     param.size());
  }
  // All optional parts start hidden, and the branches below turn on what applies: the ladder for
  // ordinary pictures when the remote config allows it, the accuracy bar and one rating for daily
  // ones.
  for (const auto* v : {&GoodView, &GreatView, &AwesomeView, &PerfectView}) Show(*v, false);
  if (ProgressWidget* bar = AccuracyProgressWidget.Get()) bar->Object().SetActive(false);
  if (UnlockProgressWidget* ladder = unlockProgressWidget.Get()) ladder->Object().SetActive(false);
  const auto& remote = Global::RemoteConfig();
  if (paramsValid_ && !isCustom && remote.showUnlockProgress) {
    if (UnlockProgressWidget* ladder = unlockProgressWidget.Get()) {
      ladder->Object().SetActive(true);
      ladder->Load({metaId});
    }
  }
  if (paramsValid_ && isCustom) {
    if (ProgressWidget* bar = AccuracyProgressWidget.Get()) {
      bar->Object().SetActive(true);
      bar->Load({accuracy});
    }
    const eng::Ref<eng::SceneObject>* views[] = {&GoodView, &GreatView, &AwesomeView, &PerfectView};
    // The array follows the order of Rating: accuracy 0.5 is Great, index 1, so GreatView. Change
    // both together.
    Show(*views[static_cast<int>(RatingOf(accuracy))], true);
  }
  // Bad parameters count as a replay: nothing to pay, only the way home.
  replay = !paramsValid_ || DataManager::Instance().HasGetFinishReward(metaId);
  // Must use the same formula as RewardSteps, or the button would promise another sum: 100 coins
  // at rate 3 read 300.
  if (eng::UiText* t = AdMoneyText.Get()) t->SetText(std::to_string(remote.finishRewardMoney * remote.adFinishRewardRate));
  if (eng::UiText* t = NormalMoneyText.Get()) t->SetText(std::to_string(remote.finishRewardMoney));
  // Starting pose for the entrance in ViewDidAppear: invisible and half size.
  if (eng::SceneObject* title = TitleRect.Get()) {
    GroupOf(title)->SetAlpha(0.0f);
    title->GetTransform().SetLocalScale(glm::vec3(0.5f));
  }
  // Either the two reward buttons or Continue, never both.
  Show(AdBtn, !replay);
  Show(NormalBtn, !replay);
  Show(ContinueBtn, replay);
}

void FinishView::ViewDidAppear(const WindowViewInfo* previousView) {
  WindowViewController::ViewDidAppear(previousView);
  Show(VictoryParticle, true);
  if (eng::SceneObject* title = TitleRect.Get()) {
    eng::CanvasGroup* group = GroupOf(title);
    eng::Ref<eng::CanvasGroup> ref = group;
    eng::Tweens::Fade([ref] { return ref.Get() ? ref->Alpha() : 0.0f; },
                      [ref](float a) {
                        if (eng::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
                      },
                      1.0f, 0.5f)
        .SetTarget(title)
        .SetLink(title);
    eng::Tweens::Scale(title->GetTransform(), 1.0f, 0.3f);
  }
  PlaceFinishLight();
  // The plane is lowered once even if the view appears again; ViewWillClose raises it by the same
  // amount and clears the flag.
  if (!hasShown) {
    hasShown = true;
    Game().MovePlane(-kPlaneDrop);
  }
}

// Positions the light from the flipped board's current stage, and hides it when there is none.
void FinishView::PlaceFinishLight() {
  eng::SceneObject* light = FinishLight.Get();
  if (!light) return;
  IPlayScreenGame::FinishStage stage;
  if (!Game().FinishStageOf(stage)) {
    ViewLog()->info("FinishView: no flipped board; the finish light stays hidden");
    light->SetActive(false);
    return;
  }
  eng::Transform& t = light->GetTransform();
  t.SetPosition(stage.flipRoot + stage.cameraForward * kLightForward + stage.cameraUp * kLightUp);
  // The longer side decides: a 10 by 8 board gives 10 * 0.38 = 3.8 on all axes.
  t.SetLocalScale(glm::vec3(std::max(stage.centerScale.x, stage.centerScale.y) * kLightScale));
  t.SetEulerAngles({kLightTilt, 0.0f, 0.0f});
  light->SetActive(true);
}

// Called from both closing and destruction; the reset makes the second call do nothing.
void FinishView::DropFinishLight() {
  if (eng::SceneObject* light = FinishLight.Get()) eng::Destroy(light);
  FinishLight.Reset();
}

void FinishView::OnDestroyed() {
  DropFinishLight();
  WindowViewController::OnDestroyed();
}

void FinishView::ViewWillClose() {
  WindowViewController::ViewWillClose();
  DropFinishLight();
  if (UnlockProgressWidget* ladder = unlockProgressWidget.Get()) ladder->Unload();
  if (ProgressWidget* bar = AccuracyProgressWidget.Get()) bar->Unload();
  if (eng::SceneObject* title = TitleRect.Get()) {
    // Two kills because the entrance has two tweens: the fade is tagged with the title object,
    // while the scale works on its transform.
    eng::TweenEngine::Get().KillTarget(title);
    eng::TweenEngine::Get().KillTarget(&title->GetTransform());
  }
  if (hasShown) {
    Game().MovePlane(kPlaneDrop);
    hasShown = false;
  }
}

// Refuses a second payment or one without valid parameters, and then finish is not called. The
// flag is set before the step starts, so a quick second tap finds it.
void FinishView::OnGetReward(bool doubleReward, std::function<void()> finish) {
  if (isGetReward || !paramsValid_) return;
  isGetReward = true;
  eng::StepScheduler::Get().Start(this, RewardSteps(doubleReward, std::move(finish)));
}

// Pays, animates and then calls finish. Coins and the paid mark are written before the first wait,
// so the flight of coins is only show.
eng::Step FinishView::RewardSteps(bool doubleReward, std::function<void()> finish) {
  AudioMgr::Instance().PlayRewardBackHome();
  const auto& remote = Global::RemoteConfig();
  // With 100 coins and rate 3, the advert pays 300 and the plain button 100.
  const int amount = remote.finishRewardMoney * (doubleReward ? remote.adFinishRewardRate : 1);
  CoinsWidget* counter = coinsWidget.Get();
  if (counter) counter->Keep();
  auto& data = DataManager::Instance();
  data.SetCoins(data.Coins() + amount);
  // Stored with the coins: a quit during the flight must not let a replay pay again.
  data.SetFinishReward(metaId, true);
  if (counter) co_await counter->PlayCollectCoins(doubleReward ? AdCoinIcon.Get() : NormalCoinIcon.Get());
  // Fetched again, since the counter may have gone during the wait.
  if (CoinsWidget* c = coinsWidget.Get()) c->Sync();
  // A daily picture is captured, while an ordinary one unlocks its level.
  if (isCustom) Game().Capture(metaId);
  else data.UnlockLevel(metaId);
  co_await eng::WaitSeconds(kAfterRewardSeconds);
  if (finish) finish();
}

// isGetReward stays false while the advert runs; only the reward callback sets it, through
// OnGetReward.
void FinishView::OnAdBtnClicked() {
  if (isGetReward || leaving_ || replay) return;
  // The callbacks hold a reference instead of this, because the view may be destroyed before they
  // run; they look the component up again.
  eng::Ref<eng::SceneObject> self = &Object();
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayRewarded(
      isCustom ? REWARDED_PLACE::DailyDoubleReward : REWARDED_PLACE::DoubleReward, [self] {
        auto* view = self.Get() ? self->GetComponent<FinishView>() : nullptr;
        if (!view) return;
        view->OnGetReward(true, [self] {
          if (auto* v = self.Get() ? self->GetComponent<FinishView>() : nullptr) v->CloseCurrentGame(true);
        });
      });
}

// Also serves the normal reward button. A replay leaves at once, while a first finish is paid the
// single reward and leaves when that step ends.
void FinishView::OnHomeBtnClicked() {
  if (leaving_ || isGetReward) return;
  eng::ServiceRegistry::Get<IScreenAnalytics>().BackHome(metaId);
  if (replay) {
    CloseCurrentGame(false);
    return;
  }
  eng::Ref<eng::SceneObject> self = &Object();
  OnGetReward(false, [self] {
    if (auto* v = self.Get() ? self->GetComponent<FinishView>() : nullptr) v->CloseCurrentGame(true);
  });
}

void FinishView::OnBtnReplay() {
  if (isGetReward || leaving_) return;
  // The play screen restarts before the message goes out and this view closes; if it is not open,
  // the message is still sent.
  if (eng::SceneObject* play = WindowManagerV2::GetView(GameView::kName, kScreens)) {
    if (auto* view = play->GetComponent<GameView>()) view->RestartView();
  }
  eng::MessageBus::Get().Send("RestartGame");
  Close();
}

void FinishView::onCaptureClick() {
  // Without valid parameters there is no picture id to capture.
  if (paramsValid_) Game().Capture(metaId);
}

// leaving_ is not cleared again, so one instance leaves once, whichever button asks.
void FinishView::CloseCurrentGame(bool hasReward) {
  if (leaving_) return;
  leaving_ = true;
  eng::Ref<eng::SceneObject> self = &Object();
  // Copied now, because the view may no longer exist when the interstitial calls back.
  const std::string id = metaId;
  const bool daily = isCustom && paramsValid_;
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayInterstitial(
      INTERSTITIAL_PLACE::FinishPainting, [self, id, daily, hasReward] {
        // Run by CoroMgr, not by this view, since the step closes the view itself and still has
        // the mask and play screen to close.
        CoroMgr::Instance().StartCoro(LeaveSteps(self, id, daily, hasReward));
      });
}

// Static, with parameters by value: the step keeps its own copies and reaches the view only
// through self.
eng::Step FinishView::LeaveSteps(eng::Ref<eng::SceneObject> self, std::string id, bool daily, bool hasReward) {
  eng::Ref<eng::SceneObject> mask;
  if (hasReward) {
    mask = WindowManagerV2::ShowView("MaskView", {});
    if (auto* view = self.Get() ? self->GetComponent<FinishView>() : nullptr) {
      // Started without waiting, so the fade plays alongside the scroll under the mask.
      if (FadeAnimation* fade = view->FadeAnim.Get()) eng::StepScheduler::Get().Start(fade, fade->PlayFadeOut(true));
    }
  }
  eng::Ref<eng::SceneObject> play = WindowManagerV2::GetView(GameView::kName, kScreens);
  eng::SceneObject* home = WindowManagerV2::GetView(kHomeView, kScreens);
  // In the rewarded path RewardSteps has already captured the daily picture; without a reward it
  // happens here, before the play screen closes.
  if (!hasReward && daily) Game().Capture(id);
  IHomeScroll* scroll = home ? home->GetComponent<IHomeScroll>() : nullptr;
  if (scroll) {
    // A named step: g++ 12 destroys a co_await operand's temporary step twice.
    eng::Step scrolling = daily ? scroll->ScrollToCustomItem(id) : scroll->ScrollToItem(id);
    co_await scrolling;
  } else {
    ViewLog()->info("FinishView: no home screen open; the scroll to {} is skipped", id);
  }
  // The scroll may take several frames, so each reference is checked again. The screens close only
  // after it, which keeps them open until home has reached the picture.
  if (eng::SceneObject* v = self.Get()) WindowManagerV2::CloseView(v, kScreens);
  if (eng::SceneObject* m = mask.Get()) WindowManagerV2::CloseView(m, kScreens);
  if (eng::SceneObject* p = play.Get()) WindowManagerV2::CloseView(p, kScreens);
}
