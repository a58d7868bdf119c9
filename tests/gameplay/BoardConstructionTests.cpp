/*
 * Checks how a board is built from a picture: its size and padding, its tiles, the groups they are
 * cut into and the tile lists by group and colour. Bitmap tests mostly pass a small picture
 * through Build and read the result from the fixture's board, which later builds in the same test
 * also use, so tiles are fetched again after each build. Vector tests run the steps themselves:
 * parse the document, set the palette, create the nodes, then work out the group bounds and divide
 * the colours. Refused input must return false and leave no tiles behind.
 */
#include <cmath>

#include "BoardFixture.h"
#include "engine/assets/SvgReader.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"

using namespace boardtest;
using DedodiZavo::PicutreContent;
using DedodiZavo::TileProxy;
using ProtobufData::PColor;

namespace {
constexpr eng::Color32 kRed{255, 0, 0, 255};
constexpr eng::Color32 kBlue{0, 0, 255, 255};
constexpr eng::Color32 kGreen{0, 255, 0, 255};
}  // namespace

// ceil((side - 1) / 20) groups along each axis, and at least one: a side of
// one cell is one group too, or its beads could never be played. A daily board
// is one group whatever its size, as it is built from its first group only.
TEST_F(BoardTest, GroupCuttingTable) {
  // The sides sit on both sides of each step: 21 gives 20 / 20 = 1 and 22 gives 21 / 20, rounded
  // up to 2; 41 gives 40 / 20 = 2 and 42 gives 41 / 20, rounded up to 3. A side of 1 gives 0,
  // lifted to 1.
  struct Case {
    int side;
    int groups;
  } cases[] = {{1, 1}, {2, 1}, {21, 1}, {22, 2}, {41, 2}, {42, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    // Sides of 2 and 1 make one group each, so the total is the long side's count alone, tried
    // along both axes.
    for (const int across : {2, 1}) {
      ASSERT_TRUE(Build(Solid(c.side, across, kRed)));
      EXPECT_EQ(board->group_count, c.groups) << "across, " << across << " deep";
      ASSERT_TRUE(Build(Solid(across, c.side, kRed)));
      EXPECT_EQ(board->group_count, c.groups) << "along, " << across << " wide";
    }
    // Without the daily rule a side of 42 would give 3 by 3 = 9 groups.
    ASSERT_TRUE(Build(Solid(c.side, c.side, kRed), /*daily=*/true));
    EXPECT_EQ(board->group_count, 1) << "daily";
    for (TileProxy* t : board->Tiles) EXPECT_EQ(t->Group, 0) << "every daily tile is in the one group";
  }
}

TEST_F(BoardTest, GroupsRunUpTheZAxisFirstAndEdgesJoinTheLowerGroup) {
  ASSERT_TRUE(Build(Solid(50, 30, kRed)));
  // 50 wide gives 49 / 20, rounded up to 3 columns, and 30 deep gives 29 / 20, rounded up to 2
  // rows. The span between the first and last cell is shared out evenly: 49 / 3 wide and 29 / 2 =
  // 14.5 deep.
  ASSERT_EQ(board->group_count, 6);
  EXPECT_NEAR(board->TileGroups[0].RU.x - board->TileGroups[0].LD.x, 49.0f / 3.0f, 1e-4);
  EXPECT_FLOAT_EQ(board->TileGroups[0].RU.z - board->TileGroups[0].LD.z, 14.5f);
  EXPECT_LT(board->TileGroups[0].Center.z, board->TileGroups[1].Center.z);  // 0 and 1: the left column
  EXPECT_FLOAT_EQ(board->TileGroups[0].Center.x, board->TileGroups[1].Center.x);
  EXPECT_FLOAT_EQ(board->TileGroups[0].Center.y, 0.1f);

  // 22 by 22: four groups of 11 by 11.
  ASSERT_TRUE(Build(Solid(22, 22, kRed)));
  ASSERT_EQ(board->group_count, 4);
  // The span of 21 is cut at 10.5, between cells 10 and 11, so each side gets 11 cells and no tile
  // lies on an edge.
  for (int g = 0; g < 4; ++g) EXPECT_EQ(board->FindList(g, 0)->size(), 121u) << g;

  // 41 wide: the column at x = 20 lies on the edge and joins group 0.
  ASSERT_TRUE(Build(Solid(41, 2, kRed)));
  EXPECT_EQ(board->TileAtCell(20, 0)->Group, 0);
  EXPECT_EQ(board->TileAtCell(21, 0)->Group, 1);
  // Group 0 has columns 0 to 20, 21 of them in 2 rows, and group 1 has columns 21 to 40. 42 + 40
  // makes the 82 tiles of the board, so the edge column is counted once.
  EXPECT_EQ(board->FindList(0, 0)->size(), 42u);
  EXPECT_EQ(board->FindList(1, 0)->size(), 40u);
}

TEST_F(BoardTest, EveryGroupHasAListForEveryColourAndLookupsCreateNothing) {
  ASSERT_TRUE(Build(Picture({"rb", "rg"}, {{'r', kRed}, {'b', kBlue}, {'g', kGreen}})));
  ASSERT_EQ(board->group_count, 1);
  // Three lists for four tiles: red has two, blue and green one each.
  EXPECT_EQ(board->TileProxyDic.at(0).size(), 3u);
  EXPECT_EQ(board->FindList(0, 0)->size(), 2u);
  EXPECT_EQ(board->FindList(5, 0), nullptr);
  EXPECT_EQ(board->FindList(0, 9), nullptr);
  // The failed lookup of group 5 above must not have added an entry, as operator[] on a map would.
  EXPECT_EQ(board->TileProxyDic.count(5), 0u);
  // The entry has to exist with the value 0, since at() throws on a missing key.
  EXPECT_EQ(board->customColorCountByGroup.at(0).at(2), 0);
}

TEST_F(BoardTest, PaddingCentresThePictureWithTheOddRowBelow) {
  // The aspect is width over height, and the board grows along one axis to reach it. A 10 by 5
  // picture at 1.0 needs 10 rows, so 5 are added; at 4.0 it needs 4 * 5 = 20 columns, so 10 are
  // added, 5 on each side.
  struct Case {
    float aspect;
    int w, h, wOffset, hOffset;
  } cases[] = {
      {1.0f, 10, 10, 0, 3},  // three padding rows below, two above
      {4.0f, 20, 5, 5, 0},
      {0.0f, 10, 5, 0, 0},
      {-2.0f, 10, 5, 0, 0},  // zero or less: no padding
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aspect);
    ASSERT_TRUE(Build(Solid(10, 5, kRed), false, c.aspect));
    EXPECT_EQ(board->textureWidth, c.w);
    EXPECT_EQ(board->textureHeight, c.h);
    EXPECT_EQ(board->wOffset, c.wOffset);
    EXPECT_EQ(board->hOffset, c.hOffset);
    EXPECT_EQ(board->Tiles.size(), static_cast<size_t>(c.w * c.h));
    // Tiles stand one unit apart from 0, so the far corner is one less than the size, padding
    // included.
    EXPECT_EQ(board->RU, glm::vec3(c.w - 1, 0, c.h - 1));
  }
  // Padding tiles: transparent, pre-filled, no cell, no colour, no recipe.
  ASSERT_TRUE(Build(Solid(10, 5, kRed), false, 1.0f));
  // Index 0 is the bottom-left tile, which falls in the padding below the picture.
  TileProxy* pad = board->Tiles[0];
  EXPECT_TRUE(pad->isAlpha);
  EXPECT_TRUE(pad->hasFill);
  EXPECT_EQ(pad->Pic_X, -1);
  EXPECT_EQ(pad->colorIndex, -1);
  EXPECT_EQ(pad->DominoNodeProxyData, nullptr);
  // Tiles run row by row from the bottom, so three padding rows of 10 put the picture's cell (0,
  // 0) at index 30. Pic_X and Pic_Y leave the padding out, while the world position keeps it: z is
  // 3.
  TileProxy* first = board->Tiles[3 * 10];
  EXPECT_EQ(first->Pic_X, 0);
  EXPECT_EQ(first->Pic_Y, 0);
  EXPECT_EQ(first->GetTransform().Position(), glm::vec3(0, 0.62f, 3));
  EXPECT_EQ(board->TileAtCell(0, 0), first);
}

