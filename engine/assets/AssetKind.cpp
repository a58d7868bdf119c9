/*
 * Maps asset kinds to display names, and file names or leading text to the kind a file is packed
 * as.
 */
#include "engine/assets/AssetKind.h"

#include <algorithm>
#include <cctype>

namespace eng {

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Any: return "any";
    case AssetKind::Template: return "template";
    case AssetKind::Texture: return "texture";
    case AssetKind::AudioClip: return "audio clip";
    case AssetKind::Text: return "text";
    case AssetKind::VectorPicture: return "vector picture";
    case AssetKind::Material: return "material";
    case AssetKind::Shader: return "shader";
    case AssetKind::Manifest: return "manifest";
    case AssetKind::SpriteAtlas: return "sprite atlas";
  }
  // Reached by a value outside the enum, such as one cast from a raw byte.
  return "unknown";
}

AssetKind AssetKindForFile(std::string_view fileName) {
  auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return AssetKind::Any;
  // Only the last extension counts, in either case: "icon.old.PNG" gives ".png".
  std::string ext(fileName.substr(dot));
  // Taken as unsigned char because tolower is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".prefab") return AssetKind::Template;
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetKind::Texture;
  if (ext == ".mp3" || ext == ".wav" || ext == ".ogg") return AssetKind::AudioClip;
  if (ext == ".txt" || ext == ".json" || ext == ".bytes" || ext == ".csv") return AssetKind::Text;
  if (ext == ".svg") return AssetKind::VectorPicture;
  if (ext == ".mat") return AssetKind::Material;
  if (ext == ".shader") return AssetKind::Shader;
  if (ext == ".spriteatlas") return AssetKind::SpriteAtlas;
  return AssetKind::Any;
}

AssetKind AssetKindForContent(std::string_view fileName, std::string_view leadingText) {
  AssetKind kind = AssetKindForFile(fileName);
  if (kind != AssetKind::Any) return kind;
  // The length test comes first, as size() - 6 would wrap round on a shorter name.
  if (fileName.size() >= 6 && fileName.substr(fileName.size() - 6) == ".asset") {
    // Skips white space and the bytes of a UTF-8 byte order mark, so "\n  <svg" is a picture. Text
    // with nothing else in it counts as Text.
    auto first = leadingText.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string_view::npos && leadingText[first] == '<' ? AssetKind::VectorPicture : AssetKind::Text;
  }
  return AssetKind::Any;
}

// Any (0) is only a request, so it is refused. A new kind above 9 needs this bound raised.
bool IsValidAssetKind(uint8_t value) { return value >= 1 && value <= 9; }

}  // namespace eng
