#pragma once
// The immediate-mode overlay: once per frame drawn, after every camera and the
// canvases, its handlers run and whatever they ask for is drawn on top of the
// screen at once, with nothing kept between frames (the frame-rate box, a play
// record). Rects are screen pixels from the top-left corner, as such boxes are
// placed: x, y, width, height. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderBackend.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class UiText;

class OverlayGui {
 public:
  static OverlayGui& Get();
  static constexpr int kDefaultFontSize = 50;

  // Adds the render system's after-cameras pass (once), after the canvas
  // layer's passes (installed here first when they are not yet), so the
  // overlay draws on top. The start-up shell calls it.
  void Install();

  // Handlers run once per overlay pass, in the order added; one that throws is
  // logged and the others still run.
  using Handler = std::function<void(OverlayGui& gui)>;
  int AddHandler(Handler handler);
  void RemoveHandler(int id);

  // Inside a handler: a dark box at rect with text centred in it in colour.
  void DrawTextBox(const glm::vec4& rect, std::string_view text, const glm::vec4& colour,
                   int fontSize = kDefaultFontSize);

  // The pass: runs the handlers and draws what they asked for.
  void Run(RenderBackend& backend);

  struct TextBox {
    glm::vec4 rect{0.0f};
    std::string text;
    glm::vec4 colour{1.0f};
    int fontSize = kDefaultFontSize;
  };
  // What the last pass drew, and how many passes ran.
  const std::vector<TextBox>& LastBoxes() const { return boxes_; }
  uint64_t Passes() const { return passes_; }
  int LastDrawCalls() const { return drawCalls_; }

  // Forgets handlers and counters (tests); the pass stays installed.
  void Reset();

 private:
  OverlayGui();
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  std::vector<TextBox> boxes_;
  std::shared_ptr<UiText> text_;
  UiDrawList list_;
  int nextId_ = 1;
  uint64_t passes_ = 0;
  int drawCalls_ = 0;
  bool inPass_ = false;
  bool installed_ = false;
};

}  // namespace eng
