/*
 * Downloads the picture catalogue and the unlock ladder as text, and falls back to the cached or
 * built-in copies when a download left nothing usable. A downloaded text is parsed, checked for at
 * least one usable entry, kept in memory if nothing is held yet, and cached raw for a later
 * launch. BindModel then turns the held catalogue into the lists that the lookup methods walk.
 * Player data sits in LocalSetting under string keys; coins, props and displayed levels also have
 * in-memory copies, filled on first read and updated by their setters.
 */
#include "gameplay/data/DataManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "core/config/Env.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "core/config/ReleaseModeTool.h"
#include "core/content/AssetUpdateManager.h"
#include "core/content/GamePlayManager.h"
#include "core/settings/LocalSetting.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/ComponentRegistry.h"
#include "gameplay/data/I18nStrings.h"
#include "gameplay/ports/IPlayAnalytics.h"
#include "gameplay/ports/IPopUpViews.h"

PIXOLET_REGISTER_COMPONENT(DataManager, "DataManager");

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("DataManager");
  return log;
}

// One generator for the process, seeded on the first draw and shared by the random picture and the
// random prop. Seeding it per call would cost a random_device read each time.
std::mt19937& Random() {
  static std::mt19937 random(std::random_device{}());
  return random;
}

std::string Trim(const std::string& text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  // Text of nothing but blanks ends here. Past this line a non-blank character exists, so
  // find_last_not_of cannot return npos: for "  12 " first is 2, the last is 3, and substr(2, 2)
  // gives "12".
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Keeps empty pieces and does not trim: "a,,b" gives "a", "", "b", and an empty text gives one
// empty piece, so the result is never empty. ParseIdList relies on its own Trim and emptiness test
// to drop such pieces.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

int DayOfYear(const eng::LocalDate& date) {
  // Days that precede each month in a common year; the leap day is added separately below. 1 March
  // is 59 + 1 = 60 in 2023, and 59 + 1 + 1 = 61 in 2024.
  static const int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  // Keeps the table index within 0 to 11 even if the clock hands over a month out of range.
  const int month = std::clamp(date.month, 1, 12);
  return kBefore[month - 1] + date.day + (leap && month > 2 ? 1 : 0);
}

// A default-constructed config, whose id lists serve ParseIdList as fallback text when the remote
// switch holds no usable id.
const ZovClient::ZovSwitcherConfig& DefaultSwitches() {
  static const ZovClient::ZovSwitcherConfig defaults;
  return defaults;
}

// Every key of the player data, each built here and nowhere else.
constexpr const char* kKeyCoin = "KEY_COIN";
// These strings name data already stored on players' devices. Changing one makes the old value
// unreachable, and the player falls back to the default.
constexpr const char* kKeyGesture = "KEY_GESTURE";
constexpr const char* kKeyUnlockProgress = "UNLOCK_PROGRESS";
constexpr const char* kKeyDisplayedLevels = "DISPLAYED_LEVELS";
constexpr const char* kKeyFinishFirstPic = "IsFinishFirstPic";

// A picture the game can start: it has an id and, for a bitmap, an image to fetch.
bool IsPlayable(const GameAssetInfo& info) {
  // The id is part of the settings keys for rewards, finishes and unlocks, so pictures without one
  // would all share the same records.
  if (info.metaId.empty()) return false;
  return info.MapType() == MapType::svg || !info.imageURL.empty();
}

// Counts across all groups and passes over null entries. The callers only ask whether the result
// is zero, which is how they tell a usable catalogue from JSON that parsed but held nothing to
// play.
size_t PlayablePictures(const RemoteGameAssetsDic& catalogue) {
  size_t count = 0;
  for (const auto& [name, pictures] : catalogue.getRes()) {
    for (const auto& info : pictures) count += info && IsPlayable(*info) ? 1 : 0;
  }
  return count;
}

// A step that names one of the four prop kinds by its ladder key.
size_t UsableSteps(const UnlockAssetList& ladder) {
  size_t count = 0;
  for (const auto& step : ladder.Res) {
    // A step naming several kinds still counts once, and one naming none of these four keys counts
    // as nothing.
    const bool named = step.asset.count("tweezer") || step.asset.count("flatiron") || step.asset.count("theme") ||
                       step.asset.count("box");
    count += named ? 1 : 0;
  }
  return count;
}

// The text from EnumName is part of the stored key here and in the two functions below. If that
// text changes for a kind, its saved unlocks, selection and ignore list are no longer found.
std::string KeyUnlockIds(EProp kind) { return "KEY_UNLOCKIDS" + EnumName(kind); }
std::string KeyPropUsedId(EProp kind) { return "KEY_PROPUSEDID" + EnumName(kind); }
std::string KeyIgnore(EProp kind) { return "IGNORE_" + EnumName(kind); }
// The suffix keeps the records of one picture apart: for "p1" the three functions from here on
// give "p1GetReward", "p1UnlockGetReward" and "p1finished".
std::string KeyFinishReward(const std::string& id) { return id + "GetReward"; }
std::string KeyFinishUnlockReward(const std::string& metaId) { return metaId + "UnlockGetReward"; }
std::string KeyFinished(const std::string& metaId) { return metaId + "finished"; }
// The settings key of a bare picture id (unlocked by an advert, or handed out to a
// daily slot) and of a daily slot id (the picture handed to it).
const std::string& KeyPictureId(const std::string& id) { return id; }

// Gives take the download cached under cacheKey, else the built-in copy; take
// answers whether it could read the text. False when neither was read.
bool LoadCachedElseBuiltIn(const std::string& cacheKey, const std::string& builtInName, const std::string& what,
                           const std::function<bool(const std::string& text, const std::string& source)>& take) {
  const std::string cached = LocalSetting::GetString(cacheKey);
  // The second argument tells take where the text came from: the cache key here, the built-in name
  // below. The loaders compare it to apply the usable-entry check to the cache alone, because
  // nothing is left to try after the built-in copy.
  if (!cached.empty() && take(cached, cacheKey)) return true;
  auto text = eng::BuiltinResources::Load<eng::TextAsset>(builtInName);
  if (!text) {
    Log()->error("no {}: neither a cached nor the built-in copy {} can be read", what, builtInName);
    return false;
  }
  return take(text->text, builtInName);
}

}  // namespace

