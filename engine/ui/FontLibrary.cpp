/*
 * Finds or builds the glyph atlas for a font name, pixel size and outline. Atlas turns the name
 * into a file, looks that file up with size and outline in the atlas cache, and on a miss has
 * Impl::Open load the font. Fonts and atlases stay in the maps once made; the library owns them
 * and hands out raw pointers.
 */
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include <SDL2/SDL_ttf.h>

#include "engine/base/Log.h"

namespace eng {

namespace {
Logger& Log() {
  static Logger logger = GetLogger("Fonts");
  return logger;
}
}  // namespace

struct FontLibrary::Impl {
  std::map<std::string, std::string> files{
      {kDefaultFont, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
      {"LiberationSans-Bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"}};
  std::string fallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  using Key = std::tuple<std::string, int, int>;
  std::map<Key, TTF_Font*> fonts;
  std::map<Key, std::unique_ptr<GlyphAtlas>> atlases;
  // What has been logged already: "init", a file path, or "name:" plus a font name, so a repeated
  // failure logs once.
  std::set<std::string> reported;
  bool ttfReady = false;

  TTF_Font* Open(const std::string& file, int size, int outline) {
    // Hinting and outline are state of the font object itself, so sizes and outlines do not share
    // one.
    const Key key{file, size, outline};
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    if (!ttfReady) {
      if (TTF_Init() != 0) {
        if (reported.insert("init").second) Log()->error("SDL_ttf cannot start: {}", TTF_GetError());
        return nullptr;
      }
      ttfReady = true;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
      if (reported.insert(file).second) Log()->error("font {} cannot be opened: {}", file, TTF_GetError());
      // The null is cached too: a file that failed to open is not tried again at this size and
      // outline.
      return fonts[key] = nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return fonts[key] = font;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}

FontLibrary& FontLibrary::Get() {
  // Never deleted, so the atlas pointers stay valid through static destruction at exit.
  static FontLibrary* library = new FontLibrary();
  return *library;
}

void FontLibrary::SetFontPath(const std::string& name, std::string file) { impl_->files[name] = std::move(file); }
void FontLibrary::SetFallbackFile(std::string file) { impl_->fallback = std::move(file); }
bool FontLibrary::Knows(const std::string& name) const { return impl_->files.count(name) > 0; }

GlyphAtlas* FontLibrary::Atlas(const std::string& name, int pixelSize, int outline, bool fallback) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::clamp(outline, 0, 32);
  std::string file;
  if (fallback) {
    file = impl_->fallback;
  } else if (auto it = impl_->files.find(name); it != impl_->files.end()) {
    file = it->second;
  } else {
    if (impl_->reported.insert("name:" + name).second) {
      Log()->error("unknown font {}; using {}", name, kDefaultFont);
    }
    file = impl_->files[kDefaultFont];
  }
  if (file.empty()) return nullptr;
  // Keyed by file, not by name: names that share a file share an atlas, and a new path for a name
  // leads to another atlas while old pointers stay valid.
  const Impl::Key key{file, pixelSize, outline};
  if (auto it = impl_->atlases.find(key); it != impl_->atlases.end()) return it->second.get();
  TTF_Font* font = impl_->Open(file, pixelSize, outline);
  if (!font) return nullptr;
  auto atlas = std::make_unique<GlyphAtlas>(font, outline);
  GlyphAtlas* raw = atlas.get();
  impl_->atlases[key] = std::move(atlas);
  return raw;
}

}  // namespace eng
