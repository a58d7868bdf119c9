/*
 * Builds a set of named sprites that share one page texture from a JSON description. Decoding
 * checks the document, obtains the page through the supplied loader, attaches it and then adds the
 * sprites one by one. Trouble with the document or the page gives an empty atlas, while a sprite
 * that fails its checks costs only itself; either way the caller gets an object and the log gets a
 * line.
 */
#include "engine/assets/SpriteAtlas.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"

namespace eng {

namespace {

Logger& Log() {
  static Logger log = GetLogger("SpriteAtlas");
  return log;
}

// [a, b, ...] of exactly n finite numbers.
bool ReadNumbers(const json::Json& j, int n, float* out) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
    // The test follows the conversion to float, so it judges the value that will be used. On
    // failure out may be partly filled, and callers must drop it.
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 255) return false;
  for (char c : name) {
    // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is signed
    // and be refused as control characters.
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(const std::string& spriteName) const {
  const Entry* e = FindEntry(spriteName);
  return e ? e->sprite : nullptr;
}

const SpriteAtlas::Entry* SpriteAtlas::FindEntry(const std::string& spriteName) const {
  auto it = entries_.find(spriteName);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

bool SpriteAtlas::Add(const std::string& spriteName, const glm::vec4& rect, const glm::vec4& border,
                      const glm::vec2& pivot) {
  if (!page_ || spriteName.empty()) return false;
  const float w = static_cast<float>(page_->Width()), h = static_cast<float>(page_->Height());
  // Inside the page with a positive size; anything else would sample outside it.
  if (!(rect.z > 0 && rect.w > 0 && rect.x >= 0 && rect.y >= 0 && rect.x + rect.z <= w && rect.y + rect.w <= h)) {
    // A NaN in rect also ends here, since the range test is written as a negated positive
    // condition.
    return false;
  }
  // The rect counts y from the top of the page while textures keep row 0 at the bottom. On a page
  // 100 high, a rect at y 10 with height 20 gets 100 - 10 - 20 = 70.
  const SpriteRect r{rect.x, h - rect.y - rect.w, rect.z, rect.w};
  Entry entry;
  entry.sprite = Sprite::Create(page_, r, pivot.x, pivot.y);
  if (!entry.sprite) return false;
  entry.sprite->name = spriteName;
  entry.border = glm::max(border, glm::vec4(0.0f));
  // A repeated name fails to insert, so the first sprite of that name stays.
  return entries_.emplace(spriteName, std::move(entry)).second;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Decode(const std::string& name, const uint8_t* data, size_t size,
                                                 const PageLoader& pages) {
  auto atlas = std::make_shared<SpriteAtlas>(name);
  auto doc = json::Json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log()->error("sprite atlas {} is not a JSON object; it stays empty", name);
    return atlas;
  }
  const auto page = doc.find("page");
  const auto sprites = doc.find("sprites");
  if (page == doc.end() || !page->is_string() || sprites == doc.end() || !sprites->is_array()) {
    Log()->error("sprite atlas {} needs a \"page\" name and a \"sprites\" list; it stays empty", name);
    return atlas;
  }
  const std::string pageName = page->get<std::string>();
  if (!IsPlainFileName(pageName)) {
    Log()->error("sprite atlas {}: the page \"{}\" is not a file name beside it; it stays empty", name, pageName);
    return atlas;
  }
  std::shared_ptr<Texture> texture = pages ? pages(pageName) : nullptr;
  if (!texture) {
    Log()->error("sprite atlas {}: its page {} is missing or unreadable; it stays empty", name, pageName);
    return atlas;
  }
  // Add refuses everything while no page is set, so this must come before the loop.
  atlas->SetPage(std::move(texture));
  int skipped = 0;
  for (const auto& s : *sprites) {
    float rect[4], border[4] = {0, 0, 0, 0}, pivot[2] = {0.5f, 0.5f};
    const bool named = s.is_object() && s.contains("name") && s["name"].is_string();
    // The chain stops at the first failure, so Add sees only numbers that were read in full. A
    // missing border or pivot keeps its default, but a malformed one drops the sprite.
    const bool ok = named && s.contains("rect") && ReadNumbers(s["rect"], 4, rect) &&
                    (!s.contains("border") || ReadNumbers(s["border"], 4, border)) &&
                    (!s.contains("pivot") || ReadNumbers(s["pivot"], 2, pivot)) &&
                    atlas->Add(s["name"].get<std::string>(), {rect[0], rect[1], rect[2], rect[3]},
                               {border[0], border[1], border[2], border[3]}, {pivot[0], pivot[1]});
    if (!ok) ++skipped;
  }
  if (skipped > 0) {
    Log()->error("sprite atlas {}: {} of {} sprites skipped (unnamed, repeated, or a rect outside the {}x{} page)",
                 name, skipped, sprites->size(), atlas->page_->Width(), atlas->page_->Height());
  }
  return atlas;
}

}  // namespace eng
