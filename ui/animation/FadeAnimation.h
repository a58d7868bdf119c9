#pragma once
// Staged fades: at creation every stage's group and renderers go transparent
// (the groups stop taking hits); when it starts it waits m_DelayTime, shows its
// object and fades the stages in one after another. PlayFadeOut fades them out
// again and hides the object. Destroyed midway, it starts no further stage and
// its finished fades leave the groups alone.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/step/Step.h"
#include "engine/tween/Tween.h"
#include "ui/animation/FadeParam.h"

class FadeAnimation : public eng::Component {
 public:
  float m_DelayTime = 0;
  std::vector<FadeParam> m_FadeParams;
  bool m_IsActive = true;
  std::vector<eng::Tween> m_Tweeners;

  // Steps for any host (the finish screen runs the fade-out on the shared one):
  // they hold the component weakly and end when it is gone.
  eng::Step Play();
  // ignoreInterval: every stage at once, then a wait for the longest.
  eng::Step PlayFadeOut(bool ignoreInterval);

  // "m_DelayTime", "m_FadeParams": [{"canvasGroup": node, "renderers": [node, ...],
  // "costTime": s, "intervalTime": s}], nodes as paths below this object ("" itself).
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  struct StagePaths {
    std::string canvasGroup;
    std::vector<std::string> renderers;
    float costTime = 0;
    float intervalTime = 0;
  };
  static eng::Step PlayStep(std::weak_ptr<eng::Component> life);
  static eng::Step FadeOutStep(std::weak_ptr<eng::Component> life, bool ignoreInterval);
  void FadeStage(const FadeParam& stage, float alpha);
  void ResolvePaths();

  std::vector<StagePaths> stagePaths_;
};
