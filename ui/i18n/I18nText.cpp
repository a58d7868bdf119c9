/*
 * Hooks the text component's change callback and replaces a text found in the string table. With
 * the option off or no text component, nothing is hooked and the position stays as it was.
 */
#include "ui/i18n/I18nText.h"

#include "core/debug/DebugOptions.h"
#include "engine/ui/UiRect.h"
#include "gameplay/data/DataManager.h"

void I18nText::OnCreated() {
  if (!DebugOptions::Current().IsZhCNBoolean()) return;
  eng::UiText* text = Object().GetComponent<eng::UiText>();
  if (!text) return;
  m_Text = eng::Ref<eng::UiText>(text);
  std::weak_ptr<eng::Component> life = weak_from_this();
  // Assigning onChanged replaces the handler already there, so that one is kept and called first.
  auto previous = text->onChanged;
  text->onChanged = [life, previous](const std::string& value) {
    if (previous) previous(value);
    auto live = life.lock();
    if (live && !live->IsDestroyed()) static_cast<I18nText*>(live.get())->Translate();
  };
  Translate();
  if (MovesDown()) {
    if (auto* rect = Object().GetComponent<eng::UiRect>()) {
      rect->SetAnchoredPosition(rect->AnchoredPosition() - glm::vec2(0.0f, kMoveDown));
    } else {
      GetTransform().SetLocalPosition(GetTransform().LocalPosition() - glm::vec3(0.0f, kMoveDown, 0.0f));
    }
  }
}

void I18nText::Translate() {
  eng::UiText* text = m_Text.Get();
  if (!text || writing_) return;
  const auto& table = DataManager::Instance().I18nStrings();
  auto it = table.find(text->Text());
  if (it == table.end()) return;
  // If SetText calls back through onChanged, this flag makes the nested Translate return at once.
  writing_ = true;
  text->SetText(it->second);
  writing_ = false;
}
