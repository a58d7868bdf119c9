#pragma once
// The board of one picture: a grid of pooled peg tiles with one bead position
// per picture cell, the colours per cell, the cut into groups of at most 21 by
// 21 cells and, per group, the tiles of each palette colour. Play moves through
// it group by group and colour by colour (catalogue pictures) or freely (daily
// pictures), with the overlay textures that show what to do.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/config/CommonEnum.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/ColorTileMap.h"
#include "gameplay/board/TileGroup.h"
#include "gameplay/picture/MapType.h"
#include "gameplay/picture/PPicture.h"

namespace eng {
struct SvgDocument;
}
class BoardTally;

namespace DedodiZavo {

class TileProxy;
class NodeProxyData;

// What "RefreshToggle" hands the play screen: its own copy, with handles that
// read empty once a tile is destroyed.
using ColorTileRefs = std::map<int, std::vector<eng::Ref<TileProxy>>>;

class PicutreContent {
 public:
  // Largest padded bitmap board side; pictures and ratios come from outside.
  static constexpr int kMaxBoardSide = 256;
  static constexpr int kMaxCircles = kMaxBoardSide * kMaxBoardSide;
  // Largest daily board side: a daily board is one group framed whole, and on
  // a wider one a cell is narrower than a finger's smallest drag, so its beads
  // could not be placed one by one.
  static constexpr int kMaxDailySide = 64;
  static constexpr float kTileHeight = 0.62f;
  static constexpr float kBeadHeight = 0.89f;
  static constexpr float kOverlayRaise = 0.52f;
  static constexpr int kHintChild = 0, kPreviewChild = 1, kCursorChild = 2, kGuideChild = 3;

  explicit PicutreContent(int index);
  ~PicutreContent();
  PicutreContent(const PicutreContent&) = delete;
  PicutreContent& operator=(const PicutreContent&) = delete;

  MapType Type = MapType::image;
  float AspectRatio = 0.0f;
  ProtobufData::PPicture Picture;
  int Index = 0;
  std::vector<TileProxy*> Tiles;
  eng::SceneObject* HighLightMap = nullptr;
  std::vector<TileGroup> TileGroups;
  std::map<int, ColorTileMap> TileProxyDic;
  std::map<int, ColorCounts> customColorCountByGroup;
  std::vector<ProtobufData::PColor> picColors;
  std::vector<ProtobufData::PColor> basePicColors;
  glm::vec3 LD{0.0f}, RU{0.0f};
  glm::vec3 startPoint{0.0f}, endPoint{0.0f};
  int wOffset = 0, hOffset = 0;
  int textureWidth = 0, textureHeight = 0;
  static inline float group_max_width = 20.0f;
  static inline float group_max_heighet = 20.0f;
  int group_count = 0;
  int currentGroup = 0;
  int CurrentColorIndex = -1;
  int lastColorIndex = 0;
  std::shared_ptr<eng::Texture> tileMapHighlight, customTileMapHighlight, customRaycastMapHighlight,
      customGuideMapHighlight;
  int customRaycastX = -1, customRaycastY = -1;
  bool isCustom = false;
  bool isGuide = false;
  std::vector<glm::ivec2> guidePoints;
  bool trackProgress25 = false, trackProgress50 = false, trackProgress75 = false;
  std::string metaId;
  bool showGuideRemove = false;
  bool hasLoadData = false;
  int lastHintGroupIndex = -1, lastHintColorIndex = -1;
  eng::SceneObject* arrowView = nullptr;

  // Construction, in the play loop's order. CreateNodes answers false (logged,
  // nothing half-built kept in the lists) for a picture it refuses.
  bool CreateNodes(const eng::Texture* texture, float scale, std::vector<TileProxy*>& outTiles);
  bool CreateNodes(const eng::SvgDocument& doc, float scale, std::vector<TileProxy*>& outTiles);
  // Why the last CreateNodes refused its picture (empty when it did not).
  const std::string& RefusalReason() const { return refusal_; }
  void CaculateGroupBound();
  void NodesInitState();
  void DivideColorsInGroups();
  void SetGroup(int finishGroupCount, int currentSelectColor, const std::vector<glm::ivec2>* finishedCells);
  std::string LevelType() const;
  std::string LevelSize() const;

