#pragma once
// The interface's placeholder art: every sprite path the screens load below
// "Main/Texture/UI/", drawn as a labelled shape so a screen using it is
// legible: the prop atlases (tweezers, flat irons, themes, boxes, each prop's
// sprite named by its id) with the boxes also as "Boxs/<id>.png" from the same
// drawing, the shop's theme backgrounds, the play screen's themed bottoms,
// switches and guide fingers, and the kit's sliced shapes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace uiart {

// One file to write: its path below "Main/Texture/UI/" and how to draw it
// (".spriteatlas" files come with text instead of a picture).
struct ArtFile {
  std::string path;
  std::function<std::shared_ptr<eng::Texture>()> draw;
  std::string text;
};

// Prop ids drawn for every kind: more than any default list offers.
inline constexpr int kPropIds = 16;
inline constexpr int kIconSide = 128;

std::vector<ArtFile> PlaceholderArt();

// A labelled placeholder of a size: a rounded shape in fill with the label.
std::shared_ptr<eng::Texture> LabelledShape(int width, int height, eng::Color32 fill, const std::string& label);

}  // namespace uiart
