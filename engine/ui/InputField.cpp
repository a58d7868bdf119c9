/*
 * Edits one line of UTF-8 text while the field is selected and mirrors it into the label.
 * OnUpdateSelected feeds the frame's keys and text to Backspace and Type, which change text_ and
 * go through Changed to redraw the label and tell the listeners. Selecting and deselecting switch
 * SDL's text input on and off, and Shown picks between text, placeholder and caret.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Utf8.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(InputField, "UI.InputField")
namespace {

constexpr int kBackspaceKey = 8;  // SDL's key code for Backspace

// Bytes of the characters of text, one entry per character.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so two bytes. A stray byte
    // counts as one character, and the next line shortens a sequence cut off by the end of the
    // text.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

void InputField::ReadFields(TemplateFields& f) {
  f.Read("text", text_);
  f.Read("placeholder", placeholder_);
  f.Read("characterLimit", characterLimit_);
  f.ComponentRef("textComponent", label_);
}

void InputField::SetTextComponent(UiText* label) {
  label_ = Ref<UiText>(label);
  Refresh();
}

void InputField::SetText(std::string text) {
  text_.clear();
  Type(text);
  // Type redraws only when it took a character, so an empty text needs this to clear the label.
  Refresh();
}

void InputField::Type(const std::string& utf8) {
  bool changed = false;
  for (const std::string& ch : Characters(utf8)) {
    const uint32_t code = DecodeUtf8(ch).empty() ? 0 : DecodeUtf8(ch).front();
    if (code < 0x20 || code == 0x7F || code == kReplacementCharacter) continue;  // one line, well-formed
    // Counted in characters: with limit 3 and "ab" in the field, typing "cde" gives "abc".
    if (characterLimit_ > 0 && static_cast<int>(Characters(text_).size()) >= characterLimit_) break;
    text_ += ch;
    changed = true;
  }
  if (changed) Changed();
}

void InputField::Backspace() {
  auto chars = Characters(text_);
  if (chars.empty()) return;
  text_.resize(text_.size() - chars.back().size());
  Changed();
}

void InputField::Changed() {
  Refresh();
  // Runs over a copy, so a listener may add another without breaking the loop.
  for (auto& listener : std::vector(onChanged_)) listener(text_);
}

std::string InputField::Shown() const {
  if (!focused_) return text_.empty() ? placeholder_ : text_;
  const double since = Clock::Get().UnscaledTime() - focusTime_;
  // At 0.7 s, 0.7 / 0.5 floors to 1, which is odd, so the caret is off; it is on for the first
  // half second after OnSelect.
  const bool caretOn = static_cast<int64_t>(std::floor(since / kCaretBlinkSeconds)) % 2 == 0;
  return text_ + (caretOn ? "|" : "");
}

void InputField::Refresh() {
  if (label_) label_->SetText(Shown());
}

void InputField::OnSelect() {
  focused_ = true;
  focusTime_ = Clock::Get().UnscaledTime();
  SDL_StartTextInput();
  Refresh();
}

void InputField::OnDeselect() {
  focused_ = false;
  SDL_StopTextInput();
  Refresh();
}

void InputField::OnUpdateSelected() {
  const Input& input = Input::Get();
  for (const KeyEvent& k : input.Keys()) {
    if (k.down && k.key == kBackspaceKey) Backspace();
  }
  if (!input.Text().empty()) Type(input.Text());
  Refresh();  // the caret blinks
}

void InputField::OnSubmit() {
  // Copied so that the listeners hear the same text even if one of them changes the field.
  const std::string submitted = text_;
  for (auto& listener : std::vector(onSubmit_)) listener(submitted);
  // A listener may have moved the selection already; then it is left alone.
  if (UiEventSystem::Get().SelectedObject() == &Object()) UiEventSystem::Get().SetSelectedObject(nullptr);
}

}  // namespace eng
