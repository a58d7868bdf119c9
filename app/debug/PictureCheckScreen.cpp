/*
 * Builds the picture check's scene tree and wires its controls to the GameAssetsCheck component on
 * the root. Build creates the root and canvas first, then the component with its address and port,
 * and then the panels, because the panel builders read those settings and store the parts they
 * make in the component's public fields. Input flows back through callbacks that hold an eng::Ref
 * and look the tool up on each call, doing nothing once it is gone. Dragging and zooming the
 * picture bypass the tool: a small component on the holder changes its rect and transform
 * directly.
 */
#include "app/debug/PictureCheckScreen.h"

#include <algorithm>
#include <functional>

#include "app/debug/GameAssetsCheck.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEventHandlers.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

namespace kit = eng::kit;
using eng::SceneObject;

// Over the game's windows and the back-end client's page.
constexpr int kSortingOrder = 950;
constexpr glm::vec4 kBackdrop{0.16f, 0.17f, 0.20f, 1.0f};
constexpr glm::vec4 kBoard{0.93f, 0.93f, 0.93f, 1.0f};
constexpr glm::vec4 kLight{0.94f, 0.94f, 0.96f, 1.0f};
// Limits of the wheel zoom. Starting from scale 1 at a factor of 1.1 a step, 22 steps in reach the
// upper limit and 15 steps out reach the lower one.
constexpr float kMinScale = 0.25f, kMaxScale = 8.0f;

// Moves the picture holder with a drag and scales it with the wheel.
class PictureHolderControl : public eng::Component, public eng::DragHandler, public eng::ScrollHandler {
 public:
  void OnDrag(const eng::UiPointer& p) override {
    auto* rect = Object().GetComponent<eng::UiRect>();
    if (!rect) return;
    // The delta is divided by the canvas scale to turn it into canvas units, so the picture keeps
    // pace with the pointer: at a scale factor of 0.5, a delta of 10 moves the holder by 20. The
    // holder's own zoom plays no part, as its position is measured in its parent.
    rect->SetAnchoredPosition(rect->AnchoredPosition() + p.delta / CanvasScale());
  }
  void OnScroll(const eng::UiPointer& p) override {
    eng::Transform& t = Object().GetTransform();
    // The two factors are reciprocal, so a step in and a step out cancel (1 to 1.1 and back to 1)
    // unless a limit cut one short. Reading x alone is enough because x and y are always written
    // together here.
    const float scale = std::clamp(t.LocalScale().x * (p.scrollDelta.y > 0 ? 1.1f : 1.0f / 1.1f), kMinScale, kMaxScale);
    t.SetLocalScale({scale, scale, 1.0f});
  }

 private:
  // Walks up from the holder to the nearest Canvas. The floor of 0.001 keeps the caller's division
  // finite when the factor is zero, and with no canvas above, 1 leaves the delta unchanged.
  float CanvasScale() const {
    for (const eng::Transform* t = &Object().GetTransform(); t; t = t->Parent()) {
      if (const auto* c = t->Object().GetComponent<eng::Canvas>()) return std::max(c->ScaleFactor(), 1e-3f);
    }
    return 1.0f;
  }
};

using kit::Placed;
using kit::Stretched;

eng::UiText* Label(SceneObject* parent, const std::string& text, int size, const glm::vec4& colour) {
  return kit::CentredText("Text", parent, text, size, colour);
}

// Anchors the button to its parent's centre, so pos is an offset from there. The callback is moved
// into the Button and should capture only what may outlive this call.
void KitButton(const char* name, SceneObject* parent, glm::vec2 pos, glm::vec2 size, const std::string& text,
               std::function<void()> onClick) {
  SceneObject* b = Placed(name, parent, {0.5f, 0.5f}, pos, size);
  kit::Style(*b->AddComponent<eng::UiImage>(), kit::Slice::Button, kit::kPrimary);
  b->AddComponent<eng::Button>()->AddOnClick(std::move(onClick));
  Label(b, text, kit::kButtonSize, kit::kOnPrimary);
}

// Makes a panel that fills its parent under one CanvasGroup, the handle by which the tool later
// shows or hides it as a whole.
eng::CanvasGroup* Panel(const char* name, SceneObject* parent) {
  return Stretched(name, parent)->AddComponent<eng::CanvasGroup>();
}

