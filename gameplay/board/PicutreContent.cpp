/*
 * Turns a decoded bitmap or a vector drawing into a board of pooled tiles, then prepares it for
 * play. CreateNodes comes first and sets the tiles, the board's corners and the picture size.
 * CaculateGroupBound cuts that area into groups and gives each tile its group,
 * DivideColorsInGroups sorts the tiles by group and colour, and SetGroup restores saved progress.
 * A bitmap board stores bead recipes that are built later, while a vector board takes its beads
 * from the pool at once. The recipes share this object's tally, through which the beads built from
 * them report back.
 */
#include "gameplay/board/PicutreContent.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <unordered_map>

#include "engine/assets/SvgReader.h"
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/ports/IBoardPool.h"
#include "gameplay/board/BoardTally.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/NodeProxyData.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/picture/PColorTable.h"
#include "gameplay/picture/PictureColors.h"
#include "gameplay/ports/IPlanarShadow.h"
#include "gameplay/ports/ISceneProxy.h"

using ProtobufData::PColor;

namespace DedodiZavo {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("PicutreContent");
  return log;
}

// With red, blue, red the table gives red 0 and blue 1, and unique becomes false, which turns off
// the shortcut in PaletteCursor.
ProtobufData::PColorTable IndexPalette(const std::vector<PColor>& palette, bool* unique = nullptr) {
  ProtobufData::PColorTable index(palette.size());
  bool none = true;
  for (size_t i = 0; i < palette.size(); ++i) {
    if (!index.Insert(palette[i], static_cast<int>(i))) none = false;  // first wins
  }
  if (unique) *unique = none;
  return index;
}

// The palette index of the colours of a bitmap read in order. A palette lists
// a picture's colours as they first appear, so a colour not met before is
// mostly the entry after the last one found: compared there before the table
// is asked (a cache miss a cell on a picture of many colours). Without
// repeated entries the index found so is the one the table gives.
class PaletteCursor {
 public:
  explicit PaletteCursor(const std::vector<PColor>& palette)
      : palette_(palette), table_(IndexPalette(palette, &unique_)) {}

  // With a palette A, B, C and the cells A, B, A, C, the first two match at the cursor. The second
  // A is found by the table, which leaves the cursor at 2, so C matches there again. The cursor
  // never moves back, and a colour missing from the palette leaves it where it is.
  int IndexOf(const PColor& color) {
    if (unique_ && next_ < palette_.size() && palette_[next_].Equals(color)) return static_cast<int>(next_++);
    const int index = table_.Find(color);
    if (index >= 0 && static_cast<size_t>(index) >= next_) next_ = static_cast<size_t>(index) + 1;
    return index;
  }

 private:
  // Held by reference, so the palette must outlive the cursor and stay unchanged while it reads.
  const std::vector<PColor>& palette_;
  // Must stay declared before table_: members are initialised in this order, and building table_
  // writes the real value here. Declared after it, this initialiser would reset the result to
  // false.
  bool unique_ = false;
  ProtobufData::PColorTable table_;
  size_t next_ = 0;
};


// Null covers both an empty pool and a pooled object without a TileProxy.
TileProxy* TakeTile() {
  eng::SceneObject* obj = eng::ServiceRegistry::Get<IBoardPool>().Get("Tile");
  return obj ? obj->GetComponent<TileProxy>() : nullptr;
}

// The shared block is cleared before the shadow fills it, so nothing the previous tile wrote
// carries over.
void PrepareTile(TileProxy* tile, bool svg, const glm::vec3& position) {
  tile->IsSVG = svg;
  auto block = TileProxy::SharedBlock();
  block->Clear();
  if (tile->PlanarShadow) tile->PlanarShadow->Init(block);
  if (tile->MeshRenderer) tile->MeshRenderer->SetEnabled(true);
  tile->GetTransform().SetPosition(position);
}

}  // namespace

// The tally exists from the start, so IsCustomComplete can be asked before a board is built. Beads
// hold it as well, which keeps it alive if they outlast this object.
PicutreContent::PicutreContent(int index) : Index(index), tally_(std::make_shared<BoardTally>()) {}