// The process's run record; a test or a tool may stand in another through the registry.
PlayRunData& eng::NullService<PlayRunData>::Get() {
  static PlayRunData run;
  return run;
}

// ---------------------------------------------------------------- catalogue

void DataManager::InitDataManager() {
  // A second call does nothing, and so does a first call made after LoadLocalConfigIfRemoteFailed,
  // which sets the same flag.
  if (m_IsInit) return;
  m_IsInit = true;
  // useLocalConfig must be set before this call to have an effect. With it on, no download starts
  // and both texts have to come from LoadLocalConfigIfRemoteFailed.
  if (!useLocalConfig) {
    GetRemoteAssetsList();
    GetRemoteUnlockAssetInfo();
  }
  Log()->info("InitOver");
}

void DataManager::GetRemoteAssetsList() {
  const std::string name =
      ReleaseModeTool::IsReleaseMode() ? Global::RemoteAssetListNameReleaseMode() : Global::RemoteAssetListName();
  StartStep(GetRemoteConfig(name, [this](const std::string& text) { OnCatalogueText(text); }, nullptr));
}

void DataManager::GetRemoteUnlockAssetInfo() {
  Log()->info("开始加载远程解锁配置");
  StartStep(GetRemoteConfig(Global::RemoteUnlockAssetInfoName(),
                            [this](const std::string& text) { OnUnlockText(text); }, nullptr));
}

// The name and both callbacks are taken by value because this is a coroutine: the caller's
// arguments may be gone by the time it resumes after co_await, and references to them would
// dangle.
eng::Step DataManager::GetRemoteConfig(std::string configName, std::function<void(const std::string&)> successCallback,
                                       std::function<void()> failCallback) {
  ++pendingDownloads;
  // Lowers the count in its destructor, so the failed request, the caught exception and the normal
  // end all release it. PendingDownloads would otherwise stay above zero and keep start-up
  // waiting.
  struct Done {
    int& count;
    ~Done() { --count; }
  } done{pendingDownloads};
  const std::string address = Env::RemoteAssetsUrl() + configName;
  Log()->info("{}", address);
  Log()->warn("Request Remote Config:{}", address);
  auto request = eng::WebRequest::Get(address, Global::NET_TIME_OUT);
  co_await eng::WaitFor(request);
  if (request->HasError()) {
    Log()->error("未能请求到的游戏信息:{} code:{}", request->Error(), request->ResponseCode());
    if (failCallback) failCallback();
    co_return;
  }
  Log()->warn("Get {}:\n{}", address, eng::LogPreview(request->Text()));
  // A handler that throws a standard exception is logged and ends here, so one bad text does not
  // escape the coroutine. The failure callback is not run in that case; it is for request errors
  // alone.
  try {
    if (successCallback) successCallback(request->Text());
  } catch (const std::exception& e) {
    Log()->error("handling {} failed: {}", address, e.what());
  }
}

std::optional<RemoteGameAssetsDic> DataManager::ParseCatalogue(const std::string& text, const std::string& source) {
  RemoteGameAssetsDic parsed;
  std::string error;
  if (!RemoteGameAssetsDic::Parse(text, parsed, &error)) {
    Log()->error("catalogue from {} cannot be read: {}", source, error);
    return std::nullopt;
  }
  return parsed;
}

std::optional<UnlockAssetList> DataManager::ParseUnlockList(const std::string& text, const std::string& source) {
  UnlockAssetList parsed;
  std::string error;
  if (!eng::json::FromJson(text, parsed, &error)) {
    Log()->error("unlock ladder from {} cannot be read: {}", source, error);
    return std::nullopt;
  }
  // Puts the ladder in CompareTo order whatever order the text used. The sort is stable, so steps
  // that compare equal keep their order from the text.
  std::stable_sort(parsed.Res.begin(), parsed.Res.end(),
                   [](const UnlockAssetInfo& a, const UnlockAssetInfo& b) { return a.CompareTo(b) < 0; });
  return parsed;
}

