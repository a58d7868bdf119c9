// Recycling lists and grids: items from pools per template, a move to an index
// that builds its item in the same call, clamped moves and snap targets, one
// notice per change of the nearest item, sizes, padding and spacing, grid cells,
// drags and snaps along either axis.
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiPointerFixture.h"
#include "engine/base/Log.h"
#include "engine/ui/RecyclingGridView.h"
#include "engine/ui/RecyclingListView.h"

namespace {

using eng::RecycledItem;
using eng::RecyclingView;
using eng::SceneObject;

// The view spans screen x 300..700 and y 700..1300.
constexpr float kViewTop = 1300, kViewBottom = 700, kViewLeft = 300;

class RecyclingTest : public ui_test::UiPointerTest {
 protected:
  void SetUp() override {
    UiPointerTest::SetUp();
    canvas_ = MakeCanvas("Canvas");
  }
  template <class View>
  View* MakeView(const std::string& name) {
    eng::UiImage* background = MakeImage(name, &canvas_->Object(), {0, 0}, {400, 600});
    auto* view = background->Object().AddComponent<View>();
    view->SetContent(SceneObject::Create("Content", &background->Object())->AddComponent<eng::UiRect>());
    return view;
  }
  // A template of items that size.
  void AddTemplate(RecyclingView& view, const std::string& name, glm::vec2 size) {
    view.AddItemTemplateFactory(name, [this, name, size](SceneObject* parent) {
      ++made_[name];
      SceneObject* o = SceneObject::Create(name, parent);
      o->AddComponent<eng::UiRect>()->SetSizeDelta(size);
      return o;
    });
  }
  // Every fifth item (0, 5, ...) a header, the rest rows.
  static std::string TemplateFor(int index) { return index % 5 == 0 ? "Header" : "Row"; }
  RecyclingView::ItemGetter Getter() {
    return [this](RecyclingView& view, int index) {
      ++asked_[index];
      RecycledItem* item = view.NewItem(TemplateFor(index));
      item->userInts[0] = index;
      item->userStrings[0] = label_ + std::to_string(index);
      return item;
    };
  }
  static float Top(RecycledItem* item) { return item->Object().GetComponent<eng::UiRect>()->WorldCorners()[1].y; }
  static float Bottom(RecycledItem* item) { return item->Object().GetComponent<eng::UiRect>()->WorldCorners()[0].y; }
  static float Left(RecycledItem* item) { return item->Object().GetComponent<eng::UiRect>()->WorldCorners()[0].x; }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }

  eng::Canvas* canvas_ = nullptr;
  std::map<std::string, int> made_;
  std::map<int, int> asked_;
  std::string label_ = "item";
};

class ListTest : public RecyclingTest {
 protected:
  void SetUp() override {
    RecyclingTest::SetUp();
    list_ = MakeView<eng::RecyclingListView>("List");
    AddTemplate(*list_, "Header", {400, 40});
    AddTemplate(*list_, "Row", {400, 100});
  }
  eng::RecyclingListView* list_ = nullptr;
};

TEST_F(ListTest, ItemsComeFromTheirTemplatesPoolAndGoBackToIt) {
  list_->Init(100, Getter());
  // Built in the call: header 0 (40), rows 1-4 (100 each), header 5, rows 6 and 7 reach 600.
  EXPECT_EQ(list_->ShownIndices(), Range(0, 7));

  auto check = [&](const char* when) {
    const std::vector<int> shown = list_->ShownIndices();
    EXPECT_LE(shown.size(), 9u) << when;
    int rows = 0, headers = 0;
    for (int i : shown) {
      RecycledItem* item = list_->ShownItemOf(i);
      EXPECT_EQ(item->TemplateName(), TemplateFor(i)) << when;
      EXPECT_EQ(item->ItemIndex(), i) << when;
      EXPECT_EQ(item->userInts[0], i) << when;
      EXPECT_EQ(item->userStrings[0], "item" + std::to_string(i)) << when;
      (item->TemplateName() == "Row" ? rows : headers)++;
    }
    for (auto [name, inSight] : {std::pair<std::string, int>{"Row", rows}, {"Header", headers}}) {
      EXPECT_EQ(list_->IdleCount(name) + inSight, list_->CreatedCount(name)) << name << " " << when;
    }
  };
  for (int i = 0; i < 100; i += 7) {
    list_->MoveToItemIndex(i);
    check("after a move");
  }
  // Scrolling back by the finger, frame by frame.
  for (int i = 0; i < 40; ++i) {
    list_->SetContentPosition(list_->ContentPosition() - glm::vec2(0, 150));
    Frames(1);
    check("while scrolling");
  }
  EXPECT_EQ(list_->CreatedCount("Row"), made_["Row"]);
  // Never more of a template than the view shows at once, and a little.
  EXPECT_LE(made_["Row"], 8);
  EXPECT_LE(made_["Header"], 3);
}

