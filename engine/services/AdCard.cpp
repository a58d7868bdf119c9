/*
 * Assembles a full-screen overlay from scene objects when constructed and destroys that tree again
 * when destructed. Taps go straight to the two callbacks; the card neither closes itself nor runs
 * a clock. Its owner therefore feeds it the remaining time and deletes it when the advert ends.
 */
#include "engine/services/AdCard.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace eng {
namespace {

// The centred pivot makes pos the offset of the object's centre from its anchors. The new object
// comes back through out because callers go on to add components to it.
UiRect* Placed(SceneObject*& out, const char* name, SceneObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
               glm::vec2 pos, glm::vec2 size) {
  out = SceneObject::Create(name, parent);
  auto* rect = out->AddComponent<UiRect>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition(pos);
  rect->SetSizeDelta(size);
  return rect;
}

UiText* Label(SceneObject* parent, const char* name, const std::string& text, int size, glm::vec2 pos) {
  SceneObject* o;
  Placed(o, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {1100, 120});
  auto* t = o->AddComponent<UiText>();
  kit::Style(*t, size, kit::kOnPrimary);
  t->SetAlignment(TextAlign::Center, TextVAlign::Middle);
  t->SetText(text);
  return t;
}

}  // namespace

AdCard::AdCard(const std::string& kind, const std::string& placement, std::function<void()> onClick,
               std::function<void()> onClose) {
  SceneObject* window = SceneObject::Create("AdCard");
  window->KeepAcrossScenes();
  window->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
  auto* scaler = window->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({1242, 2208});
  scaler->SetMatchWidthOrHeight(0);
  window->AddComponent<PointerRaycaster>();
  root_ = window;

  SceneObject* body;
  Placed(body, "Body", window, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  body->AddComponent<UiImage>()->SetColor({0.08f, 0.08f, 0.12f, 0.96f});
  body->AddComponent<Button>()->AddOnClick(std::move(onClick));
  Label(body, "Kind", "Advert: " + kind, kit::kTitleSize, {0, 260});
  Label(body, "Placement", placement.empty() ? "(no placement)" : placement, kit::kBodySize, {0, 140});
  countdown_ = Label(body, "Countdown", "", kit::kHeadingSize, {0, -40});

  SceneObject* close;
  // The centre sits 110 units in from the corner and half the button is 70, which leaves a 40-unit
  // margin.
  Placed(close, "CloseButton", body, {1, 1}, {1, 1}, {-110, -110}, {140, 140});
  kit::Style(*close->AddComponent<UiImage>(), kit::Slice::Badge, kit::kPrimary);
  close->AddComponent<Button>()->AddOnClick(std::move(onClose));
  Label(close, "X", "X", kit::kButtonSize, {0, 0});
}

AdCard::~AdCard() {
  // The Ref may already be empty, so only a root that still exists is destroyed.
  if (SceneObject* root = root_.Get()) Destroy(root, 0);
}

void AdCard::SetSecondsLeft(int seconds) {
  // Callers may pass the value every frame; the text is rebuilt only when the number changes.
  // shown_ starts at -1, so a first value of 0 still gets through.
  if (seconds == shown_) return;
  shown_ = seconds;
  if (UiText* text = countdown_.Get()) text->SetText(seconds > 0 ? std::to_string(seconds) + " s" : std::string());
}

}  // namespace eng
