#pragma once
// A question with OK and Cancel. Parameters [message, picture], both optional:
// an empty array keeps the template's. Each button runs its callback when one
// is set (the dialog stays open: the callback closes it if it wants), else
// closes the dialog.
#include <functional>
#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/window/WindowViewController.h"

class OKCancelDialog : public WindowViewController {
 public:
  using Action = std::function<void()>;

  eng::Ref<eng::UiText> text;
  eng::Ref<eng::UiImage> Icon;

  OKCancelDialog* SetOKCallback(Action action) {
    m_OKCallback = std::move(action);
    return this;
  }
  OKCancelDialog* SetCancelCallback(Action action) {
    m_CancelCallback = std::move(action);
    return this;
  }
  void OnBtnOKClick();
  void OnBtnCancelClick();

  void ViewDidInit(const ViewParams& param) override;
  bool InvokeHandler(const std::string& handler, const std::string& arg) override;
  // "text", "Icon": nodes of the message and the picture.
  void ReadFields(eng::TemplateFields& fields) override;

 private:
  Action m_OKCallback;
  Action m_CancelCallback;
};