PicutreContent::~PicutreContent() = default;

void PicutreContent::Refuse(const std::string& why) {
  refusal_ = why;
  Log()->error("picture {} refused: {}", metaId, why);
}

// All size checks come before the first tile is taken, so those refusals leave the pool and
// outTiles untouched. If the pool runs dry midway, outTiles receives the tiles taken so far along
// with the false result. No bead is built here.
bool PicutreContent::CreateNodes(const eng::Texture* texture, float scale, std::vector<TileProxy*>& outTiles) {
  refusal_.clear();
  TileProxy::SharedBlock();
  picColors.clear();
  basePicColors.clear();
  Tiles.clear();
  ForgetGroupTiles();
  if (!texture) {
    Refuse("the bitmap did not decode");
    return false;
  }
  const int tw = texture->Width();
  const int th = texture->Height();
  if (tw <= 0 || th <= 0) {
    Refuse(fmt::format("size {}x{}", tw, th));
    return false;
  }
  // A NaN would fail both comparisons below and slip through as a picture without padding. Zero or
  // a negative ratio is accepted and means no padding.
  if (!std::isfinite(AspectRatio)) {
    Refuse("aspect ratio is not a number");
    return false;
  }
  textureWidth = tw;
  textureHeight = th;
  wOffset = hOffset = 0;
  // Float arithmetic on purpose: the padded size must match the picture's other builders.
  if (AspectRatio > 0.0f) {
    // A 10x5 picture at AspectRatio 1 has ratio 2, so it is padded in height: h is 10 and hOffset
    // is ceil(2.5) = 3, giving three empty rows before the picture and two after. A 5x10 picture
    // is padded in width the same way.
    const float ratio = static_cast<float>(tw) / static_cast<float>(th);
    if (AspectRatio < ratio) {
      const float h = std::ceil(static_cast<float>(tw) / AspectRatio);
      // Tested while still a float, because converting a value too large for an int is undefined.
      // The negated form also refuses a NaN.
      if (!(h <= static_cast<float>(kMaxBoardSide))) {
        Refuse(fmt::format("padded board would be {} cells high", h));
        return false;
      }
      textureHeight = static_cast<int>(h);
      hOffset = static_cast<int>(std::ceil(static_cast<float>(textureHeight - th) * 0.5f));
    } else {
      const float w = std::ceil(AspectRatio * static_cast<float>(th));
      if (!(w <= static_cast<float>(kMaxBoardSide))) {
        Refuse(fmt::format("padded board would be {} cells wide", w));
        return false;
      }
      textureWidth = static_cast<int>(w);
      wOffset = static_cast<int>(std::ceil(static_cast<float>(textureWidth - tw) * 0.5f));
    }
  }
  if (textureWidth > kMaxBoardSide || textureHeight > kMaxBoardSide) {
    Refuse(fmt::format("board {}x{} is over {} cells a side", textureWidth, textureHeight,
                 kMaxBoardSide));
    return false;
  }
  if (isCustom && (textureWidth > kMaxDailySide || textureHeight > kMaxDailySide)) {
    Refuse(fmt::format("a daily board of {}x{} is over {} cells a side", textureWidth,
                 textureHeight, kMaxDailySide));
    return false;
  }
  // The picture keeps its own size; the padded size lives in textureWidth and textureHeight.
  Picture.Width = tw;
  Picture.Height = th;

  PaletteCursor palette(Picture.ColorTypes);
  recipes_ = std::make_shared<std::vector<NodeProxyData>>();
  // The capacity must cover every picture cell up front: tiles keep pointers to single recipes,
  // and a vector that grew would move them and leave those pointers dangling.
  recipes_->reserve(static_cast<size_t>(tw) * th);
  picColors.reserve(static_cast<size_t>(tw) * th);
  basePicColors.reserve(static_cast<size_t>(tw) * th);
  Tiles.reserve(static_cast<size_t>(textureWidth) * textureHeight);

  eng::Color32 lastPixel{0, 0, 0, 0};
  // Looked up once here so that lastIndex already fits lastPixel if the very first pixel is fully
  // clear.
  int lastIndex = palette.IndexOf(PictureColors::FromPixel(lastPixel));
  for (int y = 0; y < textureHeight; ++y) {
    for (int x = 0; x < textureWidth; ++x) {
      const bool inside = x >= wOffset && x < wOffset + tw && y >= hOffset && y < hOffset + th;
      // Padding cells take a tile too, so Tiles is a full grid in row order and TileAtCell can
      // compute a position in it.
      TileProxy* tile = TakeTile();
      if (!tile) {
        Refuse("the pool \"Tile\" gave no tile");
        outTiles = Tiles;
        return false;
      }
      PrepareTile(tile, false, glm::vec3(static_cast<float>(x), kTileHeight, static_cast<float>(y)));
      tile->IsCustom = isCustom;
      if (inside) {
        const eng::Color32 pixel = texture->GetPixel(x - wOffset, y - hOffset);
        const PColor color = PictureColors::FromPixel(pixel);
        NodeProxyData& recipe = recipes_->emplace_back();
        recipe.position = glm::vec3(static_cast<float>(x), kBeadHeight, static_cast<float>(y));
        recipe.eulerAngles = glm::vec3(-90.0f, 0.0f, 0.0f);
        recipe.localScale = glm::vec3(scale);
        recipe.IsSVG = false;
        recipe.IsCustom = isCustom;
        recipe.Color = color.ToVec4();
        bool looked = false;
        // A daily picture gives its transparent pixels a cell and a palette index as well;
        // elsewhere their recipe keeps -1 for all three.
        if (isCustom || pixel.a != 0) {
          recipe.Pic_X = x - wOffset;
          recipe.Pic_Y = y - hOffset;
          // Neighbours mostly share a colour: the last one needs no look-up.
          if (!(pixel == lastPixel)) {
            lastPixel = pixel;
            lastIndex = palette.IndexOf(color);
          }
          recipe.colorIndex = lastIndex;
          looked = true;
        }
        // Points at one recipe but shares ownership of the whole list, so the list lives as long
        // as any tile still holds a recipe.
        tile->DominoNodeProxyData = std::shared_ptr<NodeProxyData>(recipes_, &recipe);
        tile->Pic_X = recipe.Pic_X;
        tile->Pic_Y = recipe.Pic_Y;
        picColors.push_back(color);
        basePicColors.push_back(color);
        tile->colorIndex = looked ? recipe.colorIndex : 0;
        tile->isAlpha = pixel.a == 0;
        recipe.tally = tally_;
        recipe.countsForProgress = !tile->isAlpha;
        // The cell number matches the order in which basePicColors is filled: in a picture 10
        // wide, column 3 of row 2 is cell 23. The tally is set up from that list below.
        recipe.tallyCell = recipe.Pic_X >= 0 ? recipe.Pic_X + recipe.Pic_Y * tw : -1;
      } else {
        tile->DominoNodeProxyData.reset();
        tile->isAlpha = true;
      }
      if (tile->isAlpha && !isCustom) tile->SetFill();
      Tiles.push_back(tile);
    }
  }
  tally_->InitCells(basePicColors);
  // The corners are the centres of the outermost tiles, so a board 10 wide runs from 0 to 9.
  LD = glm::vec3(0.0f);
  RU = glm::vec3(static_cast<float>(textureWidth - 1), 0.0f, static_cast<float>(textureHeight - 1));
  startPoint = endPoint = glm::vec3(0.0f);
  // Pictures without these cells, such as one 4 wide, leave the points at zero.
  if (TileProxy* t = TileAtCell(4, 1)) startPoint = t->GetTransform().Position();
  if (TileProxy* t = TileAtCell(8, 1)) endPoint = t->GetTransform().Position();
  outTiles = Tiles;
  return true;
}

