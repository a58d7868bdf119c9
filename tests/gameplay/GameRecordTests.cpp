// The per-picture save record "GameRecord_" + metaId: its stored form (with the
// key "IsFinsh" as stored records spell it), finished cells, the play loop's
// sequence, deleting the old save folder, and icons cached per picture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CatalogueFixture.h"
#include "core/image/AsyncImageDownload.h"
#include "engine/base/Log.h"

using namespace cattest;

namespace {

// The icon address points at the local machine, so a picture made here does not send a test to an
// outside server.
GameAssetInfo Picture(const std::string& metaId, int mapSize) {
  GameAssetInfo info;
  info.metaId = metaId;
  info.mapSize = mapSize;
  info.iconURL = "http://127.0.0.1:1/resources/Pixolet/icon/" + metaId + ".png";
  return info;
}

// The first save passes false and leaves the change in memory; the second passes true and stores
// both cells at once. Two of the 4 * 4 = 16 cells give a progress of 0.125. After the restart the
// cells must come back from the stored text.
TEST_F(DataTest, RecordRoundTripKeepsTheStoredKeysAndCells) {
  const GameAssetInfo info = Picture("cat0112", 4);
  auto record = GameAssetRecord::GetSaveFile(info, true);
  EXPECT_EQ(record->TotalCount, 16);
  ASSERT_TRUE(eng::Preferences::Has("GameRecord_cat0112"));
  GameAssetRecord::SaveTempData(false, info, record, 3, 4, 1, 2, 5);
  GameAssetRecord::SaveTempData(true, info, record, 5, 6, 1, 2, 5);

  // ordered_json keeps the keys as they stand in the text. Plain json would sort them, and the
  // comparison of their order below would prove nothing.
  const auto stored = nlohmann::ordered_json::parse(eng::Preferences::GetObjectText("GameRecord_cat0112"));
  std::vector<std::string> keys;
  for (const auto& [k, v] : stored.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"GameAssetPath", "TotalCount", "GameProgress", "FinishPictureCount",
                                            "FinishGroupCount", "CurrentSelectColor", "IsFinsh", "HasFinishedStr"}));
  EXPECT_EQ(stored["HasFinishedStr"], "3,4|5,6");
  EXPECT_FLOAT_EQ(stored["GameProgress"].get<float>(), 2.0f / 16);
  EXPECT_EQ(stored["IsFinsh"], false);
  EXPECT_EQ(stored["CurrentSelectColor"], 5);

  RestartKeepingGroup();
  auto back = GameAssetRecord::GetSaveFile(info, false);
  EXPECT_EQ(back->HasFinished, (std::vector<GameAssetsSaveData::Cell>{{3, 4}, {5, 6}}));
  EXPECT_EQ(back->FinishGroupCount, 2);
  EXPECT_EQ(GameAssetRecord::GetSaveFile(info, false), back) << "cached once read";
}

// A cell is written as "x,y" and cells are joined with "|"; an empty list is an empty string.
// Negative numbers survive the conversion, although SaveTempData does not record them.
TEST(GameRecordCells, ListAndTextConvertBothWays) {
  using Cells = std::vector<GameAssetsSaveData::Cell>;
  struct Case {
    const char* text;
    Cells cells;
  };
  const Case cases[] = {{"", {}}, {"3,4", {{3, 4}}}, {"3,4|5,6", {{3, 4}, {5, 6}}}, {"0,0|10,-2", {{0, 0}, {10, -2}}}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameAssetsSaveData::FinishedList2Str(c.cells), c.text);
    EXPECT_EQ(GameAssetsSaveData::FinishedStr2List(c.text), c.cells) << c.text;
  }
  eng::LogCapture cap;
  // Reading stops at the first piece that is no cell and keeps what came before it: in
  // "3,4|x,6|7,8" the good cell 7,8 is lost as well. A bar at the end leaves an empty piece, and
  // the result is again the one cell.
  EXPECT_EQ(GameAssetsSaveData::FinishedStr2List("3,4|x,6|7,8"), (Cells{{3, 4}}));
  EXPECT_EQ(GameAssetsSaveData::FinishedStr2List("3,4|"), (Cells{{3, 4}}));
  EXPECT_TRUE(cap.Contains("is not a cell"));
}

// Five calls leave one cell: the repeat of (1, 1) is ignored, and so is a cell with either
// coordinate below zero. One of 2 * 2 cells is a progress of 0.25, and the three calls after that
// bring the count to four.
TEST_F(DataTest, CellsAreRecordedOnceAndNeverWithANegativeCoordinate) {
  const GameAssetInfo info = Picture("sun0301", 2);
  auto record = GameAssetRecord::GetSaveFile(info, true);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {1, 1}, {-1, 0}, {0, -1}, {-1, -1}})
    GameAssetRecord::SaveTempData(false, info, record, x, y, 0, 0, 0);
  EXPECT_EQ(record->HasFinished.size(), 1u);
  EXPECT_FLOAT_EQ(record->GameProgress, 0.25f);
  // The last cells finish the picture, which stores it without being asked.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}})
    GameAssetRecord::SaveTempData(false, info, record, x, y, 0, 0, 0);
  EXPECT_TRUE(record->IsFinsh);
  EXPECT_EQ(eng::Preferences::GetObjectText("GameRecord_sun0301").find("\"IsFinsh\":true") != std::string::npos, true);
}

