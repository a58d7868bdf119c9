/*
 * Prepares addresses, bodies and replies for the log. Body checks the nesting, parses, masks and
 * then shortens the text; Address cuts out the signature and the token before shortening. Both
 * replace first and shorten last, so a cut cannot leave part of a value unrecognised.
 */
#include "sdk/network/RequestLog.h"

#include <array>
#include <string_view>

#include "core/config/Env.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/json/JsonBinding.h"
#include "sdk/network/BackendSettings.h"
#include "sdk/network/JsonNesting.h"
#include "sdk/ports/ISetupMode.h"

namespace ZovNetwork {
namespace {

constexpr std::array<std::string_view, 4> kMasked = {"device_id", "advertise_id", "email", "device_token"};

// Walks the whole document and replaces a listed member's value whatever its type, even an object.
// Names must match exactly, so "Email" is not masked. A null stays, which shows in the log that no
// value was given.
void Mask(eng::json::Json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      bool masked = false;
      for (auto name : kMasked) masked = masked || it.key() == name;
      if (masked && !it.value().is_null()) {
        it.value() = "(masked)";
      } else {
        Mask(it.value());
      }
    }
  } else if (value.is_array()) {
    for (auto& item : value) Mask(item);
  }
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // An empty search text matches at every position, so the loop below would never end.
  if (what.empty()) return;
  // The search resumes after the inserted text, so a replacement that contains the search text is
  // not replaced again.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

bool RequestLog::Enabled() { return Env::DebugMode() || eng::ServiceRegistry::Get<ISetupMode>().InDebugMode(); }

std::string RequestLog::Body(const std::string& text) {
  // This has to come first: Mask and dump recurse once per level and rely on the depth being
  // bounded.
  if (!JsonNestingWithin(text)) return "(" + std::to_string(text.size()) + " bytes, nested too deep)";
  eng::json::Json doc = eng::json::Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "(" + std::to_string(text.size()) + " bytes, not JSON)";
  Mask(doc);
  return Short(doc.dump(-1, ' ', false, eng::json::Json::error_handler_t::replace));
}

std::string RequestLog::Address(const std::string& address) {
  std::string out = address;
  const size_t key = out.find("accesskey=");
  if (key != std::string::npos) {
    // 10 is the length of "accesskey=", so the name stays and only its value, up to the next "&"
    // or "#", is replaced.
    const size_t start = key + 10;
    const size_t end = out.find_first_of("&#", start);
    out.replace(start, end == std::string::npos ? std::string::npos : end - start, "(signature)");
  }
  ReplaceAll(out, BackendSettings::Current().sampleToken, "(token)");
  return Short(out);
}

std::string RequestLog::Short(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // Steps back while the byte at cut is a UTF-8 continuation byte (10xxxxxx). With maxBytes 5,
  // "abcdéf" has é in bytes 4 and 5, so cut moves to 4 and "abcd" is kept.
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "…";
}

}  // namespace ZovNetwork
