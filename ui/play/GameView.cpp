/*
 * Drives the play screen: it builds the colour palette from bus messages, passes taps to the
 * running game, and walks a daily picture through its guide. ViewDidInit reads the parameters,
 * subscribes, loads the theme art and then sets up the daily controls and guide, in that order,
 * because each step uses what the one before it stored. The board then sends the tile list, and
 * colour choices go back as "SetCurrentColorIndex". guideStep decides which taps count while the
 * guide runs. ViewWillClose cuts the bus before it closes the game, and OnDestroyed releases what
 * is left.
 */
#include "ui/play/GameView.h"

#include <algorithm>

#include "core/audio/AudioMgr.h"
#include "core/config/Global.h"
#include "core/resources/ResourcesManager.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Clock.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"
#include "engine/step/Step.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScreenToRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/data/GameAssetRecord.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "ui/animation/TransitionUtil.h"
#include "ui/play/IPlayScreenGame.h"
#include "ui/ports/IScreenAnalytics.h"
#include "ui/window/WindowManagerV2.h"

namespace {

constexpr const char* kArtDir = "Main/Texture/UI/Common/GameView/";
constexpr float kPaletteFade = 0.25f;
// The tweezer is put on kGuideLayer while a guide step or the open preview is showing, and goes
// back to kPlayLayer when that ends.
constexpr int kGuideLayer = 0;
constexpr int kPlayLayer = 2;

IPlayScreenGame& Game() { return eng::ServiceRegistry::Get<IPlayScreenGame>(); }
IScreenAnalytics& Analytics() { return eng::ServiceRegistry::Get<IScreenAnalytics>(); }

std::shared_ptr<eng::Sprite> Art(const std::string& file) { return eng::UiSprites::Find(kArtDir + file, "GameView"); }

// A reference that is unset or whose object is gone is skipped, so callers can pass template
// references without checking them.
void Show(const eng::Ref<eng::SceneObject>& ref, bool on) {
  if (eng::SceneObject* o = ref.Get()) o->SetActive(on);
}
template <class T>
void ShowOf(const eng::Ref<T>& ref, bool on) {
  if (T* c = ref.Get()) c->Object().SetActive(on);
}

// Moves a rect so that its pivot lies at a local point of its parent.
void PlaceAt(eng::UiRect& rect, const glm::vec2& parentLocal) {
  // Only the difference is added, so anchors and pivot stay as the template set them. With the
  // pivot at (10, 20) and a target of (50, 0), the anchored position moves by (40, -20).
  rect.SetAnchoredPosition(rect.AnchoredPosition() + (parentLocal - rect.LocalPivotPosition()));
}

}  // namespace

void GameView::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("ScrollRect", ScrollRect);
  f.NodeRef("Rect", Rect);
  f.Read("entryTemplate", entryTemplate);
  f.ComponentRef("BottomGroup", BottomGroup);
  f.ComponentRef("BottomImage", BottomImage);
  f.NodeRef("adMask", adMask);
  f.NodeRef("normalPanel", normalPanel);
  f.NodeRef("customPanel", customPanel);
  f.NodeRef("homeButton", homeButton);
  f.ComponentRef("guidePreviewView", guidePreviewView);
  f.NodeRef("skipView", skipView);
  f.NodeRef("step1", step1);
  f.NodeRef("step2", step2);
  f.NodeRef("step3", step3);
  f.NodeRef("step4", step4);
  f.NodeRef("step5", step5);
  f.ComponentRef("guideFinger", guideFinger);
  f.ComponentRef("previewImage", previewImage);
  f.NodeRef("previewView", previewView);
  f.ComponentRef("previewShowImage", previewShowImage);
  f.NodeRef("previewShowView", previewShowView);
  f.NodeRef("customDoneButton", customDoneButton);
  f.NodeRef("customDoneDefaultButton", customDoneDefaultButton);
  f.NodeRef("clearModeTip", clearModeTip);
  f.NodeRef("progressView", progressView);
  f.ComponentRef("ModeSwitchButton", ModeSwitchButton);
  f.ComponentRef("GuideModeSwitchButton", GuideModeSwitchButton);
  f.NodeRef("gestureHint", gestureHint);
  f.ComponentRef("TweezerScaleSliderText", TweezerScaleSliderText);
}

bool GameView::InvokeHandler(const std::string& handler, const std::string& arg) {
  using Fn = void (GameView::*)();
  // Names are matched exactly, and the argument is dropped because these handlers take none.
  // Anything not in the table goes on to the base class with its argument.
  static const std::pair<const char*, Fn> kHandlers[] = {
      {"BtnBack", &GameView::BtnBack},
      {"onBtnTips", &GameView::onBtnTips},
      {"OnBtnFillAll", &GameView::OnBtnFillAll},
      {"OnBtnIronAll", &GameView::OnBtnIronAll},
      {"onAdMaskClicked", &GameView::onAdMaskClicked},
      {"OnSkip", &GameView::OnSkip},
      {"onCustomPreviewClick", &GameView::onCustomPreviewClick},
      {"onCustomPreviewClose", &GameView::onCustomPreviewClose},
      {"onSwitchChange", &GameView::onSwitchChange},
      {"onCustomDoneClick", &GameView::onCustomDoneClick},
  };
  for (const auto& [name, fn] : kHandlers) {
    if (handler == name) {
      (this->*fn)();
      return true;
    }
  }
  return WindowViewController::InvokeHandler(handler, arg);
}

