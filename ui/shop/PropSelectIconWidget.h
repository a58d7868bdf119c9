#pragma once
// A prop cell: the prop's icon, a locked overlay in its place while the prop is
// locked (clicks are then ignored), an advert badge whose click plays a
// rewarded advert and unlocks the prop when it is earned, the background shown
// while not selected, and the unlock animation heard as "UnlockPropAfterScroll".
#include <optional>

#include "engine/step/Step.h"
#include "engine/ui/UiImage.h"
#include "gameplay/data/EProp.h"
#include "ui/shop/PropSelectWidget.h"

class PropSelectIconWidget : public PropSelectWidget {
 public:
  static constexpr const char* TWEEZER_TAG = "TWEEZER_TAG";
  static constexpr const char* FLATIRON_TAG = "FLATIRON_TAG";
  static constexpr const char* THEME_TAG = "THEME_TAG";
  static constexpr const char* BOX_TAG = "BOX_TAG";

  eng::Ref<eng::UiImage> m_Icon, m_FullIcon;
  bool m_IsFixedSize = true;
  bool m_IsFullIcon = false;
  eng::Ref<eng::SceneObject> m_Unknown, m_UnknownEffect, m_Ad, m_NormalBg;
  Validator m_UnkownValidator, m_AdValidator;
  std::optional<bool> m_IsUnknown, m_IsAd;
  eng::StepHandle m_PlayGetCo;

  // The tag of a kind ("" for another); the kind of a tag (Tweezer for another).
  static std::string GetTag(EProp kind);
  static EProp GetPropType(const std::string& tag);
  EProp GetPropType() const { return GetPropType(SelectTag()); }

  // param: [the sprite of the shown image] (a shared sprite; anything else clears it).
  void Load(const std::vector<std::any>& param) override;
  void Unload() override;
  void OnClick() override;
  void Select(bool isSelected) override;
  virtual void RegisterUnkownValidator(Validator validator) { m_UnkownValidator = std::move(validator); }
  virtual void RegisterAdValidator(Validator validator) { m_AdValidator = std::move(validator); }
  void refreshIcon(bool) {}

  // The image in use (full or plain).
  eng::UiImage* ShownIcon() const { return m_IsFullIcon ? m_FullIcon.Get() : m_Icon.Get(); }
  bool PlayingUnlock() const;

  // "m_Icon", "m_FullIcon", "m_IsFixedSize", "m_IsFullIcon", "m_Unknown", "m_UnknownEffect", "m_Ad", "m_NormalBg", "m_SelectFrame".
  void ReadFields(eng::TemplateFields& fields) override;

 private:
  void UpdateUnknown();
  void UpdateAd();
  void OnUnlockAfterScroll(EProp kind, int id);
  eng::Step PlayGet();
  eng::MessageBus::Token unlockToken_ = 0;
};
