#include "ui/animation/ScaleShowAnimation.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"

void ScaleShowAnimation::ReadFields(eng::TemplateFields& f) { f.Read("DelayTime", DelayTime); }

// The 0.25 s and 0.15 s are durations: inside a sequence every tween keeps a
// duration, so that the timeline is known when it is built.
void ScaleShowAnimation::OnStart() {
  eng::Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(0.0f));
  sequence = eng::Tweens::NewSequence();
  sequence.AppendInterval(DelayTime);
  sequence.Append(eng::Tweens::Scale(t, oriScale + glm::vec3(0.1f), 0.25f).SetEase(eng::Ease::OutCirc));
  sequence.Append(eng::Tweens::Scale(t, oriScale, 0.15f).SetEase(eng::Ease::InCirc));
  sequence.SetLink(&Object());
}