// Circles are counted and measured before the pools are touched. Both axes are stretched to 23
// units whatever the viewport's shape, and the vertical one is flipped: in a 100x100 viewport a
// centre at (50, 0) lands at x 11.5, z 23.
bool PicutreContent::CreateNodes(const eng::SvgDocument& doc, float scale, std::vector<TileProxy*>& outTiles) {
  refusal_.clear();
  TileProxy::SharedBlock();
  picColors.clear();
  basePicColors.clear();
  Tiles.clear();
  ForgetGroupTiles();
  // Written as negated comparisons so that a NaN size is refused along with zero and negative
  // ones.
  if (!(doc.width > 0.0f) || !(doc.height > 0.0f) || !std::isfinite(doc.width) || !std::isfinite(doc.height)) {
    Refuse(fmt::format("vector viewport {}x{}", doc.width, doc.height));
    return false;
  }
  int circles = 0;
  doc.ForEachCircle([&](const eng::SvgElement&) { ++circles; });
  if (circles > kMaxCircles) {
    Refuse(fmt::format("{} circles is more than {}", circles, kMaxCircles));
    return false;
  }
  // Where every circle lands, worked out in double before anything becomes an int
  // or a position: a circle far outside the viewport (1e9, 3.4e38) makes a board
  // larger than any board may be, and is refused like one.
  double lowX = INFINITY, highX = -INFINITY, lowZ = INFINITY, highZ = -INFINITY;
  bool outside = false;
  doc.ForEachCircle([&](const eng::SvgElement& circle) {
    const double x = static_cast<double>(circle.cx) / doc.width * 23.0;
    const double z = (1.0 - static_cast<double>(circle.cy) / doc.height) * 23.0;
    // The negated test also marks a NaN position as outside, which the minimum and maximum below
    // would not reveal.
    if (!(std::abs(x) <= kMaxBoardSide) || !(std::abs(z) <= kMaxBoardSide)) outside = true;
    lowX = std::min(lowX, x);
    highX = std::max(highX, x);
    lowZ = std::min(lowZ, z);
    highZ = std::max(highZ, z);
  });
  // Each circle may lie within the limit on its own while two on opposite sides of zero are up to
  // twice that apart, so the span is checked as well.
  if (outside || (circles > 0 && (highX - lowX > kMaxBoardSide || highZ - lowZ > kMaxBoardSide))) {
    Log()->error("picture {} refused: its circles reach beyond {} cells (x {} to {}, z {} to {})", metaId,
                 kMaxBoardSide, lowX, highX, lowZ, highZ);
    return false;
  }
  const ProtobufData::PColorTable palette = IndexPalette(Picture.ColorTypes);
  Tiles.reserve(circles);
  float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  bool ok = true;
  doc.ForEachCircle([&](const eng::SvgElement& circle) {
    // The walk goes on after a failure, so the remaining circles are skipped here and take nothing
    // more from the pools.
    if (!ok) return;
    eng::SceneObject* beadObj = eng::ServiceRegistry::Get<IBoardPool>().Get("Node");
    NodeProxy* bead = beadObj ? beadObj->GetComponent<NodeProxy>() : nullptr;
    TileProxy* tile = bead ? TakeTile() : nullptr;
    if (!tile) {
      Refuse("the pools gave no tile or bead");
      ok = false;
      return;
    }
    const float x = circle.cx / doc.width * 23.0f;
    const float z = (1.0f - circle.cy / doc.height) * 23.0f;
    const PColor color(circle.fill);
    auto& bt = bead->GetTransform();
    bt.SetPosition(glm::vec3(x, kBeadHeight, z));
    bt.SetEulerAngles(glm::vec3(-90.0f, 0.0f, 0.0f));
    bt.SetLocalScale(glm::vec3(scale));
    bead->IsSVG = true;
    bead->IsCustom = isCustom;
    bead->Color = circle.fill;
    bead->EndPos = bt.Position();
    bead->StartPos = bead->EndPos + glm::vec3(0.0f, 0.3f, 0.0f);
    // The shadow's values must be in the block before SetColor adds the colour and hands the block
    // to the renderers.
    auto beadBlock = NodeProxy::SharedBlock();
    beadBlock->Clear();
    if (bead->PlanarShadow) bead->PlanarShadow->Init(beadBlock);
    int colorIndex = 0;
    if (circle.fill.a != 0.0f) {
      bead->SetColor();
      bead->Pic_X = bead->Pic_Y = -1;
      colorIndex = palette.Find(color);
      bead->colorIndex = colorIndex;
    }
    PrepareTile(tile, true, glm::vec3(x, kTileHeight, z));
    tile->IsCustom = isCustom;
    tile->DominoNodeProxy = bead;
    tile->DominoNodeProxyData.reset();
    tile->Pic_X = bead->Pic_X;
    tile->Pic_Y = bead->Pic_Y;
    picColors.push_back(color);
    basePicColors.push_back(color);
    tile->colorIndex = colorIndex;
    tile->isAlpha = circle.fill.a == 0.0f;
    if (tile->isAlpha) tile->SetFill();
    Tiles.push_back(tile);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
  });
  outTiles = Tiles;
  if (!ok) return false;
  // Without circles the bounds are still infinite and could not become a size, so the board
  // shrinks to a point. An empty drawing still counts as built.
  if (Tiles.empty()) {
    minX = maxX = minZ = maxZ = 0.0f;
  }
  // A vector board has no cell grid, so LevelSize reports 0X0 for it.
  textureWidth = textureHeight = 0;
  wOffset = hOffset = 0;
  LD = glm::vec3(minX, 0.0f, minZ);
  RU = glm::vec3(maxX, 0.0f, maxZ);
  // The size is the distance between the outermost centres rounded up: a span of 22.4 gives 23.
  Picture.Width = static_cast<int>(std::ceil(maxX - minX));
  Picture.Height = static_cast<int>(std::ceil(maxZ - minZ));
  tally_->InitCells({});
  return true;
}