  // Play progression and hints.
  void BeginMoveToGroupCenter();
  void MoveCameraToOtherGroup(std::function<void()> onArrived);
  void SetCurrentColorIndex(int c);
  void SetAvaliablePos(int v);
  void CheckLastCount(int colorIndex);
  void DarkTilesColor(int g, int c);
  void trackLevelProgressLog();
  void findTipPoint();
  void stopTips();
  void FillAll();
  void DestroyTileMap();
  float Accuracy() const;
  int GetCurrentGroupIndex() const { return currentGroup; }
  int GetCurrentColorIndex() const { return CurrentColorIndex; }
  ProtobufData::PColor GetCurrentColor() const;
  const TileGroup* GetCurrentTileGroup() const;

  // Overlays and daily mode.
  void CreataHightLightMap();
  void CreateHighlightTileMap();
  void CreateCustomHighlightTileMap();
  void showCustomHighlightTileMap();
  void hideCustomHighlightTileMap();
  void HideHighlightTileMap();
  void ClearProxyColor(int x, int y);
  void ResetProxyColor(int x, int y);
  void increaseColorColor(int colorIndex);
  void decreaseColorColor(int colorIndex);
  void CheckCustomComplete();
  void SetCustomColorIndex(int v);
  void showCustomRaycastHighlightMap(int x, int y, bool editMode);
  void hideCustomRaycastHighlightMap();
  void autoLocateGuideNodes();
  void showGuideRemoveTip();

  // Helpers for the play loop and tests.
  // The tile of picture cell (px, py); none outside the picture.
  TileProxy* TileAtCell(int px, int py) const;
  // The colour list of (group, colour), or none; never creates an entry.
  const TileList* FindList(int group, int color) const;
  // Daily completion without walking the board (kept by the beads).
  bool IsCustomComplete() const;
  const BoardTally& Tally() const { return *tally_; }

 private:
  void Refuse(const std::string& why);
  std::string refusal_;
  bool InPicture(int px, int py) const { return px >= 0 && py >= 0 && px < Picture.Width && py < Picture.Height; }
  int CellIndex(int px, int py) const { return px + py * Picture.Width; }
  void BuildBead(TileProxy* tile);
  // The same at the board's detail level, worked out once by a caller that builds many.
  void BuildBead(TileProxy* tile, int detailLevel);
  void RunColorSearch(int v);
  void InPaintingAdTest(INTERSTITIAL_PLACE place);
  void OnGroupArrived();
  void SetOverlayPixel(const std::shared_ptr<eng::Texture>& tex, int x, int y, eng::Color32 c);
  std::shared_ptr<eng::Texture> NewOverlayTexture() const;
  void ShowOverlayChild(int child, const std::shared_ptr<eng::Texture>* texture, bool show);
  void EnsureArrow();
  void PlaceArrow(int px, int py, float scale, float raise);
  glm::vec3 CellWorld(int px, int py, float height) const;
  void CreateGuideTexture();
  void PrepareGroupColliders();
  void ForgetGroupTiles();
  void MarkHintCell(int x, int y);
  void ClearHintCells();

  std::shared_ptr<BoardTally> tally_;
  // Tiles of each group (and those outside every group), so that entering a
  // group touches its own tiles and the last group's, not the whole board.
  std::vector<TileList> groupTiles_;
  TileList ungroupedTiles_;
  bool groupTilesSorted_ = false;  // false: the next arrival walks every tile
  int enteredGroup_ = -1;          // group of the last arrival
  // Cells of tileMapHighlight that may hold ink, so a new group clears only those.
  std::vector<int> hintCells_;
  std::vector<uint8_t> hintCellMarked_;
  std::shared_ptr<eng::Texture> hintTexture_;  // the texture the marks belong to
  uint64_t hintVersion_ = 0;                   // its version after our last write
  std::shared_ptr<std::vector<NodeProxyData>> recipes_;
};

}  // namespace DedodiZavo
