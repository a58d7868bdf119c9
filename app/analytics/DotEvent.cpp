/*
 * Turns each game event into a name and an ordered list of text pairs, and passes it to
 * EventLogger. The public methods convert their values with the small text helpers and call
 * logEvent, which fills a pooled bag through the recursive Fill and sends it before the bag is
 * released. Events without parameters skip the bag. A few methods hold events back, either by
 * values kept in LocalSetting or by the level number.
 */
#include "app/analytics/DotEvent.h"

#include <cmath>
#include <utility>

#include "app/analytics/EventReferenceArgs.h"
#include "core/analytics/EventLogger.h"
#include "core/settings/LocalSetting.h"
#include "core/util/TextFormatter.h"
#include "gameplay/board/PicutreContent.h"

namespace {

std::string Number(int value) { return TextFormatter::FormatValue(value, ""); }
std::string Bool(bool value) { return TextFormatter::FormatValue(value, ""); }
std::string FloatText(float value) { return TextFormatter::FormatValue(value, ""); }
std::string Choice(bool skip) { return skip ? "skip" : "keep"; }

// Ends the recursion once the pairs run out. It is declared first so that the template below can
// find it.
void Fill(EventParams&) {}

// Takes one key and one value per step, so arguments must come in twos; a key left without a value
// does not compile.
template <class... Rest>
void Fill(EventParams& map, const char* key, std::string value, Rest&&... rest) {
  map.emplace_back(key, std::move(value));
  Fill(map, std::forward<Rest>(rest)...);
}

// An event without parameters goes with no map at all.
void logEvent(const std::string& eventName) { EventLogger::Instance().LogEvent(eventName, nullptr); }

// Key and value pairs, put into a pooled bag in the order given.
template <class... Rest>
void logEvent(const std::string& eventName, const char* key, std::string value, Rest&&... rest) {
  // A null first key sends the event bare, and any further pairs are dropped with it.
  if (!key) {
    logEvent(eventName);
    return;
  }
  auto bag = EventReferenceArgs::Create(eventName);
  Fill(bag->EventStrs, key, std::move(value), std::forward<Rest>(rest)...);
  EventLogger::Instance().LogEvent(eventName, &bag->EventStrs);
}

// True the first time per installation: the flag is set and saved before the send.
bool FirstTime(const char* flag) {
  if (LocalSetting::GetBool(flag, false)) return false;
  LocalSetting::SetBool(flag, true);
  // Saving before the send means that an exit in between loses the event instead of repeating it
  // on the next start.
  LocalSetting::Save();
  return true;
}

}  // namespace

std::string DotEvent::parseTime(float totalTime) {
  if (!std::isfinite(totalTime)) return "0";
  // Divides first and truncates after: 125.7 becomes 12.57 and then 12, and -5 ends as 0. The
  // upper bound below is strict because 2147483648 is one past the largest int, and 2147483647
  // itself has no exact float.
  const float tens = std::trunc(totalTime / 10.0f);
  // Out of an int's range the cast would be undefined.
  if (!(tens >= -2147483648.0f && tens < 2147483648.0f)) return "0";
  return Number(static_cast<int>(tens));
}

// Anything other than success gives "failure", so a value added to Result would also go out as a
// failure until it is handled here.
std::string DotEvent::EnumName(Result result) { return result == Result::success ? "success" : "failure"; }

void DotEvent::Level1SetColorN(const EventText& metaId, int n, float totalTime) {
  if (!metaId) return;
  const std::string first = LocalSetting::GetString("firstLevelId", "");
  // Once an id is stored, only that picture is reported: with "a" stored, a call for "b" stops
  // here, while further calls for "a" write the same id again and send.
  if (!first.empty() && first != *metaId) return;
  LocalSetting::SetString("firstLevelId", *metaId);
  LocalSetting::Save();
  // The number is part of the event name, not a parameter: n = 3 sends "Level1SetColor3".
  logEvent("Level1SetColor" + Number(n), "totalTime", parseTime(totalTime));
}

// Each level has its own event name, so level 5 sends "UnlockItemChooseLevel5" with the choice as
// "skip" or "keep".
void DotEvent::UnlockItemChooseLevelN(int level, bool skip) {
  logEvent("UnlockItemChooseLevel" + Number(level), "choice", Choice(skip));
}
void DotEvent::UnlockTweezersChoose(bool skip) { logEvent("UnlockTweezersChoose", "choice", Choice(skip)); }
void DotEvent::UnlockIronChoose(bool skip) { logEvent("UnlockIronChoose", "choice", Choice(skip)); }
void DotEvent::UnlockThemeChoose(bool skip) { logEvent("UnlockThemeChoose", "choice", Choice(skip)); }
void DotEvent::UnlockBoxChoose(bool skip) { logEvent("UnlockBoxChoose", "choice", Choice(skip)); }

