#pragma once
// A one-line text input. Selected (by a tap on it or by code) it takes the
// text typed through SDL's text input, Backspace takes back one character, a
// caret blinks after the text, and Return submits (the listeners hear the
// text) and deselects. It shows its text, or the placeholder when empty, in its
// text label. Line breaks and control characters are never taken.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEventHandlers.h"

namespace eng {

class UiText;

class InputField : public Component,
                   public SelectHandler,
                   public DeselectHandler,
                   public UpdateSelectedHandler,
                   public SubmitHandler {
 public:
  static constexpr double kCaretBlinkSeconds = 0.5;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  // Characters (not bytes) kept at most; 0: no limit.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit) { characterLimit_ = limit; }
  bool IsFocused() const { return focused_; }
  void SetPlaceholder(std::string text) { placeholder_ = std::move(text); }
  void SetTextComponent(UiText* label);
  // What the label shows now (the caret included while it is on).
  std::string Shown() const;

  void AddOnSubmit(std::function<void(const std::string&)> listener) { onSubmit_.push_back(std::move(listener)); }
  void AddOnValueChanged(std::function<void(const std::string&)> listener) {
    onChanged_.push_back(std::move(listener));
  }

  // Typed text and keys as the frame's input holds them (the selected field's
  // update calls this; tests may too).
  void Type(const std::string& utf8);
  void Backspace();

  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;
  void OnSubmit() override;
  void ReadFields(TemplateFields& fields) override;

 protected:
  void OnStart() override { Refresh(); }

 private:
  void Refresh();
  void Changed();

  std::string text_;
  std::string placeholder_;
  int characterLimit_ = 0;
  bool focused_ = false;
  double focusTime_ = 0.0;
  Ref<UiText> label_;
  std::vector<std::function<void(const std::string&)>> onSubmit_, onChanged_;
};

}  // namespace eng
