#pragma once
// Item templates of the home screen's lists, loaded from the view folder of the
// content ("Main/Prefab/View/" + name + ".prefab") like the views themselves.
#include <string>

#include "engine/ui/RecyclingView.h"

namespace ViewItemTemplates {
void Add(eng::RecyclingView& view, const std::string& name);
}
