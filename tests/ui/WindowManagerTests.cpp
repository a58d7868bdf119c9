// Views opening, stacking, covering and closing through the window manager,
// read from the controllers' callback log, the views' displays and raycasters,
// the windows' input blocking and the loader's held templates.
#include <set>
#include <stdexcept>

#include "ViewFixture.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "ui/window/SceneCameraSwitch.h"
#include "ui/window/WindowPlayViews.h"

namespace {

using view_test::ViewTest;

// The log is a static, so it outlives each test and each table case; whoever compares it whole has
// to clear it first. It is built on first use, and every LogView appends to the same one, which is
// what makes the order between different views visible.
std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

// Callbacks get null when there is no neighbour, and that is written as "-": the first view on an
// empty stack logs "A:appear(-)".
std::string NameOf(const WindowViewInfo* entry) { return entry ? entry->Name : "-"; }

// Writes each callback as "View:callback(other)"; template fields make it
// see-through, throw in one callback, or close a view from its ViewWillClose.
class LogView : public WindowViewController {
 public:
  bool opaque = true;
  bool coversScene = false;
  std::string throwIn;
  std::string closeOnWillClose;  // "self", or the name of a view at distance 5

  // The templates give only the fields they change, so the initial values above are the defaults
  // for the rest: an opaque view that does not cover the scene, does not throw and closes nothing.
  void ReadFields(eng::TemplateFields& f) override {
    f.Read("opaque", opaque);
    f.Read("coversScene", coversScene);
    f.Read("throwIn", throwIn);
    f.Read("closeOnWillClose", closeOnWillClose);
  }
  bool IsOpaque() override { return opaque; }
  bool CoversScene() const override { return coversScene; }
  // Logs how many parameters arrived, not their values. An empty list leaves the brackets off, so
  // "A:init" means no parameters and "A:init(2)" means two.
  void ViewDidInit(const ViewParams& param) override {
    Note("init", param.empty() ? "" : std::to_string(param.size()));
  }
  void ViewDidAppear(const WindowViewInfo* v) override { Note("appear", NameOf(v)); }
  void ViewDidDisappear(const WindowViewInfo* v) override { Note("disappear", NameOf(v)); }
  void ViewIsCovered(const WindowViewInfo* v) override { Note("covered", NameOf(v)); }
  void ViewIsUncovered(const WindowViewInfo* v) override { Note("uncovered", NameOf(v)); }
  void ViewWillClose() override {
    // Logged before any nested close below, so the outer view's line comes first: "Closer:close"
    // and then "Top:close". It bypasses Note, so throwIn has no effect on this callback.
    CallLog().push_back(Object().Name() + ":close");
    if (closeOnWillClose == "self") Close();
    if (!closeOnWillClose.empty() && closeOnWillClose != "self") {
      // Runs in the middle of the manager's own close of this view, so the stack changes under a
      // CloseView call that has not returned yet.
      WindowManagerV2::CloseView(WindowManagerV2::GetView(closeOnWillClose, 5), 5);
    }
  }

