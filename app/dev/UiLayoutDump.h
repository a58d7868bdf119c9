#pragma once
// Writes every interface element of the drawn canvases as JSON, so a check can
// find them in a screenshot: its path of names, its rect in screen pixels
// (x, y from the top left, as image rows run), whether it is shown, its
// graphic's kind, colour (0..255) and text.
//
//   {"screen": [540, 960], "elements": [{"path": "Window(Pop)/OKDialog/Panel",
//     "rect": [65, 345, 409, 270], "shown": true, "graphic": "image",
//     "color": [255, 244, 224, 255]}, ...]}
#include <string>

#include <nlohmann/json.hpp>

class UiLayoutDump {
 public:
  static nlohmann::ordered_json Build();
  // False with why when the file cannot be written.
  static bool Write(const std::string& path, std::string* why);
};
