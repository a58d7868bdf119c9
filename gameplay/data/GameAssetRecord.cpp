/*
 * Keeps one save record per picture in the preferences store, with recordCaches in front of it,
 * and hands icons and previews from the image cache to their targets. GetSaveFile looks in memory
 * first and then lets ReadSaveData load the stored record or start a fresh one; SaveTempData
 * updates a record during play. The AsyncSet steps differ in URL, cache and target, and share
 * SetCachedImage. The three caches are static and keyed by metaId.
 */
#include "gameplay/data/GameAssetRecord.h"

#include <algorithm>
#include <filesystem>

#include "core/config/Env.h"
#include "core/image/AsyncImageDownload.h"
#include "core/settings/LocalSetting.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameAssetRecord");
  return log;
}

std::string KeyOf(const GameAssetInfo& info) { return GameAssetRecord::kRecordPrefix + info.metaId; }

// Adapts a sprite target to the texture callback that SetCachedImage takes, with a sprite covering
// the full texture. The caches hold the texture, so a new sprite is made on each call.
std::function<void(std::shared_ptr<eng::Texture>)> AsSprite(GameAssetRecord::SpriteTarget dest) {
  return [dest = std::move(dest)](std::shared_ptr<eng::Texture> texture) {
    if (dest.set) dest.set(eng::Sprite::Create(texture, {0, 0, float(texture->Width()), float(texture->Height())}));
  };
}

}  // namespace

std::shared_ptr<GameAssetsSaveData> GameAssetRecord::GetSaveFile(const GameAssetInfo& info, bool needCreate) {
  if (auto it = recordCaches.find(info.metaId); it != recordCaches.end()) return it->second;
  return ReadSaveData(info, needCreate);
}

std::shared_ptr<GameAssetsSaveData> GameAssetRecord::ReadSaveData(const GameAssetInfo& info, bool needCreate) {
  // With needCreate set, a stored record is not read at all, and CreateSaveData writes the fresh
  // one over it.
  if (!needCreate && LocalSetting::Has(KeyOf(info))) {
    auto data = std::make_shared<GameAssetsSaveData>();
    if (LocalSetting::GetRecord(KeyOf(info), *data)) {
      // The cell list itself is not stored, so it is rebuilt from its text form before the record
      // is shared; SaveTempData searches this list for duplicates and counts progress from it.
      data->HasFinished = GameAssetsSaveData::FinishedStr2List(data->HasFinishedStr);
      recordCaches[info.metaId] = data;
      return data;
    }
    Log()->error("stored record {} cannot be read; starting a fresh one", KeyOf(info));
  }
  return CreateSaveData(info);
}

std::shared_ptr<GameAssetsSaveData> GameAssetRecord::CreateSaveData(const GameAssetInfo& info) {
  auto data = std::make_shared<GameAssetsSaveData>();
  // The board is square: a mapSize of 16 gives 256 cells. mapSize is a run-time field that the
  // catalogue does not fill, so it must be set before a record is created.
  data->TotalCount = info.mapSize * info.mapSize;
  LocalSetting::SetRecord(KeyOf(info), *data);
  LocalSetting::Save();
  return data;
}

void GameAssetRecord::SaveTempData(bool isWriteData, const GameAssetInfo& info,
                                   const std::shared_ptr<GameAssetsSaveData>& data, int x, int y,
                                   int currentPictureIndex, int groupIndex, int colorIndex) {
  if (!data) return;
  data->FinishPictureCount = currentPictureIndex;
  data->FinishGroupCount = groupIndex;
  data->CurrentSelectColor = colorIndex;
  const GameAssetsSaveData::Cell cell{x, y};
  // A negative x or y adds no cell, which lets a caller save the other values alone. A cell
  // already in the list is not added again, so repeating it cannot raise the progress.
  if (x >= 0 && y >= 0 && std::find(data->HasFinished.begin(), data->HasFinished.end(), cell) == data->HasFinished.end())
    data->HasFinished.push_back(cell);
  // Progress follows the number of distinct cells, not currentPictureIndex: 64 cells of 256 give
  // 0.25.
  const auto finished = static_cast<int>(data->HasFinished.size());
  // An empty picture has no progress to show; a division would store NaN.
  data->GameProgress = data->TotalCount > 0 ? static_cast<float>(finished) / static_cast<float>(data->TotalCount) : 0;
  data->IsFinsh = finished >= data->TotalCount;
  recordCaches[info.metaId] = data;
  // Otherwise the change stays in memory, where later GetSaveFile calls find it through
  // recordCaches.
  if (isWriteData || data->IsFinsh) {
    // The text form must be refreshed before SetRecord, since HasFinished is left out of the JSON.
    data->HasFinishedStr = GameAssetsSaveData::FinishedList2Str(data->HasFinished);
    LocalSetting::SetRecord(KeyOf(info), *data);
    LocalSetting::Save();
    Log()->info("保存完毕{}", data->GameProgress);
  }
}