 private:
  void Note(const std::string& what, const std::string& other) {
    // The line is written before the throw below, so a callback that throws still shows in the
    // log.
    CallLog().push_back(Object().Name() + ":" + what + (other.empty() ? "" : "(" + other + ")"));
    // The match is on the short callback name: throwIn "init" makes ViewDidInit throw "broken
    // init", the text the log capture looks for later.
    if (throwIn == what) throw std::runtime_error("broken " + what);
  }
};

// Registers the type during static initialisation, before any test body runs, so that templates
// can name "Test.LogView". The bool exists to give the lambda a variable to initialise.
const bool registered = [] {
  eng::ComponentRegistry::Register<LogView>("Test.LogView");
  return true;
}();

// A stretched view whose root canvas has that order, carrying a LogView with
// those fields and a full-screen image to be hit.
std::string LogTemplate(const std::string& fields = "{}", int order = 0, const std::string& children = "") {
  // The arguments are pasted into the JSON as they are. Fields must be a whole object, and
  // children must start with a comma because it follows the "Hit" entry in the same array.
  return R"({"components": [
      {"type": "UI.Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "UI.Canvas", "fields": {"sortingOrder": )" +
         std::to_string(order) + R"(}},
      {"type": "Test.LogView", "fields": )" + fields + R"(}],
    "children": [{"name": "Hit", "components": [
      {"type": "UI.Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "UI.Image"}]})" + children + "]}";
}

// Each test starts with a cleared log and the same set of templates. The helpers read state from
// the manager's stacks and the live components rather than from copies, so they can be called
// between any two steps.
class WindowManagerTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    CallLog().clear();
    std::map<std::string, std::string> t;
    for (const char* name : {"A", "B", "C", "Main", "Game", "Finish", "Mask", "Top", "P1", "P2"}) t[name] = LogTemplate();
    // See-through: the view below gets covered and uncovered, but no disappear or appear.
    t["Glass"] = LogTemplate(R"({"opaque": false})");
    t["Cover"] = LogTemplate(R"({"coversScene": true})");
    // Again re-enters the close of the very view being closed; Closer below instead closes the
    // view named "Top", which may lie above it.
    t["Again"] = LogTemplate(R"({"closeOnWillClose": "self"})");
    t["Closer"] = LogTemplate(R"({"closeOnWillClose": "Top"})");
    t["Thrower"] = LogTemplate(R"({"throwIn": "init"})");
    // Sorting: a view whose highest order is 3, one whose lowest is 0, one above.
    const std::string nested = R"(, {"name": "Inner", "components": [{"type": "UI.Rect"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 3, "overrideSorting": true}},
        {"type": "ParticleRenderer", "fields": {"sortingLayer": "Effects", "sortingOrder": 99}}]})";
    // Root canvas 1, inner canvas 3, and particles at 99 on the "Effects" layer, which do not
    // count when the view above is sorted.
    t["High3"] = LogTemplate("{}", 1, nested);
    // Root canvas 0, inner canvas 2, default-layer particles 1 and "Effects" particles 50. The
    // inner values differ so that a shift has to keep their spacing.
    t["Low0"] = LogTemplate("{}", 0, R"(, {"name": "Inner", "components": [{"type": "UI.Rect"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 2, "overrideSorting": true}},
        {"type": "ParticleRenderer", "fields": {"sortingOrder": 1}},
        {"type": "ParticleRenderer", "fields": {"sortingLayer": "Effects", "sortingOrder": 50}}]})");
    t["Above"] = LogTemplate("{}", 10, R"(, {"name": "Inner", "components": [{"type": "UI.Rect"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 12, "overrideSorting": true}}]})");
    // Readable JSON, but an array where a template needs an object. It is found by the loader and
    // fails at instantiation, unlike "Nope", which has no template at all.
    t["Broken"] = "[1, 2, 3]";
    t["Late"] = LogTemplate();
    t["LateShared"] = LogTemplate();
    // "Late" has a bundle of its own; "LateShared" shares the others' bundle, so
    // a synchronous show during its load meets the bundle still opening.
    UseTemplates(t, {"Late"});
  }

  // With several open views of one name this gives the lowest of them, so a test that needs the
  // upper one keeps the pointer returned by ShowView.
  static eng::SceneObject* View(const std::string& name, int distance = 5) {
    return WindowManagerV2::GetView(name, distance);
  }
  // The display is the root canvas being enabled, separate from the raycaster below: a view can be
  // shown and still take no hits.
  static bool Shown(eng::SceneObject* view) { return view->GetComponent<eng::Canvas>()->Enabled(); }
  // LogTemplate lists no raycaster, so this counts on one having been added by the time the view
  // is open; the lookup is not checked for null.
  static bool Raycast(eng::SceneObject* view) { return view->GetComponent<eng::PointerRaycaster>()->Enabled(); }
  static bool WindowTakesHits(int distance) {
    eng::Canvas* canvas = WindowManagerV2::GetWindowCanvas(distance);
    // A distance without a window reads as taking no hits, the same answer as for a blocked
    // window, so a false means something only once the window exists.
    return canvas && canvas->Object().GetComponent<eng::CanvasGroup>()->BlocksHits();
  }
  // The names of the open views at 5 whose display is shown / whose raycaster is on.
  static std::set<std::string> ShownViews() {
    // A set drops the order and merges views of the same name; StackNames below keeps both.
    std::set<std::string> out;
    for (const auto& e : WindowManagerV2::Stack(5)) {
      if (Shown(e->View.Get())) out.insert(e->Name);
    }
    return out;
  }
  static std::set<std::string> RaycastViews() {
    std::set<std::string> out;
    for (const auto& e : WindowManagerV2::Stack(5)) {
      if (Raycast(e->View.Get())) out.insert(e->Name);
    }
    return out;
  }
  static std::vector<std::string> StackNames(int distance = 5) {
    std::vector<std::string> out;
    // Bottom to top: the view opened first comes first, and a name open twice appears twice.
    for (const auto& e : WindowManagerV2::Stack(distance)) out.push_back(e->Name);
    return out;
  }
};

// One step of a script. Close and ExpectShown leave the name empty; hide matters to Show alone.
struct Op {
  enum Kind { Show, Close, CloseNamed, CloseTo, ExpectShown } kind;
  std::string name;
  // Switches off the display of the views below. It is independent of opacity, which decides the
  // disappear callback: B over A with hide false logs "A:disappear(B)" while A stays shown. A view
  // hidden earlier stays hidden, so A, B hiding, then C not hiding leaves B and C shown.
  bool hide = true;
  std::set<std::string> shown;  // ExpectShown
};