// The padded size is worked out in float: 1.1f * 10 is 11 in float but a hair
// over 11 in double, which would give a 12-wide board.
TEST_F(BoardTest, PaddingKeepsFloatArithmetic) {
  // Guards the example itself: if the double product were not over 11, both kinds of arithmetic
  // would agree and the test would show nothing.
  ASSERT_GT(static_cast<double>(1.1f) * 10.0, 11.0);
  ASSERT_TRUE(Build(Solid(10, 10, kRed), false, 1.1f));
  EXPECT_EQ(board->textureWidth, 11);
  // The single extra column goes on the low side, just as the odd row goes below.
  EXPECT_EQ(board->wOffset, 1);
  // And the height: 7 / 0.7f is 10 in float (10.0000002 in double, giving 11).
  ASSERT_GT(7.0 / static_cast<double>(0.7f), 10.0);
  ASSERT_TRUE(Build(Solid(7, 5, kRed), false, 0.7f));
  EXPECT_EQ(board->textureHeight, 10);
  // 10 - 5 leaves 5 rows to add, 3 of them below.
  EXPECT_EQ(board->hOffset, 3);
}

TEST_F(BoardTest, RowsCountFromTheBottomAndColoursFollowThePalette) {
  // Top row blue, bottom row red.
  ASSERT_TRUE(Build(Picture({"bb", "rr"}, {{'r', kRed}, {'b', kBlue}})));
  ASSERT_EQ(board->Picture.ColorTypes.size(), 2u);
  // The palette is in order of first sight from the bottom row up, so red is 0 and blue 1.
  EXPECT_EQ(board->Picture.ColorTypes[0], PictureColors::FromPixel(kRed));
  EXPECT_EQ(board->basePicColors[0], PictureColors::FromPixel(kRed));
  // Stored row by row from the bottom, two to a row, so index 2 is the first cell of the upper
  // row.
  EXPECT_EQ(board->basePicColors[2], PictureColors::FromPixel(kBlue));
  EXPECT_EQ(board->TileAtCell(0, 1)->colorIndex, 1);
  EXPECT_EQ(board->TileAtCell(0, 1)->DominoNodeProxyData->colorIndex, 1);
  // The recipe holds the bead's pose, higher than its tile: 0.89 against 0.62.
  EXPECT_EQ(board->TileAtCell(0, 1)->DominoNodeProxyData->position, glm::vec3(0, 0.89f, 1));
  EXPECT_EQ(board->TileAtCell(0, 1)->DominoNodeProxyData->localScale, glm::vec3(7.0f));
  EXPECT_EQ(board->TileAtCell(0, 0)->DominoNodeProxy, nullptr);  // beads come later
  EXPECT_EQ(board->LevelType(), "normal");
  EXPECT_EQ(board->LevelSize(), "2X2");
}