void DataManager::OnCatalogueText(const std::string& text) {
  // A text that does not read, or reads as no playable picture (valid JSON of the
  // wrong shape), is neither bound nor cached: the earlier cache stays.
  auto parsed = ParseCatalogue(text, "the download");
  if (!parsed) return;
  if (PlayablePictures(*parsed) == 0) {
    Log()->error("catalogue from the download has no playable picture; not bound and not cached");
    return;
  }
  // Only an empty slot is filled. If a local copy was bound before the download ended, the lists
  // on screen stay as they are and the new text goes to the cache alone, to be read by a later
  // LoadGameAssets.
  if (!m_GameAssetsJsonData) {
    m_GameAssetsJsonData = std::move(parsed);
    BindModel();
  }
  // Stores the raw text, not the parsed form, so the cache passes through the same parser as a
  // download. Nothing is flushed here; the text reaches storage with the next LocalSetting::Save.
  LocalSetting::SetString(Global::APP_KEY_REMOTEASSETLIST, text);
}

void DataManager::OnUnlockText(const std::string& text) {
  auto parsed = ParseUnlockList(text, "the download");
  if (!parsed) return;
  if (UsableSteps(*parsed) == 0) {
    Log()->error("unlock ladder from the download has no step naming a prop; not used and not cached");
    return;
  }
  // A ladder already held, from a local copy or from SetUnlockAssetInfos, stays in force; the
  // download is then only cached.
  if (!m_UnlockAssetList) m_UnlockAssetList = std::move(parsed);
  LocalSetting::SetString(Global::APP_KEY_REMOTEUNLOCKASSETINFO, text);
}

void DataManager::LoadLocalConfigIfRemoteFailed(bool isLoginSuccess) {
  // A failed login reloads from the cache or the built-in copy even when a download has been
  // bound. With a successful login only a missing catalogue is loaded, and an existing binding is
  // left alone.
  if (!m_GameAssetsJsonData || !isLoginSuccess) {
    LoadGameAssets();
    BindModel();
  }
  if (!isLoginSuccess || !m_UnlockAssetList) {
    Log()->info("更新解锁配置失败，加载本地配置");
    LoadUnlockInfo();
  }
  m_IsInit = true;
}

void DataManager::LoadGameAssets() {
  // When neither copy can be read, m_GameAssetsJsonData keeps what it held before, because it is
  // assigned only after a successful parse.
  LoadCachedElseBuiltIn(Global::APP_KEY_REMOTEASSETLIST, "GameAssets1_V4", "catalogue",
                        [this](const std::string& text, const std::string& source) {
                          auto parsed = ParseCatalogue(text, source);
                          if (!parsed) return false;
                          // A cache that names no playable picture gives way to the built-in copy.
                          if (source == Global::APP_KEY_REMOTEASSETLIST && PlayablePictures(*parsed) == 0) {
                            Log()->error("cached catalogue {} has no playable picture; using the built-in one",
                                         source);
                            return false;
                          }
                          m_GameAssetsJsonData = std::move(parsed);
                          return true;
                        });
}

void DataManager::LoadUnlockInfo() {
  LoadCachedElseBuiltIn(Global::APP_KEY_REMOTEUNLOCKASSETINFO, "UnlockAssetInfo_V1", "unlock ladder",
                        [this](const std::string& text, const std::string& source) {
                          auto parsed = ParseUnlockList(text, source);
                          if (!parsed) return false;
                          if (source == Global::APP_KEY_REMOTEUNLOCKASSETINFO && UsableSteps(*parsed) == 0) {
                            Log()->error("cached unlock ladder {} has no step naming a prop; using the built-in one",
                                         source);
                            return false;
                          }
                          m_UnlockAssetList = std::move(parsed);
                          return true;
                        });
}

// Returns a reference to the held ladder, or to a shared empty list when there is none, so callers
// can loop without a check. The reference is good only until the ladder is replaced.
const std::vector<UnlockAssetInfo>& DataManager::UnlockAssetInfos() const {
  static const std::vector<UnlockAssetInfo> none;
  return m_UnlockAssetList ? m_UnlockAssetList->Res : none;
}

void DataManager::SetUnlockAssetInfos(std::vector<UnlockAssetInfo> steps) {
  UnlockAssetList list;
  // Unlike ParseUnlockList this does not sort, so the steps take effect in the order given. An
  // empty list still counts as a ladder for HasUnlockList.
  list.Res = std::move(steps);
  m_UnlockAssetList = std::move(list);
}