// Each case runs a script on an empty stack at distance 5 and compares three things that can
// differ from each other: callback order, displays and raycasters. On a show the order is init of
// the new view, covered and then disappear on the old top, and appear on the new one. On a top
// close it is close, then uncovered and appear on the view below.
TEST_F(WindowManagerTest, ScriptedShowsAndClosesDriveTheCallbacksDisplaysAndRaycasters) {
  struct Case {
    const char* title;
    std::vector<Op> script;
    // Left empty, the log is not compared; the two-level hide case uses that to check the final
    // displays alone.
    std::vector<std::string> log;
    // The state after the last step. Shown may hold several views, while raycast holds just the
    // top one in each of these cases.
    std::set<std::string> shown, raycast;
  } cases[] = {
      {"first view", {{Op::Show, "A"}}, {"A:init", "A:appear(-)"}, {"A"}, {"A"}},
      {"show over a stack",
       {{Op::Show, "A"}, {Op::Show, "B", false}},
       {"A:init", "A:appear(-)", "B:init", "A:covered(B)", "A:disappear(B)", "B:appear(A)"},
       {"A", "B"},
       {"B"}},
      {"a see-through view covers without a disappear, and closes without an appear",
       {{Op::Show, "A"}, {Op::Show, "Glass", false}, {Op::Close}},
       {"A:init", "A:appear(-)", "Glass:init", "A:covered(Glass)", "Glass:appear(A)", "Glass:close",
        "A:uncovered(Glass)"},
       {"A"},
       {"A"}},
      {"close the top",
       {{Op::Show, "A"}, {Op::Show, "B"}, {Op::Close}},
       {"A:init", "A:appear(-)", "B:init", "A:covered(B)", "A:disappear(B)", "B:appear(A)", "B:close",
        "A:uncovered(B)", "A:appear(B)"},
       {"A"},
       {"A"}},
      {"close from the middle: only its own callback; the view under it is restored for the one above",
       {{Op::Show, "A"}, {Op::Show, "B"}, {Op::Show, "C", false}, {Op::ExpectShown, "", true, {"B", "C"}},
        {Op::CloseNamed, "B"}},
       {"A:init", "A:appear(-)", "B:init", "A:covered(B)", "A:disappear(B)", "B:appear(A)", "C:init",
        "B:covered(C)", "B:disappear(C)", "C:appear(B)", "B:close"},
       {"A", "C"},
       {"C"}},
      {"close from the middle under a hiding view keeps the view under it hidden",
       {{Op::Show, "A"}, {Op::Show, "B", false}, {Op::Show, "C"}, {Op::CloseNamed, "B"}},
       {"A:init", "A:appear(-)", "B:init", "A:covered(B)", "A:disappear(B)", "B:appear(A)", "C:init",
        "B:covered(C)", "B:disappear(C)", "C:appear(B)", "B:close"},
       {"C"},
       {"C"}},
      {"the two-level hide", {{Op::Show, "A"}, {Op::Show, "B", false}, {Op::Show, "C"}}, {}, {"C"}, {"C"}},
      {"the finish flow: the game, then the home screen get uncovered and appear; home is restored last",
       {{Op::Show, "Main"}, {Op::Show, "Game"}, {Op::Show, "Finish"}, {Op::Show, "Mask"},
        {Op::CloseNamed, "Finish"}, {Op::ExpectShown, "", true, {"Mask"}}, {Op::Close},
        {Op::ExpectShown, "", true, {"Game"}}, {Op::Close}},
       {"Main:init", "Main:appear(-)", "Game:init", "Main:covered(Game)", "Main:disappear(Game)",
        "Game:appear(Main)", "Finish:init", "Game:covered(Finish)", "Game:disappear(Finish)", "Finish:appear(Game)",
        "Mask:init", "Finish:covered(Mask)", "Finish:disappear(Mask)", "Mask:appear(Finish)", "Finish:close",
        "Mask:close", "Game:uncovered(Mask)", "Game:appear(Mask)", "Game:close", "Main:uncovered(Game)",
        "Main:appear(Game)"},
       {"Main"},
       {"Main"}},
      {"close to a view",
       {{Op::Show, "A"}, {Op::Show, "B"}, {Op::Show, "C"}, {Op::CloseTo, "A"}},
       {"A:init", "A:appear(-)", "B:init", "A:covered(B)", "A:disappear(B)", "B:appear(A)", "C:init",
        "B:covered(C)", "B:disappear(C)", "C:appear(B)", "C:close", "B:close", "A:uncovered(B)", "A:appear(B)"},
       {"A"},
       {"A"}},
      {"close to the view on top closes nothing",
       {{Op::Show, "A"}, {Op::Show, "B"}, {Op::CloseTo, "B"}},
       {"A:init", "A:appear(-)", "B:init", "A:covered(B)", "A:disappear(B)", "B:appear(A)"},
       {"B"},
       {"B"}},
      {"a view closing itself again in its ViewWillClose closes once",
       {{Op::Show, "A"}, {Op::Show, "Again"}, {Op::Close}, {Op::CloseNamed, "Again"}},
       {"A:init", "A:appear(-)", "Again:init", "A:covered(Again)", "A:disappear(Again)", "Again:appear(A)",
        "Again:close", "A:uncovered(Again)", "A:appear(Again)"},
       {"A"},
       {"A"}},
      {"a middle close that closes the top in its callback reads its neighbours afterwards",
       {{Op::Show, "A"}, {Op::Show, "Closer", false}, {Op::Show, "Top", false}, {Op::CloseNamed, "Closer"}},
       {"A:init", "A:appear(-)", "Closer:init", "A:covered(Closer)", "A:disappear(Closer)", "Closer:appear(A)",
        "Top:init", "Closer:covered(Top)", "Closer:disappear(Top)", "Top:appear(Closer)", "Closer:close",
        "Top:close", "A:uncovered(Closer)", "A:appear(Closer)"},
       {"A"},
       {"A"}},
  };
  // All cases run in one test on the same manager, so each has to end with an empty stack or the
  // next one would start with neighbours it does not expect.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CallLog().clear();
    std::set<std::string> used;
    for (const Op& op : c.script) {
      switch (op.kind) {
        // A failed show ends the test here, since the later steps would act on a stack the script
        // does not describe.
        case Op::Show: ASSERT_TRUE(WindowManagerV2::ShowView(op.name, op.hide, {})); break;
        case Op::Close: WindowManagerV2::CloseView(5); break;
        // The view is looked up at this moment. In the "Again" case it has already gone, so this
        // step finds none open and must add nothing to the log.
        case Op::CloseNamed: WindowManagerV2::CloseView(View(op.name), 5); break;
        case Op::CloseTo: WindowManagerV2::CloseToView(op.name, 5); break;
        case Op::ExpectShown: EXPECT_EQ(ShownViews(), op.shown); break;
      }
      // Steps without a name put an empty string in the set, which the template check below skips.
      used.insert(op.name);
    }
    if (!c.log.empty()) {
      EXPECT_EQ(CallLog(), c.log);
    }
    EXPECT_EQ(ShownViews(), c.shown);
    EXPECT_EQ(RaycastViews(), c.raycast);
    // Everything closed, every template loaded for a show is unloaded again.
    WindowManagerV2::CloseAllViews(5);
    EXPECT_TRUE(WindowManagerV2::Stack(5).empty());
    // Templates are asked about after two frames, not straight after the close.
    Frames(2);
    for (const std::string& name : used) {
      if (!name.empty()) {
        // Names are collected once per case, but a view shown must have given back its hold
        // whether the script closed it or CloseAllViews did.
        EXPECT_FALSE(TemplateHeld(name)) << name;
      }
    }
  }
}

