/*
 * Scrolls a content rect inside its viewport by tweening a normalised position. NavigateIndex
 * picks a child of the content and hands it to NavigateItem, which turns the gap between the
 * item's centre and the viewport's into a target position. The tween then reads through
 * NormalizedPosition and writes through SetNormalizedPosition, and both measure the rects afresh
 * with Boxes. The running tween is the one piece of scroll state kept here.
 */
#include "ui/adapters/ScrollViewNevigation.h"

#include <algorithm>

#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"

namespace {

// The centre of a rect, from its local position, turned into world space
// through its parent with the local y dropped (the lists navigated run across).
glm::vec3 CentreOf(const eng::UiRect& rect) {
  const glm::vec2 size = rect.Size();
  const glm::vec2 pivot = rect.Pivot();
  glm::vec3 local = rect.GetTransform().LocalPosition() +
                    glm::vec3((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f);
  local.y = 0;
  const eng::Transform* parent = rect.GetTransform().Parent();
  return parent ? parent->TransformPoint(local) : local;
}

}  // namespace

void ScrollViewNevigation::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("scrollRect", scrollRect);
  f.ComponentRef("viewport", viewport);
  f.ComponentRef("content", content);
  f.Read("speed", speed);
}

// Fills the references that are still empty, so those set by a template win. The navigation
// methods call it as well, which lets them work before OnStart has run.
void ScrollViewNevigation::FillDefaults() {
  if (!scrollRect) scrollRect = eng::Ref<eng::UiRect>(Object().GetComponent<eng::UiRect>());
  if (!viewport) {
    if (eng::SceneObject* v = Object().FindChild("Viewport")) viewport = eng::Ref<eng::UiRect>(v->GetComponent<eng::UiRect>());
  }
  if (!content) {
    if (eng::SceneObject* c = Object().FindChild("Viewport/Content")) {
      content = eng::Ref<eng::UiRect>(c->GetComponent<eng::UiRect>());
    }
  }
}

void ScrollViewNevigation::OnStart() { FillDefaults(); }

bool ScrollViewNevigation::Boxes(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin,
                                 glm::vec2& viewSize) const {
  const eng::UiRect* v = viewport.Get();
  const eng::UiRect* c = content.Get();
  if (!v || !c) return false;
  viewMin = v->Rect().min;
  viewSize = v->Rect().size;
  // Going through world space puts the content's corners in the viewport's own units, so they can
  // be compared with its Rect().
  contentMin = v->WorldToLocal(c->WorldCorners()[0]);
  contentSize = v->WorldToLocal(c->WorldCorners()[2]) - contentMin;
  return true;
}

glm::vec2 ScrollViewNevigation::NormalizedPosition() const {
  glm::vec2 contentMin, contentSize, viewMin, viewSize;
  if (!Boxes(contentMin, contentSize, viewMin, viewSize)) return glm::vec2(0.0f);
  glm::vec2 n(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float room = contentSize[axis] - viewSize[axis];
    // With content from -500, 1000 wide, and a viewport from -200, 400 wide, room is 600 and the
    // position is 300 / 600 = 0.5. Content that fits reads as 0, which also avoids a division by
    // zero.
    n[axis] = room > 0 ? (viewMin[axis] - contentMin[axis]) / room : 0.0f;
  }
  return n;
}

void ScrollViewNevigation::SetNormalizedPosition(const glm::vec2& position) {
  glm::vec2 contentMin, contentSize, viewMin, viewSize;
  if (!Boxes(contentMin, contentSize, viewMin, viewSize)) return;
  eng::UiRect* c = content.Get();
  glm::vec2 shift(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float room = contentSize[axis] - viewSize[axis];
    if (room <= 0) continue;
    // NormalizedPosition's formula solved for the content's edge. With the same numbers, position
    // 1 wants the edge at -200 - 600 = -800, so from -500 the shift is -300.
    shift[axis] = viewMin[axis] - position[axis] * room - contentMin[axis];
  }
  c->SetAnchoredPosition(c->AnchoredPosition() + shift);
}

glm::vec2 ScrollViewNevigation::NavigateItem(eng::UiRect* item) {
  FillDefaults();
  eng::UiRect* area = scrollRect.Get();
  eng::UiRect* v = viewport.Get();
  glm::vec2 contentMin, contentSize, viewMin, viewSize;
  if (!item || !area || !v || !Boxes(contentMin, contentSize, viewMin, viewSize)) return glm::vec2(0.0f);
  const glm::vec3 viewCentre = area->GetTransform().InverseTransformPoint(CentreOf(*v));
  const glm::vec3 itemCentre = area->GetTransform().InverseTransformPoint(CentreOf(*item));
  const glm::vec2 diff = glm::vec2(viewCentre - itemCentre);
  const glm::vec2 now = NormalizedPosition();
  glm::vec2 target = now;
  for (int axis = 0; axis < 2; ++axis) {
    const float room = contentSize[axis] - viewSize[axis];
    if (room <= 0) continue;  // it fits: nothing to scroll on this axis
    // An item to the right of the centre gives a negative diff and so a larger position: 150 to
    // the right with room 600 takes 0.5 to 0.75. The clamp keeps the content from leaving the
    // viewport's edges, so items near the ends may rest off centre.
    target[axis] = std::clamp(now[axis] - diff[axis] / room, 0.0f, 1.0f);
  }
  // An earlier move has to end first, or two tweens would write the content's position at once.
  move.Kill();
  std::weak_ptr<eng::Component> life = weak_from_this();
  // The tween's callbacks reach the component through a weak pointer, so a call after its
  // destruction reads zero and writes nothing.
  auto self = [life]() -> ScrollViewNevigation* {
    auto live = life.lock();
    return live && !live->IsDestroyed() ? static_cast<ScrollViewNevigation*>(live.get()) : nullptr;
  };
  move = eng::Tweens::To([self] { return self() ? self()->NormalizedPosition() : glm::vec2(0.0f); },
                         [self](glm::vec2 p) {
                           if (ScrollViewNevigation* nav = self()) nav->SetNormalizedPosition(p);
                         },
                         target, speed);
  move.SetLink(&Object());
  return (target - now) * viewSize;
}

void ScrollViewNevigation::NavigateIndex(int index) {
  FillDefaults();
  eng::UiRect* c = content.Get();
  // An index outside the children is ignored. A child without a rect reaches NavigateItem as null,
  // which it turns down.
  if (!c || index < 0 || static_cast<size_t>(index) >= c->Object().ChildCount()) return;
  NavigateItem(c->Object().Child(static_cast<size_t>(index))->GetComponent<eng::UiRect>());
}
