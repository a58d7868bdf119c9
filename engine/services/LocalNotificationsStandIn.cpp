/*
 * Turns each notification into a due time in UTC seconds, holds it in a map by id and mirrors that
 * map to a JSON file. Send, Cancel and Update call Load first, so they act on what the file held,
 * and call Save after a change. Nothing fires by itself: a due notification waits for the next
 * Update. The call record is written separately and is not used to rebuild the schedule.
 */
#include "engine/services/LocalNotificationsStandIn.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/AppPaths.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("LocalNotifications");
  return log;
}

}  // namespace

std::string LocalNotificationsStandIn::SchedulePath() const {
  const std::string& dataDir = AppPaths::DataDir();
  // Without a data folder the schedule lives in memory only, as Load and Save both skip the file
  // for an empty path.
  if (dataDir.empty()) return "";
  return (std::filesystem::path(dataDir) / "services" / kScheduleFile).string();
}

const std::map<int, LocalNotificationsStandIn::Scheduled>& LocalNotificationsStandIn::Schedule() {
  Load();
  return schedule_;
}

void LocalNotificationsStandIn::Load() {
  const std::string path = SchedulePath();
  // Comparing the path as well as the flag makes a changed data folder discard the map and read
  // that folder's file. With the same path the file is not read again on every Update.
  if (loaded_ && loadedFrom_ == path) return;
  // Set before reading, so a missing or broken file is tried once and not again on each frame.
  loaded_ = true;
  loadedFrom_ = path;
  schedule_.clear();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  std::string text, why;
  if (!ReadBoundedFile(path, FileCaps::kDocument, text, &why)) {
    Log()->warn("schedule not read ({}); starting with none", why);
    return;
  }
  // With exceptions turned off, bad JSON gives a discarded value, which fails the array test
  // below.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_array()) {
    Log()->warn("schedule {} is not a JSON array; starting with none", path);
    return;
  }
  for (const auto& entry : doc) {
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() ||
        !entry.contains("due") || !entry["due"].is_number_integer()) {
      Log()->warn("a schedule entry without a whole id and due time is dropped");
      continue;
    }
    Scheduled s;
    s.dueUtcSeconds = entry["due"].get<int64_t>();
    if (entry.contains("title") && entry["title"].is_string()) s.title = entry["title"].get<std::string>();
    if (entry.contains("message") && entry["message"].is_string()) s.message = entry["message"].get<std::string>();
    // If the file repeats an id, the last entry wins.
    schedule_[entry["id"].get<int>()] = std::move(s);
  }
}

void LocalNotificationsStandIn::Save() {
  const std::string path = SchedulePath();
  if (path.empty()) return;
  nlohmann::ordered_json doc = nlohmann::ordered_json::array();
  for (const auto& [id, s] : schedule_) {
    doc.push_back({{"id", id}, {"title", s.title}, {"message", s.message}, {"due", s.dueUtcSeconds}});
  }
  // The replace handler swaps invalid UTF-8 in a title or message for U+FFFD, where the default
  // handler would throw.
  const std::string text = doc.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Rewritten in place, like the call record beside it: a torn file reads as no schedule.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (!out) Log()->warn("schedule not saved to {}", path);
}

void LocalNotificationsStandIn::Send(const LocalNotification& n) {
  Load();
  // Both parts drop their fraction: at 100.7 s a delay of 1500 ms gives 100 + 1 = 101.
  const int64_t due = static_cast<int64_t>(std::floor(Clock::Get().UtcSeconds())) + n.delayMilliseconds / 1000;
  nlohmann::ordered_json args;
  args["id"] = n.id;
  args["title"] = n.title;
  args["message"] = n.message;
  args["delay_ms"] = n.delayMilliseconds;
  args["color"] = n.color;
  args["sound"] = n.sound;
  args["vibrate"] = n.vibrate;
  args["lights"] = n.lights;
  args["large_icon"] = n.largeIcon;
  args["sound_name"] = n.soundName;
  args["channel"] = n.channel;
  record_.Write("Send", std::move(args));
  schedule_[n.id] = Scheduled{n.title, n.message, due};
  Save();
  Log()->info("notification {} scheduled in {} s", n.id, n.delayMilliseconds / 1000);
}

void LocalNotificationsStandIn::Cancel(int id) {
  Load();
  record_.Write("Cancel", {{"id", id}});
  // An unknown id is still recorded above, but the file is left alone.
  if (schedule_.erase(id) > 0) Save();
}

void LocalNotificationsStandIn::ClearShowing() { record_.Write("ClearShowing", nlohmann::ordered_json::object()); }

void LocalNotificationsStandIn::Update() {
  Load();
  if (schedule_.empty()) return;
  const double now = Clock::Get().UtcSeconds();
  bool changed = false;
  for (auto it = schedule_.begin(); it != schedule_.end();) {
    // A due time equal to now counts as reached.
    if (static_cast<double>(it->second.dueUtcSeconds) > now) {
      ++it;
      continue;
    }
    Log()->info("notification {} shown: {}: {}", it->first, it->second.title, it->second.message);
    it = schedule_.erase(it);
    changed = true;
  }
  // One write covers all removals of a pass, and a pass that removes none writes nothing.
  if (changed) Save();
}

}  // namespace eng