TEST_F(WindowManagerTest, NewViewSortsAboveTheOneItCovers) {
  // Lists all canvases first and then all particle renderers, which is the order upperOrders is
  // written in.
  auto orders = [](eng::SceneObject* view) {
    std::vector<int> out;
    std::vector<eng::Canvas*> canvases;
    view->GetComponentsInChildren(canvases, true);
    for (auto* c : canvases) out.push_back(c->SortingOrder());
    std::vector<eng::ParticleRenderer*> particles;
    view->GetComponentsInChildren(particles, true);
    for (auto* p : particles) out.push_back(p->SortingOrder());
    return out;
  };
  struct Case {
    const char* lower;
    const char* upper;
    std::vector<int> upperOrders;  // root, inner canvas, default-layer particles, other-layer particles
  } cases[] = {
      // Lowest 0 over highest 3 (its 99 is on another sorting layer): everything on the default layer +4.
      {"High3", "Low0", {4, 6, 5, 50}},
      // Lowest 10 over highest 3: already above, unchanged.
      {"High3", "Above", {10, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upper);
    ASSERT_TRUE(WindowManagerV2::ShowView(c.lower, {}));
    eng::SceneObject* upper = WindowManagerV2::ShowView(c.upper, {});
    ASSERT_TRUE(upper);
    // For Low0 the shift is 3 - 0 + 1 = 4, putting its lowest order just over the highest below: 0
    // becomes 4, 2 becomes 6 and 1 becomes 5. The 50 is on "Effects" and stays.
    EXPECT_EQ(orders(upper), c.upperOrders);
    // LogTemplate does not ask for override sorting on the root canvas, yet it must be on once the
    // view is open over another.
    EXPECT_TRUE(upper->GetComponent<eng::Canvas>()->OverrideSorting());
    // The lower view is never moved.
    EXPECT_EQ(orders(View(c.lower)), (std::vector<int>{1, 3, 99}));
    WindowManagerV2::CloseAllViews(5);
  }
  // The upper view draws above the lower one.
  ASSERT_TRUE(WindowManagerV2::ShowView("High3", {}));
  // Shown without hiding, so both images lie under the pointer and the sorting has to decide the
  // pick. With High3 hidden, Low0 would win whatever its order.
  ASSERT_TRUE(WindowManagerV2::ShowView("Low0", false, {}));
  Frames(1);
  EXPECT_EQ(eng::UiSystem::Get().Pick(ScreenCentre()), View("Low0")->FindChild("Hit"));
}

TEST_F(WindowManagerTest, LookupsFindTheLowerByNameTheUpperByIndexAndNothingOutOfRange) {
  eng::SceneObject* first = WindowManagerV2::ShowView("A", {});
  WindowManagerV2::ShowView("B", {});
  // The same name may be open more than once, and each show makes an object of its own.
  eng::SceneObject* second = WindowManagerV2::ShowView("A", {});
  ASSERT_TRUE(first && second && first != second);
  EXPECT_EQ(View("A"), first);
  // The stack is A, B, A. GetView searches from the bottom and gives index 0, while GetViewIndex
  // gives the uppermost match, 2.
  EXPECT_EQ(WindowManagerV2::GetViewIndex("A", 5), 2);
  EXPECT_EQ(WindowManagerV2::GetViewIndex("C", 5), -1);
  EXPECT_EQ(WindowManagerV2::GetViewIndex("A", 4), -1);
  EXPECT_EQ(WindowManagerV2::GetTopView(5)->View.Get(), second);
  // The reverse index counts down from the top: 0 is the second A, 1 is B and 2 is the first A.
  EXPECT_EQ(NameOf(WindowManagerV2::GetViewByReverseIndex(1, 5).get()), "B");
  // With three views open, 3 is the first index past the end.
  for (int index : {-1, 3, 100}) EXPECT_FALSE(WindowManagerV2::GetViewByReverseIndex(index, 5)) << index;
  EXPECT_FALSE(WindowManagerV2::GetTopView(-1));
  EXPECT_FALSE(WindowManagerV2::GetView("A", 100));
  EXPECT_EQ(first->Name(), "A");
  EXPECT_EQ(first->GetComponent<LogView>()->Distance, 5);
  // Closing where nothing is open does nothing.
  WindowManagerV2::CloseView(4);
  // The view is open at 5, not at -1; a distance that does not match must leave it alone.
  WindowManagerV2::CloseView(first, -1);
  // A name that is not in the stack must not be taken as "close everything down to the bottom".
  WindowManagerV2::CloseToView("C", 5);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(WindowManagerTest, PopUpsBlockTheOtherWindowsUntilTheLastOneCloses) {
  ASSERT_TRUE(WindowManagerV2::ShowView("A", {}));
  EXPECT_TRUE(WindowTakesHits(5));
  // Pop-ups live in the window at distance -1, and opening one stops the window at 5 from taking
  // hits.
  eng::SceneObject* p1 = WindowManagerV2::ShowPopUpView("P1", {});
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->Parent()->Name(), "Window(Pop)");
  EXPECT_EQ(WindowManagerV2::GetWindowCanvas(-1)->SortingOrder(), INT_MAX);
  EXPECT_FALSE(WindowTakesHits(5));
  eng::SceneObject* p2 = WindowManagerV2::ShowPopUpView("P2", {});
  // Within the pop-up window the usual covering applies: the lower pop-up loses its raycaster and
  // gets it back when the upper one closes.
  EXPECT_FALSE(Raycast(p1));
  EXPECT_TRUE(Raycast(p2));
  // The pop-up window keeps its order when it is asked for again.
  WindowManagerV2::GetWindow(-1, true, 0);
  EXPECT_EQ(WindowManagerV2::GetWindowCanvas(-1)->SortingOrder(), INT_MAX);
  // The second pop-up draws over the first.
  Frames(1);
  EXPECT_EQ(eng::UiSystem::Get().Pick(ScreenCentre()), p2->FindChild("Hit"));

  WindowManagerV2::CloseView(p2, -1);
  EXPECT_TRUE(Raycast(p1));
  // P1 is still open, so the block has to outlast the first of the two closes.
  EXPECT_FALSE(WindowTakesHits(5));
  WindowManagerV2::CloseView(-1);
  EXPECT_TRUE(WindowTakesHits(5));
  EXPECT_EQ(CallLog().back(), "P1:close");
}

TEST_F(WindowManagerTest, HitsNeedTheWindowsGroupAndTheViewsRaycaster) {
  eng::SceneObject* a = WindowManagerV2::ShowView("A", {});
  Frames(1);
  eng::SceneObject* hit = a->FindChild("Hit");
  EXPECT_EQ(eng::UiSystem::Get().Pick(ScreenCentre()), hit);
  // An advert switches the top view's raycaster off.
  WindowManagerV2::GetTopView(5)->View->GetComponent<eng::PointerRaycaster>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(eng::UiSystem::Get().Pick(ScreenCentre()), nullptr);
  WindowManagerV2::GetTopView(5)->View->GetComponent<eng::PointerRaycaster>()->SetEnabled(true);
  // A blocked window takes no hits however its views stand.
  WindowManagerV2::GetWindowCanvas(5)->Object().GetComponent<eng::CanvasGroup>()->SetBlocksHits(false);
  Frames(1);
  EXPECT_EQ(eng::UiSystem::Get().Pick(ScreenCentre()), nullptr);
  WindowManagerV2::GetWindowCanvas(5)->Object().GetComponent<eng::CanvasGroup>()->SetBlocksHits(true);
  // A covered view takes none: the one over it does.
  eng::SceneObject* b = WindowManagerV2::ShowView("B", false, {});
  // B's image no longer catches the pointer, and A is still displayed because B was shown without
  // hiding. The null pick therefore comes from A's raycaster being off, not from A being out of
  // sight.
  b->FindChild("Hit")->GetComponent<eng::UiImage>()->SetHitTarget(false);
  Frames(1);
  EXPECT_EQ(eng::UiSystem::Get().Pick(ScreenCentre()), nullptr);
}

TEST_F(WindowManagerTest, AShowDuringAnAsyncLoadIsKept) {
  // A bare component, needed just to run the async steps frame by frame.
  auto* host = eng::SceneObject::Create("Host")->AddComponent<eng::Component>();
  for (const std::string late : {"Late", "LateShared"}) {
    SCOPED_TRACE(late);
    CallLog().clear();
    // StartStep returns while the template is still loading, so nothing is on the stack when the
    // synchronous show of A comes in.
    host->StartStep(WindowManagerV2::ShowViewAsync(late, 5, true, true, true, 0, {}));
    EXPECT_TRUE(WindowManagerV2::Stack(5).empty());
    ASSERT_TRUE(WindowManagerV2::ShowView("A", {}));
    Frames(3);
    // The order follows when views open, not when they were asked for: A lands first and the late
    // view goes on top, covering it like any other show.
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", late}));
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"A:init", "A:appear(-)", late + ":init", "A:covered(" + late + ")",
                                                    "A:disappear(" + late + ")", late + ":appear(A)"}));
    EXPECT_FALSE(Shown(View("A")));
    // Closed again, both templates are released.
    WindowManagerV2::CloseAllViews(5);
    Frames(2);
    EXPECT_FALSE(TemplateHeld("A"));
    EXPECT_FALSE(TemplateHeld(late));
  }

  // An async pop-up that fails unblocks the other windows again.
  host->StartStep(WindowManagerV2::ShowPopUpViewAsync("Nope", false, {}));
  // The block starts with the request, before the load has an outcome, so the failure path has to
  // undo it.
  EXPECT_FALSE(WindowTakesHits(5));
  Frames(3);
  EXPECT_TRUE(WindowTakesHits(5));
  EXPECT_TRUE(WindowManagerV2::Stack(-1).empty());
}

