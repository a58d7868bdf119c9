#pragma once
// The loading pop-up: its label reads "LOADING" with 3, 0, 1, 2, 3, ... dots, a
// step every 0.3 s, the first 0.3 s after it opens. The OKCancelDialog whose
// cancel the start-a-picture flow sets sits on its first child.
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/UiText.h"
#include "ui/dialogs/OKCancelDialog.h"

class LoadingDialog : public OKCancelDialog {
 public:
  static constexpr double kStepSeconds = 0.3;
  eng::Ref<eng::UiText> LoadingText;

  void ViewDidInit(const ViewParams& param) override;
  // The dialog on the first child (the flow's cancel goes there), else this one.
  OKCancelDialog* PanelDialog();

  // The base fields, "LoadingText".
  void ReadFields(eng::TemplateFields& fields) override;

 private:
  eng::Step Label();
  int m_Index = 3;
};