void GameView::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  // The pointer form of any_cast gives null on a wrong type instead of throwing. The three values
  // are copied together or not at all, so a bad list leaves the field defaults in place.
  if (param.size() >= 3) {
    const bool* custom = std::any_cast<bool>(&param[0]);
    const std::string* url = std::any_cast<std::string>(&param[1]);
    const bool* guide = std::any_cast<bool>(&param[2]);
    if (custom && url && guide) {
      isCustom = *custom;
      iconUrl = *url;
      isCustomGuide = *guide;
    } else {
      ViewLog()->warn("GameView: parameters of the wrong kinds; playing as a gallery picture");
    }
  } else if (!param.empty()) {
    ViewLog()->warn("GameView: {} parameters instead of 3; playing as a gallery picture", param.size());
  }
  const glm::ivec2 screen = eng::RenderSystem::Get().ScreenSize();
  // Screens that are not very tall for their width get a panel 8% higher. At 1536 x 2048 the ratio
  // is 1.33, so the scale is 1.08 and the plain panel is 486 high; at 1080 x 1920 it is 1.78 and
  // the panel stays at 450.
  padScale = (screen.x > 0 && static_cast<float>(screen.y) / static_cast<float>(screen.x) < 1.4f) ? 1.08f : 1.0f;
  colorToggles.clear();
  colorList.clear();
  Subscribe();
  if (eng::CanvasGroup* group = BottomGroup.Get()) {
    group->SetBlocksHits(false);
    group->SetInteractable(false);
    group->SetAlpha(0.0f);
  }
  Show(gestureHint, !isCustom && !DataManager::Instance().isShowGesture());
  Show(progressView, false);
  Show(adMask, false);
  Show(previewShowView, false);
  auto& ads = eng::ServiceRegistry::Get<IAdsPlayController>();
  // The callback holds this view's raw pointer, so the token has to be given back in OnDestroyed.
  // It raises the panel when the banner arrives after the layout below was made.
  bannerToken_ = ads.SubscribeBannerLoaded([this] {
    if (Global::IsBottomBannerValid()) ApplyBanner(padScale * kBannerPanel);
  });
  bannerSubscribed_ = true;
  if (Global::IsBottomBannerValid()) ads.ShowBanner();
  ApplyBanner(BottomPanelHeight());
  // This has to come before SetupDaily, which calls enableEditModel and so needs switchOn and
  // switchOff already loaded.
  UpdateTheme();
  SetupDaily();
  recordTimee = 0.0f;
  recordFrameCount = 0;
  // The field starts as true, so OnUpdate counts nothing until the stored flag has been read here.
  fpsRecorded_ = LocalSetting::GetBool(kRecordedFpsKey, false);
}

void GameView::OnUpdate() {
  // Counted once per frame: the frames the player saw over the first seconds of play.
  if (fpsRecorded_) return;
  // Unscaled time is used so that a slowed or paused game clock does not distort the rate. The
  // result is cut to a whole number: 415 frames in 7.01 seconds give 59.
  recordTimee += static_cast<float>(eng::Clock::Get().UnscaledDeltaTime());
  ++recordFrameCount;
  if (recordTimee < kFpsRecordSeconds) return;
  fpsRecorded_ = true;
  Analytics().RecordFPS(static_cast<int>(static_cast<float>(recordFrameCount) / recordTimee));
  LocalSetting::SetBool(kRecordedFpsKey, true);
}

// A banner must be both permitted and loaded before room is made for it, so the panel stays at the
// plain height while one is still loading.
float GameView::BottomPanelHeight() const {
  const bool banner = Global::IsBottomBannerValid() && Global::IsBannerLoaded();
  return padScale * (banner ? kBannerPanel : kPlainPanel);
}

// Takes a height already multiplied by padScale. The panel is the parent of BottomImage and takes
// its width from the image. The mode switch and the first children of step3 and step5 are moved to
// the same height, so the guide stays level with the real switch: 450 puts them at 585, and 550 at
// 685.
void GameView::ApplyBanner(float h) {
  eng::UiImage* image = BottomImage.Get();
  eng::SceneObject* panel = image ? image->Object().Parent() : nullptr;
  if (auto* rect = panel ? panel->GetComponent<eng::UiRect>() : nullptr) {
    const float width = image->Rect() ? image->Rect()->SizeDelta().x : rect->SizeDelta().x;
    rect->SetSizeDelta({width, h});
  }
  auto lift = [h](eng::SceneObject* o) {
    if (auto* r = o ? o->GetComponent<eng::UiRect>() : nullptr) r->SetAnchoredPosition({r->AnchoredPosition().x, h + kSwitchAbovePanel});
  };
  if (eng::UiImage* sw = ModeSwitchButton.Get()) lift(sw->Object().Parent());
  if (eng::SceneObject* s = step3.Get()) lift(s->Child(0));
  if (eng::SceneObject* s = step5.Get()) lift(s->Child(0));
}