int64_t DataManager::GetInstallDays() const {
  const std::string first = LocalSetting::GetString(kFistLaunchTime);
  int64_t firstSeconds = 0;
  auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), firstSeconds);
  // The whole text must be one number: from_chars stops quietly at the first foreign character, so
  // the end pointer is compared too. BindModel reads a result of 0 as "mark nothing as new".
  if (first.empty() || ec != std::errc() || end != first.data() + first.size()) {
    Log()->error("first-launch time '{}' is not a number; install days taken as 0", first);
    return 0;
  }
  const int64_t now = static_cast<int64_t>(eng::Clock::Get().UtcSeconds());
  // Whole days, rounded toward zero: 86399 seconds after the first launch is still 0, and 90000
  // seconds is 1.
  return (now - firstSeconds) / 86400;
}

std::vector<std::string> DataManager::getAllOrder() const { return LocalSetting::GetStringArray(kAllOrder); }

// Save flushes more than the order. When BindModel calls this, the day number it has just set goes
// out with it.
void DataManager::saveALLOrder(const std::vector<std::string>& allMetaIds) {
  LocalSetting::SetStringArray(kAllOrder, allMetaIds);
  LocalSetting::Save();
}

void DataManager::BindModel() {
  // Every view is rebuilt from scratch, so a second binding never doubles a list.
  m_GameAssets.clear();
  m_GameAssetsDic.clear();
  m_CategoryNames.clear();
  m_AllGameAssets.clear();
  m_AllCustomGameAssets.clear();
  if (!m_GameAssetsJsonData) {
    Log()->error("BindModel: no catalogue to bind");
    return;
  }
  auto& data = *m_GameAssetsJsonData;
  m_CategoryNames = data.category;
  // Copies the lists but not the pictures: the entries are pointers, so isNew or categoryNames set
  // through one view shows in the others.
  m_GameAssets = data.getRes();

  const int64_t installDays = GetInstallDays();
  const double lastLaunch = std::trunc(static_cast<double>(LocalSetting::GetFloat(kLastLaunchTime, 0)));
  const int today = DayOfYear(eng::Clock::Get().LocalNow());
  const int lastDay = LocalSetting::GetInt(kLastDay, 0);
  // New means added no earlier than 604800 seconds (7 × 86400) before the stored last launch. With
  // a last launch of 1,700,000,000 the limit is 1,699,395,200. An unset date (0 or below) is never
  // new, nor is any picture while install days are 0. With no stored launch the limit is negative,
  // so each dated picture passes.
  auto isNew = [&](GameAssetInfo& info) {
    const int64_t added = info.addDate();
    return installDays != 0 && added > 0 && static_cast<double>(added) >= lastLaunch - 604800;
  };

  std::vector<GameAssetInfoPtr> all;
  // On the day already recorded, the saved order is replayed, so the list does not shuffle while
  // the player finishes pictures. On another day the order is built afresh and saved.
  if (today == lastDay) {
    for (auto& [name, list] : m_GameAssets)
      for (auto& info : list) {
        info->isNew = isNew(*info);
        all.push_back(info);
      }
    const std::vector<std::string> order = getAllOrder();
    std::map<std::string, long> position;
    // emplace keeps the first position if an id was saved twice.
    for (size_t i = 0; i < order.size(); ++i) position.emplace(order[i], static_cast<long>(i));
    auto at = [&](const GameAssetInfoPtr& info) {
      auto it = position.find(info->metaId);
      // A picture absent from the saved order gets -1 and so goes in front. With a saved order a,
      // b, c and a catalogue c, x, a the result is x, a, c; several unknown ones keep their
      // catalogue order thanks to the stable sort.
      return it == position.end() ? -1L : it->second;
    };
    std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return at(a) < at(b); });
  } else {
    // Three groups joined in this order, each in catalogue order. Once 20 unfinished pictures are
    // in front, further unfinished ones go to rest, mixed with the finished ones.
    std::vector<GameAssetInfoPtr> fresh, unfinished, rest;
    for (auto& [name, list] : m_GameAssets)
      for (auto& info : list) {
        info->isNew = isNew(*info);
        if (info->isNew) {
          fresh.push_back(info);
        } else if (HasGetFinishReward(info->metaId) || unfinished.size() >= kUnfinishedInFront) {
          rest.push_back(info);
        } else {
          unfinished.push_back(info);
        }
      }
    all = std::move(fresh);
    all.insert(all.end(), unfinished.begin(), unfinished.end());
    all.insert(all.end(), rest.begin(), rest.end());
    LocalSetting::SetInt(kLastDay, today);  // saved with the next save, like the cached catalogue
    std::vector<std::string> ids;
    for (const auto& info : all) ids.push_back(info->metaId);
    saveALLOrder(ids);
  }

  for (const auto& info : all) {
    info->categoryNames = Split(info->category, ',');
    // A picture listed under several categories appears in each of them, in the day's order,
    // because all is already sorted. One with no category text lands under the empty name.
    for (const auto& name : info->categoryNames) m_GameAssetsDic[name].push_back(info);
  }
  m_AllGameAssets = std::move(all);

  for (const auto& info : data.getCustomRes()) {
    info->isCustom = true;
    // Restores whether this picture was already handed to a daily slot; getNextGameAsset writes
    // the flag.
    info->isAttached = LocalSetting::GetBool(KeyPictureId(info->metaId), false);
    m_AllCustomGameAssets.push_back(info);
  }
}

