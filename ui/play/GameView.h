#pragma once
// The play screen over the 3D board: the palette (one ColorToggle per colour of
// the group), back, tips, fill-all and iron-all, the themed bottom panel whose
// height makes room for the banner, and for daily pictures the place/remove
// switch, the preview, the done button, the six-step guide and the progress
// ring. It hears the board over the bus and calls the running game through
// IPlayScreenGame. Parameters: [isCustom, iconUrl, isCustomGuide], read only
// when all three are there with their types; else (false, none, false).
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "gameplay/board/PicutreContent.h"
#include "ui/adapters/ScrollViewNevigation.h"
#include "ui/play/ColorToggle.h"
#include "ui/play/RingProcess.h"
#include "ui/window/WindowViewController.h"

class GameView : public WindowViewController {
 public:
  static constexpr const char* kName = "GameView";
  static constexpr const char* kEntryTemplate = "Main/Prefab/View/ColorToggle.prefab";
  static constexpr float kBannerPanel = 550.0f;
  static constexpr float kPlainPanel = 450.0f;
  static constexpr float kSwitchAbovePanel = 135.0f;
  static constexpr int kGuideDone = 7;
  // The frame rate is recorded once per installation, over this much play.
  static constexpr const char* kRecordedFpsKey = "RecordedFPS";
  static constexpr float kFpsRecordSeconds = 7.0f;

  // Template references.
  eng::Ref<ScrollViewNevigation> ScrollRect;
  eng::Ref<eng::SceneObject> Rect;
  std::string entryTemplate = kEntryTemplate;
  eng::Ref<eng::CanvasGroup> BottomGroup;
  eng::Ref<eng::UiImage> BottomImage;
  eng::Ref<eng::SceneObject> adMask, normalPanel, customPanel, homeButton;
  eng::Ref<eng::UiImage> guidePreviewView;
  eng::Ref<eng::SceneObject> skipView, step1, step2, step3, step4, step5;
  eng::Ref<eng::UiImage> guideFinger;
  eng::Ref<eng::UiImage> previewImage, previewShowImage;
  eng::Ref<eng::SceneObject> previewView, previewShowView;
  eng::Ref<eng::SceneObject> customDoneButton, customDoneDefaultButton, clearModeTip;
  eng::Ref<eng::SceneObject> progressView;
  eng::Ref<eng::UiImage> ModeSwitchButton, GuideModeSwitchButton;
  eng::Ref<eng::SceneObject> gestureHint;
  eng::Ref<eng::UiText> TweezerScaleSliderText;

  // State.
  bool isCustom = false;
  std::string iconUrl;
  bool isCustomGuide = false;
  bool isEdit = true;
  std::shared_ptr<eng::Sprite> switchOn, switchOff, fingerUp, fingerDown;
  std::vector<ColorToggle*> colorToggles;
  std::vector<int> colorList;
  float showTime = 0.5f;
  float padScale = 1.0f;
  int guideStep = 0;
  bool showPreview = false;
  float recordTimee = 0.0f;
  int recordFrameCount = 0;

  ColorToggle* CurrentColorToggle() const { return currentColorToggle_.Get(); }
  float BottomPanelHeight() const;
  bool DoneActive() const;
  bool Leaving() const { return leaving_; }

  void ViewDidInit(const ViewParams& param) override;
  void ViewWillClose() override;
  bool InvokeHandler(const std::string& handler, const std::string& arg) override;

  // Buttons.
  void BtnBack();
  void onBtnTips();
  void OnBtnFillAll();
  void OnBtnIronAll();
  void onAdMaskClicked();
  void OnSkip();
  void onCustomPreviewClick();
  void onCustomPreviewClose();
  void onSwitchChange();
  void onCustomDoneClick();
  void OnTweezerScaleSlider(float value);
  // The finish screen's replay.
  void RestartView();
  void enableEditModel(bool value);
  void UpdateTheme();

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void Subscribe();
  void ApplyBanner(float height);
  void SetupDaily();
  void SetupGuide();
  void OnRefreshToggle(const std::vector<ProtobufData::PColor>& colors, const DedodiZavo::ColorTileRefs& tiles);
  void OnEntryChanged(ColorToggle* entry, bool on);
  void OnUpdateColorToggle(int colorIndex);
  void OnHideColorToggle(int colorIndex, bool isInit);
  void OnUpdateToggleProgress(int colorIndex, int count);
  void OnClearToggles();
  void OnShowCustomProgress();
  void OnHideCustomProgress();
  void OnGuideStep(int step);
  void OnNotifyCustomComplete(bool done);
  void FadePalette(float to, bool input);
  int PositionOf(int colorIndex) const;
  // Guide.
  void EnterStep(int step);
  void LeaveStep(int step);
  void FinishGuide();
  void FingerLoop(eng::SceneObject* target, const glm::vec2& offset, float beat);
  void KillStepAnimation();
  eng::Step StepThreeWait();

  eng::Ref<ColorToggle> currentColorToggle_;
  eng::Ref<eng::SceneObject> toggleGroupHolder_;
  eng::Sequence stepAnimation_;
  eng::Tween doneAnimation_;
  eng::Tween paletteFade_;
  bool subscribed_ = false;
  int bannerToken_ = 0;
  bool bannerSubscribed_ = false;
  bool ringShown_ = false;
  bool leaving_ = false;
  bool closed_ = false;
  bool fpsRecorded_ = true;
  eng::StepHandle stepWait_{};
};
