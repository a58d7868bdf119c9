#pragma once
// Per-picture save records in the preferences store (with a memory cache), and the
// icons and previews of pictures set on images from the image cache.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/step/Step.h"
#include "gameplay/data/GameAssetInfo.h"
#include "gameplay/data/GameAssetsSaveData.h"

class GameAssetRecord {
 public:
  static constexpr const char* GameAsssetProgressData = "SavedGameAssets";
  static constexpr const char* kRecordPrefix = "GameRecord_";

  // Where a step puts the picture: a sprite image or a raw texture image.
  struct SpriteTarget {
    std::function<void(std::shared_ptr<eng::Sprite>)> set;
  };
  struct TextureTarget {
    std::function<void(std::shared_ptr<eng::Texture>)> set;
  };

  static inline std::map<std::string, std::shared_ptr<GameAssetsSaveData>> recordCaches;
  static inline std::map<std::string, std::shared_ptr<eng::Texture>> progressIconCaches;
  static inline std::map<std::string, std::shared_ptr<eng::Texture>> previewIconCaches;

  static std::shared_ptr<GameAssetsSaveData> GetSaveFile(const GameAssetInfo& info, bool needCreate);
  static std::shared_ptr<GameAssetsSaveData> ReadSaveData(const GameAssetInfo& info, bool needCreate);
  static std::shared_ptr<GameAssetsSaveData> CreateSaveData(const GameAssetInfo& info);
  static void SaveTempData(bool isWriteData, const GameAssetInfo& info, const std::shared_ptr<GameAssetsSaveData>& data,
                           int x, int y, int currentPictureIndex, int groupIndex, int colorIndex);
  static void ClearSaveData(const GameAssetInfo& info);
  // Removes the folder of the earlier on-disk form; false when it refused or failed.
  static bool DeleteGameSaveDatas();

  static std::shared_ptr<eng::Texture> GetAssetIconByURL(const std::string& url);
  static std::shared_ptr<eng::Sprite> GetAssetIconSpriteByURL(const std::string& url);

  static eng::Step AsyncSetProgressAssetIcon(SpriteTarget dest, GameAssetInfoPtr info,
                                             std::shared_ptr<GameAssetsSaveData> data);
  static eng::Step AsyncSetProgressAssetIcon(TextureTarget dest, GameAssetInfoPtr info,
                                             std::shared_ptr<GameAssetsSaveData> data);
  static eng::Step AsyncSetPreviewAssetIcon(SpriteTarget dest, GameAssetInfoPtr info,
                                            std::shared_ptr<GameAssetsSaveData> data);
  static eng::Step AsyncSetPreviewAssetIcon(TextureTarget dest, GameAssetInfoPtr info,
                                            std::shared_ptr<GameAssetsSaveData> data);

  static void ClearCaches();

 private:
  static eng::Step SetCachedImage(std::map<std::string, std::shared_ptr<eng::Texture>>& cache, std::string metaId,
                                  std::string url, std::function<void(std::shared_ptr<eng::Texture>)> set);
};