// A cell's colour index is the first palette entry of its colour, whatever
// order the palette lists them in and even where it lists one twice.
TEST_F(BoardTest, ColourIndexIsTheFirstPaletteEntryOfTheColourInAnyPaletteOrder) {
  const auto tex = Picture({"rgbr", "bbgr", "grrb"}, {{'r', kRed}, {'g', kGreen}, {'b', kBlue}});
  const PColor r = PictureColors::FromPixel(kRed), g = PictureColors::FromPixel(kGreen),
               b = PictureColors::FromPixel(kBlue), white(1, 1, 1, 1);
  const std::vector<std::vector<PColor>> palettes = {
      PictureColors::Palette(*tex),  // as the picture first shows them
      {b, g, r},
      {r, white, g, b},
      {g, r, g, b, r},  // repeated entries: the first one counts
      {r, b},           // green is missing
  };
  for (size_t p = 0; p < palettes.size(); ++p) {
    board = std::make_unique<PicutreContent>(0);
    board->Type = MapType::image;
    // Set before CreateNodes, which looks each cell's colour up in it. A fresh board for each
    // palette keeps tiles and colours of the last round out.
    board->Picture.ColorTypes = palettes[p];
    std::vector<TileProxy*> tiles;
    ASSERT_TRUE(board->CreateNodes(tex.get(), 7.0f, tiles)) << p;
    ASSERT_EQ(tiles.size(), 12u);
    for (TileProxy* tile : tiles) {
      // There is no padding here, so each tile's cell can be read straight from the source
      // picture.
      const PColor colour = PictureColors::FromPixel(tex->GetPixel(tile->Pic_X, tile->Pic_Y));
      // The expected index comes from a plain search of its own. In {g, r, g, b, r} green is 0,
      // red 1 and blue 3; with green missing it stays -1, which the recipe must hold too.
      int first = -1;
      for (size_t i = 0; i < palettes[p].size() && first < 0; ++i) {
        if (palettes[p][i] == colour) first = static_cast<int>(i);
      }
      EXPECT_EQ(tile->DominoNodeProxyData->colorIndex, first) << "palette " << p << " cell " << tile->Pic_X << "," << tile->Pic_Y;
    }
  }
}

