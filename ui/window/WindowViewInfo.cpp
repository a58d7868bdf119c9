/*
 * Builds stack entries and compares them by name and instance id.
 */
#include "ui/window/WindowViewInfo.h"

// The id is stored now, so Equals never has to dereference View; a null view gets 0.
WindowViewInfo::WindowViewInfo(std::string name, eng::SceneObject* view, bool hidePreviousView)
    : Name(std::move(name)), View(view), HidePreviousView(hidePreviousView), viewId_(view ? view->InstanceId() : 0) {}

bool WindowViewInfo::Equals(const WindowViewInfo* l, const WindowViewInfo* r) {
  // Two nulls are equal; one null is not.
  if (!l || !r) return l == r;
  return l->Name == r->Name && l->viewId_ == r->viewId_;
}
