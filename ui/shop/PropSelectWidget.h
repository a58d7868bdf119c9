#pragma once
// A selectable grid cell that keeps one selection per tag across every loaded
// cell: a click selects it and sends "SelectProp" (grid, id, tag); every other
// loaded cell of that tag deselects itself. The cell's id and tag are its
// recycled item's first user integer and string when it is an item itself,
// else its own.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/bus/MessageBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEventHandlers.h"
#include "ui/window/IWidget.h"

class PropSelectWidget : public eng::Component, public IWidget, public eng::PointerClickHandler {
 public:
  using Validator = std::function<bool(int)>;

  eng::Ref<eng::SceneObject> m_SelectFrame;
  bool m_IsLoaded = false;
  Validator m_Validator;

  int SelectId() const;
  const std::string& SelectTag() const;
  void SetSelectId(int id);
  void SetSelectTag(const std::string& tag);
  bool IsSelected() const { return selected_; }

  void Load(const std::vector<std::any>& param) override;
  void Unload() override;
  virtual void OnClick();
  virtual void Select(bool isSelected);
  virtual void OnSelectProp(eng::SceneObject* grid, int id, const std::string& tag);
  virtual void RegisterSelectValidator(Validator validator) { m_Validator = std::move(validator); }

  void OnPointerClick(const eng::UiPointer& p) override { OnClick(); }
  // "m_SelectFrame".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnDestroyed() override { Unload(); }
  // The nearest recycling view above the cell (the "grid" of the message); none outside one.
  eng::SceneObject* Grid() const;
  // Selects and sends "SelectProp", without the subclass's checks.
  void BaseClick();

 private:
  int ownId_ = 0;
  std::string ownTag_;
  bool selected_ = false;
  eng::MessageBus::Token selectToken_ = 0;
};