TEST_F(BoardTest, TransparentCellsInGalleryAndDailyPictures) {
  const auto tex = Picture({"r.", "rr"}, {{'r', kRed}});
  ASSERT_TRUE(Build(tex));
  // The first string is the top row, so the hole is the right cell of row 1.
  TileProxy* hole = board->TileAtCell(1, 1);
  EXPECT_TRUE(hole->isAlpha);
  EXPECT_TRUE(hole->hasFill);  // pre-filled
  // The tile and its recipe differ on purpose of the lookup: the tile counts as colour 0 and sits
  // in that colour's list, already filled, while the recipe keeps -1. Code that walks a colour's
  // list must expect such tiles.
  EXPECT_EQ(hole->colorIndex, 0);
  EXPECT_EQ(hole->DominoNodeProxyData->colorIndex, -1);
  EXPECT_EQ(hole->Pic_X, -1);
  const auto* list = board->FindList(0, 0);
  EXPECT_NE(std::find(list->begin(), list->end(), hole), list->end());

  ASSERT_TRUE(Build(tex, /*daily=*/true));
  // Index 3 is row 1 * 2 + column 1. On a daily board the hole keeps its cell, but it is unfilled,
  // has no colour and is left out of the colour 0 list.
  hole = board->Tiles[3];
  EXPECT_TRUE(hole->isAlpha);
  EXPECT_FALSE(hole->hasFill);
  EXPECT_EQ(hole->colorIndex, -1);
  EXPECT_EQ(hole->Pic_X, 1);
  EXPECT_EQ(hole->Pic_Y, 1);
  list = board->FindList(0, 0);
  EXPECT_EQ(std::find(list->begin(), list->end(), hole), list->end());
}

TEST_F(BoardTest, GuideCellsGiveStartAndEndPoints) {
  ASSERT_TRUE(Build(Solid(10, 3, kRed), false, 10.0f / 5.0f));  // padded to 10x5: hOffset 1
  // The points are the tiles of picture cells (4, 1) and (8, 1). The padded height is 10 / 2 = 5,
  // which puts one row below, so row 1 lies at z 2.
  EXPECT_EQ(board->startPoint, glm::vec3(4, 0.62f, 2));
  EXPECT_EQ(board->endPoint, glm::vec3(8, 0.62f, 2));
  ASSERT_TRUE(Build(Solid(6, 3, kRed)));
  EXPECT_EQ(board->startPoint, glm::vec3(4, 0.62f, 1));
  // A picture 6 wide ends at column 5, so the missing end cell leaves the point at zero.
  EXPECT_EQ(board->endPoint, glm::vec3(0.0f));  // no cell (8, 1)
}