GameAssetInfoPtr DataManager::getNextGameAsset() {
  // The guide picture is handed out at most once, ahead of the daily ones. The flag is set before
  // it is built, and the guide is returned even if no daily picture has its id.
  if (Global::RemoteConfig().showCustomGuide && !LocalSetting::GetBool(kShowGuide, false)) {
    LocalSetting::SetBool(kShowGuide, true);
    auto guide = GameAssetInfo::createCustomGuideInfo();
    for (const auto& info : m_AllCustomGameAssets) {
      if (info->metaId != guide->metaId) continue;
      // Marks the matching daily picture as used, so the loop below will not hand the guide out a
      // second time.
      info->isAttached = true;
      LocalSetting::SetBool(KeyPictureId(info->metaId), true);
      break;
    }
    LocalSetting::Save();
    return guide;
  }
  // Takes the first daily picture not yet handed out and records that at once, so a restart does
  // not repeat it. Callers get a clone, not the entry in the list.
  for (const auto& info : m_AllCustomGameAssets) {
    if (info->isAttached) continue;
    info->isAttached = true;
    LocalSetting::SetBool(KeyPictureId(info->metaId), true);
    LocalSetting::Save();
    return info->clone();
  }
  // Reached when each daily picture has been handed out; from then on repeats are drawn at random.
  // An empty list must leave first, since size() - 1 would wrap around to a huge bound.
  if (m_AllCustomGameAssets.empty()) return nullptr;
  std::uniform_int_distribution<size_t> pick(0, m_AllCustomGameAssets.size() - 1);
  return m_AllCustomGameAssets[pick(Random())]->clone();
}

// Stores the picture's id as text under the slot's id. Other picture ids hold a bool under the
// same kind of key, which is why AdUnlockGamePlay looks for text before it writes.
void DataManager::saveCustomDate(const std::string& customId, const std::string& metaId) {
  LocalSetting::SetString(KeyPictureId(customId), metaId);
  LocalSetting::Save();
}

// Walks the catalogue's own order, not the day's order in m_AllGameAssets. A picture counts as
// done once its finish reward was taken; null means none is left.
GameAssetInfoPtr DataManager::GetNextGame() {
  for (const auto& [name, list] : m_GameAssets)
    for (const auto& info : list)
      if (!HasGetFinishReward(info->metaId)) return info;
  return nullptr;
}

GameAssetInfoPtr DataManager::GetNextFreeGame() {
  for (const auto& [name, list] : m_GameAssets)
    for (const auto& info : list)
      if (info->type != "ad" && !HasGetFinishReward(info->metaId)) return info;
  return nullptr;
}

// Linear search that returns the first match, or null for an unknown id. Daily pictures are not
// searched, since they live in m_AllCustomGameAssets.
GameAssetInfoPtr DataManager::GetInfoByMetaId(const std::string& metaId) const {
  for (const auto& [name, list] : m_GameAssets)
    for (const auto& info : list)
      if (info->metaId == metaId) return info;
  return nullptr;
}

std::vector<GameAssetInfoPtr> DataManager::DisplayedLevelInfos() {
  std::vector<GameAssetInfoPtr> out;
  // An id no longer in the catalogue adds a null entry, so the result stays index for index in
  // step with DisplayedLevels. Callers must check each entry.
  for (const auto& id : DisplayedLevels()) out.push_back(GetInfoByMetaId(id));
  return out;
}

GAME_TYPE DataManager::GetEnumGameType(const std::string& type) {
  return type == "ad" ? GAME_TYPE::AD : GAME_TYPE::FREE;
}

// Null means there is no progress to show: the game is not loading, or it has no updater.
// Otherwise the pointer refers to data the updater hands out, so it should not be kept.
const AssetUpdaterDownloadInfo* DataManager::CheckIsDownLoading(const std::string& gameName) const {
  if (!GamePlayManager::IsGameLoading(gameName)) return nullptr;
  AssetUpdater* updater = AssetUpdateManager::Instance().GetUpdater(gameName);
  return updater ? &updater->GetAssetUpdaterDownloadInfo() : nullptr;
}

const std::map<std::string, std::string>& DataManager::I18nStrings() {
  if (m_I18nStrings) return *m_I18nStrings;
  // The empty map is put in place before loading, so a missing or unreadable table is reported
  // once and later calls return the empty map without trying again.
  m_I18nStrings.emplace();
  auto text = eng::BuiltinResources::Load<eng::TextAsset>("i18n/zh-CN-strings");
  std::string error;
  ::I18nStrings table;
  int skipped = 0;
  if (!text) {
    Log()->error("Chinese text table i18n/zh-CN-strings is missing");
  } else if (!::I18nStrings::Parse(text->text, table, &error, &skipped)) {
    Log()->error("Chinese text table cannot be read: {}", error);
  } else {
    if (skipped > 0) Log()->error("Chinese text table: {} entries are not texts and are skipped", skipped);
    *m_I18nStrings = std::move(table.stringNodes);
  }
  return *m_I18nStrings;
}