void DotEvent::FinishGame(const std::string& metaID, float totalTime) {
  logEvent("FinishGame", "metaID", metaID, "totalTime", parseTime(totalTime));
}

// Play time is cut to tens of seconds, but complete keeps its fraction through its own number
// pattern.
void DotEvent::DailyModFinish(const std::string& metaID, float totalTime, float complete) {
  logEvent("DailyModFinish", "metaID", metaID, "totalTime", parseTime(totalTime), "complete",
           TextFormatter::FormatValue(complete, "0.00"));
}

// A missing category is not replaced by "Temp" here as it is in BeginPainting, so the two events
// can carry different categories for the same picture.
void DotEvent::FinishPainting(const std::string& metaID, int mapSize, const EventText& categoryID, float totalTime) {
  logEvent("FinishPainting", "metaID", metaID, "mapSize", Number(mapSize), "categoryID", categoryID.value_or(""),
           "totalTime", parseTime(totalTime));
}

void DotEvent::BeginPainting(const std::string& metaID, int mapSize, const EventText& categoryID) {
  // The comparison is strict, so a map exactly as large as group_max_width still counts as
  // "small".
  const bool large = static_cast<float>(mapSize) > DedodiZavo::PicutreContent::group_max_width;
  // Presence is tested first because the second test reads the text inside the optional.
  const std::string category = categoryID && !categoryID->empty() ? *categoryID : "Temp";
  logEvent("BeginPainting", "metaID", metaID, "mapSize", Number(mapSize), "size", large ? "large" : "small",
           "categoryID", category);
}

void DotEvent::ClickTips(const std::string& metaID) { logEvent("ClickTips", "metaID", metaID); }

// Shares its event name with the longer overload further down, but not its keys: only this one
// sends GameProgress, and only the other sends mapSize, categoryID and backgroundID.
void DotEvent::ClickBack(const std::string& metaID, float totalTime, const std::string& progress) {
  logEvent("ClickBack", "metaID", metaID, "totalTime", parseTime(totalTime), "GameProgress", progress);
}

void DotEvent::ReplayBack(const std::string& metaID, float totalTime) {
  logEvent("ReplayBack", "metaID", metaID, "totalTime", parseTime(totalTime));
}

void DotEvent::BackHome(const std::string& metaID) { logEvent("BackHome", "metaID", metaID); }
void DotEvent::ReplayGame(const std::string& metaID) { logEvent("ReplayGame", "metaID", metaID); }
void DotEvent::RecordFPS(int FPS) { logEvent("RecordFPS", "FPS", Number(FPS)); }
void DotEvent::ClickRestart(const std::string& metaID) { logEvent("ClickRestart", "metaID", metaID); }

void DotEvent::ClickReset(const std::string& metaID, int mapSize) {
  logEvent("ClickReset", "metaID", metaID, "mapSize", Number(mapSize));
}

void DotEvent::StartWatchVideo(const std::string& reason, bool is_reward) {
  logEvent("StartWatchVideo", "reason", reason, "is_reward", Bool(is_reward));
}
void DotEvent::FinishWatchVideo(const std::string& reason, bool is_reward) {
  logEvent("FinishWatchVideo", "reason", reason, "is_reward", Bool(is_reward));
}
void DotEvent::StartIntVideo(const std::string& reason) { logEvent("StartIntVideo", "reason", reason); }
void DotEvent::FinishIntVideo(const std::string& reason) { logEvent("FinishIntVideo", "reason", reason); }
// Spelled so on the wire; the white list names "StartRewardVideo", so it is never re-sent.
void DotEvent::StarRewardVideo(const std::string& reason) { logEvent("StarRewardVideo", "reason", reason); }
void DotEvent::FinishRewardVideo(const std::string& reason) { logEvent("FinishRewardVideo", "reason", reason); }

