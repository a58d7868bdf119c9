#pragma once
// The finish screen over the finished board: the title, the daily rating, the
// unlock ladder's progress, the finish reward paid once (single, or doubled
// after a rewarded advert) with coins flying into the counter, and the way
// home (scrolled to the picture) or a replay of the same picture.
// Parameters: [metaId (a daily picture's slot id), mapSize, isFinished,
// isCustom, accuracy]; other parameters are logged, pay nothing and offer only Continue.
#include <functional>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiText.h"
#include "ui/animation/FadeAnimation.h"
#include "ui/widgets/CoinsWidget.h"
#include "ui/widgets/ProgressWidget.h"
#include "ui/widgets/UnlockProgressWidget.h"
#include "ui/window/WindowViewController.h"

class FinishView : public WindowViewController {
 public:
  static constexpr const char* kName = "FinishView";
  enum class Rating { Good, Great, Awesome, Perfect };
  static constexpr double kAfterRewardSeconds = 1.5;
  static constexpr float kPlaneDrop = 20.0f;
  // The light behind the flipped picture: along the camera's forward and up
  // axes from the flip root, sized by the board, tilted towards the camera.
  static constexpr float kLightForward = 4.0f;
  static constexpr float kLightUp = 1.0f;
  static constexpr float kLightScale = 0.38f;
  static constexpr float kLightTilt = 85.0f;

  eng::Ref<UnlockProgressWidget> unlockProgressWidget;
  eng::Ref<ProgressWidget> AccuracyProgressWidget;
  eng::Ref<FadeAnimation> FadeAnim;
  eng::Ref<eng::SceneObject> AdCoinIcon, NormalCoinIcon;
  eng::Ref<eng::SceneObject> VictoryParticle, TitleRect;
  eng::Ref<eng::SceneObject> GoodView, GreatView, AwesomeView, PerfectView;
  eng::Ref<CoinsWidget> coinsWidget;
  eng::Ref<eng::UiText> AdMoneyText, NormalMoneyText;
  eng::Ref<eng::SceneObject> AdBtn, NormalBtn, ContinueBtn;
  // A board-scene object: taken out of the canvas when the screen opens, destroyed with it.
  eng::Ref<eng::SceneObject> FinishLight;

  std::string metaId;
  int mapSize = 10;
  bool isFinished = false;
  bool isCustom = false;
  float accuracy = 1.0f;
  bool replay = false;
  bool hasShown = false;
  bool isGetReward = false;

  // The 0.3 and 0.6 marks in single precision, 0.99 in double.
  static Rating RatingOf(float accuracy);

  void ViewDidInit(const ViewParams& param) override;
  void ViewDidAppear(const WindowViewInfo* previousView) override;
  void ViewWillClose() override;
  bool InvokeHandler(const std::string& handler, const std::string& arg) override;

  void OnAdBtnClicked();
  void OnNormalBtnClicked() { OnHomeBtnClicked(); }
  void OnHomeBtnClicked();
  void OnBtnContinue() { CloseCurrentGame(false); }
  void OnBtnReplay();
  void onCaptureClick();
  void OnGetReward(bool doubleReward, std::function<void()> finish);
  void CloseCurrentGame(bool hasReward);
  void GoNextGame(bool hasReward) { CloseCurrentGame(hasReward); }
  bool Leaving() const { return leaving_; }
  bool ParamsValid() const { return paramsValid_; }

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnDestroyed() override;

 private:
  void PlaceFinishLight();
  void DropFinishLight();
  eng::Step RewardSteps(bool doubleReward, std::function<void()> finish);
  static eng::Step LeaveSteps(eng::Ref<eng::SceneObject> self, std::string metaId, bool isCustom, bool hasReward);

  bool paramsValid_ = false;
  bool leaving_ = false;
};