// Needs the corners and tiles from CreateNodes. If group_max_width were 40, a board 100 wide would
// span 99, make ceil(99 / 40) = 3 columns and give each a width of 33.
void PicutreContent::CaculateGroupBound() {
  TileGroups.clear();
  ForgetGroupTiles();
  const int ex = static_cast<int>(std::ceil(RU.x - LD.x));
  const int ez = static_cast<int>(std::ceil(RU.z - LD.z));
  int nx = 1, nz = 1;
  // Daily pictures are built in any order from their first group, so a daily
  // board is one group however big: its cells beyond one group's reach would
  // be out of the framed view and the picture could never be completed.
  if (Type == MapType::image && !isCustom) {
    // A board one cell wide or high still has one group along that side: with
    // none, no bead would ever be built and the picture could not be played.
    nx = std::max(1, static_cast<int>(std::ceil(static_cast<float>(ex) / group_max_width)));
    nz = std::max(1, static_cast<int>(std::ceil(static_cast<float>(ez) / group_max_heighet)));
  }
  group_count = nx * nz;
  currentGroup = 0;
  const float cw = static_cast<float>(ex) / static_cast<float>(nx);
  const float ch = static_cast<float>(ez) / static_cast<float>(nz);
  TileGroups.reserve(group_count);
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < nz; ++j) {
      TileGroup g;
      // Groups run along z first: with nz = 2, column 1 starts at index 2. The search below
      // depends on this, reading column k at k * nz and row k at k.
      g.Index = i * nz + j;
      g.Center = LD + glm::vec3(cw * (static_cast<float>(i) + 0.5f), 0.1f, ch * (static_cast<float>(j) + 0.5f));
      g.LU = g.Center + glm::vec3(-cw / 2, 0.0f, ch / 2);
      g.RU = g.Center + glm::vec3(cw / 2, 0.0f, ch / 2);
      g.LD = g.Center + glm::vec3(-cw / 2, 0.0f, -ch / 2);
      g.RD = g.Center + glm::vec3(cw / 2, 0.0f, -ch / 2);
      TileGroups.push_back(g);
    }
  }
  // The groups form a grid, so the lowest-indexed group holding a tile is the
  // lowest column holding its x, then the lowest row holding its z. Only the
  // neighbours of the estimated column and row can hold it.
  auto first = [](float v, float origin, float size, int count, auto&& lo, auto&& hi) {
    int guess = size > 0.0f ? static_cast<int>(std::floor((v - origin) / size)) : 0;
    for (int k = std::max(0, guess - 1); k <= std::min(count - 1, guess + 1); ++k) {
      // The 0.2 margin keeps tiles on the outer edge despite rounding. A tile on a shared border
      // goes to the lower group: with groups 33 wide, x = 33 gives guess 1, but k = 0 is tried
      // first and reaches to 33.2.
      if (lo(k) - 0.2f <= v && v <= hi(k) + 0.2f) return k;
    }
    // A tile that fits nowhere gets group -1, which DivideColorsInGroups and SetGroup pass over.
    return -1;
  };
  for (TileProxy* tile : Tiles) {
    const glm::vec3 p = tile->GetTransform().Position();
    const int i = first(p.x, LD.x, cw, nx, [&](int k) { return TileGroups[k * nz].LD.x; },
                        [&](int k) { return TileGroups[k * nz].RU.x; });
    const int j = first(p.z, LD.z, ch, nz, [&](int k) { return TileGroups[k].LD.z; },
                        [&](int k) { return TileGroups[k].RU.z; });
    tile->Group = (i >= 0 && j >= 0) ? i * nz + j : -1;
  }
}