TEST_F(BoardTest, PictureWithoutOpaquePixelIsAcceptedWithAnEmptyPalette) {
  ASSERT_TRUE(Build(Solid(3, 3, {0, 0, 0, 0})));
  EXPECT_TRUE(board->Picture.ColorTypes.empty());
  EXPECT_EQ(board->group_count, 1);
  // Group 0 is present with no colour lists in it, since there are no palette entries to make them
  // for.
  EXPECT_TRUE(board->TileProxyDic.at(0).empty());
  // With an empty palette the current colour falls back to opaque white instead of reading past
  // the end.
  EXPECT_EQ(board->GetCurrentColor(), ProtobufData::PColor(1, 1, 1, 1));
}

TEST_F(BoardTest, RefusedBitmapsAreLoggedAndBuildNothing) {
  // Each refusal is matched by a piece of its log line. The sizes are judged after padding: 10 *
  // 30 = 300 is over the limit of 256, and a 40 by 20 daily picture at aspect 4 becomes 80 wide,
  // over 64.
  struct Case {
    std::shared_ptr<eng::Texture> tex;
    float aspect;
    const char* log;
    bool daily = false;
  } cases[] = {
      {nullptr, 0.0f, "did not decode"},
      {Solid(10, 10, kRed), NAN, "aspect ratio is not a number"},
      {Solid(10, 10, kRed), INFINITY, "aspect ratio is not a number"},
      {Solid(10, 10, kRed), 30.0f, "cells wide"},   // 300 wide
      {Solid(10, 10, kRed), 0.001f, "cells high"},  // 10000 high
      {Solid(10, 10, kRed), 1e-30f, "cells high"},  // 10 / 1e-30 overflows to infinity
      {Solid(257, 2, kRed), 0.0f, "over 256 cells a side"},
      {Solid(65, 2, kRed), 0.0f, "a daily board of 65x2 is over 64 cells a side", true},
      {Solid(2, 65, kRed), 0.0f, "a daily board of 2x65 is over 64 cells a side", true},
      {Solid(40, 20, kRed), 4.0f, "a daily board of 80x20 is over 64 cells a side", true},  // padded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    eng::LogCapture cap;
    EXPECT_FALSE(Build(c.tex, c.daily, c.aspect));
    EXPECT_TRUE(cap.Contains(c.log));
    // The reason kept on the board carries the same text as the log, so a caller can show it
    // without reading the log.
    EXPECT_NE(board->RefusalReason().find(c.log), std::string::npos) << board->RefusalReason();
    EXPECT_TRUE(board->Tiles.empty());
  }
  // Has to come before the next build: it shows that all the refusals happened before a single
  // tile was made.
  EXPECT_EQ(pool.Made("Tile"), 0);
  ASSERT_TRUE(Build(Solid(256, 1, kRed)));  // the largest side is fine
  EXPECT_TRUE(board->RefusalReason().empty());
  ASSERT_TRUE(Build(Solid(64, 3, kRed), /*daily=*/true));  // and the largest daily side
}

TEST_F(BoardTest, OverlayIsCentredOnThePictureAlsoWithOddPadding) {
  ASSERT_TRUE(Build(Solid(10, 5, kRed), false, 1.0f));  // hOffset 3, 2 rows above
  ASSERT_NE(board->HighLightMap, nullptr);
  const glm::vec3 p = board->HighLightMap->GetTransform().Position();
  // Columns 0 to 9 have their centre at 4.5.
  EXPECT_FLOAT_EQ(p.x, 4.5f);
  EXPECT_FLOAT_EQ(p.z, 3.0f + 2.0f);  // rows 3..7: centre 5, not the board's 4.5
  EXPECT_FLOAT_EQ(p.y, 0.52f);
  // Scaled to the picture's 10 by 5 cells, not to the padded board of 10 by 10.
  EXPECT_EQ(board->HighLightMap->GetTransform().LocalScale(), glm::vec3(10, 5, 1));
  ASSERT_NE(board->tileMapHighlight, nullptr);
  EXPECT_EQ(board->tileMapHighlight->Width(), 10);
  // Point filtering keeps neighbouring cells from blending, and clamping keeps the far edge from
  // bleeding in at the border.
  EXPECT_EQ(board->tileMapHighlight->Filter(), eng::FilterMode::Point);
  EXPECT_EQ(board->tileMapHighlight->Wrap(), eng::WrapMode::Clamp);
  EXPECT_TRUE(board->HighLightMap->Child(0)->ActiveSelf());
  EXPECT_FALSE(board->HighLightMap->Child(1)->ActiveSelf());
}