// The pairs go out in the order written here. waitTime keeps its float text and is not cut to tens
// of seconds as play times are.
void DotEvent::FirstLaunchUserState(bool hasAFStatus, bool isAdUser, bool hasConfig, bool isRelease, float waitTime) {
  logEvent("FirstLaunchUserState", "hasAFStatus", Bool(hasAFStatus), "isAdUser", Bool(isAdUser), "hasConfig",
           Bool(hasConfig), "isRelease", Bool(isRelease), "waitTime", FloatText(waitTime));
}

void DotEvent::ReceiveAFCallback(const std::string& media_source, const std::string& campaign_id,
                                 const std::string& site_id, const std::string& af_status, float time) {
  logEvent("ReceiveAFCallback", "media_source", media_source, "campaign_id", campaign_id, "site_id", site_id,
           "af_status", af_status, "time", FloatText(time));
}

// The time is sent as float text and the status as a word, not as the number behind the enum.
void DotEvent::ReceiveAppConfig(float time, Result status, const std::string& message) {
  logEvent("ReceiveAppConfig", "time", FloatText(time), "status", EnumName(status), "message", message);
}

void DotEvent::ClickReplay(const std::string& metaID, int triggerID) {
  logEvent("ClickReplay", "metaID", metaID, "triggerID", Number(triggerID));
}

void DotEvent::FinishChooseTrigger(int triggerID, float angle) {
  logEvent("FinishChooseTrigger", "triggerID", Number(triggerID), "angle", FloatText(angle));
}

void DotEvent::PushAgain(const std::string& metaID) { logEvent("PushAgain", "metaID", metaID); }

void DotEvent::ClickBack(const std::string& metaID, int mapSize, const std::string& categoryID, int backgroundID,
                         float totalTime) {
  logEvent("ClickBack", "metaID", metaID, "mapSize", Number(mapSize), "categoryID", categoryID, "backgroundID",
           Number(backgroundID), "totalTime", parseTime(totalTime));
}

// Such bare events reach the sinks with a null map, so a sink must accept null;
// AttributionEventLogger, for one, swaps in an empty map.
void DotEvent::StartGame() { logEvent("StartGame"); }
void DotEvent::DailyModStart() { logEvent("DailyModStart"); }
// The step is joined to the name, so step 2 sends "DailyGuideStep2" without parameters.
void DotEvent::DailyGuideStepN(int step) { logEvent("DailyGuideStep" + Number(step)); }
void DotEvent::EnterDaily() { logEvent("EnterDaily"); }
void DotEvent::DailyClickDelete() { logEvent("DailyClickDelete"); }
void DotEvent::DailyClickTips() { logEvent("DailyClickTips"); }
void DotEvent::EnterShop() { logEvent("EnterShop"); }
void DotEvent::UnlockTweezers() { logEvent("UnlockTweezers"); }
void DotEvent::UnlockIron() { logEvent("UnlockIron"); }
void DotEvent::UnlockTheme() { logEvent("UnlockTheme"); }
void DotEvent::UnlockBox() { logEvent("UnlockBox"); }

void DotEvent::FinishLevelN(int Level) {
  // Levels 20, 30 and 120 are sent, while 25 and 110 are not. Zero and negative levels pass the
  // first test and are sent too.
  const bool send = Level <= 20 || (Level <= 100 && Level % 10 == 0) || (Level > 100 && Level % 20 == 0);
  if (send) logEvent("FinishLevel" + Number(Level));
}

void DotEvent::Level1FinishBead() {
  // The event name doubles as the settings key. Changing the key would make installations that
  // already sent the event send it once more.
  if (FirstTime("Level1FinishBead")) logEvent("Level1FinishBead");
}

void DotEvent::Level1FinishIron() {
  // Has a flag of its own, so it does not depend on whether the bead event was sent.
  if (FirstTime("Level1FinishIron")) logEvent("Level1FinishIron");
}

void DotEvent::IntVideoNotReady() { logEvent("IntVideoNotReady"); }
void DotEvent::RewardVideoNotReady() { logEvent("RewardVideoNotReady"); }
void DotEvent::ClickSkinIcon() { logEvent("ClickSkinIcon"); }
void DotEvent::ClickShopTab() { logEvent("ClickShopTab"); }
void DotEvent::ShowIDFARequest2() { logEvent("ShowIDFARequest2"); }
void DotEvent::IDFARequest2GoSetting() { logEvent("IDFARequest2GoSetting"); }
// Each name ends in a tab on the wire; the SDK set-up sends the same names without it.
void DotEvent::AllowIDFA1() { logEvent("AllowIDFA1\t"); }
void DotEvent::AllowIDFA2() { logEvent("AllowIDFA2\t"); }
