/*
 * Lists one stack's names in stack order, leaving out closing entries whose view is already gone.
 */
#include "ui/window/ViewStackNames.h"

#include "ui/window/WindowManagerV2.h"

std::vector<std::string> ViewStackNames(int distance) {
  std::vector<std::string> names;
  for (const WindowViewInfoPtr& entry : WindowManagerV2::Stack(distance)) {
    if (entry && entry->View.Get()) names.push_back(entry->Name);
  }
  return names;
}
