/*
 * Holds the longer defaults of the switch record and rewrites single fields by name. The A/B path
 * and the media path both end in ApplyOverrideMap, which sends each known key through
 * SetFieldByName. That walks Fields with a visitor, whose overload for the field's type checks and
 * converts the JSON value. A value that does not fit is logged and the field keeps what it had.
 * The media path also stores the changed record in the local settings; the A/B path leaves storing
 * to others.
 */
#include "core/config/ZovSwitcherConfig.h"

#include <cmath>
#include <limits>

#include "core/config/Env.h"
#include "core/config/Global.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"

namespace ZovClient {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovSwitcherConfig");
  return log;
}

std::string& DefaultTestCdnStore() {
  static std::string address = "https://test-cdn.pixolet.invalid/resources/Pixolet/";
  return address;
}

// Changes ASCII letters only; other bytes, such as those of UTF-8 characters, pass through
// unchanged.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Walks the fields and writes the one named, converting the generic value.
struct FieldAssigner {
  using Json = eng::json::Json;
  // Both are references, so the assigner must not outlive the arguments of the call that built it.
  const std::string& name;
  const Json& value;
  // Found without assigned means that the name exists but the value did not fit, which is the case
  // SetFieldByName logs.
  bool found = false;
  bool assigned = false;
  const char* kind = "";

  bool Matches(const char* field) {
    // Once a field has matched, the rest of the walk does nothing.
    if (found || name != field) return false;
    found = true;
    return true;
  }
  // Takes a number in whole or float form if it is whole and fits 32 bits: 250 and 250.0 are set,
  // while 2.5 and 3000000000 leave the field alone.
  void operator()(const char* field, int32_t& out) {
    if (!Matches(field)) return;
    kind = "whole number";
    // Tested first because is_number_integer is also true for unsigned values, and a very large
    // one would not survive the read as int64_t.
    if (value.is_number_unsigned()) {
      auto v = value.get<uint64_t>();
      if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Set(out, static_cast<int32_t>(v));
    } else if (value.is_number_integer()) {
      auto v = value.get<int64_t>();
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        Set(out, static_cast<int32_t>(v));
      }
    } else if (value.is_number_float()) {
      double d = value.get<double>();
      // The range must be checked before the cast, since converting a double that does not fit is
      // undefined.
      if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
          d <= std::numeric_limits<int32_t>::max()) {
        Set(out, static_cast<int32_t>(d));
      }
    }
  }
  void operator()(const char* field, double& out) {
    if (!Matches(field)) return;
    kind = "number";
    // Whole numbers fit too, so 1 is stored as 1.0.
    if (value.is_number()) Set(out, value.get<double>());
  }
  void operator()(const char* field, bool& out) {
    if (!Matches(field)) return;
    kind = "true/false";
    // Numbers are not taken as truth values: 0 and 1 do not fit.
    if (value.is_boolean()) Set(out, value.get<bool>());
  }
  void operator()(const char* field, std::string& out) {
    if (!Matches(field)) return;
    kind = "text";
    if (value.is_string()) Set(out, value.get<std::string>());
  }
  void operator()(const char* field, std::vector<std::string>& out) {
    if (!Matches(field)) return;
    kind = "text list";
    if (!value.is_array()) return;
    // Collected apart, so one item that is not text leaves the old list whole.
    std::vector<std::string> items;
    for (const auto& item : value) {
      if (!item.is_string()) return;
      items.push_back(item.get<std::string>());
    }
    Set(out, std::move(items));
  }
  void operator()(const char* field, Json& out) {
    if (!Matches(field)) return;
    bool groups = std::string_view(field) == "ListABTestKeys";
    kind = groups ? "list of group maps" : "map of media settings";
    // Null fits both tables and clears them; otherwise the group table must be an array and the
    // media table an object.
    if (value.is_null() || (groups ? value.is_array() : value.is_object())) Set(out, value);
  }
  template <class T>
  void Ignore(const char*, T&) {}

  template <class T, class U>
  void Set(T& out, U&& v) {
    out = std::forward<U>(v);
    assigned = true;
  }
};

// Finds whether a field of that name exists, without touching it.
struct FieldFinder {
  const std::string& name;
  bool found = false;
  // One template takes every field type, since only the name is compared.
  template <class T>
  void operator()(const char* field, T&) {
    if (name == field) found = true;
  }
  template <class T>
  void Ignore(const char*, T&) {}
};

}  // namespace

