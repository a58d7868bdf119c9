/*
 * Scales a node on press and release and runs the click listeners when the release tween
 * completes. Both paths share t_scale, and killing it drops the completion callback along with the
 * tween.
 */
#include "ui/widgets/ClickScaleAnim.h"

#include "engine/scene/TemplateFields.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"

void ClickScaleAnim::ReadFields(eng::TemplateFields& f) {
  f.NodeRef("Root", Root);
  f.Read("PressScale", PressScale);
  f.Read("PressSeconds", PressSeconds);
}

eng::SceneObject* ClickScaleAnim::RootObject() {
  if (!Root) Root = eng::Ref<eng::SceneObject>(&Object());
  return Root.Get();
}

void ClickScaleAnim::OnStart() {
  if (eng::SceneObject* root = RootObject()) oriScale = root->GetTransform().LocalScale();
  started_ = true;
}

void ClickScaleAnim::OnDestroyed() {
  t_scale.Kill();
  if (eng::SceneObject* root = Root.Get()) eng::TweenEngine::Get().KillTarget(&root->GetTransform());
}

void ClickScaleAnim::OnPointerDown(const eng::UiPointer&) {
  // The resting scale has to be read before the first tween changes it, even when a press comes
  // before OnStart.
  if (!started_) OnStart();
  eng::SceneObject* root = RootObject();
  t_scale.Kill();
  if (root) t_scale = eng::Tweens::Scale(root->GetTransform(), oriScale * PressScale, PressSeconds);
}

void ClickScaleAnim::OnPointerUp(const eng::UiPointer&) {
  if (!started_) OnStart();
  eng::SceneObject* root = RootObject();
  t_scale.Kill();
  if (!root) return;
  std::weak_ptr<eng::Component> self = weak_from_this();
  t_scale = eng::Tweens::Scale(root->GetTransform(), oriScale, PressSeconds);
  t_scale.OnComplete([self] {
    auto live = self.lock();
    if (!live || live->IsDestroyed()) return;
    // Copied so that a listener may add others while the loop runs.
    const auto listeners = static_cast<ClickScaleAnim*>(live.get())->Click;
    for (const auto& listener : listeners) {
      // The lock keeps the memory alive, but a listener may destroy the component, and the
      // remaining ones are then skipped.
      if (live->IsDestroyed()) return;
      if (listener) listener();
    }
  });
}