TEST_F(ListTest, AMoveBuildsTheItemInTheSameCallAndClampsItsTarget) {
  list_->Init(100, Getter());
  list_->MoveToItemIndex(50);
  RecycledItem* item = list_->ShownItemOf(50);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->userInts[0], 50);
  EXPECT_FLOAT_EQ(Top(item), kViewTop);

  list_->MoveToItemIndex(50, 20.0f);
  EXPECT_FLOAT_EQ(Top(list_->ShownItemOf(50)), kViewTop - 20.0f);

  struct Case {
    int asked, shown;
    float offset;
  };
  for (const Case& c : {Case{1000, 99, 0.0f}, Case{99, 99, 0.0f}, Case{98, 99, 0.0f}}) {
    // Near the end the content's end stops at the view's end.
    list_->MoveToItemIndex(c.asked, c.offset);
    ASSERT_NE(list_->ShownItemOf(c.shown), nullptr) << c.asked;
    EXPECT_NEAR(Bottom(list_->ShownItemOf(c.shown)), kViewBottom, 1e-3f) << c.asked;
  }
  for (const Case& c : {Case{-7, 0, 0.0f}, Case{0, 0, 50.0f}, Case{0, 0, std::nanf("")}}) {
    list_->MoveToItemIndex(c.asked, c.offset);
    ASSERT_NE(list_->ShownItemOf(c.shown), nullptr) << c.asked;
    EXPECT_NEAR(Top(list_->ShownItemOf(c.shown)), kViewTop, 1e-3f) << c.asked << " " << c.offset;
  }
}

TEST_F(ListTest, SizesPaddingAndSpacingPlaceTheItems) {
  AddTemplate(*list_, "Odd", {400, std::nanf("")});  // no size at all: counts as 0
  list_->SetPadding({12, 0, 5, 7});
  list_->SetSpacing(10);
  list_->Init(6, [&](RecyclingView& view, int index) {
    return view.NewItem(index == 3 ? "Odd" : TemplateFor(index));
  });
  struct Case {
    int index;
    float start;
  };
  // Header 40, rows 100, the odd one 0, spacing 10, from the top padding 5.
  for (const Case& c : {Case{0, 5}, Case{1, 55}, Case{2, 165}, Case{3, 275}, Case{4, 285}, Case{5, 395}}) {
    EXPECT_FLOAT_EQ(list_->ItemStart(c.index), c.start) << c.index;
    RecycledItem* item = list_->ShownItemOf(c.index);
    ASSERT_NE(item, nullptr) << c.index;
    EXPECT_FLOAT_EQ(Top(item), kViewTop - c.start) << c.index;
    EXPECT_FLOAT_EQ(Left(item), kViewLeft + 12) << c.index;
  }
  // The last header ends at 435, the bottom padding adds 7.
  EXPECT_FLOAT_EQ(list_->Content()->SizeDelta().y, 442.0f);
}