void BuildLand(GameAssetsCheck& tool, SceneObject* root) {
  eng::CanvasGroup* land = Panel("LandGroup", root);
  SceneObject* panel = &land->Object();
  SceneObject* title = Placed("Title", panel, {0.5f, 0.5f}, {0, 560}, {1000, 140});
  Label(title, "图片检查", kit::kTitleSize, kLight);

  SceneObject* field = Placed("IpField", panel, {0.5f, 0.5f}, {0, 260}, {900, 140});
  kit::Style(*field->AddComponent<eng::UiImage>(), kit::Slice::Row, kit::kPanel);
  auto* input = field->AddComponent<eng::InputField>();
  input->SetTextComponent(Label(field, "", kit::kHeadingSize, kit::kText));
  input->SetPlaceholder("127.0.0.1");
  input->SetCharacterLimit(64);
  // Filled in before the callbacks below are added, so setting the starting address cannot call
  // OnChangeIp.
  input->SetText(tool.Default_IP);
  eng::Ref<GameAssetsCheck> ref(&tool);
  input->AddOnSubmit([ref](const std::string& ip) {
    if (GameAssetsCheck* t = ref.Get()) t->OnChangeIp(ip);
  });
  // Edits are passed on as they happen as well as on submit, so the connect button works with the
  // text as typed even if it was never submitted.
  input->AddOnValueChanged([ref](const std::string& ip) {
    if (GameAssetsCheck* t = ref.Get()) t->OnChangeIp(ip);
  });
  SceneObject* portLabel = Placed("Port", panel, {0.5f, 0.5f}, {0, 150}, {900, 70});
  // The port is copied into the label once; a later change to tool.port does not show here.
  Label(portLabel, "端口 " + tool.port, kit::kCaptionSize, kLight);

  KitButton("Land", panel, {-230, -20}, {420, 150}, "连接", [ref] {
    if (GameAssetsCheck* t = ref.Get()) t->OnLand();
  });
  KitButton("OfflineLand", panel, {230, -20}, {420, 150}, "离线加载", [ref] {
    if (GameAssetsCheck* t = ref.Get()) t->OnOfflineLand();
  });
  SceneObject* status = Placed("LandText", panel, {0.5f, 0.5f}, {0, -260}, {1100, 200});
  tool.LandText = Label(status, "", kit::kBodySize, kLight);
  tool.LandGroup = land;
}

void BuildLoading(GameAssetsCheck& tool, SceneObject* root) {
  eng::CanvasGroup* loading = Panel("LoadingGroup", root);
  SceneObject* text = Placed("LoadingText", &loading->Object(), {0.5f, 0.5f}, {0, 0}, {1100, 300});
  tool.LoadingText = Label(text, "", kit::kHeadingSize, kLight);
  tool.LoadingGroup = loading;
}

void BuildSlider(GameAssetsCheck& tool, SceneObject* panel) {
  SceneObject* track = Placed("AlphaSlider", panel, {0.5f, 0}, {0, 140}, {900, 60});
  track->AddComponent<eng::UiImage>()->SetColor({0.35f, 0.36f, 0.40f, 1.0f});
  auto* slider = track->AddComponent<eng::Slider>();
  SceneObject* fill = Stretched("Fill", track);
  fill->AddComponent<eng::UiImage>()->SetColor(kit::kAccent);
  SceneObject* handle = Placed("Handle", track, {1, 0.5f}, {0, 0}, {60, 90});
  handle->GetComponent<eng::UiRect>()->SetPivot({0.5f, 0.5f});
  kit::Style(*handle->AddComponent<eng::UiImage>(), kit::Slice::Badge, kit::kPanel);
  slider->SetFillRect(fill->GetComponent<eng::UiRect>());
  slider->SetHandleRect(handle->GetComponent<eng::UiRect>());
  slider->SetRange(0, 1);
  // Starts at the top of the range without calling OnChangeAlpha, so the overlay's alpha is
  // touched only when the slider moves.
  slider->SetValueWithoutNotify(1);
  eng::Ref<GameAssetsCheck> ref(&tool);
  slider->AddOnValueChanged([ref](float a) {
    if (GameAssetsCheck* t = ref.Get()) t->OnChangeAlpha(a);
  });
  SceneObject* caption = Placed("AlphaCaption", panel, {0.5f, 0}, {0, 210}, {900, 60});
  Label(caption, "标记透明度", kit::kCaptionSize, kLight);
}

