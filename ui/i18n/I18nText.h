#pragma once
// Puts an English interface text into Chinese while the debug option
// "IsZhCNBoolean" is on (read once, when the component is created): at once,
// and each time the text is changed later, by the table "i18n/zh-CN-strings".
// A text not in the table stays English. Its own write is not translated
// again, so a Chinese text that is also a key does not chain.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiText.h"

class I18nText : public eng::Component {
 public:
  static constexpr float kMoveDown = 6.0f;

  bool IsTranslating() const { return m_Text.Get() != nullptr; }

 protected:
  void OnCreated() override;
  // I18nText moves its text down to sit the Chinese glyphs on the English baseline.
  virtual bool MovesDown() const { return true; }

 private:
  void Translate();

  eng::Ref<eng::UiText> m_Text;
  bool writing_ = false;
};

// The same for rich text: it keeps its place.
class I18nTMPText : public I18nText {
 protected:
  bool MovesDown() const override { return false; }
};