TEST_F(ListTest, RefreshAsksAgainForWhatIsInSightAndACountChangeKeepsTheRest) {
  list_->Init(100, Getter());
  list_->MoveToItemIndex(20);
  const std::vector<int> shown = list_->ShownIndices();
  asked_.clear();
  label_ = "new";
  list_->RefreshAllShownItem();
  std::map<int, int> once;
  for (int i : shown) once[i] = 1;
  EXPECT_EQ(asked_, once);
  EXPECT_EQ(list_->ShownItemOf(shown.front())->userStrings[0], "new" + std::to_string(shown.front()));

  asked_.clear();
  list_->SetItemCount(200, false);  // the same place: nothing to build
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(list_->ShownIndices(), shown);
  list_->SetItemCount(3);  // shorter, back at the start
  EXPECT_EQ(list_->ShownIndices(), Range(0, 2));
  EXPECT_EQ(list_->ShownItemOf(shown.front()), nullptr);
  EXPECT_FLOAT_EQ(Top(list_->ShownItemOf(0)), kViewTop);
}

TEST_F(ListTest, MissingTemplatesAndFaultyGettersAreLoggedAndTheRestIsBuilt) {
  eng::SetLogLevel(eng::LogLevel::Info);
  eng::LogCapture capture;
  list_->AddItemTemplatePath("Gone", "ui/no_such_item");
  list_->Init(5, [&](RecyclingView& view, int index) -> RecycledItem* {
    if (index == 1) throw std::runtime_error("no data");
    if (index == 2) {
      view.SetItemCount(0);
      view.NewItem("Row");  // taken and dropped: goes back to the pool
      return view.NewItem("Row");
    }
    if (index == 3) return view.NewItem("Gone");
    return view.NewItem(index == 4 ? "Nope" : "Row");
  });
  EXPECT_EQ(list_->ShownIndices(), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_TRUE(capture.Contains("the item getter threw for index 1: no data"));
  EXPECT_TRUE(capture.Contains("SetItemCount from inside its item getter is refused"));
  EXPECT_EQ(list_->ItemCount(), 5);
  EXPECT_EQ(list_->IdleCount("Row"), 1);
  EXPECT_TRUE(capture.Contains("item template 'Gone' (ui/no_such_item) is missing; a placeholder stands in"));
  EXPECT_TRUE(capture.Contains("item template 'Nope' (not registered) is missing"));
  for (int i : {3, 4}) {
    const auto* image = list_->ShownItemOf(i)->Object().GetComponent<eng::UiImage>();
    ASSERT_NE(image, nullptr) << i;
    EXPECT_EQ(image->GetSprite(), eng::UiSprites::Placeholder()) << i;
  }
  eng::SetLogLevel(eng::LogLevel::Off);
}

TEST_F(ListTest, AViewOrAnItemDestroyedByTheGetterGetsNoMore) {
  list_->Init(10, [&](RecyclingView& view, int index) -> RecycledItem* {
    RecycledItem* item = view.NewItem("Row");
    if (index == 1) eng::DestroyImmediate(&item->Object());
    return item;
  });
  EXPECT_EQ(list_->ShownItemOf(1), nullptr);
  EXPECT_NE(list_->ShownItemOf(2), nullptr);

  std::vector<int> asked;
  list_->Init(10, [&](RecyclingView& view, int index) -> RecycledItem* {
    asked.push_back(index);
    RecycledItem* item = view.NewItem("Row");
    if (index == 2) eng::DestroyImmediate(&view.Object());
    return item;
  });
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
  Frames(2);
}

TEST_F(RecyclingTest, ListsAndGridsScrollAndSnapAlongTheirAxisEitherWay) {
  // 100 x 120 items; the grid has 3 per line and spacing (5, 8); snap points
  // at the items' and the view's top-left corners.
  struct Case {
    const char* title;
    bool grid, horizontal;
    int steps;  // 20-px moves; the first only starts the drag
    float rest;
    std::vector<int> notices;
    float restOf7;  // where a snap target of 7 rests, and the nearest index then
    int nearestOf7;
  } cases[] = {
      // Items start every 120: 320 rests on the fourth.
      {"vertical list", false, false, 17, 360, {0, 1, 2, 3}, 840, 7},
      // Every 100: 320 rests on the fourth.
      {"horizontal list", false, true, 17, 300, {0, 1, 2, 3}, 700, 7},
      // Rows start at 0, 128, 256, 384: 300 rests on the third row, whose first cell is 6.
      {"vertical grid", true, false, 16, 256, {0, 3, 6}, 256, 6},
      // Columns start at 0, 105, 210, 315: 300 rests on the fourth, cells 9 to 11.
      {"horizontal grid", true, true, 16, 315, {0, 3, 6, 9}, 210, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<int> notices;
    RecyclingView* view = nullptr;
    if (c.grid) {
      auto* grid = MakeView<eng::RecyclingGridView>(c.title);
      grid->SetAxis(c.horizontal ? eng::GridAxis::Horizontal : eng::GridAxis::Vertical);
      grid->SetFixedCount(3);
      grid->SetSpacing({5, 8});
      grid->onSnapNearestChanged = [&notices](eng::RecyclingGridView&, int n) { notices.push_back(n); };
      view = grid;
    } else {
      auto* list = MakeView<eng::RecyclingListView>(c.title);
      list->SetAxis(c.horizontal ? eng::ListAxis::Horizontal : eng::ListAxis::Vertical);
      list->onSnapNearestChanged = [&notices](eng::RecyclingListView&, int n) { notices.push_back(n); };
      view = list;
    }
    AddTemplate(*view, "Cell", {100, 120});
    view->SetSnapEnabled(true);
    view->SetSnapPivots({0, 1}, {0, 1});
    view->SetSnapVelocityThreshold(34359738368.0f);  // snaps at once on release
    view->SetSmoothDumpRate(0.1f);
    auto getter = [](RecyclingView& v, int) { return v.NewItem("Cell"); };
    if (c.grid) static_cast<eng::RecyclingGridView*>(view)->Init(60, getter);
    else static_cast<eng::RecyclingListView*>(view)->Init(60, getter);
    Frames(1);
    auto scroll = [&] { return c.horizontal ? -view->ContentPosition().x : view->ContentPosition().y; };
    auto across = [&] { return c.horizontal ? view->ContentPosition().y : view->ContentPosition().x; };
    const float start = scroll();

    // Across its axis a drag moves nothing.
    const glm::vec2 across_step = c.horizontal ? glm::vec2(0, 20) : glm::vec2(20, 0);
    glm::vec2 at{500, 1000};
    Down(at);
    for (int i = 0; i < 10; ++i) Move(at += across_step);
    Up(at);
    Frames(30);
    EXPECT_EQ(across(), 0.0f);

    // Along it: the content follows the finger (up, or to the left) and snaps back onto a line.
    const glm::vec2 step = c.horizontal ? glm::vec2(-20, 0) : glm::vec2(0, 20);
    at = {500, 1000};
    Down(at);
    for (int i = 0; i < c.steps; ++i) Move(at += step);
    EXPECT_FLOAT_EQ(scroll() - start, (c.steps - 1) * 20.0f);
    Up(at);
    for (int i = 0; i < 300 && (view->Velocity() != glm::vec2(0.0f) || std::abs(scroll() - c.rest) > 0.0f); ++i) {
      Frames(1);
    }
    EXPECT_FLOAT_EQ(scroll(), c.rest);
    EXPECT_EQ(across(), 0.0f);
    EXPECT_EQ(view->SnapNearestIndex(), c.notices.back());
    EXPECT_EQ(notices, c.notices);

    // And back the other way to the start.
    at = {500, 1000};
    Down(at);
    for (int i = 0; i < 30; ++i) Move(at -= step);
    Up(at);
    for (int i = 0; i < 300 && (view->Velocity() != glm::vec2(0.0f) || scroll() != start); ++i) Frames(1);
    EXPECT_EQ(view->SnapNearestIndex(), 0);
    EXPECT_NE(view->ShownItemOf(0), nullptr);

    // A target index rests on its item's line; targets clamp to the items.
    view->SetSnapTargetIndex(7);
    for (int i = 0; i < 300 && view->SnapTargetIndex() >= 0; ++i) Frames(1);
    EXPECT_FLOAT_EQ(scroll(), c.restOf7);
    EXPECT_EQ(view->SnapNearestIndex(), c.nearestOf7);
    view->SetSnapTargetIndex(999);
    EXPECT_EQ(view->SnapTargetIndex(), 59);
    view->SetSnapTargetIndex(-3);
    EXPECT_EQ(view->SnapTargetIndex(), 0);
    eng::DestroyImmediate(&view->Object());
    Frames(1);
  }
}

class PagesTest : public RecyclingTest {
 protected:
  void SetUp() override {
    RecyclingTest::SetUp();
    pages_ = MakeView<eng::RecyclingListView>("Pages");
    pages_->SetAxis(eng::ListAxis::Horizontal);
    pages_->SetSnapEnabled(true);
    AddTemplate(*pages_, "Page", {400, 600});
    pages_->onSnapNearestChanged = [this](eng::RecyclingListView&, int nearest) { notices_.push_back(nearest); };
  }
  void Init(float threshold, float smooth) {
    eng::RecyclingListSettings settings;
    settings.snapVelocityThreshold = threshold;
    settings.smoothDumpRate = smooth;
    pages_->Init(10, [](RecyclingView& view, int) { return view.NewItem("Page"); }, settings);
    Frames(1);  // drawn once: pointers find it
  }
  float Scroll() const { return -pages_->ContentPosition().x; }
  // Frames until the list stops moving (at most five seconds).
  void Settle() {
    float last = Scroll();
    for (int i = 0; i < 300; ++i) {
      Frames(1);
      if (Scroll() == last && pages_->SnapTargetIndex() < 0 && pages_->Velocity().x == 0.0f) return;
      last = Scroll();
    }
    ADD_FAILURE() << "still moving at " << Scroll();
  }

  eng::RecyclingListView* pages_ = nullptr;
  std::vector<int> notices_;
};

TEST_F(PagesTest, OneNoticePerChangeOfTheNearestPageAndSnapsLandOnPages) {
  Init(34359738368.0f, 0.1f);  // snaps at once on release
  EXPECT_EQ(notices_, (std::vector<int>{0}));
  // 1170 px to the left: past the middles of pages 1, 2 and 3.
  Down({600, 1000});
  glm::vec2 at{600, 1000};
  for (int i = 0; i < 40; ++i) Move(at -= glm::vec2(30, 0));
  EXPECT_FLOAT_EQ(Scroll(), 1170.0f);
  Up(at);
  Settle();
  EXPECT_EQ(Scroll(), 1200.0f);
  EXPECT_EQ(notices_, (std::vector<int>{0, 1, 2, 3}));

  pages_->SetSnapTargetIndex(7);
  Settle();
  EXPECT_EQ(Scroll(), 2800.0f);
  EXPECT_EQ(pages_->SnapNearestIndex(), 7);
  EXPECT_EQ(notices_, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  // Targets clamp to the pages: the last rests with its right edge on the view's.
  pages_->SetSnapTargetIndex(99);
  EXPECT_EQ(pages_->SnapTargetIndex(), 9);
  Settle();
  EXPECT_EQ(Scroll(), 3600.0f);
  pages_->SetSnapTargetIndex(-4);
  EXPECT_EQ(pages_->SnapTargetIndex(), 0);
  Settle();
  EXPECT_EQ(Scroll(), 0.0f);
  std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(notices_, expected);

  // At rest the list changes nothing, so the canvas is not laid out again.
  const uint64_t layouts = eng::UiSystem::Get().Stats().layouts;
  Frames(10);
  EXPECT_EQ(eng::UiSystem::Get().Stats().layouts, layouts);
}

TEST_F(PagesTest, ATargetAskedForDuringADragIsWhereTheReleaseGoes) {
  Init(34359738368.0f, 0.1f);
  Down({600, 1000});
  Move({570, 1000});
  Move({558, 1000});  // 12 px to the left in one event: the page turns
  pages_->SetSnapTargetIndex(pages_->SnapNearestIndex() + 1);
  Move({550, 1000});
  Up({550, 1000});
  Settle();
  EXPECT_EQ(Scroll(), 400.0f);

  // A target from before a drag is dropped when the next drag begins.
  pages_->SetSnapTargetIndex(5);
  Down({600, 1000});
  Move({630, 1000});
  EXPECT_EQ(pages_->SnapTargetIndex(), -1);
  Up({630, 1000});
  Settle();
  EXPECT_EQ(Scroll(), 400.0f);
}

TEST_F(PagesTest, AFlingFasterThanTheThresholdGlidesBeforeItSnaps) {
  Init(150.0f, 0.1f);
  Down({650, 1000});
  glm::vec2 at{650, 1000};
  for (int i = 0; i < 5; ++i) Move(at -= glm::vec2(60, 0));
  const float released = Scroll();
  Up(at);
  Settle();
  EXPECT_GT(Scroll(), released + 400.0f) << "it should have glided past the nearest page";
  EXPECT_EQ(std::fmod(Scroll(), 400.0f), 0.0f) << Scroll();
}

class GridTest : public RecyclingTest {
 protected:
  void SetUp() override {
    RecyclingTest::SetUp();
    grid_ = MakeView<eng::RecyclingGridView>("Grid");
    AddTemplate(*grid_, "Cell", {100, 120});
    grid_->SetPadding({10, 0, 20, 0});
    grid_->SetSpacing({5, 8});
    grid_->SetFixedCount(3);
  }
  RecyclingView::ItemGetter CellGetter() {
    return [this](RecyclingView& view, int index) {
      ++asked_[index];
      RecycledItem* item = view.NewItem("Cell");
      item->userInts[0] = index;
      return item;
    };
  }
  eng::RecyclingGridView* grid_ = nullptr;
};

TEST_F(GridTest, CellsSitInLinesInsideThePaddingWithSpacing) {
  grid_->SetCellSize({100, 120});
  struct Case {
    eng::GridAxis axis;
    int index;
    glm::vec2 offset;
  };
  // Steps of 105 across and 128 down, from (10, 20).
  const Case cases[] = {
      {eng::GridAxis::Vertical, 0, {10, 20}},    {eng::GridAxis::Vertical, 2, {220, 20}},
      {eng::GridAxis::Vertical, 3, {10, 148}},   {eng::GridAxis::Vertical, 7, {115, 276}},
      {eng::GridAxis::Horizontal, 1, {10, 148}}, {eng::GridAxis::Horizontal, 3, {115, 20}},
      {eng::GridAxis::Horizontal, 8, {220, 276}},
  };
  for (const Case& c : cases) {
    grid_->SetAxis(c.axis);
    EXPECT_EQ(grid_->CellOffset(c.index), c.offset) << c.index;
  }
  // As many as fit: (400 - 10 + 5) / 105 makes 3.
  grid_->SetAxis(eng::GridAxis::Vertical);
  grid_->SetFixedCount(0);
  Frames(1);
  EXPECT_EQ(grid_->CellsPerLine(), 3);
}

TEST_F(GridTest, RowsInSightAreBuiltAndAMoveShowsItsCellAtOnce) {
  grid_->Init(50, CellGetter());  // the cell size comes from the first cell
  // Rows start at 20, 148, 276, 404, 532: five rows, fifteen cells in 600.
  EXPECT_EQ(grid_->ShownIndices(), Range(0, 14));
  EXPECT_EQ(grid_->ShownItemOf(7)->Row(), 2);
  EXPECT_EQ(grid_->ShownItemOf(7)->Column(), 1);
  // Seventeen rows: 20 + 17 * 120 + 16 * 8.
  EXPECT_FLOAT_EQ(grid_->Content()->SizeDelta().y, 2188.0f);

  grid_->MoveToItemIndex(22);
  RecycledItem* item = grid_->ShownItemOf(22);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->userInts[0], 22);
  EXPECT_FLOAT_EQ(Top(item), kViewTop);
  EXPECT_FLOAT_EQ(Left(item), kViewLeft + 115);

  grid_->MoveToItemIndex(1000);
  ASSERT_NE(grid_->ShownItemOf(49), nullptr);
  EXPECT_NEAR(Bottom(grid_->ShownItemOf(49)), kViewBottom, 1e-3f);
  EXPECT_LE(made_["Cell"], 18);
}

}  // namespace
