#pragma once
// The game of one picture: builds the board from the picture, frames the
// camera, moves play group by group, decides when filling and ironing are over,
// runs the finish with its advert and analytics and opens the finish screen.
// Answers the tiles, the tools and the screens about the colour in play.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/step/Step.h"
#include "gameplay/board/TileGroup.h"
#include "gameplay/data/GameAssetInfo.h"
#include "gameplay/picture/PColor.h"
#include "gameplay/play/BaseGame.h"
#include "gameplay/ports/IGameQueries.h"

namespace eng {
struct SvgDocument;
class Texture;
}  // namespace eng
namespace DedodiZavo {
class PicutreContent;
class TileProxy;
}  // namespace DedodiZavo
class GameAssetsSaveData;

class BeadColorGame : public BaseGame, public IGameQueries {
 public:
  static constexpr float maxLoadTime = 1.5f;
  static constexpr double kCustomPreviewSeconds = 8.0;
  static constexpr double kAdMaskDelay = 1.5;
  static constexpr double kFinishViewDelay = 0.5;

  // Where the picture comes from; the defaults read the image cache and the
  // resources (the developer driver plays files through them).
  using TextureSource = std::function<std::shared_ptr<eng::Texture>(const GameAssetInfo&)>;
  using SvgSource = std::function<std::optional<std::string>(const std::string& svgPath, const GameAssetInfo&)>;
  static void SetPictureSources(TextureSource texture, SvgSource svg);

  BeadColorGame();
  ~BeadColorGame() override;

  void Init() override;
  // data[0]: the picture (GameAssetInfoPtr); data[1], if given: the loaded notice
  // (std::function<void()>).
  void Start(const Args& data) override;
  void Close() override;
  void Restart() override;
  void SaveData(const Args& data) override {}

  // The picture was refused (did not decode, no record, too big); the game
  // holds nothing then and LastError says why.
  bool Failed() const { return failed_; }
  const std::string& LastError() const { return lastError_; }

  // IGameQueries
  bool IsBeadGame() const override { return true; }
  int GetCurrentGroup() const override;
  int GetCurrentColorIndex() const override;
  bool IsEditMode() const override { return isEditMode; }
  void SaveData(int finishedGroup, int selectedColor) override {}
  void BeginMoveToGroupCenter() override;
  void HideRaycastHighlight() override { hideRaycastHighlight(); }
  bool IsCustom() const override { return gameAssetInfo && gameAssetInfo->isCustom; }
  ProtobufData::PColor GetCurrentColor() const override;
  // The current group of the current content; none when no content is current.
  const TileGroup* GetCurrentTileGroup() const override;
  void ShowRaycastHighlight(int x, int y) override { showRaycastHighlight(x, y); }

  const GameAssetInfo& GetGameAssetInfo() const { return *gameAssetInfo; }
  GameAssetInfoPtr GameAsset() const { return gameAssetInfo; }
  const std::vector<DedodiZavo::TileProxy*>& Tiles() const { return tiles; }
  DedodiZavo::PicutreContent* Content(size_t i) const;
  size_t ContentCount() const { return PicutreContents.size(); }
  int CurrentPictureIndex() const { return currentPictureIndex_; }
  bool HasFill() const { return hasfill; }
  bool IsClosed() const { return closed_; }
  glm::vec3 GetLD() const { return LD; }
  glm::vec3 GetRU() const { return RU; }
  float Accuracy() const;
  // The picture's id for rewards and the finish screen (a daily picture's slot id).
  std::string PlayId() const;

  void showRaycastHighlight(int x, int y);
  void hideRaycastHighlight();
  void showCustomPreview();
  void hideCustomPreview();
  void CustomFinish();
  std::vector<glm::vec3> getGuidePositions() const;
  void showGuideRemoveTip();
  void autoLocateGuideNodes();
  void FinishIroningAdComplete();
  void FillAll();
  void IronAll();
  void CheckIroningFinish();

  // Daily mode switch of the play screen (placing / removing).
  bool isEditMode = true;

 private:
  void Subscribe();
  void Unsubscribe();
  bool BuildPicture();
  eng::Step CreateSteps();
  void PrepareTilesForIroning();
  void EndFilling(bool daily);
  void FinishIroning();
  eng::Step AdMaskStep();
  eng::Step WaitForIroning();
  bool IsIroningRelevant(const DedodiZavo::TileProxy& tile) const;
  void OnTotalPictureFinish();
  void OnPlayOver(bool isFinished);
  void ReturnTilesToPools();
  void StopTimers();
  void Refuse(const std::string& why);
  DedodiZavo::PicutreContent* Current() const;
  std::string GameMode() const;
  void SetRunState(float paintTime, const std::string& metaId);

  std::vector<DedodiZavo::TileProxy*> tiles;
  std::vector<std::unique_ptr<DedodiZavo::PicutreContent>> PicutreContents;
  glm::vec3 LD{0.0f}, RU{0.0f};
  std::shared_ptr<eng::SvgDocument> svgDoc;
  std::string svgPath;
  std::shared_ptr<eng::Texture> texture_;
  int currentPictureIndex_ = -1;
  bool hasfill = false;
  double loadStartTime = 0.0;
  std::shared_ptr<GameAssetsSaveData> saveData;
  GameAssetInfoPtr gameAssetInfo;
  std::function<void()> loadingCallback;
  bool showFinishIronAd = false;
  bool finishStarted_ = false;  // FinishIroning ran for this play
  bool playOverSent_ = false;   // "PlayOver" went out for this play
  bool finishViewRequested_ = false;
  size_t ironScan_ = 0;  // tiles before this one are ironed or need no iron
  bool closed_ = false;
  bool failed_ = false;
  std::string lastError_;
  eng::StepHandle createCoro, customPreviewHide, adMaskCoro, ironWaitCoro_;
  // Bumped by Restart and Close: callbacks of an earlier play find it changed.
  uint64_t playGeneration_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