TEST_F(BoardTest, ManyOverlayWritesInAFrameCostOneUpload) {
  ASSERT_TRUE(Build(Solid(8, 8, kRed)));
  auto* camObj = eng::SceneObject::Create("Cam");
  camObj->GetTransform().SetPosition({3.5f, 0.5f, -20.0f});
  camObj->AddComponent<eng::Camera>();
  // The first frame uploads the new overlay once, which is the baseline for the count below.
  eng::RenderSystem::Get().RenderFrame();
  auto* null = eng::RenderSystem::Get().Null();
  const int before = null->UploadsOf(board->tileMapHighlight.get());
  EXPECT_EQ(before, 1);
  board->DarkTilesColor(0, 0);  // 64 pixels turn black
  // The pixel writes are gathered on the CPU side and sent with this frame, so 64 changed pixels
  // cost one upload.
  eng::RenderSystem::Get().RenderFrame();
  EXPECT_EQ(null->UploadsOf(board->tileMapHighlight.get()), before + 1);
  EXPECT_EQ(board->tileMapHighlight->GetPixel(7, 7), (eng::Color32{0, 0, 0, 255}));
}

TEST_F(BoardTest, VectorPictureIsOneGroupWithABeadPerCircle) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 23 23" width="500" height="100">
    <circle cx="2" cy="22" fill="#ff0000"/>
    <rect x="1" y="1" width="3" height="3"/>
    <g><circle cx="20.4" cy="12" fill="#0000ff"/><circle cx="10" cy="17" fill="none"/></g>
  </svg>)";
  eng::SvgDocument doc;
  eng::LogCapture cap;
  ASSERT_TRUE(eng::SvgReader::Parse(svg, doc));
  EXPECT_TRUE(cap.Contains("skipped <rect>"));
  // The viewBox decides the size, and the width of 500 is ignored.
  EXPECT_FLOAT_EQ(doc.width, 23.0f);
  board = std::make_unique<PicutreContent>(0);
  board->Type = MapType::svg;
  board->Picture.ColorTypes = PictureColors::Palette(doc);
  // The unfilled circle's transparent colour takes a palette entry too, whereas a bitmap's
  // transparent cells add none.
  ASSERT_EQ(board->Picture.ColorTypes.size(), 3u);
  std::vector<TileProxy*> tiles;
  ASSERT_TRUE(board->CreateNodes(doc, 7.0f, tiles));
  // Bounds come first, because dividing the colours needs the group they set up.
  board->CaculateGroupBound();
  board->DivideColorsInGroups();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_NEAR(board->LD.x, 2.0f, 1e-5);
  // The y axis is flipped within the viewport: cy 22 becomes z 23 - 22 = 1 and cy 12 becomes z 11.
  EXPECT_NEAR(board->LD.z, 1.0f, 1e-5);
  EXPECT_NEAR(board->RU.x, 20.4f, 1e-5);
  EXPECT_NEAR(board->RU.z, 11.0f, 1e-5);
  // The size is the distance between the outer circles, rounded up: 20.4 - 2 = 18.4 gives 19, and
  // 11 - 1 gives 10.
  EXPECT_EQ(board->Picture.Width, 19);
  EXPECT_EQ(board->Picture.Height, 10);
  EXPECT_EQ(board->group_count, 1);
  // The level size doesn't follow Picture.Width and Height, so a vector board reports zeros.
  EXPECT_EQ(board->LevelSize(), "0X0");
  // Beads exist from the start, hidden, with start and end poses like recipe beads.
  auto* bead = tiles[1]->DominoNodeProxy;
  ASSERT_NE(bead, nullptr);
  EXPECT_TRUE(bead->IsSVG);
  EXPECT_EQ(bead->colorIndex, 1);
  EXPECT_NEAR(bead->EndPos.x, 20.4f, 1e-5);
  EXPECT_FLOAT_EQ(bead->EndPos.y, 0.89f);
  // The bead starts 0.3 above the place where it ends.
  EXPECT_FLOAT_EQ(bead->StartPos.y, 0.89f + 0.3f);
  EXPECT_EQ(bead->BaseLOD->Object().Layer(), 4);
  EXPECT_EQ(tiles[1]->colorIndex, 1);
  // The transparent circle: colour 0, pre-filled.
  EXPECT_TRUE(tiles[2]->isAlpha);
  EXPECT_TRUE(tiles[2]->hasFill);
  EXPECT_EQ(tiles[2]->colorIndex, 0);
  // The red circle and the transparent one, which counts as colour 0.
  EXPECT_EQ(board->FindList(0, 0)->size(), 2u);
}

