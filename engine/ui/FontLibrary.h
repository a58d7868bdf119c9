#pragma once
// Fonts by name over SDL2_ttf, opened once per file, pixel size and outline,
// and their glyph atlases. "LiberationSans" is the interface font; glyphs it
// lacks come from the CJK fallback font. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/GlyphAtlas.h"

namespace eng {

class FontLibrary {
 public:
  static FontLibrary& Get();

  static constexpr const char* kDefaultFont = "LiberationSans";
  // Where the files are looked for; "" turns the fallback off.
  void SetFontPath(const std::string& name, std::string file);
  void SetFallbackFile(std::string file);
  // Whether a font of that name is set up (an unknown name draws in the default font).
  bool Knows(const std::string& name) const;

  // The atlas of a font at a pixel size and outline; the fallback font's
  // atlas when asked with fallback. Null (logged once) when the file is missing.
  GlyphAtlas* Atlas(const std::string& name, int pixelSize, int outline, bool fallback = false);

  // Glyphs rasterised since start-up (a frame that changes nothing adds none).
  uint64_t GlyphsRasterised() const { return rasterised_; }
  void CountRasterised() { ++rasterised_; }

 private:
  FontLibrary();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  uint64_t rasterised_ = 0;
};

}  // namespace eng