TEST_F(WindowManagerTest, AViewThatCannotOpenIsAFatalLineAndChangesNothing) {
  eng::LogCapture capture;
  eng::SetLogLevel(eng::LogLevel::Fatal);
  ASSERT_TRUE(WindowManagerV2::ShowView("A", {}));
  // Drops the callbacks from opening A, so the check for an empty log at the end covers the failed
  // shows alone.
  CallLog().clear();
  struct Case {
    const char* name;
    const char* line;
  } cases[] = {
      {"", "[WindowManagerV2] [critical] view name can not be empty"},
      {"Nope", "[WindowManagerV2] [critical] can not find a prefabNope"},
      {"Broken", "[WindowManagerV2] [critical] can not instantiate Broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the expected line has to come from this case's own show.
    capture.Clear();
    EXPECT_EQ(WindowManagerV2::ShowView(c.name, {}), nullptr);
    EXPECT_TRUE(capture.Contains(c.line)) << capture.Text();
    // The failure is tried as a pop-up too, since that path also blocks the other windows and must
    // leave them open to hits.
    EXPECT_EQ(WindowManagerV2::ShowPopUpView(c.name, {}), nullptr);
    EXPECT_TRUE(WindowTakesHits(5));
    EXPECT_EQ(StackNames(), std::vector<std::string>{"A"});
    EXPECT_TRUE(WindowManagerV2::Stack(-1).empty());
    EXPECT_TRUE(Raycast(View("A")) && Shown(View("A")));
  }
  // A was not covered, uncovered or hidden along the way: a failed show reaches no callback of the
  // view already open.
  EXPECT_TRUE(CallLog().empty());
  Frames(2);
  // This template had been loaded before instantiation failed, so its hold has to be given back on
  // that path as well.
  EXPECT_FALSE(TemplateHeld("Broken"));
}

TEST_F(WindowManagerTest, AThrowingCallbackIsLoggedAndADestroyedViewCountsAsAbsent) {
  eng::LogCapture capture;
  eng::SetLogLevel(eng::LogLevel::Error);
  ASSERT_TRUE(WindowManagerV2::ShowView("A", {}));
  // One parameter, hence "Thrower:init(1)" in the log below.
  ASSERT_TRUE(WindowManagerV2::ShowView("Thrower", {std::string("x")}));
  EXPECT_TRUE(capture.Contains("ViewDidInit of view Thrower threw: broken init")) << capture.Text();
  // The exception stops at the callback that threw: the covering of A and the appear of Thrower
  // still follow, and the view stays on the stack.
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"A:init", "A:appear(-)", "Thrower:init(1)", "A:covered(Thrower)",
                                                  "A:disappear(Thrower)", "Thrower:appear(A)"}));
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "Thrower"}));

  // Destroyed behind the manager's back: gone from every answer.
  eng::DestroyImmediate(View("Thrower"));
  EXPECT_EQ(StackNames(), std::vector<std::string>{"A"});
  EXPECT_EQ(WindowManagerV2::GetTopView(5)->Name, "A");
  EXPECT_EQ(WindowManagerV2::GetViewIndex("Thrower", 5), -1);
  CallLog().clear();
  WindowManagerV2::CloseView(5);
  // The close reaches A, now the top, and has no view beneath to uncover.
  EXPECT_EQ(CallLog(), std::vector<std::string>{"A:close"});
}