void PicutreContent::NodesInitState() {
  for (TileProxy* tile : Tiles) tile->Init();
}

// Relies on the groups from CaculateGroupBound and on the final palette, whose size bounds the
// colour indexes accepted.
void PicutreContent::DivideColorsInGroups() {
  TileProxyDic.clear();
  customColorCountByGroup.clear();
  const int colors = static_cast<int>(Picture.ColorTypes.size());
  // Groups without tiles get their entries too, so the later at(g) finds one for every group.
  for (int g = 0; g < group_count; ++g) {
    TileProxyDic.emplace(g, ColorTileMap(colors));
    customColorCountByGroup.emplace(g, ColorCounts(colors));
  }
  // Per group in colour order (tile order within a colour), so every list is
  // appended to at its end.
  std::vector<std::vector<std::pair<int, TileProxy*>>> byGroup(static_cast<size_t>(std::max(group_count, 0)));
  for (TileProxy* tile : Tiles) {
    if (tile->colorIndex < 0 || tile->colorIndex >= colors) continue;
    if (tile->Group < 0 || tile->Group >= group_count) continue;
    byGroup[static_cast<size_t>(tile->Group)].emplace_back(tile->colorIndex, tile);
  }
  for (int g = 0; g < group_count; ++g) {
    auto& entries = byGroup[static_cast<size_t>(g)];
    // The sort has to be stable: it compares colours alone, and tiles of one colour must keep
    // their board order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ColorTileMap& lists = TileProxyDic.at(g);
    for (const auto& [color, tile] : entries) lists.Add(color, tile);
  }
}

