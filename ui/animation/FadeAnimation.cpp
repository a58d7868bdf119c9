/*
 * Runs a list of fade stages over canvas groups and mesh renderers. ReadFields stores node paths,
 * OnCreated resolves them into m_FadeParams and makes the targets transparent, and OnStart plays
 * the stages in order. Fading in and out are coroutines that walk the same list, start tweens
 * through FadeStage and wait between stages. As the component may be destroyed during a wait, they
 * look it up again through Live before they touch it.
 */
#include "ui/animation/FadeAnimation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("FadeAnimation");
  return log;
}

// The shared hold ends on return, so the pointer must not be kept across a co_await. It is also
// null once m_IsActive is false, so clearing that field stops further stages.
FadeAnimation* Live(const std::weak_ptr<eng::Component>& life) {
  auto live = life.lock();
  if (!live || live->IsDestroyed()) return nullptr;
  auto* fade = static_cast<FadeAnimation*>(live.get());
  return fade->m_IsActive ? fade : nullptr;
}

void SetRendererAlpha(eng::MeshRenderer& renderer, float alpha) {
  for (const auto& material : renderer.Materials()) {
    if (!material) continue;
    glm::vec4 c = material->Color();
    c.a = alpha;
    material->SetColor(c);
  }
}

// Reads one material, while SetRendererAlpha writes them all, so materials with different alphas
// are brought to one value as soon as a fade writes.
float RendererAlpha(const eng::MeshRenderer& renderer) {
  auto material = renderer.GetMaterial();
  return material ? material->Color().a : 1.0f;
}

}  // namespace

void FadeAnimation::ReadFields(eng::TemplateFields& f) {
  f.Read("m_DelayTime", m_DelayTime);
  const eng::json::Json* stages = f.Raw("m_FadeParams");
  if (!stages || !stages->is_array()) return;
  stagePaths_.clear();
  for (const auto& stage : *stages) {
    if (!stage.is_object()) continue;
    StagePaths paths;
    paths.canvasGroup = stage.value("canvasGroup", std::string());
    if (auto it = stage.find("renderers"); it != stage.end() && it->is_array()) {
      for (const auto& r : *it) {
        if (r.is_string()) paths.renderers.push_back(r.get<std::string>());
      }
    }
    // Negative times become 0, so no tween or wait is given a negative length.
    paths.costTime = std::max(0.0f, stage.value("costTime", 0.0f));
    paths.intervalTime = std::max(0.0f, stage.value("intervalTime", 0.0f));
    stagePaths_.push_back(std::move(paths));
  }
}

void FadeAnimation::ResolvePaths() {
  auto find = [this](const std::string& path) -> eng::SceneObject* {
    return path.empty() ? &Object() : Object().FindChild(path);
  };
  for (const StagePaths& paths : stagePaths_) {
    FadeParam stage;
    stage.costTime = paths.costTime;
    stage.intervalTime = paths.intervalTime;
    // An empty group path means this object, but only if the stage names no renderers either; a
    // stage with renderers alone must not fade a group that happens to sit here. Finding no group
    // in that implied case is not logged as an error.
    if (!paths.canvasGroup.empty() || paths.renderers.empty()) {
      eng::SceneObject* node = find(paths.canvasGroup);
      if (auto* group = node ? node->GetComponent<eng::CanvasGroup>() : nullptr) {
        stage.canvasGroup = eng::Ref<eng::CanvasGroup>(group);
      } else if (!paths.canvasGroup.empty()) {
        Log()->error("{}: no canvas group at \"{}\"", Object().Name(), paths.canvasGroup);
      }
    }
    for (const std::string& path : paths.renderers) {
      eng::SceneObject* node = find(path);
      if (auto* renderer = node ? node->GetComponent<eng::MeshRenderer>() : nullptr) {
        stage.renderers.emplace_back(renderer);
      } else {
        Log()->error("{}: no renderer at \"{}\"", Object().Name(), path);
      }
    }
    // A stage is kept even when none of its nodes were found, so its times still count in the
    // order of stages.
    m_FadeParams.push_back(std::move(stage));
  }
  stagePaths_.clear();
}

void FadeAnimation::OnCreated() {
  // Paths have to be resolved first, as the loop hides just what m_FadeParams holds.
  ResolvePaths();
  for (const FadeParam& stage : m_FadeParams) {
    if (eng::CanvasGroup* group = stage.canvasGroup.Get()) {
      group->SetAlpha(0.0f);
      group->SetBlocksHits(false);
    }
    for (const auto& ref : stage.renderers) {
      if (eng::MeshRenderer* renderer = ref.Get()) SetRendererAlpha(*renderer, 0.0f);
    }
  }
}

