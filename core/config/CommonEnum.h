#pragma once
// Enumerations shared by every subsystem; each is a 32-bit int so stored and
// sent values keep their numbers.
#include <cstdint>
#include <string>

// Picture access kind; the catalogue's third kind (2) behaves like FREE.
enum class GAME_TYPE : int32_t { FREE = 0, AD = 1 };

enum class INTERSTITIAL_PLACE : int32_t {
  BeginPainting = 0,
  FinishBeads = 1,
  FinishIron = 2,
  InPaintingInterval = 3,
  InPaintingIntervalForCustom = 4,
  InPaintingIntervalForBigImage = 5,
  Clickcategory = 6,
  FinishPainting = 7,
};

enum class REWARDED_PLACE : int32_t {
  UnlockPicture = 0,
  ShopForMoney = 1,
  DoubleReward = 2,
  DailyDoubleReward = 3,
  UnlockTweezer = 4,
  UnlockFlatiron = 5,
  UnlockTheme = 6,
  UnlockBox = 7,
};

enum class DOWNLOAD_STATE : int32_t { Idle = 0, Downloading = 1, Successed = 2, Failed = 3 };

enum class STREAMINGASSETS_STATE : int32_t {
  None = 0,
  StreamingAssetsChecking = 1,
  StreamingAssetsExist = 2,
  StreamingAssetsNotExist = 3,
};

enum class GAME_LOAD_TYPE : int32_t { UI = 0, SHADER = 1, AUDIOCLIP = 2, MATERIAL = 3, UI_ICON = 4 };

enum class PRELOADING_TYPE : int32_t { UI = 1, UI_ICON = 2, SOUND = 3, SHADER = 4 };

enum class AB_MODE_TYPE : int32_t { A = 0, B = 1 };

enum class QualityLevelType : int32_t { Low = 0, Medium = 1, High = 2 };

// The placement names double as the reason texts of advert analytics; an
// unknown number gives its decimal text.
std::string EnumName(INTERSTITIAL_PLACE place);
std::string EnumName(REWARDED_PLACE place);
std::string EnumName(AB_MODE_TYPE mode);
std::string EnumName(QualityLevelType level);