// Groups count from 0, so with finishGroupCount 2 the groups 0 and 1 are shown as placed and group
// 2 becomes the current one. Cells finished beyond those come in through finishedCells.
void PicutreContent::SetGroup(int finishGroupCount, int currentSelectColor,
                              const std::vector<glm::ivec2>* finishedCells) {
  Log()->info("ReadData{}     {}", finishGroupCount, currentSelectColor);
  currentGroup = finishGroupCount;
  auto showPlaced = [](TileProxy* tile) {
    // A tile whose bead is still a recipe is left as it is, so beads that should appear placed
    // have to be built before this runs.
    if (!tile->DominoNodeProxy) return;
    tile->DominoNodeProxy->EndState();
    tile->HideText();
    tile->DisableCollider();
    tile->SetFill();
  };
  for (TileProxy* tile : Tiles) {
    if (tile->Group >= 0 && tile->Group < finishGroupCount) showPlaced(tile);
  }
  if (finishedCells && !finishedCells->empty()) {
    // One look-up table, not a search of the board per saved cell: a big board
    // resumed near its end has tens of thousands of them.
    std::unordered_map<uint64_t, TileProxy*> byCell;
    byCell.reserve(Tiles.size());
    // The detour through uint32_t keeps a negative y in the lower half: (1, -1) becomes
    // 0x00000001FFFFFFFF. Widened directly, -1 would set all 64 bits and wipe out x.
    auto key = [](int x, int y) { return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y); };
    for (TileProxy* tile : Tiles) byCell.try_emplace(key(tile->Pic_X, tile->Pic_Y), tile);  // the first tile of a cell
    for (const auto& cell : *finishedCells) {
      auto it = byCell.find(key(cell.x, cell.y));
      if (it != byCell.end()) showPlaced(it->second);
    }
  }
  // -1 means no saved selection and falls back to the first colour.
  lastColorIndex = currentSelectColor == -1 ? 0 : currentSelectColor;
  if (Type != MapType::image) return;
  ISceneProxy* scene = eng::ServiceRegistry::Find<ISceneProxy>();
  HighLightMap = scene ? scene->CreateHighLight() : nullptr;
  if (!HighLightMap) {
    Log()->warn("no highlight template: the board shows no overlay");
  } else {
    auto& t = HighLightMap->GetTransform();
    t.SetLocalScale(glm::vec3(static_cast<float>(Picture.Width), static_cast<float>(Picture.Height), 1.0f));
    // Centred on the picture's cells, not the padded board: odd padding puts them apart.
    t.SetPosition(CellWorld(0, 0, 0.0f) +
                  glm::vec3((Picture.Width - 1) * 0.5f, (LD.y + RU.y) * 0.5f + kOverlayRaise,
                            (Picture.Height - 1) * 0.5f));
    HighLightMap->SetLayer(0);
  }
  // Runs without a highlight object as well, so HighLightMap can be null at this point.
  CreataHightLightMap();
}