TEST_F(WindowManagerTest, WindowsAreMadeOncePerDistanceOnTheUiCameraWhenItIsOrthographic) {
  auto* camera = eng::SceneObject::Create("UICamera")->AddComponent<eng::Camera>();
  camera->SetProjection(eng::Projection::Orthographic);
  WindowManagerV2::SetUICamera(camera);
  struct Case {
    int distance;
    const char* name;
    eng::CanvasSpace space;
  } cases[] = {{-1, "Window(Pop)", eng::CanvasSpace::Overlay},
               {5, "Window(Normal)", eng::CanvasSpace::Camera},
               {100, "Window(Background)", eng::CanvasSpace::Camera},
               {4, "Window(4)", eng::CanvasSpace::Camera}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With false the scaler matches the height, a value of 1; with true the width, a value of 0,
    // as the second request below shows.
    eng::SceneObject* window = WindowManagerV2::GetWindow(c.distance, false, 0);
    EXPECT_EQ(window->Name(), c.name);
    EXPECT_EQ(window->Layer(), WindowManagerV2::kUiLayer);
    auto* canvas = window->GetComponent<eng::Canvas>();
    EXPECT_EQ(canvas->Space(), c.space);
    // The pop-up window is an overlay and so has no camera or plane distance to compare.
    if (c.space == eng::CanvasSpace::Camera) {
      EXPECT_EQ(canvas->GetCamera(), camera);
      // The window's distance doubles as its plane distance: window 5 sits 5 units from the
      // camera, so a smaller number is nearer.
      EXPECT_FLOAT_EQ(canvas->PlaneDistance(), static_cast<float>(c.distance));
    }
    auto* scaler = window->GetComponent<eng::CanvasScaler>();
    EXPECT_EQ(scaler->ReferenceResolution(), WindowManagerV2::GetDesignResolution());
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
    // Asked for again: the same window, matching the width now.
    EXPECT_EQ(WindowManagerV2::GetWindow(c.distance, true, 0), window);
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0.0f);
  }
  // An existing window other than the pop-up one takes the order it is asked for.
  WindowManagerV2::GetWindow(4, true, 7);
  EXPECT_EQ(WindowManagerV2::GetWindowCanvas(4)->SortingOrder(), 7);
  // Looking up a canvas does not make the window; GetWindow does.
  EXPECT_FALSE(WindowManagerV2::GetWindowCanvas(3));
}

