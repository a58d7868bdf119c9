/*
 * Fills a two-button dialog from its parameters and routes button names to the stored callbacks,
 * falling back to closing.
 */
#include "ui/dialogs/OKCancelDialog.h"

#include "engine/scene/TemplateFields.h"
#include "ui/dialogs/OKDialog.h"

void OKCancelDialog::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("text", text);
  f.ComponentRef("Icon", Icon);
}

void OKCancelDialog::ViewDidInit(const ViewParams& param) {
  WindowViewController::ViewDidInit(param);
  if (!param.empty()) {
    if (eng::UiText* message = text.Get()) {
      // A first parameter that is not text clears the message, whereas an empty array leaves it
      // alone.
      const std::string* value = ParamText(param[0]);
      message->SetText(value ? *value : std::string());
    }
  }
  if (param.size() >= 2) {
    if (eng::UiImage* icon = Icon.Get()) {
      // The cast needs exactly a shared_ptr to Sprite; another type clears the picture.
      const auto* sprite = std::any_cast<std::shared_ptr<eng::Sprite>>(&param[1]);
      icon->SetSprite(sprite ? *sprite : nullptr);
    }
  }
}

void OKCancelDialog::OnBtnOKClick() {
  if (m_OKCallback) {
    // Runs a copy, so the callback may replace the stored one or close the dialog while it is
    // executing.
    const Action callback = m_OKCallback;
    callback();
  } else {
    Close();
  }
}

void OKCancelDialog::OnBtnCancelClick() {
  if (m_CancelCallback) {
    const Action callback = m_CancelCallback;
    callback();
  } else {
    Close();
  }
}

bool OKCancelDialog::InvokeHandler(const std::string& handler, const std::string& arg) {
  if (handler == "OnBtnOKClick") {
    OnBtnOKClick();
    return true;
  }
  if (handler == "OnBtnCancelClick") {
    OnBtnCancelClick();
    return true;
  }
  return WindowViewController::InvokeHandler(handler, arg);
}
