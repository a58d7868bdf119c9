#pragma once
// The home screen's own art below "Home/": the tab icons (home, daily, shop,
// my work), the cell badges (question mark, advert, new) and the rating
// prompt's star. Each is drawn white with grey shading, so the template's
// colour tints it and the kit's colours stay in the templates.
#include <vector>

#include "tools/uiart/PlaceholderArt.h"

namespace uiart {

std::vector<ArtFile> HomeArt();

}  // namespace uiart