void GameView::Subscribe() {
  // A second call would register every handler twice. All of them are registered with this as
  // owner, which lets UnsubscribeOwner drop them in one call.
  if (subscribed_) return;
  subscribed_ = true;
  auto& bus = eng::MessageBus::Get();
  bus.Subscribe<std::vector<ProtobufData::PColor>, DedodiZavo::ColorTileRefs>(
      "RefreshToggle",
      [this](const std::vector<ProtobufData::PColor>& c, const DedodiZavo::ColorTileRefs& t) { OnRefreshToggle(c, t); },
      this);
  bus.Subscribe<int>("UpdateColorToggle", [this](int c) { OnUpdateColorToggle(c); }, this);
  bus.Subscribe<int, bool>("HideColorToggle", [this](int c, bool init) { OnHideColorToggle(c, init); }, this);
  bus.Subscribe<int, int>("UpdateToggleProgress", [this](int c, int n) { OnUpdateToggleProgress(c, n); }, this);
  bus.Subscribe<>("ClearToggles", [this] { OnClearToggles(); }, this);
  bus.Subscribe<>("UpdateTheme", [this] { UpdateTheme(); }, this);
  bus.Subscribe<>("RefreshGesture", [this] { Show(gestureHint, false); }, this);
  bus.Subscribe<>("ShowCustomProgress", [this] { OnShowCustomProgress(); }, this);
  bus.Subscribe<>("hideCustomProgress", [this] { OnHideCustomProgress(); }, this);
  bus.Subscribe<int>("GuideStep", [this](int s) { OnGuideStep(s); }, this);
  bus.Subscribe<bool>("NotifyCustomComplete", [this](bool done) { OnNotifyCustomComplete(done); }, this);
  bus.Subscribe<int>("ShowPathSelect", [this](int) {
    FadePalette(0.0f, false);
    eng::MessageBus::Get().Send<bool>("PlayOver", true);
  }, this);
}

void GameView::UpdateTheme() {
  static const char* kFiles[][3] = {{"bg_options_default.jpg", "switchOn_001.png", "switchOff_001.png"},
                                    {"bg_options_wood.jpg", "switchOn_002.png", "switchOff_002.png"},
                                    {"bg_options_beach.jpg", "switchOn_003.png", "switchOff_003.png"},
                                    {"bg_options_pink.jpg", "switchOn_004.png", "switchOff_004.png"}};
  const int theme = DataManager::Instance().CurrentThemeId();
  // An unknown theme keeps the art loaded before. A new switch sprite is only stored here; the
  // button shows it at the next enableEditModel.
  if (theme < 0 || theme > 3) return;
  if (eng::UiImage* bottom = BottomImage.Get()) {
    if (auto sprite = Art(kFiles[theme][0])) bottom->SetSprite(sprite);
  }
  switchOn = Art(kFiles[theme][1]);
  switchOff = Art(kFiles[theme][2]);
}

// ---- palette ----

