/*
 * Picks a scale and an offset from the screen's height-to-width ratio and applies them once to an
 * element. OnCreated records the original values, chooses the factor and moves the rect; Apply
 * then changes scale, size or both, handing the two-axis KeepSizeScale case to KeepFootprint.
 */
#include "ui/adapters/IOSAdaptorHelper.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/TemplateFields.h"
#include "ui/adapters/AdaptorHelper.h"

namespace {

// The rect's size from the last layout; a rect not laid out yet takes its
// parent's laid-out size across its anchors.
glm::vec2 LaidOutSize(const eng::UiRect& rect) {
  if (rect.Size().x > 0 || rect.Size().y > 0) return rect.Size();
  eng::SceneObject* parent = rect.Object().Parent();
  const eng::UiRect* parentRect = parent ? parent->GetComponent<eng::UiRect>() : nullptr;
  if (!parentRect) return rect.SizeDelta();
  // A parent 1000 wide with anchors 0 to 1 and a size delta of -40 gives 960.
  return parentRect->Size() * (rect.AnchorMax() - rect.AnchorMin()) + rect.SizeDelta();
}

}  // namespace

void IOSAdaptorHelper::ReadFields(eng::TemplateFields& f) {
  int frequency = static_cast<int>(Frequency);
  if (f.Read("Frequency", frequency)) Frequency = frequency == 1 ? AdaptorFrequency::Force : AdaptorFrequency::Once;
  f.Read("OnlyAdaptorIOS", OnlyAdaptorIOS);
  ReadAdaptorType(f, "Type", Type);
  f.Read("OnlyX", OnlyX);
  f.Read("OnlyY", OnlyY);
  f.Read("Iphone8Scale", Iphone8Scale);
  f.Read("Iphone8Offset", Iphone8Offset);
  f.Read("Android2Offset", Android2Offset);
  f.Read("IphoneXScale", IphoneXScale);
  f.Read("IphoneXOffset", IphoneXOffset);
  f.Read("IpadScale", IpadScale);
  f.Read("IpadOffset", IpadOffset);
}

void IOSAdaptorHelper::OnCreated() {
  rect = eng::Ref<eng::UiRect>(Object().GetComponent<eng::UiRect>());
  oriVector = GetTransform().LocalScale();
  oriSize = rect ? rect->SizeDelta() : glm::vec2(0.0f);
  oriPos = rect ? rect->AnchoredPosition() : glm::vec2(0.0f);

  float a = 1.0f;
  if (!OnlyAdaptorIOS) {
    const float s = AdaptorHelper::GetAdaptionScale();
    // The inverse of the adaption scale, because Apply multiplies where AdaptorHelper divides.
    a = s > 0 ? 1.0f / s : 1.0f;
  }
  const glm::vec2 screen(eng::RenderSystem::Get().ScreenSize());
  const float r = screen.x > 0 ? screen.y / screen.x : 0.0f;
  float k = a * Iphone8Scale;
  glm::vec2 offset = Iphone8Offset;
  // For example, 1920 by 1080 is 1.78 and keeps the Iphone8 values, 2220 by 1080 is 2.06 and takes
  // the Android2 offset with the IphoneX scale, 2532 by 1170 is 2.16 and takes both IphoneX
  // values, and 2048 by 1536 is 1.33 and takes the Ipad ones.
  if (r > 2.0f) {
    k = a * IphoneXScale;
    offset = IphoneXOffset;
    if (r < 2.1f) {
      offset = Android2Offset;
      IphoneXOffset = Android2Offset;
    }
  } else if (r < 1.4f) {
    k = a * IpadScale;
    offset = IpadOffset;
  }
  if (rect) rect->SetAnchoredPosition(oriPos + offset);
  Apply(k);
}

void IOSAdaptorHelper::Apply(float k) {
  eng::Transform& t = GetTransform();
  eng::UiRect* r = rect.Get();
  const bool keep = Type == AdaptorType::KeepSizeScale;
  // Zero would flatten the element and divide by zero below. The offset has already been applied
  // by then.
  if (!(k != 0)) return;
  if (OnlyY) {
    if (Type == AdaptorType::Scale || keep) t.SetLocalScale({oriVector.x, oriVector.y * k, oriVector.z});
    if (r && Type == AdaptorType::Size) r->SetSizeDelta({oriSize.x, oriSize.y * k});
    // A height of 100 with k = 0.8 becomes 125, which is drawn at 100 again.
    if (r && keep) r->SetSizeDelta({oriSize.x, oriSize.y / k});
    return;
  }
  if (OnlyX) {
    if (Type == AdaptorType::Scale || keep) t.SetLocalScale({oriVector.x * k, oriVector.y, oriVector.z});
    if (r && Type == AdaptorType::Size) r->SetSizeDelta({oriSize.x * k, oriSize.y});
    if (r && keep) r->SetSizeDelta({oriSize.x / k, oriSize.y});
    return;
  }
  if (Type == AdaptorType::Scale) t.SetLocalScale(oriVector * k);
  if (r && Type == AdaptorType::Size) r->SetSizeDelta(oriSize * k);
  if (keep) KeepFootprint(k);
}

// Scaled by k on both axes while its footprint stays: a sized rect shrinks by
// k; a rect stretched to its parent has its offsets moved by the pivot.
void IOSAdaptorHelper::KeepFootprint(float k) {
  GetTransform().SetLocalScale(oriVector * k);
  eng::UiRect* r = rect.Get();
  if (!r) return;
  // A zero size delta is taken to mean stretched, where dividing it would change nothing.
  if (r->SizeDelta() != glm::vec2(0.0f)) {
    r->SetSizeDelta(oriSize / k);
    return;
  }
  const glm::vec2 size = LaidOutSize(*r);
  const glm::vec2 pivot = r->Pivot();
  glm::vec2 offsetMin = r->OffsetMin(), offsetMax = r->OffsetMax();
  // With height 1000, original scale 1 and k = 0.8 the bottom offset becomes -250: 1250 units
  // drawn at 0.8 fill 1000 again. This test comes first, so a top pivot corrects the height only.
  if (pivot.y == 1.0f) {
    offsetMin.y = size.y * (k - oriVector.y) / k;
  } else if (pivot.x == 0.0f) {
    offsetMax.x = size.x * (oriVector.x - k) / k;
  } else if (pivot.x == 0.5f) {
    // The extra width is split evenly around a centred pivot: width 800 at k = 0.8 needs 200 more,
    // 100 on each side.
    const float v = size.x * (oriVector.x - k) / k;
    offsetMax.x = v / 2.0f;
    offsetMin = {-v / 2.0f, 0.0f};
  } else {
    return;
  }
  r->SetOffsets(offsetMin, offsetMax);
}
