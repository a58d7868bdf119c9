/*
 * Shows one message and closes on OK; the text extraction here also serves the two-button dialog.
 */
#include "ui/dialogs/OKDialog.h"

#include "engine/scene/TemplateFields.h"

const std::string* ParamText(const std::any& param) {
  if (const auto* s = std::any_cast<std::string>(&param)) return s;
  // The pointer form of any_cast yields null on a type mismatch instead of throwing; a null C
  // string also counts as no text.
  if (const auto* c = std::any_cast<const char*>(&param); c && *c) {
    // Per-thread buffer: the returned pointer holds this text only until the next C string is
    // converted.
    static thread_local std::string converted;
    converted = *c;
    return &converted;
  }
  return nullptr;
}

void OKDialog::ReadFields(eng::TemplateFields& f) { f.ComponentRef("text", text); }

void OKDialog::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  eng::UiText* message = text.Get();
  if (!message) return;
  const std::string* value = param.empty() ? nullptr : ParamText(param[0]);
  message->SetText(value ? *value : std::string());
}

bool OKDialog::InvokeHandler(const std::string& handler, const std::string& arg) {
  if (handler == "OnBtnOKClick") {
    OnBtnOKClick();
    return true;
  }
  return WindowViewController::InvokeHandler(handler, arg);
}