void BuildMain(GameAssetsCheck& tool, SceneObject* root) {
  eng::CanvasGroup* main = Panel("MainGroup", root);
  SceneObject* panel = &main->Object();
  // The picture's frame: what is dragged outside it is cut off.
  SceneObject* frame = Placed("Frame", panel, {0.5f, 1}, {0, -240}, {1100, 1100});
  frame->AddComponent<eng::UiImage>()->SetColor(kBoard);
  frame->AddComponent<eng::RectMask>();
  SceneObject* holder = Placed("ImageRoot", frame, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
  // A central pivot makes the wheel scale the picture about its middle instead of pushing it to
  // one side.
  holder->GetComponent<eng::UiRect>()->SetPivot({0.5f, 0.5f});
  holder->AddComponent<PictureHolderControl>();
  tool.ImageRoot = holder->GetComponent<eng::UiRect>();
  tool.RawImage = Stretched("RawImage", holder)->AddComponent<eng::RawImage>();
  // A child of the same holder, stretched like the picture and added after it, so the marks lie
  // over the picture and follow its drag and zoom.
  auto* overlay = Stretched("NewImage", holder)->AddComponent<eng::RawImage>();
  // The overlay covers the whole picture, so it is kept out of hit tests to let the pointer reach
  // what is beneath.
  overlay->SetHitTarget(false);
  tool.NewImage = overlay;

  SceneObject* info = Placed("InfoText", panel, {0.5f, 1}, {0, -130}, {1100, 100});
  tool.InfoText = Label(info, "", kit::kHeadingSize, kLight);

  eng::Ref<GameAssetsCheck> ref(&tool);
  // Turns a member function into a click callback. The inner lambda copies both ref and handler,
  // so it stays valid after BuildMain returns.
  auto call = [ref](void (GameAssetsCheck::*handler)()) {
    return [ref, handler] {
      if (GameAssetsCheck* t = ref.Get()) (t->*handler)();
    };
  };
  // Two columns by three rows: centres 600 apart with 560 wide buttons leave a gap of 40, and rows
  // 160 apart with a height of 140 leave 20.
  SceneObject* buttons = Placed("Buttons", panel, {0.5f, 0}, {0, 280}, {1200, 520});
  KitButton("PreviewPicture", buttons, {-300, 180}, {560, 140}, "上一张", call(&GameAssetsCheck::OnPreviewPicture));
  KitButton("NextPicture", buttons, {300, 180}, {560, 140}, "下一张", call(&GameAssetsCheck::OnNextPicture));
  KitButton("PreviewGroup", buttons, {-300, 20}, {560, 140}, "上一组", call(&GameAssetsCheck::OnPreviewGroup));
  KitButton("NextGroup", buttons, {300, 20}, {560, 140}, "下一组", call(&GameAssetsCheck::OnNextGroup));
  KitButton("ResetPos", buttons, {-300, -140}, {560, 140}, "重置位置", call(&GameAssetsCheck::OnResetPos));
  KitButton("ResetScale", buttons, {300, -140}, {560, 140}, "重置缩放", call(&GameAssetsCheck::OnResetScale));
  BuildSlider(tool, panel);
  tool.MainGroup = main;
}

}  // namespace

namespace PictureCheckScreen {

GameAssetsCheck* Build(const std::string& address, const std::string& port) {
  SceneObject* root = SceneObject::Create(kRootName);
  root->AddComponent<eng::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* scaler = root->AddComponent<eng::CanvasScaler>();
  scaler->SetReferenceResolution({1242, 2208});
  scaler->SetMatchWidthOrHeight(0);
  root->AddComponent<eng::PointerRaycaster>();
  root->KeepAcrossScenes();
  // Added before the panels so that it lies behind them.
  Stretched("Backdrop", root)->AddComponent<eng::UiImage>()->SetColor(kBackdrop);
  auto* tool = root->AddComponent<GameAssetsCheck>();
  tool->Default_IP = address;
  tool->port = port;
  // The panels all fill the root and overlap, and nothing here hides any of them; which one shows
  // is left to the tool.
  BuildMain(*tool, root);
  BuildLoading(*tool, root);
  BuildLand(*tool, root);
  return tool;
}

}  // namespace PictureCheckScreen