TEST_F(WindowManagerTest, TheScenesCamerasStopWhileAViewCoversTheScreenAndStartTheMomentItDoesNot) {
  auto* ui = eng::SceneObject::Create("UICamera")->AddComponent<eng::Camera>();
  ui->SetProjection(eng::Projection::Orthographic);
  WindowManagerV2::SetUICamera(ui);
  auto* scene = eng::SceneObject::Create("Main Camera")->AddComponent<eng::Camera>();
  // A child of the first scene camera, which must be stopped through its own enabled flag as well.
  auto* second = eng::SceneObject::Create("Camera2", &scene->Object())->AddComponent<eng::Camera>();
  auto* texture = eng::SceneObject::Create("Display")->AddComponent<eng::Camera>();
  // Draws to a texture instead of the screen, so covering the screen must not stop it.
  texture->SetTarget(eng::RenderTarget::Create(64, 64, 24, "Display"));
  auto* capture = eng::SceneObject::Create("Capture")->AddComponent<eng::Camera>();
  capture->SetEnabled(false);  // its owner's: drawn only when asked
  // False already when one of the two is off, which is why the first cover below checks them one
  // by one.
  const auto sceneOn = [&] { return scene->Enabled() && second->Enabled(); };
  // The cameras the switch must leave alone, including the one that was off to begin with: it must
  // not be started when the scene comes back.
  const auto othersAsTheyWere = [&] { return ui->Enabled() && texture->Enabled() && !capture->Enabled(); };

  WindowManagerV2::ShowView("A", {});
  EXPECT_TRUE(sceneOn());
  WindowManagerV2::ShowView("Cover", false, {});
  EXPECT_FALSE(scene->Enabled());
  EXPECT_FALSE(second->Enabled());
  EXPECT_TRUE(othersAsTheyWere());
  // A screen over it that hides it: on in the same call, before any frame.
  WindowManagerV2::ShowView("Game", true, {});
  EXPECT_TRUE(sceneOn());
  // Closing Game shows Cover again, and the cameras stop within this call, with no frame in
  // between.
  WindowManagerV2::CloseView(5);
  EXPECT_FALSE(sceneOn());
  // Pop-ups and nearer windows over it change nothing.
  WindowManagerV2::ShowPopUpView("P1", {});
  // Window 4 is nearer than window 5. What is opened in it does not hide Cover, so the scene stays
  // stopped.
  WindowManagerV2::ShowView("B", 4, true, true, true, 0, {});
  EXPECT_FALSE(sceneOn());
  WindowManagerV2::CloseAllViews(-1);
  WindowManagerV2::CloseAllViews(4);

  // A camera made while covered is stopped before it draws a frame.
  auto* late = eng::SceneObject::Create("Late Camera")->AddComponent<eng::Camera>();
  // No manager call follows the creation of this camera, so it is the per-frame check that finds
  // and stops it.
  Frames(1);
  EXPECT_FALSE(late->Enabled());
  {
    // While a Hold lives, the scene draws in spite of Cover: the cameras start as it is made, and
    // the frame inside the block must not stop them again. Once it is destroyed, the next frame
    // does.
    const SceneCameraSwitch::Hold hold;
    EXPECT_TRUE(sceneOn());
    EXPECT_TRUE(late->Enabled());
    Frames(1);
    EXPECT_TRUE(sceneOn());
  }
  Frames(1);
  EXPECT_FALSE(sceneOn());

  // Fading, the view lets the scene show through.
  auto* group = View("Cover")->AddComponent<eng::CanvasGroup>();
  group->SetAlpha(0.5f);
  // The alpha is changed without going through the manager, so it takes effect with the next
  // frame. At 0.5 the view no longer counts as covering, and at 1 it does again.
  Frames(1);
  EXPECT_TRUE(sceneOn());
  group->SetAlpha(1.0f);
  Frames(1);
  EXPECT_FALSE(sceneOn());

  WindowManagerV2::CloseView(View("Cover"), 5);
  EXPECT_TRUE(sceneOn());
  // The camera made while covered comes back with the rest, although it was stopped later than
  // they were.
  EXPECT_TRUE(late->Enabled());
  EXPECT_TRUE(othersAsTheyWere());
  Frames(1);
  // The frame after the close must agree with what the close itself did.
  EXPECT_TRUE(sceneOn());
}

