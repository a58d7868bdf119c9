#pragma once
// The kinds of object a bundle or the built-in content folder holds.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

enum class AssetKind : uint8_t {
  Any = 0,            // a request for whatever the entry is
  Template = 1,       // scene-object template (JSON)
  Texture = 2,        // PNG
  AudioClip = 3,      // encoded sound (the audio backend decodes it)
  Text = 4,           // plain text or bytes
  VectorPicture = 5,  // SVG text
  Material = 6,       // small JSON record
  Shader = 7,         // small JSON record
  Manifest = 8,       // the bundle-dependency manifest
  SpriteAtlas = 9,    // named rects over a PNG page beside it (JSON, ".spriteatlas")
};

std::string_view AssetKindName(AssetKind kind);
// The kind a content file is packed as, from its extension (".prefab", ".png", ...);
// Any when the extension is not one we pack. ".jpg" pictures are textures too:
// our placeholders hold PNG data, and a real JPEG is refused when decoded.
AssetKind AssetKindForFile(std::string_view fileName);
// As AssetKindForFile, and ".asset" files by their text: SVG (starts with '<')
// is a vector picture, anything else a text asset.
AssetKind AssetKindForContent(std::string_view fileName, std::string_view leadingText);
bool IsValidAssetKind(uint8_t value);

}  // namespace eng