// ---------------------------------------------------------------- player data
// Every write of the player data is saved at once: a kill right after loses nothing.

void DataManager::ShowOKDialog(const std::string& text) {
  Log()->error("OKDialog: {}", text);
  // The handler is optional and runs before the pop-up opens.
  if (OKDialogHandler) OKDialogHandler(text);
  eng::ServiceRegistry::Get<IPopUpViews>().ShowPopUpView("OKDialog", {std::any(text)});
}

int DataManager::Coins() {
  // Read from the settings once; afterwards the cached value answers, so the balance must be
  // changed through SetCoins and not by writing the key directly.
  if (!m_Coins) m_Coins = LocalSetting::GetInt(kKeyCoin, 0);
  return *m_Coins;
}

void DataManager::SetCoins(int value) {
  // The old balance is read first, which also loads it if nobody asked yet. The new one is then
  // set before the message goes out, so a subscriber calling Coins() sees the same value as the
  // message carries.
  const int old = Coins();
  m_Coins = value;
  // The balance is stored whatever a subscriber does.
  try {
    eng::MessageBus::Get().Send<int, int>(EventsDefine::CoinsChange, old, value);
  } catch (const std::exception& e) {
    Log()->error("CoinsChange handler failed: {}", e.what());
  }
  LocalSetting::SetInt(kKeyCoin, value);
  LocalSetting::Save();
}

// Only asks and, when the balance is short, shows the dialog; it takes no coins. A balance equal
// to the cost is enough.
bool DataManager::CheckCoins(int cost) {
  if (Coins() >= cost) return true;
  ShowOKDialog("金币不足!");
  return false;
}

std::vector<int> DataManager::ParseIdList(const std::string& text, const std::string& fallbackText,
                                          const std::string& what) {
  auto parse = [&](const std::string& source) {
    std::vector<int> ids;
    for (const std::string& raw : Split(source, ',')) {
      const std::string piece = Trim(raw);
      int id = 0;
      auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
      // Rejects blank pieces, numbers too large for int and trailing characters: "3, x,5,7a"
      // yields 3 and 5, with two log lines. Duplicates are kept.
      if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) {
        Log()->error("{}: '{}' is not a prop id; skipped", what, raw);
        continue;
      }
      ids.push_back(id);
    }
    return ids;
  };
  std::vector<int> ids = parse(text);
  // The fallback is used only when no id at all survived; one good id is enough to keep the given
  // text. If both texts are the same, a second parse could not help and the empty list is
  // returned.
  if (ids.empty() && text != fallbackText) {
    Log()->error("{}: no usable id in '{}'; using the default '{}'", what, text, fallbackText);
    ids = parse(fallbackText);
  }
  return ids;
}

void DataManager::BindLockedAsset() {
  if (lockedAssetBound) return;
  // The default lists are read from the switches once, on first need. Remote switches that change
  // later have no effect on them, so the config should be in place before the first prop query.
  lockedAssetBound = true;
  const auto& config = Global::RemoteConfig();
  const auto& defaults = DefaultSwitches();
  default_unlocked_tweezer = ParseIdList(config.defaultTweezerIdArr, defaults.defaultTweezerIdArr, "defaultTweezerIdArr");
  default_unlocked_flatiron =
      ParseIdList(config.defaultFlatironIdArr, defaults.defaultFlatironIdArr, "defaultFlatironIdArr");
  default_unlocked_theme = ParseIdList(config.defaultThemeIdArr, defaults.defaultThemeIdArr, "defaultThemeIdArr");
  default_unlocked_box = ParseIdList(config.defaultBoxIdArr, defaults.defaultBoxIdArr, "defaultBoxIdArr");
}

std::vector<int> DataManager::GetDefaultIdList(EProp kind) {
  BindLockedAsset();
  switch (kind) {
    case EProp::Tweezer: return default_unlocked_tweezer;
    case EProp::Flatiron: return default_unlocked_flatiron;
    case EProp::Theme: return default_unlocked_theme;
    case EProp::Box: return default_unlocked_box;
  }
  return {};
}

// Returns the cached list itself. Loading another kind does not disturb the reference, because
// std::map entries stay put, but UnlockProp may grow this list and so invalidate iterators into
// it.
const std::vector<int>& DataManager::UnlockIds(EProp kind) {
  auto it = m_UnlockIdListInfo.find(kind);
  if (it == m_UnlockIdListInfo.end()) {
    // A copy of the default list: unlocking later must never grow the defaults.
    it = m_UnlockIdListInfo.emplace(kind, LocalSetting::GetIntArray(KeyUnlockIds(kind), GetDefaultIdList(kind)))
             .first;
  }
  return it->second;
}

std::vector<int> DataManager::GetUnlockIdList(EProp kind) { return UnlockIds(kind); }