void FadeAnimation::OnStart() { StartStep(Play()); }

void FadeAnimation::OnDestroyed() {
  // The flag is cleared before the tweens are killed, so Live already gives null to whatever runs
  // from here on.
  m_IsActive = false;
  for (eng::Tween& t : m_Tweeners) t.Kill();
  m_Tweeners.clear();
}

eng::Step FadeAnimation::Play() { return PlayStep(weak_from_this()); }

eng::Step FadeAnimation::PlayFadeOut(bool ignoreInterval) { return FadeOutStep(weak_from_this(), ignoreInterval); }

// Fades a stage's group and renderers to alpha; when the group's fade ends
// while the component lives, the group takes hits exactly when it is visible.
void FadeAnimation::FadeStage(const FadeParam& stage, float alpha) {
  // Finished tweens are dropped here, so repeated plays do not make the list grow.
  std::erase_if(m_Tweeners, [](const eng::Tween& t) { return !t.IsActive(); });
  std::weak_ptr<eng::Component> life = weak_from_this();
  if (eng::CanvasGroup* group = stage.canvasGroup.Get()) {
    // The callbacks hold this reference and not the raw pointer, so a group that goes away during
    // the fade is no longer touched.
    eng::Ref<eng::CanvasGroup> ref = stage.canvasGroup;
    eng::Tween t = eng::Tweens::Fade([ref] { return ref ? ref->Alpha() : 0.0f; },
                                     [ref](float a) {
                                       if (ref) ref->SetAlpha(a);
                                     },
                                     alpha, stage.costTime);
    t.SetLink(&group->Object());
    t.OnComplete([life, ref, alpha] {
      if (!Live(life)) return;
      if (eng::CanvasGroup* g = ref.Get()) g->SetBlocksHits(alpha > 0.0f);
    });
    m_Tweeners.push_back(t);
  }
  for (const auto& ref : stage.renderers) {
    eng::MeshRenderer* renderer = ref.Get();
    if (!renderer) continue;
    eng::Ref<eng::MeshRenderer> keep = ref;
    eng::Tween t = eng::Tweens::Fade([keep] { return keep ? RendererAlpha(*keep.Get()) : 0.0f; },
                                     [keep](float a) {
                                       if (keep) SetRendererAlpha(*keep.Get(), a);
                                     },
                                     alpha, stage.costTime);
    t.SetLink(&renderer->Object());
    m_Tweeners.push_back(t);
  }
}

// Static, with the weak pointer passed by value: the coroutine keeps its own copy and does not
// depend on `this` after a wait.
eng::Step FadeAnimation::PlayStep(std::weak_ptr<eng::Component> life) {
  FadeAnimation* self = Live(life);
  if (!self) co_return;
  co_await eng::WaitSeconds(self->m_DelayTime);
  self = Live(life);
  if (!self) co_return;
  // A fade-out ends by hiding the object, so playing again has to show it.
  self->Object().SetActive(true);
  for (size_t i = 0;; ++i) {
    self = Live(life);
    if (!self || i >= self->m_FadeParams.size()) co_return;
    const FadeParam stage = self->m_FadeParams[i];
    self->FadeStage(stage, 1.0f);
    // The interval counts from the start of this stage's fade, not from its end. With costTime 0.5
    // and intervalTime 0.2 the next stage begins at 0.2 s, while this one is still fading.
    co_await eng::WaitSeconds(stage.intervalTime);
  }
}

eng::Step FadeAnimation::FadeOutStep(std::weak_ptr<eng::Component> life, bool ignoreInterval) {
  float longest = 0;
  for (size_t i = 0;; ++i) {
    FadeAnimation* self = Live(life);
    if (!self) co_return;
    if (i >= self->m_FadeParams.size()) break;
    const FadeParam stage = self->m_FadeParams[i];
    self->FadeStage(stage, 0.0f);
    longest = std::max(longest, stage.costTime);
    if (!ignoreInterval) co_await eng::WaitSeconds(stage.intervalTime);
  }
  // With ignoreInterval the loop started all fades without a wait, so costs of 0.3 and 0.8 hide
  // the object after 0.8 s. Otherwise the sum of the intervals alone decides when it is hidden.
  if (ignoreInterval) co_await eng::WaitSeconds(longest);
  if (FadeAnimation* self = Live(life)) self->Object().SetActive(false);
}
