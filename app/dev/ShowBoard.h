#pragma once
// The developer option --show-board PICTURE: builds the board of a PNG or SVG
// file in the board scene with every bead placed, frames it with a camera from
// above, draws one frame and writes it to --screenshot OUT.png. Under the null
// renderer (--headless) it draws and writes nothing. Prints the pixel of each
// corner cell so a check can read the colours there.
#include <string>

class ShowBoard {
 public:
  static void DefineOptions();
  // Runs when --show-board is given (after the video start); the process's exit code.
  static int Run(const std::string& picturePath, const std::string& screenshotPath);
};