bool DataManager::IsPropUnlock(EProp kind, int id) {
  // Asked once per tile when a board is built: no copy of the list.
  const auto& list = UnlockIds(kind);
  return std::find(list.begin(), list.end(), id) != list.end();
}

void DataManager::UnlockProp(EProp kind, int id) {
  // Loads the stored list into the cache first; the result is not needed. Without it, operator[]
  // could create an empty list and the save below would overwrite the earlier unlocks with this
  // one id.
  GetUnlockIdList(kind);
  auto& list = m_UnlockIdListInfo[kind];
  if (std::find(list.begin(), list.end(), id) == list.end()) {
    list.push_back(id);
    LocalSetting::SetIntArray(KeyUnlockIds(kind), list);
    LocalSetting::Save();
  }
  // Sent after the list is stored, so a subscriber that asks IsPropUnlock gets true. It also goes
  // out when the prop was already unlocked.
  eng::MessageBus::Get().Send<EProp, int>(EventsDefine::UnlockProp, kind, id);
  Log()->info("UnlockProp:{}", id);
}

int DataManager::GetCurrentUsedPropId(EProp kind) {
  auto it = m_CurrentPropUsedInfo.find(kind);
  if (it == m_CurrentPropUsedInfo.end()) {
    const auto defaults = GetDefaultIdList(kind);
    // The first default id stands in when nothing was selected, or 0 if there are no defaults. It
    // is cached but not written here, so isExistLastUsedProp can still tell that the player never
    // chose.
    const int fallback = defaults.empty() ? 0 : defaults.front();
    it = m_CurrentPropUsedInfo.emplace(kind, LocalSetting::GetInt(KeyPropUsedId(kind), fallback)).first;
  }
  return it->second;
}

void DataManager::SetCurrentUsedPropId(EProp kind, int value) {
  m_CurrentPropUsedInfo[kind] = value;
  LocalSetting::SetInt(KeyPropUsedId(kind), value);
  LocalSetting::Save();
}

// The prop to actually use: the selection if it is unlocked, else the first default. The stored
// selection is left alone, so it takes effect again once that prop is unlocked.
int DataManager::CurrentPropId(EProp kind) {
  const int selected = GetCurrentUsedPropId(kind);
  if (IsPropUnlock(kind, selected)) return selected;
  const auto defaults = GetDefaultIdList(kind);
  return defaults.empty() ? 0 : defaults.front();
}

void DataManager::SetCurrentPropId(EProp kind, int value) {
  Log()->info("Current{}Id:{}", EnumName(kind), value);
  SetCurrentUsedPropId(kind, value);
}

std::vector<int> DataManager::GetCommonList(EProp kind) {
  // Parsed once per kind and then kept for the life of the process, like the default lists.
  auto it = m_common_res_dic.find(kind);
  if (it != m_common_res_dic.end()) return it->second;
  const auto& config = Global::RemoteConfig();
  const auto& defaults = DefaultSwitches();
  std::vector<int> ids;
  switch (kind) {
    case EProp::Tweezer: ids = ParseIdList(config.tweezerIdArr, defaults.tweezerIdArr, "tweezerIdArr"); break;
    case EProp::Flatiron: ids = ParseIdList(config.flatironIdArr, defaults.flatironIdArr, "flatironIdArr"); break;
    case EProp::Theme: ids = ParseIdList(config.themeIdArr, defaults.themeIdArr, "themeIdArr"); break;
    case EProp::Box: ids = ParseIdList(config.boxIdArr, defaults.boxIdArr, "boxIdArr"); break;
  }
  return m_common_res_dic.emplace(kind, std::move(ids)).first->second;
}

bool DataManager::IsUnlockAll(EProp kind) {
  // An empty list makes this true, since there is nothing left to unlock.
  for (int id : GetCommonList(kind))
    if (!IsPropUnlock(kind, id)) return false;
  return true;
}

int DataManager::UnlockRandom(EProp kind) {
  // Only ids that are still locked take part, so a draw never lands on a prop the player already
  // has.
  std::vector<int> candidates;
  for (int id : GetCommonList(kind))
    if (!IsPropUnlock(kind, id)) candidates.push_back(id);
  // With nothing left, the dialog is shown, -1 is returned and no coins are taken.
  if (candidates.empty()) {
    ShowOKDialog("You have it all!");
    return -1;
  }
  SetCoins(Coins() - Global::RemoteConfig().unlockRandomNormalCost);
  std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
  const int id = candidates[pick(Random())];
  UnlockProp(kind, id);
  return id;
}

bool DataManager::isExistLastUsedProp(EProp kind) const { return LocalSetting::Has(KeyPropUsedId(kind)); }

void DataManager::IgnoreProp(EProp kind, int id) {
  // The list starts from -1 when nothing is stored, so ignoring 7 first stores -1, 7. As a result,
  // id -1 itself always reads as ignored.
  auto ignored = LocalSetting::GetIntArray(KeyIgnore(kind), {-1});
  if (std::find(ignored.begin(), ignored.end(), id) != ignored.end()) return;
  ignored.push_back(id);
  LocalSetting::SetIntArray(KeyIgnore(kind), ignored);
  LocalSetting::Save();
}

