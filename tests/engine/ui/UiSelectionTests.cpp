// The selected object: a pointer down selects the nearest selectable above what
// it hit (or clears the selection), the selected one hears update-select every
// frame, Return submits and Escape cancels; a button submits as it clicks.
#include <string>
#include <vector>

#include "UiPointerFixture.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"

namespace {

using eng::SceneObject;

class Selectable : public eng::Component,
                   public eng::SelectHandler,
                   public eng::DeselectHandler,
                   public eng::UpdateSelectedHandler,
                   public eng::SubmitHandler,
                   public eng::CancelHandler {
 public:
  // Shared by the selectables of a test, so one vector keeps the order of calls across objects. It
  // must be set before the first event arrives, because Note dereferences it.
  std::vector<std::string>* log = nullptr;
  bool destroyOnSubmit = false;
  void Note(const char* what) { log->push_back(Object().Name() + ":" + what); }
  void OnSelect() override { Note("select"); }
  void OnDeselect() override { Note("deselect"); }
  void OnUpdateSelected() override { Note("update"); }
  void OnSubmit() override {
    Note("submit");
    // The note is logged first, since it reads the object's name and the destroy takes this
    // component with it. Nothing may touch members after this call.
    if (destroyOnSubmit) eng::DestroyImmediate(&Object());
  }
  void OnCancel() override { Note("cancel"); }
};

class UiSelectionTest : public ui_test::UiPointerTest {
 protected:
  void SetUp() override {
    UiPointerTest::SetUp();
    canvas_ = MakeCanvas("Canvas");
  }
  Selectable* MakeSelectable(const std::string& name, glm::vec2 pos) {
    eng::UiImage* image = MakeImage(name, &canvas_->Object(), pos, {200, 200});
    auto* s = image->Object().AddComponent<Selectable>();
    s->log = &log_;
    return s;
  }
  static void Key(int key) {
    eng::KeyEvent k;
    k.key = key;
    eng::GetInputEventSink()->OnKey(k);
    // The frame also gives a selected object its update call, which is why key tests read the log
    // through Events().
    Frames(1);
  }
  // What the log gained, without the every-frame update-select lines.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& line : log_) {
      if (line.find(":update") == std::string::npos) out.push_back(line);
    }
    // Drops the filtered update lines too, so the next read starts from an empty log.
    log_.clear();
    return out;
  }

  eng::Canvas* canvas_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(UiSelectionTest, PointerDownSelectsTheSelectedHearsKeysAndUpdates) {
  // Each image is 200 by 200, so A spans y 900 to 1100 and B 1300 to 1500. They don't overlap, and
  // (100, 200) lies outside both.
  MakeSelectable("A", {0, 0});         // screen (500, 1000)
  MakeSelectable("B", {0, 400});       // screen (500, 1400)
  auto& events = eng::UiEventSystem::Get();
  Frames(1);

  Tap({500, 1000});
  EXPECT_EQ(Events(), (std::vector<std::string>{"A:select"}));
  EXPECT_EQ(events.SelectedObject()->Name(), "A");
  Frames(3);
  EXPECT_EQ(log_, (std::vector<std::string>{"A:update", "A:update", "A:update"}));
  log_.clear();

  Tap({500, 1400});
  Key('\r');
  Key(27);
  // The old selection is told before the new one.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A:deselect", "B:select", "B:submit", "B:cancel"}));
  Tap({500, 1400});  // the selected one again: nothing
  EXPECT_TRUE(Events().empty());

  Tap({100, 200});  // nothing selectable there
  EXPECT_EQ(Events(), (std::vector<std::string>{"B:deselect"}));
  EXPECT_EQ(events.SelectedObject(), nullptr);
  Key('\r');  // nothing to submit to
  Frames(2);
  EXPECT_TRUE(log_.empty());
}

TEST_F(UiSelectionTest, ADestroyedSelectionHearsNoMoreAndAButtonSubmitsLikeAClick) {
  Selectable* a = MakeSelectable("A", {0, 0});
  a->destroyOnSubmit = true;
  Frames(1);
  Tap({500, 1000});
  Events();
  // Called directly, with no key and no frame, so the object is destroyed while the event system
  // is still inside its own submit call.
  eng::UiEventSystem::Get().Submit();
  EXPECT_EQ(Events(), (std::vector<std::string>{"A:submit"}));
  Frames(3);
  // Reads the raw log, as Events() would hide an update sent to the destroyed object.
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(eng::UiEventSystem::Get().SelectedObject(), nullptr);

  eng::UiImage* image = MakeImage("Button", &canvas_->Object(), {0, -400}, {200, 100});
  auto* button = image->Object().AddComponent<eng::Button>();
  int clicks = 0;
  button->AddOnClick([&] { ++clicks; });
  // Selected by code, because a tap would add a click of its own and the count must come from
  // Return alone.
  eng::UiEventSystem::Get().SetSelectedObject(&image->Object());
  Key('\r');
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Key('\r');
  EXPECT_EQ(clicks, 1);
}

}  // namespace
