#pragma once
// A message with an OK button that closes it. Parameters: [message]; anything
// but a text (or nothing) shows an empty message.
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiText.h"
#include "ui/window/WindowViewController.h"

class OKDialog : public WindowViewController {
 public:
  eng::Ref<eng::UiText> text;

  void ViewDidInit(const ViewParams& param) override;
  void OnBtnOKClick() { Close(); }
  bool InvokeHandler(const std::string& handler, const std::string& arg) override;

  // "text": the message's node.
  void ReadFields(eng::TemplateFields& fields) override;
};

// The text in a view parameter (std::string or a C string), or none.
const std::string* ParamText(const std::any& param);
