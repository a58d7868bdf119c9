/*
 * Animates the loading label with an endless step started once the base dialog has read its
 * parameters.
 */
#include "ui/dialogs/LoadingDialog.h"

#include "engine/scene/TemplateFields.h"

void LoadingDialog::ReadFields(eng::TemplateFields& f) {
  OKCancelDialog::ReadFields(f);
  f.ComponentRef("LoadingText", LoadingText);
}

void LoadingDialog::ViewDidInit(const ViewParams& param) {
  OKCancelDialog::ViewDidInit(param);
  StartStep(Label());
}

OKCancelDialog* LoadingDialog::PanelDialog() {
  if (Object().ChildCount() > 0) {
    if (auto* dialog = Object().Child(0)->GetComponent<OKCancelDialog>()) return dialog;
  }
  return this;
}

eng::Step LoadingDialog::Label() {
  for (;;) {
    co_await eng::WaitSeconds(kStepSeconds);
    const std::string dots(static_cast<size_t>(m_Index), '.');
    // Steps 0 to 3 and wraps: the initial 3 gives three dots, then (3 + 1) % 4 = 0 gives none.
    m_Index = (m_Index + 1) % 4;
    if (eng::UiText* label = LoadingText.Get()) label->SetText("LOADING" + dots);
  }
}
