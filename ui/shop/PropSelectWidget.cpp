/*
 * Keeps cells in step through the message bus instead of a central owner. A click marks its own
 * cell and broadcasts the choice, and the others compare it with their own id and tag. Load must
 * run before a cell hears such messages, and Unload ends that.
 */
#include "ui/shop/PropSelectWidget.h"

#include "core/config/EventsDefine.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/RecycledItem.h"
#include "engine/ui/RecyclingView.h"

void PropSelectWidget::ReadFields(eng::TemplateFields& f) { f.NodeRef("m_SelectFrame", m_SelectFrame); }

// The recycled item's slot wins over the cell's own copy, so the id follows the item's data.
int PropSelectWidget::SelectId() const {
  if (auto* item = Object().GetComponent<eng::RecycledItem>()) return item->userInts[0];
  return ownId_;
}

const std::string& PropSelectWidget::SelectTag() const {
  if (auto* item = Object().GetComponent<eng::RecycledItem>()) return item->userStrings[0];
  return ownTag_;
}

// Writes both places, so the own copy also matches if the item is absent later.
void PropSelectWidget::SetSelectId(int id) {
  if (auto* item = Object().GetComponent<eng::RecycledItem>()) item->userInts[0] = id;
  ownId_ = id;
}

void PropSelectWidget::SetSelectTag(const std::string& tag) {
  if (auto* item = Object().GetComponent<eng::RecycledItem>()) item->userStrings[0] = tag;
  ownTag_ = tag;
}

void PropSelectWidget::Load(const std::vector<std::any>&) {
  // Unloading first prevents a second subscription from the same cell.
  if (m_IsLoaded) Unload();
  m_IsLoaded = true;
  Select(m_Validator ? m_Validator(SelectId()) : false);
  selectToken_ = eng::MessageBus::Get().Subscribe<eng::SceneObject*, int, std::string>(
      EventsDefine::SelectProp,
      [this](eng::SceneObject* grid, int id, std::string tag) { OnSelectProp(grid, id, tag); }, this);
}

void PropSelectWidget::Unload() {
  if (selectToken_) eng::MessageBus::Get().Unsubscribe(selectToken_);
  selectToken_ = 0;
  m_IsLoaded = false;
}

eng::SceneObject* PropSelectWidget::Grid() const {
  // Starts at the parent, so a view on the cell itself is not considered.
  for (eng::SceneObject* o = Object().Parent(); o; o = o->Parent()) {
    if (o->GetComponent<eng::RecyclingView>()) return o;
  }
  return nullptr;
}

void PropSelectWidget::BaseClick() {
  // The sender may hear its own message, but OnSelectProp ignores an equal id. With cells 3 and 5
  // of one tag, clicking 5 deselects 3 and leaves 5 selected.
  Select(true);
  eng::MessageBus::Get().Send<eng::SceneObject*, int, std::string>(EventsDefine::SelectProp, Grid(), SelectId(),
                                                                     SelectTag());
}

void PropSelectWidget::OnClick() { BaseClick(); }

void PropSelectWidget::OnSelectProp(eng::SceneObject*, int id, const std::string& tag) {
  if (tag == SelectTag() && id != SelectId()) Select(false);
}

void PropSelectWidget::Select(bool isSelected) {
  selected_ = isSelected;
  if (auto* frame = m_SelectFrame.Get()) frame->SetActive(isSelected);
}
