#pragma once
// Presents the prop the unlock ladder just reached (a 3D tweezer or flat iron
// in a view 3D display, or a theme or box picture) and unlocks it, putting it
// in use, for a rewarded advert; closing skips it. Parameters: [kind (EProp
// or its number), id, needLevel].
#include <string>

#include "core/config/CommonEnum.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ModelDisplay.h"
#include "engine/ui/UiImage.h"
#include "gameplay/data/EProp.h"
#include "ui/window/WindowViewController.h"

class UnlockPropView : public WindowViewController {
 public:
  static constexpr const char* kName = "UnlockPropView";
  static constexpr const char* kThemesAtlas = "Main/Texture/UI/PropIcon/Themes/ThemesAtlas.spriteatlas";
  static constexpr const char* kBoxsAtlas = "Main/Texture/UI/PropIcon/Boxs/BoxsAtlas.spriteatlas";

  eng::Ref<eng::ModelDisplay> m_TweezerObjRoot, m_FlatironObjRoot;
  eng::Ref<eng::UiImage> m_ThemeRootImage, m_BoxRootImage;
  eng::Ref<eng::SceneObject> lightView;
  eng::Ref<eng::SceneObject> m_DisplayTweezer, m_DisplayFlatiron;

  EProp m_CurrentType = EProp::Tweezer;
  int m_CurrentId = 0;
  int need_level = 0;

  // The advert placement of a kind: its number + 4 for the flat iron, theme
  // and box, the tweezer's otherwise.
  static REWARDED_PLACE PlacementOf(EProp kind);

  void ViewDidInit(const ViewParams& param) override;
  void ViewWillClose() override;
  bool InvokeHandler(const std::string& handler, const std::string& arg) override;
  void OnAdWatchClick();
  void OnClose();

  void ReadFields(eng::TemplateFields& fields) override;

 private:
  void BuildDisplay();
  bool done_ = false;
};
