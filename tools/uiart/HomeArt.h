#pragma once
// The home screen's own art below "Home/": the tab icons (home, daily, shop,
// my work), the cell badges (question mark, advert, new) and the rating
// prompt's star, each drawn white with grey shading so the template's colour
// tints it and the kit's colours stay in the templates; and the grid cell's
// card, sliced, in its own colours.
#include <vector>

#include "tools/uiart/PlaceholderArt.h"

namespace uiart {

std::vector<ArtFile> HomeArt();

}  // namespace uiart