void GameAssetRecord::ClearSaveData(const GameAssetInfo& info) {
  if (!LocalSetting::Has(KeyOf(info))) return;
  // Code still holding the earlier shared record keeps its old values; the cache and the store get
  // the fresh one.
  recordCaches[info.metaId] = CreateSaveData(info);
}

bool GameAssetRecord::DeleteGameSaveDatas() {
  const std::string store = Env::StorePath();
  // Only ever below an absolute data folder: an empty or relative one could name the working folder.
  if (store.empty() || !fs::path(store).is_absolute()) {
    Log()->error("DeleteGameSaveDatas: data folder '{}' is not an absolute path; nothing deleted", store);
    return false;
  }
  const fs::path folder = fs::path(store) / GameAsssetProgressData;
  // The error_code overloads report a failed file operation here instead of throwing.
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  fs::remove_all(folder, ec);
  if (ec) {
    Log()->error("DeleteGameSaveDatas: cannot delete {}: {}", folder.string(), ec.message());
    return false;
  }
  Log()->info("删除保存目录完成");
  return true;
}

std::shared_ptr<eng::Texture> GameAssetRecord::GetAssetIconByURL(const std::string& url) {
  return AsyncImageDownload::Instance().TryGetTexture2D(url);
}

std::shared_ptr<eng::Sprite> GameAssetRecord::GetAssetIconSpriteByURL(const std::string& url) {
  return AsyncImageDownload::Instance().TryGetSprite(url);
}

// The strings and the callback are taken by value because they must outlive the caller's arguments
// while the step is suspended; cache is a reference and must live as long, as the static maps do.
// A hit calls set without waiting a frame, while a miss fetches the texture, waits one frame, then
// keeps and shows it.
eng::Step GameAssetRecord::SetCachedImage(std::map<std::string, std::shared_ptr<eng::Texture>>& cache,
                                          std::string metaId, std::string url,
                                          std::function<void(std::shared_ptr<eng::Texture>)> set) {
  if (auto it = cache.find(metaId); it != cache.end()) {
    set(it->second);
    co_return;
  }
  auto texture = GetAssetIconByURL(url);
  co_await eng::NextFrame();
  if (!texture) co_return;  // not in the image cache yet: nothing to keep or show
  cache[metaId] = texture;
  set(texture);
}

eng::Step GameAssetRecord::AsyncSetProgressAssetIcon(SpriteTarget dest, GameAssetInfoPtr info,
                                                     std::shared_ptr<GameAssetsSaveData>) {
  return SetCachedImage(progressIconCaches, info->metaId, info->iconURL, AsSprite(std::move(dest)));
}

eng::Step GameAssetRecord::AsyncSetProgressAssetIcon(TextureTarget dest, GameAssetInfoPtr info,
                                                     std::shared_ptr<GameAssetsSaveData>) {
  return SetCachedImage(progressIconCaches, info->metaId, info->iconURL, [dest](auto t) { if (dest.set) dest.set(t); });
}

eng::Step GameAssetRecord::AsyncSetPreviewAssetIcon(SpriteTarget dest, GameAssetInfoPtr info,
                                                    std::shared_ptr<GameAssetsSaveData>) {
  return SetCachedImage(previewIconCaches, info->metaId, info->previewURL, AsSprite(std::move(dest)));
}

eng::Step GameAssetRecord::AsyncSetPreviewAssetIcon(TextureTarget dest, GameAssetInfoPtr info,
                                                    std::shared_ptr<GameAssetsSaveData>) {
  return SetCachedImage(previewIconCaches, info->metaId, info->previewURL, [dest](auto t) { if (dest.set) dest.set(t); });
}

void GameAssetRecord::ClearCaches() {
  // Progress that SaveTempData has not written out exists only in the shared records, so write it
  // before clearing. Textures still held by an image live on until it lets go of them.
  recordCaches.clear();
  progressIconCaches.clear();
  previewIconCaches.clear();
}