// Both tables start as JSON null, which the array and object tests below treat as having no
// overrides.
ZovSwitcherConfig::ZovSwitcherConfig()
    : test_cdn(DefaultTestCdn()),
      m_notifyMessages{
          "Time to creat your Pixolet. New picture is ready!",
          "New gift for the Daily Pixolet🎨 Click and open it!",
          "Free Daily Art is here! It's right time to start.",
          "Time to start your Art Journey!",
          "Ready for New Daily puzzle? Let's Bead it now!",
          "Pixolet is waiting for you. It's time to relax.",
          "Come find your favorite bead images!",
      },
      EventsNeedAddSuffixWhiteList(
          "EnterDIY,EnterShop, StartGame,FinishGame,StartWatchVideo,StartIntVideo,StartRewardVideo,FinishLevel1, "
          "FinishLevel2, FinishLevel3, FinishLevel4,FinishLevel5,LevelRewardN1,LevelRewardN2"),
      ListABTestKeys(nullptr),
      mediaConfig(nullptr) {}

// Reaches only records built afterwards; existing ones keep the test_cdn they copied.
void ZovSwitcherConfig::SetDefaultTestCdn(std::string address) { DefaultTestCdnStore() = std::move(address); }
const std::string& ZovSwitcherConfig::DefaultTestCdn() { return DefaultTestCdnStore(); }

bool ZovSwitcherConfig::HasField(const std::string& name) {
  FieldFinder finder{name};
  Fields(finder);
  return finder.found;
}

bool ZovSwitcherConfig::SetFieldByName(const std::string& name, const Json& value) {
  FieldAssigner assigner{name, value};
  Fields(assigner);
  if (assigner.found && !assigner.assigned) {
    Log()->warn("override of '{}' skipped: {} does not fit a {} field", name, value.dump(), assigner.kind);
  }
  return assigner.assigned;
}

void ZovSwitcherConfig::ApplyOverrideMap(const Json& map, const char* table) {
  if (!map.is_object()) {
    Log()->warn("{} entry is not a map of switches, nothing applied: {}", table, map.dump());
    return;
  }
  // A copy: an entry may replace the very table it came from.
  const Json entries = map;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    // Keys that name no field, such as a group's own "groupName", are passed over without a log
    // line.
    if (HasField(it.key())) SetFieldByName(it.key(), it.value());
  }
}

ZovSwitcherConfig::Json ZovSwitcherConfig::GetCurrentABTestConfig(AB_MODE_TYPE ABType) const {
  if (!ListABTestKeys.is_array()) return nullptr;
  const std::string group = EnumName(ABType);
  for (const auto& entry : ListABTestKeys) {
    if (!entry.is_object()) continue;
    auto name = entry.find("groupName");
    // The first entry with the group's name wins, and it is returned as a copy.
    if (name != entry.end() && name->is_string() && name->get<std::string>() == group) return entry;
  }
  return nullptr;
}

void ZovSwitcherConfig::UpdateConfigWithABTestConfig() {
  // Asking for the group may draw and store it, if this device has none yet.
  Json group = GetCurrentABTestConfig(Env::ABMode());
  if (group.is_null()) {
    Log()->error("Close ABTest!");
    // Nothing here turns the flag on again; Env::ResetRunState does.
    Env::SetABTestEnabled(false);
    return;
  }
  ApplyOverrideMap(group, "ListABTestKeys");
}

std::optional<std::string> ZovSwitcherConfig::UpdateConfigWithMediaConfig(const std::optional<std::string>& mediaSource,
                                                                          const std::optional<std::string>& campaign) {
  if (!mediaConfig.is_object() || !mediaSource || mediaSource->empty()) return std::nullopt;
  // Only the incoming values are lowered. Table keys are compared as written, so a key with
  // capital letters cannot match.
  const std::string source = Lower(*mediaSource);
  const std::optional<std::string> camp = campaign ? std::optional<std::string>(Lower(*campaign)) : std::nullopt;

  std::optional<std::string> matched;
  for (auto it = mediaConfig.begin(); it != mediaConfig.end(); ++it) {
    const std::string& key = it.key();
    size_t hash = key.find('#');
    // With no "#", hash is npos and the whole key is the source part. "ads#summer" splits into
    // "ads" and "summer", and matches source "My_Ads" with campaign "Summer_2".
    std::string sourcePart = key.substr(0, hash);
    std::optional<std::string> campaignPart;
    if (hash != std::string::npos) campaignPart = key.substr(hash + 1);
    // A substring test, so an empty source part, as in "#summer", matches every source.
    if (source.find(sourcePart) == std::string::npos) continue;
    // A key without a campaign part accepts any campaign, even none; one with it needs a campaign
    // that contains it.
    bool campaignOk = !campaignPart || (camp && camp->find(*campaignPart) != std::string::npos);
    if (campaignOk) matched = key;  // the last match wins
  }
  if (!matched) return std::nullopt;

  // The matched key is a copy of its own, so it can still be logged and returned if the override
  // replaces mediaConfig.
  ApplyOverrideMap(mediaConfig[*matched], "mediaConfig");
  // Taken after the override, so the log and the store both show the changed values.
  std::string stored = eng::json::ToJson(*this);
  Log()->info("remote switches after the media override '{}': {}", *matched, stored);
  LocalSetting::SetString(Global::APP_KEY_REMOTE_CONFIG, stored);
  return matched;
}

}  // namespace ZovClient