TEST_F(BoardTest, VectorViewportFallsBackToSizeAndAZeroViewportIsRefused) {
  eng::SvgDocument doc;
  ASSERT_TRUE(eng::SvgReader::Parse(R"svg(<svg width="46px" height="23"><circle cx="46" cy="0" fill="rgb(255,0,0)"/></svg>)svg", doc));
  // With no viewBox the width attribute is used, its "px" suffix dropped.
  EXPECT_FLOAT_EQ(doc.width, 46.0f);
  ASSERT_EQ(doc.elements.size(), 1u);
  EXPECT_EQ(doc.elements[0].fill, glm::vec4(1, 0, 0, 1));

  // The parser accepts a zero width; it is CreateNodes that turns it down.
  ASSERT_TRUE(eng::SvgReader::Parse(R"(<svg width="0" height="23"><circle cx="1" cy="1"/></svg>)", doc));
  board = std::make_unique<PicutreContent>(0);
  board->Type = MapType::svg;
  std::vector<TileProxy*> tiles;
  eng::LogCapture cap;
  EXPECT_FALSE(board->CreateNodes(doc, 7.0f, tiles));
  EXPECT_TRUE(cap.Contains("vector viewport"));

  std::string error;
  EXPECT_FALSE(eng::SvgReader::Parse("<svg><circle", doc, &error));
  EXPECT_FALSE(error.empty());
  // Well-formed markup is still refused when its root is not an svg element.
  EXPECT_FALSE(eng::SvgReader::Parse("<html/>", doc, &error));
  // A document without circles is accepted with nothing on it.
  ASSERT_TRUE(eng::SvgReader::Parse(R"(<svg viewBox="0 0 10 10"/>)", doc));
  // The board that refused the zero viewport can be used again.
  ASSERT_TRUE(board->CreateNodes(doc, 7.0f, tiles));
  EXPECT_TRUE(tiles.empty());
  board->CaculateGroupBound();
  EXPECT_EQ(board->group_count, 1);
}

