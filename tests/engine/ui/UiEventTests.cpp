/*
 * Drives pointer input through the event system on a canvas and checks which elements hear of it
 * and in what order. Recorder and DragOnly components append "name:event" strings to the one log
 * the fixture owns, so comparing the whole list catches an extra or misplaced event as well as a
 * missing one. Tests build their elements, run a frame, then press, move and lift at screen
 * points, clearing the log between scenarios. The button test counts clicks instead, and the
 * toggle test writes its value callbacks into the same log.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "UiPointerFixture.h"
#include "engine/app/Runtime.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"

namespace {

using eng::SceneObject;
using eng::UiPointer;

// Writes every event it gets into a shared log as "name:event".
class Recorder : public eng::Component,
                 public eng::PointerDownHandler,
                 public eng::PointerUpHandler,
                 public eng::PointerClickHandler,
                 public eng::PointerEnterHandler,
                 public eng::PointerExitHandler,
                 public eng::BeginDragHandler,
                 public eng::DragHandler,
                 public eng::EndDragHandler,
                 public eng::ScrollHandler {
 public:
  // Not owned. It must be set before the first event arrives, since Note() uses it unchecked;
  // MakeRecorder() does this right after adding the component.
  std::vector<std::string>* log = nullptr;
  bool throwOnDown = false;
  bool destroyOnDown = false;
  void Note(const char* what) { log->push_back(Object().Name() + ":" + what); }
  void OnPointerDown(const UiPointer&) override {
    Note("down");
    if (throwOnDown) throw std::runtime_error("boom");
    // This deletes the object from inside its own callback, so it stays the last statement: no
    // member may be touched after it.
    if (destroyOnDown) eng::DestroyImmediate(&Object());
  }
  void OnPointerUp(const UiPointer&) override { Note("up"); }
  void OnPointerClick(const UiPointer&) override { Note("click"); }
  void OnPointerEnter(const UiPointer&) override { Note("enter"); }
  void OnPointerExit(const UiPointer&) override { Note("exit"); }
  void OnBeginDrag(const UiPointer&) override { Note("begin"); }
  void OnDrag(const UiPointer& p) override { Note("drag"); }
  void OnEndDrag(const UiPointer&) override { Note("end"); }
  void OnScroll(const UiPointer&) override { Note("scroll"); }
};

// Only drags: clicks and the rest go further up.
class DragOnly : public eng::Component, public eng::DragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnDrag(const UiPointer&) override { log->push_back(Object().Name() + ":drag"); }
};

class UiEventTest : public ui_test::UiPointerTest {
 protected:
  void SetUp() override {
    UiPointerTest::SetUp();
    canvas_ = MakeCanvas("Canvas");
  }
  // pos counts from the parent's centre and the rect is 200 x 200, so a recorder at (0, 400)
  // covers y 1300 to 1500 on screen, clear of one at (0, 0).
  Recorder* MakeRecorder(const std::string& name, glm::vec2 pos, SceneObject* parent = nullptr) {
    eng::UiImage* image = MakeImage(name, parent ? parent : &canvas_->Object(), pos, {200, 200});
    auto* r = image->Object().AddComponent<Recorder>();
    r->log = &log_;
    return r;
  }

  eng::Canvas* canvas_ = nullptr;
  std::vector<std::string> log_;
};

const glm::vec2 kCentre{500, 1000};

TEST_F(UiEventTest, ClickNeedsDownAndUpOnOneElementWithoutDrag) {
  MakeRecorder("A", {0, 0});
  MakeRecorder("B", {0, 400});  // screen (500, 1400)
  Frames(1);
  Tap(kCentre);
  EXPECT_EQ(log_, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));

  // Moving 9 px stays a click; 10 px begins a drag and there is no click.
  log_.clear();
  Down(kCentre);
  Move(kCentre + glm::vec2(9, 0));
  Up(kCentre + glm::vec2(9, 0));
  Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
  log_.clear();
  Down(kCentre);
  Move(kCentre + glm::vec2(10, 0));
  Move(kCentre + glm::vec2(20, 0));
  Up(kCentre + glm::vec2(20, 0));
  Frames(1);
  // The first move reaches 10 px and yields both begin and drag; the second yields another drag.
  // Up comes before end, and no click follows.
  EXPECT_EQ(log_, (std::vector<std::string>{"A:enter", "A:down", "A:begin", "A:drag", "A:drag", "A:up", "A:end",
                                            "A:exit"}));

  // Down on A, up on B: enter and exit follow the finger, and nothing is clicked.
  log_.clear();
  // The 400 px move to B would otherwise begin a drag; the high threshold keeps drag events out of
  // this log.
  eng::UiEventSystem::Get().SetDragThreshold(1000);
  Down(kCentre);
  Move({500, 1400});
  Up({500, 1400});
  Frames(1);
  // A gets the up because it took the down, even though the finger is over B by then.
  EXPECT_EQ(log_, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));
}

TEST_F(UiEventTest, DragsGoToTheNearestHandlerAndScrollToo) {
  Recorder* list = MakeRecorder("List", {0, 0});
  eng::UiImage* item = MakeImage("Item", &list->Object(), {0, 0}, {50, 50});
  auto* dragger = item->Object().AddComponent<DragOnly>();
  dragger->log = &log_;
  Frames(1);
  Down(kCentre);
  // 30 px passes the 10 px threshold and also leaves the item, which reaches only 25 px from its
  // centre, yet the drag stays with the item. The list hears no begin, drag, end or click.
  Move(kCentre + glm::vec2(0, 30));
  Up(kCentre + glm::vec2(0, 30));
  Frames(1);
  // The item takes the drag; begin and end drag, down and click go up to the list.
  EXPECT_EQ(log_, (std::vector<std::string>{"List:enter", "List:down", "Item:drag", "List:up", "List:exit"}));

  log_.clear();
  eng::UiEventSystem::Get().InjectScroll(kCentre, {0, -3});
  EXPECT_EQ(log_, (std::vector<std::string>{"List:scroll"}));
}

TEST_F(UiEventTest, ThrowingHandlerIsLoggedAndDestroyedElementGetsNoMore) {
  eng::LogCapture capture;
  eng::SetLogLevel(eng::LogLevel::Info);
  Recorder* a = MakeRecorder("A", {0, 0});
  a->throwOnDown = true;
  Frames(1);
  Tap(kCentre);
  EXPECT_TRUE(capture.Contains("down handler on A threw: boom"));
  EXPECT_EQ(log_, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));

  log_.clear();
  // OnPointerDown tests throwOnDown first, so leaving it set would keep the destroy from running.
  a->throwOnDown = false;
  a->destroyOnDown = true;
  // The object goes during down, so up, click and exit have no receiver. The pointer a dangles
  // from here on; the log lives in the fixture and stays readable.
  Tap(kCentre);
  EXPECT_EQ(log_, (std::vector<std::string>{"A:enter", "A:down"}));
  eng::SetLogLevel(eng::LogLevel::Off);
}

TEST_F(UiEventTest, ButtonsAndTheInterfacePicker) {
  eng::UiImage* image = MakeImage("Button", &canvas_->Object(), {0, 0}, {200, 100});
  auto* button = image->Object().AddComponent<eng::Button>();
  int clicks = 0;
  button->AddOnClick([&] { ++clicks; });
  Frames(1);
  EXPECT_TRUE(eng::GestureRecognizer::Get().IsOverInterface(kCentre));
  EXPECT_FALSE(eng::GestureRecognizer::Get().IsOverInterface({500, 1500}));  // empty canvas
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, ToggleGroupScript) {
  SceneObject* groupObject = SceneObject::Create("Tabs", &canvas_->Object());
  // Stretched over the canvas, so the toggles' positions count from the screen centre and the taps
  // below land on them.
  groupObject->AddComponent<eng::UiRect>()->SetAnchors({0, 0}, {1, 1});
  auto* group = groupObject->AddComponent<eng::ToggleGroup>();
  auto makeToggle = [&](const char* name, glm::vec2 pos) {
    eng::UiImage* image = MakeImage(name, groupObject, pos, {200, 200});
    auto* t = image->Object().AddComponent<eng::Toggle>();
    t->SetGroup(group);
    t->AddOnValueChanged([this, name](bool on) { log_.push_back(std::string(name) + (on ? ":on" : ":off")); });
    return t;
  };
  eng::Toggle* a = makeToggle("A", {0, 0});
  eng::Toggle* b = makeToggle("B", {0, 400});
  // Silent, so the log is still empty when the first tap is checked.
  a->SetIsOnWithoutNotify(true);
  Frames(1);

  Tap(kCentre);  // A is on: a tap never switches it off
  EXPECT_TRUE(log_.empty());
  Tap({500, 1400});  // B: the old one's off first
  EXPECT_EQ(log_, (std::vector<std::string>{"A:off", "B:on"}));
  Tap({500, 1400});  // B again: no change, no call
  EXPECT_EQ(log_.size(), 2u);
  b->SetIsOn(false);  // code may switch it off
  EXPECT_EQ(log_, (std::vector<std::string>{"A:off", "B:on", "B:off"}));
  b->SetIsOn(false);  // not a change
  a->SetIsOnWithoutNotify(true);  // silent
  EXPECT_EQ(log_.size(), 3u);
  EXPECT_EQ(group->ActiveToggle(), a);
  EXPECT_FALSE(b->IsOn());
}

}  // namespace