// With a map size of 0 the progress would be 0 / 0. The JSON library writes NaN as null, so the
// stored value is checked to be a number before it is read. Zero cells out of zero count as
// finished.
TEST_F(DataTest, AnEmptyPictureStoresNoProgressRatherThanNaN) {
  const GameAssetInfo info = Picture("empty", 0);
  auto record = GameAssetRecord::GetSaveFile(info, true);
  EXPECT_EQ(record->TotalCount, 0);
  GameAssetRecord::SaveTempData(true, info, record, -1, -1, 10, 10, -1);
  EXPECT_EQ(record->GameProgress, 0.0f);
  EXPECT_TRUE(record->IsFinsh);
  const auto stored = nlohmann::json::parse(eng::Preferences::GetObjectText("GameRecord_empty"));
  EXPECT_TRUE(stored["GameProgress"].is_number());
  EXPECT_EQ(stored["GameProgress"].get<double>(), 0.0);
}

// Follows one record through create, save, reuse and clear. Asking twice without a save gives two
// records; once one is saved, the same object comes back until ClearSaveData drops it.
TEST_F(DataTest, ThePlayLoopsSequenceCreatesUntilASaveThenReuses) {
  const GameAssetInfo info = Picture("moon0415", 3);
  auto first = GameAssetRecord::GetSaveFile(info, true);
  auto second = GameAssetRecord::GetSaveFile(info, true);
  EXPECT_NE(first, second) << "no save in between: a fresh record each start";
  // The cell (-1, -1) is not recorded, so this call stores the record without finishing a cell.
  GameAssetRecord::SaveTempData(true, info, second, -1, -1, 10, 10, -1);
  EXPECT_EQ(GameAssetRecord::GetSaveFile(info, true), second);
  GameAssetRecord::SaveTempData(true, info, second, 2, 2, 10, 10, -1);
  GameAssetRecord::ClearSaveData(info);
  auto cleared = GameAssetRecord::GetSaveFile(info, true);
  EXPECT_NE(cleared, second);
  EXPECT_TRUE(cleared->HasFinished.empty());
  // Clearing a picture that has no record must not leave an entry behind.
  GameAssetRecord::ClearSaveData(Picture("never-stored", 3));
  EXPECT_FALSE(eng::Preferences::Has("GameRecord_never-stored"));
}

// An empty or relative data folder is refused, since a delete there would depend on the working
// directory. The absolute case has to come last because it removes the folder that the refused
// cases expect to find.
TEST_F(DataTest, DeletingSavedGamesStaysInsideAnAbsoluteDataFolder) {
  const fs::path saved = dir_ / "SavedGameAssets";
  fs::create_directories(saved / "sub");
  std::ofstream(saved / "sub" / "a.bin") << "x";
  std::ofstream(dir_ / "keep.txt") << "x";
  struct Case {
    std::string dataDir;
    bool deleted;
  };
  const Case cases[] = {{"", false}, {"relative/dir", false}, {dir_.string(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataDir);
    Env::SetFolders(c.dataDir, (dir_ / "content").string());
    eng::LogCapture cap;
    EXPECT_EQ(GameAssetRecord::DeleteGameSaveDatas(), c.deleted);
    EXPECT_EQ(fs::exists(saved), !c.deleted);
    EXPECT_EQ(cap.Contains("删除保存目录完成"), c.deleted);
  }
  EXPECT_TRUE(fs::exists(dir_ / "keep.txt"));
  // The data folder is still the absolute one from the last case, and its save folder is already
  // gone.
  EXPECT_TRUE(GameAssetRecord::DeleteGameSaveDatas()) << "nothing to delete is fine";
}

// Both pictures share one icon address, yet the cache must hold an entry for each. The image is
// saved and read beforehand so that the steps find it without a download.
TEST_F(DataTest, IconsAreCachedPerPictureWhateverTheirAddress) {
  auto red = eng::Texture::Create(2, 2);
  red->Fill({255, 0, 0, 255});
  auto& cache = AsyncImageDownload::Instance();
  const std::string url = "http://127.0.0.1:1/resources/Pixolet/icon/shared.png";
  ASSERT_TRUE(cache.SaveLocalImage(url, *red));
  ASSERT_TRUE(cache.ReadLocalImage(url, nullptr));  // now in memory
  auto a = std::make_shared<GameAssetInfo>(Picture("a", 2));
  auto b = std::make_shared<GameAssetInfo>(Picture("b", 2));
  a->iconURL = b->iconURL = url;

  std::shared_ptr<eng::Sprite> spriteA;
  std::shared_ptr<eng::Texture> textureB;
  auto* host = &cache;
  // One picture asks for a sprite and the other for a texture, which covers both kinds of target.
  // The sprite must wrap the very texture that the other receives, with its pivot in the middle
  // and its rectangle as wide as the image.
  host->StartStep(GameAssetRecord::AsyncSetProgressAssetIcon(
      GameAssetRecord::SpriteTarget{[&](auto s) { spriteA = s; }}, a, nullptr));
  host->StartStep(GameAssetRecord::AsyncSetProgressAssetIcon(
      GameAssetRecord::TextureTarget{[&](auto t) { textureB = t; }}, b, nullptr));
  EXPECT_FALSE(spriteA) << "set a frame later";
  Frames(2);
  ASSERT_TRUE(spriteA && textureB);
  EXPECT_EQ(spriteA->texture, textureB);
  EXPECT_FLOAT_EQ(spriteA->pivotX, 0.5f);
  EXPECT_FLOAT_EQ(spriteA->rect.width, 2.0f);
  EXPECT_EQ(GameAssetRecord::progressIconCaches.size(), 2u);
  EXPECT_TRUE(GameAssetRecord::previewIconCaches.empty());

  // A preview missing from the image cache is neither kept nor set.
  bool set = false;
  host->StartStep(GameAssetRecord::AsyncSetPreviewAssetIcon(
      GameAssetRecord::TextureTarget{[&](auto) { set = true; }}, a, nullptr));
  Frames(2);
  EXPECT_FALSE(set);
  EXPECT_TRUE(GameAssetRecord::previewIconCaches.empty());
}

}  // namespace
