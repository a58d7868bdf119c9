/*
 * Tints a colour button, shows its used/total counter and scales it up or down. SetData stores the
 * total and resets the count to 0, so it must come before UpdateProgress, which compares against
 * that total. Scaling acts on the first child, leaving the button's own transform alone. The
 * background follows the current box, read at start and again on each "UpdateBg" message.
 */
#include "ui/play/ColorToggle.h"

#include <string>

#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSprites.h"
#include "gameplay/data/DataManager.h"

namespace {
constexpr glm::vec4 kCountColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOverColor{0.898f, 0.282f, 0.302f, 1.0f};
constexpr glm::vec4 kOutlineColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kOverOutline = 3;
}  // namespace

void ColorToggle::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("toggle", Toggle);
  f.ComponentRef("icon", Icon);
  f.ComponentRef("iconLight", IconLight);
  f.ComponentRef("bg", bgImage);
  f.NodeRef("progressView", customProgressView);
  f.NodeRef("mask", Mask);
  f.ComponentRef("progressText", customProgressText);
}

void ColorToggle::OnCreated() {
  // Guards against a second subscription, which would overwrite bgToken_ and leave the first one
  // impossible to remove.
  if (subscribed_) return;
  subscribed_ = true;
  bgToken_ = eng::MessageBus::Get().Subscribe<>("UpdateBg", [this] { UpdateBg(); }, this);
}

void ColorToggle::OnStart() { UpdateBg(); }

void ColorToggle::OnDestroyed() {
  // Finishes a running scale first, so no tween is left working on a transform that is going away.
  if (eng::SceneObject* first = Object().Child(0)) eng::TweenEngine::Get().CompleteTarget(&first->GetTransform());
  if (subscribed_) eng::MessageBus::Get().Unsubscribe(bgToken_);
  subscribed_ = false;
}

glm::vec4 ColorToggle::IconColor(const ProtobufData::PColor& color) {
  glm::vec4 c(color.r, color.g, color.b, 1.0f);
  // Only exact white is toned down: (1, 1, 1) becomes 0.95 grey, while (1, 1, 0.99) passes
  // unchanged.
  if (c.r == 1.0f && c.g == 1.0f && c.b == 1.0f) c = {0.95f, 0.95f, 0.95f, 1.0f};
  return c;
}

void ColorToggle::SetData(const ProtobufData::PColor& color, int index, int count) {
  colorIndex = index;
  const glm::vec4 c = IconColor(color);
  if (eng::UiImage* icon = Icon.Get()) icon->SetColor(c);
  if (eng::UiImage* light = IconLight.Get()) light->SetColor({c.r, c.g, c.b, 0.45f});
  totalCount = count;
  UpdateProgress(0);
}

void ColorToggle::UpdateProgress(int used) {
  usedCount = used;
  eng::UiText* text = customProgressText.Get();
  if (!text) return;
  text->SetText(std::to_string(usedCount) + "/" + std::to_string(totalCount));
  // Reaching the total is not over it: 5/5 stays white without an outline, 6/5 turns red with an
  // outline of 3.
  const bool over = usedCount > totalCount;
  text->SetColor(over ? kOverColor : kCountColor);
  text->SetOutline(over ? kOverOutline : 0, kOutlineColor);
}

void ColorToggle::ScaleTo(float scale) {
  eng::SceneObject* first = Object().Child(0);
  if (!first) return;
  // The earlier scale is dropped first, so a quick MoveUp and MoveDown do not leave two tweens
  // driving the same transform.
  eng::TweenEngine::Get().KillTarget(&first->GetTransform());
  eng::Tweens::Scale(first->GetTransform(), scale, kScaleSeconds);
}

void ColorToggle::MoveUp() { ScaleTo(kUpScale); }
void ColorToggle::MoveDown() { ScaleTo(kDownScale); }

void ColorToggle::ShowMask() {
  if (eng::SceneObject* mask = Mask.Get()) mask->SetActive(true);
}

void ColorToggle::showProgress() {
  if (eng::SceneObject* view = customProgressView.Get()) view->SetActive(true);
}

void ColorToggle::UpdateBg() {
  eng::UiImage* bg = bgImage.Get();
  if (!bg) return;
  const std::string path = std::string(BOXS_ATLAS_PATH) + std::to_string(DataManager::Instance().CurrentBoxId()) + ".png";
  // When no sprite is found for the box id, the button keeps the background it had.
  if (auto sprite = eng::UiSprites::Find(path, "ColorToggle")) bg->SetSprite(sprite);
}
