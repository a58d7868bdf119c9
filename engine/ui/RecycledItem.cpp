/*
 * Registers the item component and fills its user values from a template.
 */
#include "engine/ui/RecycledItem.h"

#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/RecyclingView.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(RecycledItem, "UI.RecycledItem")

void RecycledItem::ReadFields(TemplateFields& f) {
  std::vector<int> ints;
  if (f.Read("userInts", ints)) {
    // Extra entries are dropped and a short list leaves the rest alone: [7, 8] sets the first two
    // of four.
    for (size_t i = 0; i < ints.size() && i < userInts.size(); ++i) userInts[i] = ints[i];
  }
  std::vector<std::string> strings;
  if (f.Read("userStrings", strings)) {
    for (size_t i = 0; i < strings.size() && i < userStrings.size(); ++i) userStrings[i] = strings[i];
  }
}

}  // namespace eng
