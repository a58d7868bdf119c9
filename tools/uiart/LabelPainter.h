#pragma once
// Writes a label into a texture with the interface's own fonts (the CJK
// fallback included): lines centred in a box, coverage blended in a colour.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace uiart {

// box: x, y of its bottom-left corner, width, height, in texture pixels (row 0
// at the bottom). False when no font could be opened (the label is left out).
bool PaintLabel(eng::Texture& texture, const std::string& text, const glm::ivec4& box, int pixelSize,
                eng::Color32 colour);

}  // namespace uiart