// Takes picture cells and adds the padding, so cell (0, 0) lies at the offsets from the board's
// lower corner.
glm::vec3 PicutreContent::CellWorld(int px, int py, float height) const {
  return glm::vec3(LD.x + static_cast<float>(wOffset + px), height, LD.z + static_cast<float>(hOffset + py));
}

// Meaningful once CaculateGroupBound has set group_count. Daily and vector boards have one group
// and so are "normal" at any size.
std::string PicutreContent::LevelType() const { return group_count > 1 ? "huge" : "normal"; }

std::string PicutreContent::LevelSize() const {
  return std::to_string(textureWidth) + "X" + std::to_string(textureHeight);
}

TileProxy* PicutreContent::TileAtCell(int px, int py) const {
  if (Type != MapType::image || !InPicture(px, py)) return nullptr;
  // On a board 10 wide with wOffset 3 and no rows of padding, cell (1, 2) is tile 4 + 20 = 24. The
  // bound check covers a board whose tiles are not all there.
  const size_t i = static_cast<size_t>(px + wOffset) + static_cast<size_t>(textureWidth) * (py + hOffset);
  return i < Tiles.size() ? Tiles[i] : nullptr;
}

const TileList* PicutreContent::FindList(int group, int color) const {
  auto g = TileProxyDic.find(group);
  return g == TileProxyDic.end() ? nullptr : g->second.Find(color);
}

// Null once the last group is finished, as currentGroup then equals the number of groups. The
// pointer is good until CaculateGroupBound rebuilds the list.
const TileGroup* PicutreContent::GetCurrentTileGroup() const {
  if (currentGroup < 0 || currentGroup >= static_cast<int>(TileGroups.size())) return nullptr;
  return &TileGroups[currentGroup];
}

// Gives a usable colour in every state: white for an empty palette, the first entry when the
// current index is out of range.
PColor PicutreContent::GetCurrentColor() const {
  const auto& palette = Picture.ColorTypes;
  if (palette.empty()) return PColor(1.0f, 1.0f, 1.0f, 1.0f);
  if (CurrentColorIndex < 0) return palette.front();
  if (CurrentColorIndex >= static_cast<int>(palette.size())) return palette.front();
  return palette[CurrentColorIndex];
}

bool PicutreContent::IsCustomComplete() const { return tally_->WrongCells() == 0; }

}  // namespace DedodiZavo
