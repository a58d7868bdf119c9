/*
 * Lays out a test scene's controls in one centred column on a canvas of its own. The constructor
 * makes the root, the optional backdrop and the title; each later call takes the next row, so the
 * order of calls is the order on screen. The kit only builds: the objects it made stay when it
 * goes out of scope.
 */
#include "app/dev/scenes/TestSceneKit.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

namespace kit = eng::kit;
using eng::SceneObject;

constexpr int kSortingOrder = 940;
constexpr float kWidth = 1000, kGap = 24, kTop = 60;

using kit::Stretched;

eng::UiText* Text(SceneObject* parent, const std::string& text, int size, const glm::vec4& colour) {
  return kit::CentredText("Text", parent, text, size, colour);
}

}  // namespace

TestSceneKit::TestSceneKit(const std::string& name, bool backdrop) {
  root_ = SceneObject::Create(name);
  root_->AddComponent<eng::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* scaler = root_->AddComponent<eng::CanvasScaler>();
  scaler->SetReferenceResolution({1242, 2208});
  scaler->SetMatchWidthOrHeight(0);
  root_->AddComponent<eng::PointerRaycaster>();
  // Lets the test screen survive a change of the game's scene beneath it.
  root_->KeepAcrossScenes();
  // Created before any row, so it comes first among the root's children and the controls lie over
  // it.
  if (backdrop) Stretched("Backdrop", root_)->AddComponent<eng::UiImage>()->SetColor(kit::kBackground);
  next_ = kTop;
  Text(Row("Title", 120), name, kit::kTitleSize, kit::kText);
}

// Reserves the next slot and moves the cursor on. The title starts at 60 and is 120 high, so the
// next row starts at 60 + 120 + 24 = 204. Nothing wraps or scrolls, so a long column runs off the
// bottom.
SceneObject* TestSceneKit::Row(const std::string& name, float height) {
  SceneObject* o = SceneObject::Create(name, root_);
  auto* r = o->AddComponent<eng::UiRect>();
  r->SetAnchors({0.5f, 1}, {0.5f, 1});
  r->SetPivot({0.5f, 1});
  // Anchor and pivot are both at the top centre and y grows upward, so going down needs a negative
  // offset.
  r->SetAnchoredPosition({0, -next_});
  r->SetSizeDelta({kWidth, height});
  next_ += height + kGap;
  return o;
}

void TestSceneKit::Button(const std::string& name, const std::string& text, std::function<void()> onClick) {
  SceneObject* b = Row(name, 110);
  kit::Style(*b->AddComponent<eng::UiImage>(), kit::Slice::Button, kit::kPrimary);
  b->AddComponent<eng::Button>()->AddOnClick(std::move(onClick));
  Text(b, text, kit::kBodySize, kit::kOnPrimary);
}

eng::UiText* TestSceneKit::Label(const std::string& name, const std::string& text) {
  return Text(Row(name, 90), text, kit::kBodySize, kit::kText);
}

eng::Slider* TestSceneKit::Slider(const std::string& name, float min, float max, bool whole) {
  SceneObject* track = Row(name, 60);
  track->AddComponent<eng::UiImage>()->SetColor(kit::kRowA);
  auto* slider = track->AddComponent<eng::Slider>();
  SceneObject* fill = Stretched("Fill", track);
  fill->AddComponent<eng::UiImage>()->SetColor(kit::kAccent);
  // The slider shows its value through this rect, so the fill has to exist before it is handed
  // over.
  slider->SetFillRect(fill->GetComponent<eng::UiRect>());
  slider->SetRange(min, max);
  slider->SetWholeNumbers(whole);
  return slider;
}