bool DataManager::IsIgnoreProp(EProp kind, int id) const {
  auto ignored = LocalSetting::GetIntArray(KeyIgnore(kind), {-1});
  return std::find(ignored.begin(), ignored.end(), id) != ignored.end();
}

// Only a locked prop of type "ad" asks for an advert; other types are left to the caller.
bool DataManager::IsPropNeedAd(const std::string& unlockType, EProp kind, int id) {
  return unlockType == "ad" && !IsPropUnlock(kind, id);
}

bool DataManager::HasGetFinishReward(const std::string& id) const {
  return LocalSetting::GetBool(KeyFinishReward(id), false);
}

// This flag does more than mark the reward: BindModel, GetNextGame and GetNextFreeGame treat it as
// "done with this picture". Setting it to false brings the picture back as unfinished.
void DataManager::SetFinishReward(const std::string& id, bool value) {
  LocalSetting::SetBool(KeyFinishReward(id), value);
  LocalSetting::Save();
}

bool DataManager::HasGetFinishUnlockReward(const std::string& metaId) const {
  return LocalSetting::GetBool(KeyFinishUnlockReward(metaId), false);
}

void DataManager::SetFinishUnlockReward(const std::string& metaId, bool value) {
  LocalSetting::SetBool(KeyFinishUnlockReward(metaId), value);
  LocalSetting::Save();
}

int DataManager::UnlockProgress() const { return LocalSetting::GetInt(kKeyUnlockProgress, 0); }

void DataManager::SetUnlockProgress(int value) {
  LocalSetting::SetInt(kKeyUnlockProgress, value);
  LocalSetting::Save();
}

const std::vector<std::string>& DataManager::DisplayedLevels() {
  // Read once; the reference points at the cached list, which SetDisplayedLevels replaces.
  if (!m_DisplayedLevels) m_DisplayedLevels = LocalSetting::GetStringArray(kKeyDisplayedLevels);
  return *m_DisplayedLevels;
}

void DataManager::SetDisplayedLevels(std::vector<std::string> levels) {
  m_DisplayedLevels = std::move(levels);
  LocalSetting::SetStringArray(kKeyDisplayedLevels, *m_DisplayedLevels);
  LocalSetting::Save();
}

void DataManager::UnlockLevel(const std::string& metaId) {
  // Works on a copy, since SetDisplayedLevels writes to the very list that DisplayedLevels refers
  // to. A level already listed returns early, so it is neither saved nor reported twice.
  std::vector<std::string> levels = DisplayedLevels();
  if (std::find(levels.begin(), levels.end(), metaId) != levels.end()) return;
  levels.push_back(metaId);
  // Counted before the list is moved away. With two levels shown, a third reports 3.
  const int count = static_cast<int>(levels.size());
  SetDisplayedLevels(std::move(levels));
  eng::ServiceRegistry::Get<IPlayAnalytics>().FinishLevelN(count);
}

bool DataManager::isShowGesture() const { return LocalSetting::GetBool(kKeyGesture, false); }

void DataManager::saveShowGesture() {
  LocalSetting::SetBool(kKeyGesture, true);
  LocalSetting::Save();
}

bool DataManager::IsFinishFirstPic() const { return LocalSetting::GetBool(kKeyFinishFirstPic, false); }

void DataManager::SetFinishFirstPic() {
  LocalSetting::SetBool(kKeyFinishFirstPic, true);
  LocalSetting::Save();
}

bool DataManager::IsGameFinished(const std::string& metaId) const {
  return LocalSetting::GetBool(KeyFinished(metaId), false);
}

void DataManager::SetGameFinished(const std::string& metaId, bool finished) {
  LocalSetting::SetBool(KeyFinished(metaId), finished);
  LocalSetting::Save();  // a finish must survive a kill right after it
}

void DataManager::AdUnlockGamePlay(const std::string& id) {
  if (!LocalSetting::GetString(KeyPictureId(id)).empty()) {
    // A daily slot's picture id lives under this key; a bool must never replace it.
    Log()->error("AdUnlockGamePlay: '{}' holds a daily slot's picture, not an unlock flag; not written", id);
    return;
  }
  LocalSetting::SetBool(KeyPictureId(id), true);
  LocalSetting::Save();
}

bool DataManager::IsGamePlayAdUnlock(const std::string& id) const {
  // The same key is set when getNextGameAsset hands out a daily picture, so such a picture reads
  // as unlocked here without any advert.
  return LocalSetting::GetBool(KeyPictureId(id), false);
}

bool DataManager::IsGamePlayNeedAd(const std::string& type, const std::string& id) const {
  // All three must hold: the switch for advert pictures is on, the type is exactly "ad", and the
  // picture has no unlock flag. Turning the switch off opens advert pictures without changing
  // stored data.
  return Global::RemoteConfig().enableAdPicture && GetEnumGameType(type) == GAME_TYPE::AD && !IsGamePlayAdUnlock(id);
}
