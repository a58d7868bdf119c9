/*
 * Builds a fixed demo screen and a dialog in code, draws two frames, then writes the layout dump
 * and the screenshot if their paths are given. The builders share small helpers that create an
 * object, place it and give it the kit's style; the main view lies on a canvas of order 0 and the
 * dialog on one of order 1000. The run installs the event system, the overlay and the kit before
 * it builds anything, and closes the window at the end.
 */
#include "app/dev/UiDemo.h"

#include <cstdio>

#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiLayoutDump.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

namespace kit = eng::kit;
using eng::SceneObject;

constexpr const char* kDemoOption = "--ui-demo";
constexpr const char* kDumpOption = "--layout-dump";
constexpr int kRows = 10;

// A window as the window manager makes them: an overlay canvas scaled from the
// design resolution by width, hit by pointers.
SceneObject* Window(const char* name, int order) {
  // Matching by width (0) fixes the design width at 1242 units. A 540 x 960 screen has the same
  // 9:16 shape as 1242 x 2208, so the whole design height fits it as well.
  SceneObject* w = SceneObject::Create(name);
  w->AddComponent<eng::Canvas>()->SetSortingOrder(order);
  auto* scaler = w->AddComponent<eng::CanvasScaler>();
  scaler->SetReferenceResolution({1242, 2208});
  scaler->SetMatchWidthOrHeight(0);
  w->AddComponent<eng::PointerRaycaster>();
  return w;
}

// Hands back two things: the new object through out, and its rect as the result, for callers that
// need both.
eng::UiRect* Node(SceneObject*& out, const char* name, SceneObject* parent) {
  out = SceneObject::Create(name, parent);
  return out->AddComponent<eng::UiRect>();
}

using kit::Placed;
using kit::Stretched;

// The label fills its parent, so the alignment places the text within the parent's own rect.
eng::UiText* Label(SceneObject* parent, const std::string& text, int size, const glm::vec4& colour,
                   eng::TextAlign align = eng::TextAlign::Center) {
  auto* t = Stretched("Label", parent)->AddComponent<eng::UiText>();
  kit::Style(*t, size, colour);
  t->SetAlignment(align, eng::TextVAlign::Middle);
  t->SetText(text);
  return t;
}

// The button gets no click handler here: it shows the style and takes the pointer, but pressing it
// starts nothing.
SceneObject* KitButton(const char* name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                       const std::string& text) {
  SceneObject* b = Placed(name, parent, anchor, pos, size);
  kit::Style(*b->AddComponent<eng::UiImage>(), kit::Slice::Button, kit::kPrimary);
  b->AddComponent<eng::Button>();
  Label(b, text, kit::kButtonSize, kit::kOnPrimary);
  return b;
}

// Builds the screen below the dialog. Ten rows of 150 units with 16 between them come to 1644,
// more than the 1200 of the viewport, so the list has rows to mask and recycle.
void BuildMainView() {
  SceneObject* view = Stretched("DemoView", Window("Window(Normal)", 0));
  view->AddComponent<eng::UiImage>()->SetColor(kit::kBackground);
  SceneObject* title = Placed("Title", view, {0.5f, 1}, {0, -80}, {1000, 110});
  auto* titleText = title->AddComponent<eng::UiText>();
  kit::Style(*titleText, kit::kTitleSize, kit::kText);
  titleText->SetAlignment(eng::TextAlign::Center, eng::TextVAlign::Middle);
  titleText->SetText("Pixolet");
  KitButton("ShopButton", view, {0.5f, 0.5f}, {0, 760}, {560, 160}, "Shop");

  // The list: a recycling list of rows in a masked viewport; the rows past it
  // are not built until scrolled into sight.
  SceneObject* list = Placed("List", view, {0.5f, 0.5f}, {0, -120}, {1000, 1200});
  list->AddComponent<eng::RectMask>();
  auto* rows = list->AddComponent<eng::RecyclingListView>();
  SceneObject* content;
  // Node fills content while the argument is evaluated; the list gets the rect of that new child.
  rows->SetContent(Node(content, "Content", list));
  rows->SetSpacing(16);
  // The factory makes a blank row: whatever depends on the index is left to the callback given to
  // Init, because one row object can serve several indices.
  rows->AddItemTemplateFactory("Row", [](SceneObject* parent) {
    SceneObject* row = Placed("Row", parent, {0, 1}, {0, 0}, {1000, 150});
    kit::Style(*row->AddComponent<eng::UiImage>(), kit::Slice::Row, kit::kRowA);
    eng::UiText* text = Label(row, "", kit::kBodySize, kit::kText, eng::TextAlign::Left);
    // Insets the text 40 units from the left and 160 from the right, which keeps it clear of the
    // badge, 100 wide and 30 in from the right edge.
    text->Object().GetComponent<eng::UiRect>()->SetOffsets({40, 0}, {-160, 0});
    SceneObject* badge = Placed("Badge", row, {1, 0.5f}, {-30, 0}, {100, 64});
    kit::Style(*badge->AddComponent<eng::UiImage>(), kit::Slice::Badge, kit::kAccent);
    return row;
  });
  // Called with an index when the list needs that row. It must set the name, colour and text each
  // time, or a reused row would keep those of its former index.
  rows->Init(kRows, [](eng::RecyclingView& v, int i) {
    eng::RecycledItem* item = v.NewItem("Row");
    // Without an item there is nothing to fill in, and the null goes back to the list.
    if (!item) return item;
    SceneObject& row = item->Object();
    // Object names count from 0 and the visible text from 1: index 3 is named "Row3", has the
    // colour kRowB and reads "Row 4".
    row.SetName("Row" + std::to_string(i));
    row.GetComponent<eng::UiImage>()->SetColor(i % 2 == 0 ? kit::kRowA : kit::kRowB);
    row.GetComponentInChildren<eng::UiText>(true)->SetText("Row " + std::to_string(i + 1));
    return item;
  });
}