void GameView::FadePalette(float to, bool input) {
  eng::CanvasGroup* group = BottomGroup.Get();
  if (!group) return;
  // Input changes at once while the alpha takes showTime * 0.5, which is 0.25 seconds by default.
  // A palette that is fading out therefore takes no more taps.
  group->SetBlocksHits(input);
  group->SetInteractable(input);
  // The previous fade must stop first, or two tweens would write the same alpha in opposite
  // directions.
  paletteFade_.Kill();
  eng::Ref<eng::CanvasGroup> ref = group;
  paletteFade_ = eng::Tweens::Fade([ref] { return ref.Get() ? ref->Alpha() : 0.0f; },
                                   [ref](float a) {
                                     if (eng::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
                                   },
                                   to, showTime * 0.5f)
                     .SetTarget(group)
                     .SetLink(this);
}

// colorList and colorToggles run in parallel, so the position found here indexes both. With
// colorList {4, 0, 7}, colour 0 gives 1 and colour 5 gives -1.
int GameView::PositionOf(int colorIndex) const {
  auto it = std::find(colorList.begin(), colorList.end(), colorIndex);
  return it == colorList.end() ? -1 : static_cast<int>(it - colorList.begin());
}

void GameView::OnRefreshToggle(const std::vector<ProtobufData::PColor>& colors,
                               const DedodiZavo::ColorTileRefs& tiles) {
  // Clearing empties colorToggles but leaves colorList, which is why the list is cleared
  // separately below and why callers of PositionOf also check the result against the size of
  // colorToggles.
  OnClearToggles();
  colorList.clear();
  // The guide keeps the palette out of reach until it ends.
  if (!isCustomGuide) FadePalette(1.0f, true);
  eng::SceneObject* content = Rect.Get();
  if (!content) return;
  auto* holder = eng::SceneObject::Create("ToggleGroup", content);
  holder->SetActive(false);  // not drawn: only the group lives on it
  auto* group = holder->AddComponent<eng::ToggleGroup>();
  toggleGroupHolder_ = holder;
  auto asset = ResourcesManager::Load(entryTemplate, eng::AssetKind::Template);
  if (!asset) {
    ViewLog()->error("GameView: the palette entry {} did not load", entryTemplate);
    return;
  }
  for (const auto& [colorIndex, list] : tiles) {
    colorList.push_back(colorIndex);
    eng::SceneObject* obj = ResourcesManager::Instantiate(asset, content);
    ColorToggle* entry = obj ? obj->GetComponent<ColorToggle>() : nullptr;
    if (!entry) {
      ViewLog()->error("GameView: {} has no ColorToggle", entryTemplate);
      if (obj) eng::Destroy(obj);
      // The colour was added before its entry existed, so it is taken out again on failure;
      // otherwise every later entry would sit one place away from its colour.
      colorList.pop_back();
      continue;
    }
    obj->SetName("ColorToggle" + std::to_string(colorIndex));
    // A tile group whose index lies outside the palette still gets an entry, with a default
    // colour.
    const ProtobufData::PColor color =
        (colorIndex >= 0 && static_cast<size_t>(colorIndex) < colors.size()) ? colors[colorIndex] : ProtobufData::PColor();
    entry->SetData(color, colorIndex, static_cast<int>(list.size()));
    if (isCustom) entry->showProgress();
    if (eng::Toggle* toggle = entry->Toggle.Get()) {
      // The toggle is reset silently before its listener is attached, so building the palette does
      // not count as a choice of colour.
      toggle->SetIsOnWithoutNotify(false);
      toggle->SetGroup(group);
      // The listener holds a checked reference, because an entry can be destroyed while its toggle
      // still has a change to report.
      eng::Ref<ColorToggle> ref = entry;
      toggle->AddOnValueChanged([this, ref](bool on) {
        if (ColorToggle* e = ref.Get()) OnEntryChanged(e, on);
      });
    }
    colorToggles.push_back(entry);
    // A colour with no tiles is hidden but keeps its place in both lists, so positions stay the
    // same.
    if (list.empty()) obj->SetActive(false);
  }
  // Play starts on colour index 0, not on the first entry; when the group has no colour 0, nothing
  // is selected.
  OnUpdateColorToggle(0);
}

// Runs for the entry switched off as well as the one switched on. In a daily picture, either
// change returns to placing mode, so picking a colour also ends removing.
void GameView::OnEntryChanged(ColorToggle* entry, bool on) {
  if (isCustom) enableEditModel(true);
  if (!on) {
    entry->MoveDown();
    return;
  }
  // One "StopTips" per change of colour: the entry switched off says nothing.
  eng::MessageBus::Get().Send("StopTips");
  currentColorToggle_ = entry;
  entry->MoveUp();
  eng::MessageBus::Get().Send<int>("SetCurrentColorIndex", entry->colorIndex);
}

void GameView::OnUpdateColorToggle(int colorIndex) {
  const int i = PositionOf(colorIndex);
  if (i < 0 || static_cast<size_t>(i) >= colorToggles.size()) return;
  ColorToggle* entry = colorToggles[i];
  if (eng::Toggle* toggle = entry->Toggle.Get()) toggle->SetIsOn(true);
  // The entry is recorded and raised here as well as in OnEntryChanged, so the result does not
  // depend on the toggle reporting a change, for instance when it was already on.
  currentColorToggle_ = entry;
  entry->MoveUp();
  glm::vec2 offset(0.0f);
  if (ScrollViewNevigation* nav = ScrollRect.Get()) offset = nav->NavigateItem(entry->Object().GetComponent<eng::UiRect>());
  // The tweezer gets the palette position, not the colour index, with the offset from the scroll;
  // the offset stays zero when there is no scroll view.
  Game().TweezerSelect(i, offset);
}

void GameView::OnHideColorToggle(int colorIndex, bool isInit) {
  const int i = PositionOf(colorIndex);
  if (i < 0 || static_cast<size_t>(i) >= colorToggles.size()) return;
  ColorToggle* entry = colorToggles[i];
  // Only the selected colour is masked and switched off; a message about another colour is
  // ignored. With isInit set the same happens without the sound.
  if (entry != currentColorToggle_.Get()) return;
  entry->ShowMask();
  if (eng::Toggle* toggle = entry->Toggle.Get()) toggle->SetIsOn(false);
  if (!isInit) AudioMgr::Instance().PlayFillColor();
}

void GameView::OnUpdateToggleProgress(int colorIndex, int count) {
  const int i = PositionOf(colorIndex);
  if (i >= 0 && static_cast<size_t>(i) < colorToggles.size()) colorToggles[i]->UpdateProgress(count);
  // The done state covers the whole palette, so it is worked out again even when the colour has no
  // entry. Exactly one of the two buttons is shown.
  const bool active = DoneActive();
  Show(customDoneButton, active);
  Show(customDoneDefaultButton, !active);
}

// More than half of the beads must be placed. With a total of 200, 100 used gives 0.5 and is not
// enough, while 101 is. A total of zero returns false before the division.
bool GameView::DoneActive() const {
  int used = 0, total = 0;
  for (const ColorToggle* entry : colorToggles) {
    used += entry->usedCount;
    total += entry->totalCount;
  }
  return total > 0 && static_cast<double>(used) / static_cast<double>(total) > 0.5;
}

void GameView::OnClearToggles() {
  FadePalette(0.0f, false);
  // The holder is itself a child of the content, so it is destroyed at once and the loop below
  // meets only the entries.
  if (eng::SceneObject* holder = toggleGroupHolder_.Get()) eng::DestroyImmediate(holder);
  toggleGroupHolder_ = nullptr;
  if (eng::SceneObject* content = Rect.Get()) {
    // Counting down is needed because detaching a child shortens the list being walked.
    for (size_t i = content->ChildCount(); i-- > 0;) {
      eng::SceneObject* child = content->Child(i);
      // Out of the layout now, gone at the end of the frame (a tap may be running in it).
      child->SetActive(false);
      child->SetParent(nullptr, false);
      eng::Destroy(child);
    }
  }
  // These are raw pointers to entries that are about to be destroyed, so they must not outlive
  // this call.
  colorToggles.clear();
  currentColorToggle_ = nullptr;
}

void GameView::RestartView() {
  if (eng::CanvasGroup* group = BottomGroup.Get()) {
    // The palette is hidden at once here, without a fade, so a running fade has to stop or it
    // would write its own alpha over the zero.
    paletteFade_.Kill();
    group->SetBlocksHits(false);
    group->SetInteractable(false);
    group->SetAlpha(0.0f);
  }
}

// ---- daily controls ----

void GameView::SetupDaily() {
  Show(customPanel, isCustom);
  Show(normalPanel, !isCustom);
  Show(customDoneButton, false);
  Show(customDoneDefaultButton, isCustom);
  Show(clearModeTip, false);
  if (eng::UiImage* sw = ModeSwitchButton.Get(); sw && sw->Object().Parent()) sw->Object().Parent()->SetActive(isCustom);
  if (isCustom) {
    auto sprite = [this](eng::Ref<eng::UiImage> image) {
      if (!image.Get() || iconUrl.empty()) return;
      if (auto s = GameAssetRecord::GetAssetIconSpriteByURL(iconUrl)) image->SetSprite(s);
    };
    sprite(previewImage);
    sprite(previewShowImage);
    sprite(guidePreviewView);
    // Gives the game, the tweezer and the switch picture the same starting mode, which is placing.
    enableEditModel(true);
  }
  fingerUp = Art("finger_default.png");
  fingerDown = Art("finger_click.png");
  SetupGuide();
}

// Keeps four things in step: isEdit, the game, the tweezer and the switch sprite. The tip appears
// only on entering remove mode and is switched off after its fade. A missing sprite leaves the
// button as it was.
void GameView::enableEditModel(bool value) {
  isEdit = value;
  Game().SetEditMode(value);
  if (eng::SceneObject* tip = clearModeTip.Get()) {
    if (value) {
      tip->SetActive(false);
    } else {
      tip->SetActive(true);
      eng::Ref<eng::SceneObject> ref = tip;
      TransitionUtil::FadeOut(tip, 1.0f, 1.0f, [ref] {
        if (eng::SceneObject* t = ref.Get()) t->SetActive(false);
      });
    }
  }
  const auto& sprite = value ? switchOn : switchOff;
  if (eng::UiImage* sw = ModeSwitchButton.Get(); sw && sprite) sw->SetSprite(sprite);
  // The guide's copy of the switch follows the real one only while the guide runs; FinishGuide
  // clears isCustomGuide.
  if (eng::UiImage* sw = GuideModeSwitchButton.Get(); sw && sprite && isCustomGuide) sw->SetSprite(sprite);
  Game().TweezerEditMode(value);
}

// The guide decides what a tap means. Steps 1 and 3 ignore it, step 4 forces removing and moves
// on, and step 6 forces placing and ends the guide. At any other value the mode simply flips.
void GameView::onSwitchChange() {
  if (guideStep == 1 || guideStep == 3) return;
  if (guideStep == 4) {
    enableEditModel(false);
    LeaveStep(4);
    return;
  }
  if (guideStep == 6) {
    enableEditModel(true);
    LeaveStep(6);
    return;
  }
  enableEditModel(!isEdit);
  // isEdit has already been flipped here, so false means that this tap chose removing.
  if (!isEdit) Analytics().DailyClickDelete();
}

void GameView::onCustomPreviewClick() {
  if (guideStep == 1 || guideStep == 3 || guideStep == 4 || guideStep == 5) return;
  // Leaving the step comes first because it puts the tweezer on kPlayLayer; done later, it would
  // undo the kGuideLayer set below for the open preview.
  if (guideStep == 2) LeaveStep(2);
  const auto& sw = Global::RemoteConfig();
  // Remote configuration picks one of three behaviours: a preview panel, a highlight that each tap
  // turns on or off, or a highlight that is only ever requested.
  if (!sw.showPreviewHighlight) {
    Show(previewShowView, true);
    Game().TweezerLayer(kGuideLayer);
  } else if (sw.switchPreviewHighlightOn) {
    showPreview = !showPreview;
    if (showPreview) Game().ShowCustomPreview();
    else Game().HideCustomPreview();
  } else {
    Game().ShowCustomPreview();
  }
  Analytics().DailyClickTips();
}

void GameView::onCustomPreviewClose() {
  Show(previewShowView, false);
  Game().TweezerLayer(kPlayLayer);
}

void GameView::OnNotifyCustomComplete(bool done) {
  if (!isCustom) return;
  // Any earlier pulse stops first, also when done is false. The scale then goes back to 1, since a
  // pulse stopped halfway leaves the button slightly enlarged. One beat is 0.3 seconds up to 1.1
  // and 0.3 back.
  doneAnimation_.Kill();
  eng::SceneObject* button = customDoneButton.Get();
  if (!done || !button) return;
  button->GetTransform().SetLocalScale(glm::vec3(1.0f));
  auto seq = eng::Tweens::NewSequence();
  seq.Append(eng::Tweens::Scale(button->GetTransform(), 1.1f, 0.3f).SetEase(eng::Ease::Linear));
  seq.Append(eng::Tweens::Scale(button->GetTransform(), 1.0f, 0.3f).SetEase(eng::Ease::Linear));
  seq.SetLoops(-1);
  seq.SetLink(button);
  doneAnimation_ = seq;
}

void GameView::onCustomDoneClick() {
  Game().CustomFinish();
  OnClearToggles();
  if (eng::UiImage* sw = ModeSwitchButton.Get(); sw && sw->Object().Parent()) sw->Object().Parent()->SetActive(false);
  Show(clearModeTip, false);
  Show(customDoneButton, false);
  Show(previewView, false);
  if (Global::RemoteConfig().showPreviewHighlight) eng::MessageBus::Get().Send("hideCustomPreview");
}

// ---- progress ring ----

void GameView::OnShowCustomProgress() {
  eng::SceneObject* ring = progressView.Get();
  if (!ring) return;
  glm::vec2 screen;
  // The ring is placed 80 screen units right of and above the tweezer. When the point cannot be
  // found or converted, it appears where it last stood.
  if (Game().TweezerScreenPoint(screen)) {
    auto* rect = ring->GetComponent<eng::UiRect>();
    auto* parent = ring->Parent() ? ring->Parent()->GetComponent<eng::UiRect>() : nullptr;
    glm::vec2 local;
    if (rect && parent && eng::ScreenToRectLocal(*parent, screen + glm::vec2(80.0f, 80.0f), local)) PlaceAt(*rect, local);
  }
  // A fade-out from the previous showing may still be running and would pull the alpha down again
  // after it is set to 1.
  eng::TweenEngine::Get().KillTarget(ring->GetComponent<eng::CanvasGroup>());
  if (auto* group = ring->GetComponent<eng::CanvasGroup>()) group->SetAlpha(1.0f);
  ring->SetActive(true);
  ringShown_ = true;
  if (auto* process = ring->GetComponent<RingProcess>()) process->StartAuto();
  KillStepAnimation();
}

void GameView::OnHideCustomProgress() {
  eng::SceneObject* ring = progressView.Get();
  // Already fading or hidden: the tweezer's own notice changes nothing.
  if (!ring || !ringShown_) return;
  ringShown_ = false;
  eng::Ref<eng::SceneObject> ref = ring;
  TransitionUtil::FadeOut(ring, 0.2f, [ref] {
    if (eng::SceneObject* r = ref.Get()) r->SetActive(false);
  });
}

// ---- guide ----

void GameView::SetupGuide() {
  if (!isCustomGuide) {
    for (auto* s : {&step1, &step2, &step3, &step4, &step5}) Show(*s, false);
    ShowOf(guideFinger, false);
    Show(skipView, false);
    return;
  }
  Show(homeButton, false);
  // The palette stays hidden and without input through all the steps; OnRefreshToggle respects
  // this by checking isCustomGuide, and FinishGuide brings the palette back.
  if (eng::CanvasGroup* group = BottomGroup.Get()) {
    group->SetAlpha(0.0f);
    group->SetBlocksHits(false);
    group->SetInteractable(false);
  }
  Show(skipView, true);
  for (auto* s : {&step1, &step2, &step3, &step4, &step5}) Show(*s, false);
  EnterStep(1);
}

void GameView::KillStepAnimation() {
  stepAnimation_.Kill();
  ShowOf(guideFinger, false);
}

void GameView::FingerLoop(eng::SceneObject* target, const glm::vec2& offset, float beat) {
  KillStepAnimation();
  eng::UiImage* finger = guideFinger.Get();
  if (!finger || !target) return;
  auto* fingerRect = finger->Object().GetComponent<eng::UiRect>();
  auto* parent = finger->Object().Parent() ? finger->Object().Parent()->GetComponent<eng::UiRect>() : nullptr;
  auto* targetRect = target->GetComponent<eng::UiRect>();
  if (fingerRect && parent && targetRect) {
    const auto corners = targetRect->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (0, 0) and (100, 40)
    // give (50, 20). The offset is added afterwards, in the local units of the finger's parent.
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    PlaceAt(*fingerRect, parent->WorldToLocal(centre) + offset);
  }
  finger->Object().SetActive(true);
  eng::Ref<eng::UiImage> ref = finger;
  auto sprite = [this, ref](bool down) {
    return [this, ref, down] {
      if (eng::UiImage* f = ref.Get(); f && (down ? fingerDown : fingerUp)) f->SetSprite(down ? fingerDown : fingerUp);
    };
  };
  auto seq = eng::Tweens::NewSequence();
  // One round shows the raised finger after one beat and the pressed finger after two. At 0.25 the
  // whole tap takes half a second and repeats until KillStepAnimation.
  seq.AppendInterval(beat).AppendCallback(sprite(false)).AppendInterval(beat).AppendCallback(sprite(true));
  seq.SetLoops(-1);
  seq.SetLink(&finger->Object());
  stepAnimation_ = seq;
}

void GameView::EnterStep(int step) {
  // Step numbers and nodes part after 2: step 3 is only a pause, so steps 4, 5 and 6 show step3,
  // step4 and step5.
  guideStep = step;
  switch (step) {
    case 1: {
      Show(step1, true);
      // The first guide cell, when the board knows it.
      eng::UiImage* finger = guideFinger.Get();
      const auto cells = Game().GuidePositions();
      glm::vec2 screen;
      if (finger && !cells.empty() && Game().BoardToScreen(cells[0], screen)) {
        auto* fingerRect = finger->Object().GetComponent<eng::UiRect>();
        auto* parent = finger->Object().Parent() ? finger->Object().Parent()->GetComponent<eng::UiRect>() : nullptr;
        glm::vec2 local;
        if (fingerRect && parent && eng::ScreenToRectLocal(*parent, screen, local)) PlaceAt(*fingerRect, local);
        finger->Object().SetActive(true);
      }
      break;
    }
    case 2:
      Show(step2, true);
      FingerLoop(previewView.Get(), {60.0f, -60.0f}, 0.25f);
      Game().TweezerLayer(kGuideLayer);
      break;
    case 3:
      stepWait_ = eng::StepScheduler::Get().Start(this, StepThreeWait());
      break;
    case 4:
      Show(step3, true);
      Game().TweezerLayer(kGuideLayer);
      // The target is the second child of the step's first child, so the finger depends on the
      // order of nodes in the template; step 6 reads step5 the same way.
      if (eng::SceneObject* s = step3.Get(); s && s->Child(0)) FingerLoop(s->Child(0)->Child(1), {60.0f, -30.0f}, 0.25f);
      break;
    case 5:
      Show(step4, true);
      Game().ShowGuideRemoveTip();
      break;
    case 6:
      Show(step5, true);
      Game().TweezerLayer(kGuideLayer);
      if (eng::SceneObject* s = step5.Get(); s && s->Child(0)) FingerLoop(s->Child(0)->Child(1), {12.0f, -30.0f}, 0.25f);
      break;
    default:
      break;
  }
}

eng::Step GameView::StepThreeWait() {
  co_await eng::WaitSeconds(1.0);
  // The step is checked again because a second has passed and the guide may have moved on
  // meanwhile.
  if (guideStep == 3) EnterStep(4);
}

void GameView::LeaveStep(int step) {
  // A late or repeated request for a step that is no longer current does nothing, so no step is
  // reported or left twice. The path is 1, 2, 3, 4, 5, 6, where 3 ends by its timer. Because of
  // that pause, leaving step 4 is reported as 3, step 5 as 4 and step 6 as 5.
  if (step != guideStep) return;
  switch (step) {
    case 1:
      Analytics().DailyGuideStep(1);
      Show(step1, false);
      KillStepAnimation();
      EnterStep(2);
      break;
    case 2:
      Analytics().DailyGuideStep(2);
      Game().TweezerLayer(kPlayLayer);
      KillStepAnimation();
      Show(step2, false);
      EnterStep(3);
      break;
    case 4:
      KillStepAnimation();
      Show(step3, false);
      Analytics().DailyGuideStep(3);
      Game().TweezerLayer(kPlayLayer);
      EnterStep(5);
      break;
    case 5:
      Show(step4, false);
      Analytics().DailyGuideStep(4);
      EnterStep(6);
      break;
    case 6:
      KillStepAnimation();
      Show(step5, false);
      Game().TweezerLayer(kPlayLayer);
      Analytics().DailyGuideStep(5);
      FinishGuide();
      break;
    default:
      break;
  }
}

void GameView::FinishGuide() {
  // The value 7 matches none of the step checks, so the switch and the preview work freely from
  // here on.
  guideStep = kGuideDone;
  isCustomGuide = false;
  Show(homeButton, true);
  if (eng::CanvasGroup* group = BottomGroup.Get()) {
    group->SetAlpha(1.0f);
    group->SetBlocksHits(true);
    group->SetInteractable(true);
  }
  Show(skipView, false);
  for (auto* s : {&step1, &step2, &step3, &step4, &step5}) Show(*s, false);
  KillStepAnimation();
}

// The message names the step to go to, so 2 ends step 1 and 6 ends step 5. Other numbers are
// ignored.
void GameView::OnGuideStep(int step) {
  // Each counts only from the step before it.
  if (step == 2 && guideStep == 1) LeaveStep(1);
  else if (step == 6 && guideStep == 5) LeaveStep(5);
}

void GameView::OnSkip() {
  if (guideStep != 1) return;
  // The game locates the guide nodes before the step is left, while step 1 is still current.
  Game().AutoLocateGuideNodes();
  LeaveStep(1);
}

// ---- buttons ----

void GameView::BtnBack() {
  if (leaving_ || !DataManager::TempGameData.CanBackFromGame) return;
  // Set once and not cleared, so further taps while the interstitial runs neither report nor close
  // again.
  leaving_ = true;
  auto& data = DataManager::Instance();
  const std::string metaId = Game().PlayId();
  const float seconds = static_cast<float>(eng::Clock::Get().Time()) - data.startPaintTime();
  if (data.HasGetFinishReward(metaId)) {
    Analytics().ReplayBack(metaId, seconds);
  } else {
    Analytics().ClickBack(metaId, seconds, Game().IsIroning() ? "iron" : "beads");
  }
  // The interstitial may finish after this screen is gone, so the callback keeps a checked
  // reference to the object and not the view's pointer.
  eng::Ref<eng::SceneObject> self = &Object();
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayInterstitial(INTERSTITIAL_PLACE::FinishPainting, [self] {
    if (!self.Get()) return;
    // The home screen refreshes its cells when it is uncovered.
    WindowManagerV2::CloseView(self.Get(), WindowManagerV2::NormalWindowDistance);
  });
}

void GameView::onBtnTips() {
  eng::MessageBus::Get().Send("ShowTips");
  Analytics().ClickTips(Game().PlayId());
}

void GameView::OnBtnFillAll() { eng::MessageBus::Get().Send("FillAll"); }
void GameView::OnBtnIronAll() { eng::MessageBus::Get().Send("IronAll"); }
void GameView::onAdMaskClicked() { Game().FinishIroningAdComplete(); }

void GameView::OnTweezerScaleSlider(float value) {
  if (eng::UiText* text = TweezerScaleSliderText.Get()) text->SetText("value:" + std::to_string(value));
}

// ---- closing ----

void GameView::ViewWillClose() {
  // Closing twice would close the game and hide the banner twice.
  if (closed_) return;
  closed_ = true;
  if (WindowManagerV2::GetView("FinishView", WindowManagerV2::NormalWindowDistance)) {
    eng::SceneObject* finish = WindowManagerV2::GetView("FinishView", WindowManagerV2::NormalWindowDistance);
    WindowManagerV2::CloseView(finish, WindowManagerV2::NormalWindowDistance);
  }
  WindowViewController::ViewWillClose();
  // The bus is cut before CloseGame, so messages sent while the game shuts down no longer reach
  // this view.
  eng::MessageBus::Get().UnsubscribeOwner(this);
  subscribed_ = false;
  // The palette fade jumps to its final alpha, while the endless guide and button loops have no
  // end to reach and are just stopped.
  paletteFade_.Complete();
  stepAnimation_.Kill();
  doneAnimation_.Kill();
  Game().CloseGame();
  if (Global::IsBottomBannerValid()) eng::ServiceRegistry::Get<IAdsPlayController>().HideBanner();
}

void GameView::OnDestroyed() {
  // Covers a view destroyed without ViewWillClose. The banner subscription is released only here,
  // so it outlives closing but not the object.
  eng::MessageBus::Get().UnsubscribeOwner(this);
  if (bannerSubscribed_) eng::ServiceRegistry::Get<IAdsPlayController>().UnsubscribeBannerLoaded(bannerToken_);
  bannerSubscribed_ = false;
  WindowViewController::OnDestroyed();
}
