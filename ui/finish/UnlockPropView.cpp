/*
 * Shows a popup for one prop and ends it either by unlocking the prop after a rewarded advert or
 * by reporting a skip. ViewDidInit takes kind, id and level out of loosely typed parameters and
 * hands over to BuildDisplay, which turns on the display that suits the kind. Button presses
 * arrive by name through InvokeHandler. Both endings share done_, so the first one to set it wins
 * and the other does nothing.
 */
#include "ui/finish/UnlockPropView.h"

#include "core/resources/SpriteLoader.h"
#include "engine/bus/MessageBus.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/tools/Flatiron.h"
#include "gameplay/tools/Tweezer.h"
#include "ui/ports/IScreenAnalytics.h"

void UnlockPropView::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("m_TweezerObjRoot", m_TweezerObjRoot);
  f.ComponentRef("m_FlatironObjRoot", m_FlatironObjRoot);
  f.ComponentRef("m_ThemeRootImage", m_ThemeRootImage);
  f.ComponentRef("m_BoxRootImage", m_BoxRootImage);
  f.NodeRef("lightView", lightView);
}

bool UnlockPropView::InvokeHandler(const std::string& handler, const std::string& arg) {
  if (handler == "OnAdWatchClick") {
    OnAdWatchClick();
    return true;
  }
  if (handler == "OnClose") {
    OnClose();
    return true;
  }
  return WindowViewController::InvokeHandler(handler, arg);
}

REWARDED_PLACE UnlockPropView::PlacementOf(EProp kind) {
  const int k = static_cast<int>(kind);
  // Kind 2, for example, gives placement 6. A number outside the range, say 9, falls back to
  // UnlockTweezer instead of being cast to placement 13.
  return (k >= 1 && k <= 3) ? static_cast<REWARDED_PLACE>(k + 4) : REWARDED_PLACE::UnlockTweezer;
}

void UnlockPropView::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  if (param.size() >= 3) {
    // any_cast on a pointer yields null for a wrong type instead of throwing, so each parameter is
    // judged alone and a mismatched one leaves its field at the default. A plain number is
    // accepted as a kind only from 0 to 3.
    if (const auto* kind = std::any_cast<EProp>(&param[0])) m_CurrentType = *kind;
    else if (const auto* k = std::any_cast<int>(&param[0]); k && *k >= 0 && *k <= 3) m_CurrentType = static_cast<EProp>(*k);
    else ViewLog()->warn("UnlockPropView: the prop kind is not a kind; showing a tweezer");
    if (const auto* id = std::any_cast<int>(&param[1])) m_CurrentId = *id;
    if (const auto* level = std::any_cast<int>(&param[2])) need_level = *level;
  } else {
    ViewLog()->warn("UnlockPropView: {} parameters instead of [kind, id, needLevel]", param.size());
  }
  BuildDisplay();
}

void UnlockPropView::BuildDisplay() {
  // The view is reset first: earlier models are destroyed, pictures emptied and hidden, the light
  // turned on and both 3D roots switched off. Each case below then only changes what its own kind
  // needs.
  if (eng::SceneObject* old = m_DisplayTweezer.Get()) eng::Destroy(old);
  if (eng::SceneObject* old = m_DisplayFlatiron.Get()) eng::Destroy(old);
  for (auto* image : {m_ThemeRootImage.Get(), m_BoxRootImage.Get()}) {
    if (!image) continue;
    image->SetSprite(nullptr);
    image->Object().SetActive(false);
  }
  if (eng::SceneObject* light = lightView.Get()) light->SetActive(true);
  for (auto* display : {m_TweezerObjRoot.Get(), m_FlatironObjRoot.Get()}) {
    if (display) display->Object().SetActive(false);
  }
  switch (m_CurrentType) {
    case EProp::Tweezer:
      if (eng::ModelDisplay* display = m_TweezerObjRoot.Get()) {
        display->Object().SetActive(true);
        if (Tweezer* tool = Tweezer::CreateForShop(display->Stage(), m_CurrentId)) {
          display->Show(&tool->Object());
          // Kept so that the next BuildDisplay can destroy this model; if CreateForShop returns
          // null, the root stays on without a model.
          m_DisplayTweezer = &tool->Object();
        }
      }
      break;
    case EProp::Flatiron:
      if (eng::ModelDisplay* display = m_FlatironObjRoot.Get()) {
        display->Object().SetActive(true);
        if (Flatiron* tool = Flatiron::CreateForShop(display->Stage(), m_CurrentId)) {
          display->Show(&tool->Object());
          m_DisplayFlatiron = &tool->Object();
        }
      }
      break;
    case EProp::Theme:
      // The reset above turned the light on; the theme picture is the one kind shown without it.
      if (eng::SceneObject* light = lightView.Get()) light->SetActive(false);
      if (eng::UiImage* image = m_ThemeRootImage.Get()) {
        image->Object().SetActive(true);
        // The sprite is addressed as atlas path, '#' and id, so id 7 ends in
        // "ThemesAtlas.spriteatlas#7".
        image->SetSprite(SpriteLoader::Load(std::string(kThemesAtlas) + "#" + std::to_string(m_CurrentId)));
      }
      break;
    case EProp::Box:
      if (eng::UiImage* image = m_BoxRootImage.Get()) {
        image->Object().SetActive(true);
        image->SetSprite(SpriteLoader::Load(std::string(kBoxsAtlas) + "#" + std::to_string(m_CurrentId)));
      }
      break;
  }
}

void UnlockPropView::OnAdWatchClick() {
  if (done_) return;
  // The view may be gone when the advert ends, so the callback holds a reference it can test and
  // finds the component again. Kind, id and level are copied, which ties the reward to what was on
  // show at the tap.
  eng::Ref<eng::SceneObject> self = &Object();
  const EProp kind = m_CurrentType;
  const int id = m_CurrentId;
  const int level = need_level;
  eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayRewarded(PlacementOf(kind), [self, kind, id, level] {
    auto* view = self.Get() ? self->GetComponent<UnlockPropView>() : nullptr;
    // Tested again here because done_ may have been set between the tap and the end of the advert;
    // this keeps the unlock to a single run.
    if (!view || view->done_) return;
    view->done_ = true;
    auto& data = DataManager::Instance();
    data.UnlockProp(kind, id);
    data.SetCurrentUsedPropId(kind, id);
    eng::ServiceRegistry::Get<IScreenAnalytics>().UnlockChoose(static_cast<int>(kind), level, false);
    // Sent after the data is written, so a listener that reads the prop in use finds the new id.
    if (kind == EProp::Theme) eng::MessageBus::Get().Send("UpdateTheme");
    if (kind == EProp::Box) eng::MessageBus::Get().Send("UpdateBg");
    view->Close();
  });
}

void UnlockPropView::OnClose() {
  if (done_) return;
  // Set before closing, so an advert callback that comes in later stops at its own check. The
  // final true passed to UnlockChoose marks a skip, where the unlock passes false.
  done_ = true;
  Close();
  eng::ServiceRegistry::Get<IScreenAnalytics>().UnlockChoose(static_cast<int>(m_CurrentType), need_level, true);
}

void UnlockPropView::ViewWillClose() {
  WindowViewController::ViewWillClose();
  for (auto* display : {m_TweezerObjRoot.Get(), m_FlatironObjRoot.Get()}) {
    // The tweens are looked up by the parent's transform, not the display's own, so a display
    // without a parent has nothing to stop.
    if (display && display->Object().Parent()) eng::TweenEngine::Get().KillTarget(&display->Object().Parent()->GetTransform());
  }
}