TEST_F(BoardTest, CirclesFarOutsideTheViewportAreRefusedLikeAnOversizedBoard) {
  // Each of these used to overflow the board's width in a float-to-int cast.
  const char* documents[] = {
      R"(<svg viewBox="0 0 23 23"><circle cx="1" cy="1"/><circle cx="1e9" cy="1"/></svg>)",
      R"(<svg viewBox="0 0 23 23"><circle cx="3.4e38" cy="3.4e38"/></svg>)",
      R"(<svg viewBox="0 0 23 23"><circle cx="-3.4e38" cy="1"/><circle cx="3.4e38" cy="1"/></svg>)",
      R"(<svg viewBox="0 0 1e-38 1e-38"><circle cx="1" cy="1"/></svg>)",
      R"(<svg viewBox="0 0 23 23"><circle cx="0" cy="0"/><circle cx="300" cy="0"/></svg>)",
  };
  for (const char* svg : documents) {
    SCOPED_TRACE(svg);
    eng::SvgDocument doc;
    // All of these parse, so the limit rests on CreateNodes alone.
    ASSERT_TRUE(eng::SvgReader::Parse(svg, doc));
    board = std::make_unique<PicutreContent>(0);
    board->Type = MapType::svg;
    board->Picture.ColorTypes = PictureColors::Palette(doc);
    std::vector<TileProxy*> tiles;
    eng::LogCapture cap;
    EXPECT_FALSE(board->CreateNodes(doc, 7.0f, tiles));
    EXPECT_TRUE(cap.Contains("circles reach beyond 256 cells")) << cap.Text();
    // Neither the caller's list nor the board may hold part of a refused document.
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(board->Tiles.empty());
  }
  // An infinite viewport never reaches the circles, and an infinite centre reads as 0.
  eng::SvgDocument doc;
  ASSERT_TRUE(eng::SvgReader::Parse(R"(<svg viewBox="0 0 inf inf"><circle cx="1" cy="1"/></svg>)", doc));
  board = std::make_unique<PicutreContent>(0);
  board->Type = MapType::svg;
  std::vector<TileProxy*> tiles;
  EXPECT_FALSE(board->CreateNodes(doc, 7.0f, tiles));
  ASSERT_TRUE(eng::SvgReader::Parse(R"(<svg viewBox="0 0 23 23"><circle cx="inf" cy="-inf"/></svg>)", doc));
  ASSERT_EQ(doc.elements.size(), 1u);
  // The centre is replaced while parsing, so no infinity reaches the board's arithmetic.
  EXPECT_EQ(doc.elements[0].cx, 0.0f);
  EXPECT_EQ(doc.elements[0].cy, 0.0f);
  // Just inside the limit still builds, with a whole-number size.
  ASSERT_TRUE(eng::SvgReader::Parse(R"(<svg viewBox="0 0 23 23"><circle cx="0" cy="23"/><circle cx="250" cy="23"/></svg>)", doc));
  board->Picture.ColorTypes = PictureColors::Palette(doc);
  ASSERT_TRUE(board->CreateNodes(doc, 7.0f, tiles));
  EXPECT_EQ(board->Picture.Width, 250);
  // Both circles have cy 23, which flips to z 0, so the height is a distance of 0 even though the
  // board has tiles.
  EXPECT_EQ(board->Picture.Height, 0);
}

TEST_F(BoardTest, SvgFillForms) {
  // Channels are scaled to 0..1. A short form doubles each digit, so #f00 is ff0000, and in the
  // eight-digit form the last pair is alpha: hex 80 is 128, giving 128 / 255.
  struct Case {
    const char* text;
    glm::vec4 want;
  } cases[] = {{"#f00", {1, 0, 0, 1}},
               {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
               {"rgba(0, 0, 255, 0.5)", {0, 0, 1, 0.5f}},
               {"none", {0, 0, 0, 0}},
               {"white", {1, 1, 1, 1}}};
  for (const auto& c : cases) {
    glm::vec4 got;
    ASSERT_TRUE(eng::SvgReader::ParseColor(c.text, got)) << c.text;
    EXPECT_EQ(got, c.want) << c.text;
  }
  glm::vec4 got;
  // Two digits fit none of the hex forms, and a gradient reference is not a colour, so both return
  // false.
  EXPECT_FALSE(eng::SvgReader::ParseColor("#12", got));
  EXPECT_FALSE(eng::SvgReader::ParseColor("url(#grad)", got));
  eng::SvgDocument doc;
  ASSERT_TRUE(eng::SvgReader::Parse(
      R"(<svg viewBox="0 0 4 4"><circle cx="1" cy="1" style="fill:#0000ff;fill-opacity:0.5"/><g><g><circle/></g></g></svg>)",
      doc));
  // The fill is taken from the style attribute, and fill-opacity becomes its alpha.
  EXPECT_EQ(doc.elements[0].fill, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_TRUE(doc.elements[1].children.empty());  // only one level of groups is read
}