// Builds the pop-up on its own canvas, whose order of 1000 puts it above the main view's 0.
void BuildDialog() {
  SceneObject* dialog = Stretched("OKDialog", Window("Window(Pop)", 1000));
  // The same size as the panel but 14 units to the right and 14 lower, so a strip shows along two
  // edges. It is created first to come before the panel among the dialog's children.
  SceneObject* shadow = Placed("Shadow", dialog, {0.5f, 0.5f}, {14, -214}, {900, 520});
  kit::Style(*shadow->AddComponent<eng::UiImage>(), kit::Slice::Panel, {0, 0, 0, 0.25f});
  SceneObject* panel = Placed("Panel", dialog, {0.5f, 0.5f}, {0, -200}, {900, 520});
  kit::Style(*panel->AddComponent<eng::UiImage>(), kit::Slice::Panel, kit::kPanel);
  SceneObject* message = Placed("Message", panel, {0.5f, 1}, {0, -70}, {800, 140});
  auto* text = message->AddComponent<eng::UiText>();
  kit::Style(*text, kit::kHeadingSize, kit::kText);
  text->SetAlignment(eng::TextAlign::Center, eng::TextVAlign::Middle);
  text->SetText("金币不足!");
  KitButton("OK", panel, {0.5f, 0}, {0, 70}, {400, 140}, "OK");
}

}  // namespace

void UiDemo::DefineOptions() {
  auto& o = eng::LaunchOptions::Get();
  o.Define(kDemoOption, "", "draw the interface kit's demo screen and dialog (see --screenshot, --layout-dump), exit");
  o.Define(kDumpOption, "OUT.json",
           "with --ui-demo, --show-view or a plain start (once home shows): write every drawn element's path, "
           "screen rect, colour (and text)");
}

bool UiDemo::Requested() { return eng::LaunchOptions::Get().Has(kDemoOption); }

// Returns 0 when each requested output was written and 1 when one failed. A failed dump does not
// stop the screenshot from being tried.
int UiDemo::Run(const std::string& screenshotPath, const std::string& layoutDumpPath) {
  auto& render = eng::RenderSystem::Get();
  const bool pixels = render.Backend().DrawsPixels();
  // Set before the canvases are built and laid out, so that a run without pixels has a known size
  // to scale from.
  if (!pixels) render.SetScreenSize({540, 960});
  eng::UiEventSystem::Get().Install();
  eng::OverlayGui::Get().Install();
  kit::Register();
  BuildMainView();
  BuildDialog();
  // The first frame lays out and draws; the second shows a settled frame.
  eng::Runtime::Get().RunFrame();
  eng::Runtime::Get().RunFrame();

  int code = 0;
  // Written after both frames, so the dump describes the same settled layout as the screenshot.
  if (!layoutDumpPath.empty()) {
    std::string error;
    if (!eng::WriteLayoutDump(layoutDumpPath, &error)) {
      std::fprintf(stderr, "pixolet: the layout dump could not be written: %s\n", error.c_str());
      code = 1;
    }
  }
  if (!screenshotPath.empty()) {
    // A headless renderer has no pixels to save. That is reported on stdout and leaves the exit
    // code as it is, so a check can run headless for the dump alone.
    if (pixels) {
      if (!eng::RequestScreenshot(screenshotPath)) {
        std::fprintf(stderr, "pixolet: the screenshot %s could not be written\n", screenshotPath.c_str());
        code = 1;
      }
    } else {
      std::printf("ui-demo: headless, no screenshot written\n");
    }
  }
  const glm::ivec2 screen = render.ScreenSize();
  std::printf("ui-demo: %dx%d screen, renderer %s\n", screen.x, screen.y, render.Backend().Name());
  // Pushes the report out now, so that it is not left in the buffer when stdout is a pipe or a
  // file.
  std::fflush(stdout);
  eng::Window::Close();
  return code;
}