TEST_F(WindowManagerTest, ThePlayLoopsViewsAnswerFromTheWindowManager) {
  WindowPlayViews views;
  EXPECT_FALSE(views.IsViewOpen("A", 5));
  // OpenView takes no distance; the checks below find the view at 5 and not among the pop-ups.
  views.OpenView("A", {std::string("cat0112"), 10});
  EXPECT_TRUE(views.IsViewOpen("A", 5));
  EXPECT_FALSE(views.IsViewOpen("A", -1));
  EXPECT_EQ(CallLog().front(), "A:init(2)");
  // Every show asked for is reported, the ones without a template too.
  std::vector<std::string> asked;
  // The returned number is the handle for removing the listener, which has to happen before asked
  // goes out of scope because the lambda holds it by reference.
  const int watch = WindowManagerV2::AddShowListener(
      [&asked](const std::string& name, int distance, const ViewParams& params) {
        // Written as name@distance#count, so "FinishView@5#3" is a show at distance 5 with three
        // parameters.
        asked.push_back(name + "@" + std::to_string(distance) + "#" + std::to_string(params.size()));
      });
  // The fixture has no such template, so the view does not open, yet the listener must hear of the
  // request.
  views.OpenView("FinishView", {1, 2, 3});
  WindowManagerV2::RemoveShowListener(watch);
  // Shown after the removal, so it must not turn up in asked.
  views.OpenView("B", {});
  EXPECT_EQ(asked, std::vector<std::string>{"FinishView@5#3"});
  EXPECT_FALSE(views.IsViewOpen("FinishView", 5));
}

}  // namespace
