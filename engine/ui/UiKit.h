#pragma once
// The interface kit: the palette, the font sizes and the sliced sprites every
// screen is built from, so screens made in code and in templates look alike.
// The sliced sprites are white rounded shapes (coverage in alpha), drawn here
// and tinted by the image's colour; tools/uiart writes the same pixels into the
// content under SlicePath, and Register makes those paths resolve to them even
// before any bundle is loaded.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace eng {

class SceneObject;
class UiImage;
class UiText;

namespace kit {

// Colours as RGBA in 0..1.
inline constexpr glm::vec4 kBackground{1.0f, 0.957f, 0.902f, 1.0f};   // #FFF4E6 cream
inline constexpr glm::vec4 kPanel{1.0f, 1.0f, 1.0f, 1.0f};            // #FFFFFF
inline constexpr glm::vec4 kPrimary{1.0f, 0.478f, 0.349f, 1.0f};      // #FF7A59 coral: buttons
inline constexpr glm::vec4 kOnPrimary{1.0f, 1.0f, 1.0f, 1.0f};        // text on buttons
inline constexpr glm::vec4 kText{0.290f, 0.231f, 0.208f, 1.0f};       // #4A3B35 dark brown
inline constexpr glm::vec4 kAccent{1.0f, 0.773f, 0.239f, 1.0f};       // #FFC53D coin gold
inline constexpr glm::vec4 kRowA{0.839f, 0.933f, 0.973f, 1.0f};       // #D6EEF8 light blue
inline constexpr glm::vec4 kRowB{0.890f, 0.961f, 0.847f, 1.0f};       // #E3F5D8 light green
inline constexpr glm::vec4 kDanger{0.898f, 0.282f, 0.302f, 1.0f};     // #E5484D
inline constexpr glm::vec4 kScrim{0.0f, 0.0f, 0.0f, 0.5f};            // behind dialogs

// Font sizes in canvas units of the 1242 x 2208 design.
inline constexpr int kTitleSize = 72;
inline constexpr int kHeadingSize = 56;
inline constexpr int kButtonSize = 48;
inline constexpr int kBodySize = 44;
inline constexpr int kCaptionSize = 32;

enum class Slice { Panel, Button, Row, Badge };
inline constexpr Slice kAllSlices[] = {Slice::Panel, Slice::Button, Slice::Row, Slice::Badge};

// The asset path of a slice ("Main/Texture/UI/Kit/panel.png").
std::string SlicePath(Slice slice);
// Its border for nine-slice drawing: left, bottom, right, top in pixels.
glm::vec4 SliceBorder(Slice slice);
// Draws the slice's pixels (a fresh texture each call; uiart saves it).
std::shared_ptr<Texture> DrawSlice(Slice slice);
// The kit's sprite of a slice, made once.
const std::shared_ptr<Sprite>& SliceSprite(Slice slice);
// Makes every slice path resolve to the kit's sprite in UiSprites.
void Register();

// An image drawn as the slice, sliced, in that colour.
void Style(UiImage& image, Slice slice, const glm::vec4& colour);
// A text in the kit's font at that size and colour.
void Style(UiText& text, int fontSize, const glm::vec4& colour);

// A new child rect named name filling its parent (screens built in code).
SceneObject* Stretched(const std::string& name, SceneObject* parent);
// A new child rect of that size at pos from the anchor point, pivot on the anchor.
SceneObject* Placed(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);

// A wrapped text centred in a new child named name filling parent, in the kit's font.
UiText* CentredText(const std::string& name, SceneObject* parent, const std::string& text, int fontSize,
                    const glm::vec4& colour);

// "#RRGGBBAA" of a colour (what layout dumps and logs show).
std::string HexOf(const glm::vec4& colour);

}  // namespace kit
}  // namespace eng
