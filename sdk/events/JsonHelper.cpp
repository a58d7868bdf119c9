/*
 * Carries a list through four steps: it is wrapped as the one member of an object, optionally
 * trimmed, dumped to text, and cut back to its array by plain character search. The cut holds
 * because the wrapper's own key contains no colon and its closing brace is the last one in the
 * text.
 */
#include "sdk/events/JsonHelper.h"

namespace ZovEventSystem::Utils {
namespace {

bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void JsonHelper::TrimEmptyFields(eng::json::Json& doc) {
  if (doc.is_array()) {
    for (auto& item : doc) TrimEmptyFields(item);
    return;
  }
  if (!doc.is_object()) return;
  eng::json::Json kept = eng::json::Json::object();
  // Counted before anything is dropped, so the last member stays even when empty: {"a":"","b":""}
  // becomes {"b":""}.
  const size_t count = doc.size();
  size_t index = 0;
  for (auto it = doc.begin(); it != doc.end(); ++it, ++index) {
    const bool followed = index + 1 < count;
    const bool emptyText = it.value().is_string() && it.value().get_ref<const std::string&>().empty();
    if (emptyText && followed && IsPlainName(it.key())) continue;
    eng::json::Json value = it.value();
    TrimEmptyFields(value);
    kept[it.key()] = std::move(value);
  }
  doc = std::move(kept);
}

eng::json::Json JsonHelper::Wrapped(eng::json::Json list) {
  eng::json::Json doc = eng::json::Json::object();
  doc["list"] = std::move(list);
  return doc;
}

std::string JsonHelper::Dump(const eng::json::Json& doc) {
  return doc.dump(-1, ' ', false, eng::json::Json::error_handler_t::replace);
}

std::string JsonHelper::ArrayPart(const std::string& wrapped) {
  const size_t colon = wrapped.find(':');
  const size_t brace = wrapped.rfind('}');
  // For {"list":[1,2]} the colon is at 7 and the brace at 13, so five characters from 8 give
  // [1,2].
  if (colon == std::string::npos || brace == std::string::npos || brace <= colon) return "";
  return wrapped.substr(colon + 1, brace - colon - 1);
}

}  // namespace ZovEventSystem::Utils
