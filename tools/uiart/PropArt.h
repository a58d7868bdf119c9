#pragma once
// The props' own art, drawn from the look table (gameplay/tools/PropLooks.h):
// tweezer and flat-iron icons, theme icons and backgrounds, box pictures (the
// atlas sprite and "Boxs/<id>.png" from one drawing), and the play screen's
// themed bottoms and switches, so a theme looks alike on board, shop and play
// screen. Each file replaces the labelled placeholder of the same path.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "gameplay/data/EProp.h"
#include "tools/uiart/PlaceholderArt.h"

namespace uiart {

inline constexpr int kPropIconSide = 160;

std::vector<ArtFile> PropArt();
// One prop's icon.
std::shared_ptr<eng::Texture> PropIconArt(EProp kind, int id);

}  // namespace uiart
