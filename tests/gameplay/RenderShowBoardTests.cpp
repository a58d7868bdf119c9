// The game binary's --show-board option end to end: a small picture becomes a
// board drawn with Mesa's software OpenGL (SDL's off-screen driver, else a
// virtual X server), and the written PNG shows each corner cell's colour.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/PngCodec.h"
#include "engine/render/Texture.h"
#include "tests/GameRun.h"

namespace fs = std::filesystem;

namespace {

using game_run::ReadFile;
using RunResult = game_run::GameOutput;

// Runs the built game as a separate process and judges it from outside, by its exit code, its
// printed text and the PNG it writes. Each test puts its input picture in a temporary folder of
// its own and passes that path on the command line. The tests that need a window take the pixel
// positions of the corner cells from the game's output and sample the screenshot there, so they
// depend on the wording of those lines. The others check the messages and, in headless runs, that
// no screenshot appears.
class ShowBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = game_run::GameBinary();
    // A missing binary only skips the tests on a developer's machine, but fails them where CI is
    // set, so that a broken build there cannot pass as skipped.
    if (!fs::exists(binary_)) {
      if (std::getenv("CI")) FAIL() << "the pixolet binary is missing at " << binary_;
      GTEST_SKIP() << "build the pixolet target first (" << binary_ << ")";
    }
    // The test name and process id keep tests that run at the same time out of each other's
    // folders. A leftover folder of the same name is removed first.
    dir_ = fs::temp_directory_path() /
           ("pixolet_showboard_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  // googletest calls this even when SetUp skipped the test. dir_ is still empty then, and removing
  // a path that does not exist does nothing.
  void TearDown() override { fs::remove_all(dir_); }

  // A 4 x 4 picture in four 2 x 2 colour blocks: red bottom left, green bottom
  // right, blue top left, yellow top right (row 0 is the bottom).
  fs::path WritePicture() {
    auto tex = eng::Texture::Create(4, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        eng::Color32 c = y < 2 ? (x < 2 ? eng::Color32{230, 20, 20, 255} : eng::Color32{20, 200, 30, 255})
                               : (x < 2 ? eng::Color32{20, 40, 230, 255} : eng::Color32{240, 220, 20, 255});
        tex->SetPixel(x, y, c);
      }
    }
    std::vector<uint8_t> png;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a path.
    EXPECT_TRUE(eng::PngCodec::EncodeTexture(*tex, png));
    fs::path p = dir_ / "blocks.png";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the game is started on it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return p;
  }

  // A 4 x 4 red picture with a transparent 2 x 2 hole in the middle.
  fs::path WriteHoledPicture() {
    auto tex = eng::Texture::Create(4, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Cells 1 and 2 in both directions, which leaves a ring of 12 red cells around the hole.
        const bool hole = (x == 1 || x == 2) && (y == 1 || y == 2);
        tex->SetPixel(x, y, hole ? eng::Color32{0, 0, 0, 0} : eng::Color32{230, 20, 20, 255});
      }
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(eng::PngCodec::EncodeTexture(*tex, png));
    fs::path p = dir_ / "holed.png";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return p;
  }

  // --show-board with a screenshot in a window (SDL's off-screen driver, else xvfb-run).
  game_run::WindowedRun ShowWindowed(const fs::path& picture, const fs::path& shot) {
    return game_run::RunGameWindowed(
        DataArgument() + "--show-board '" + picture.string() + "' --screenshot '" + shot.string() + "'", dir_);
  }
  // The prefix goes in front of the command, for example an environment setting; an empty one
  // changes nothing.
  RunResult Run(const std::string& prefix, const std::string& args) {
    return game_run::RunGame(prefix, DataArgument() + args, dir_);
  }
  // Ends in a space so that the next option can be appended directly.
  std::string DataArgument() const { return "--data-dir '" + (dir_ / "data").string() + "' "; }

  fs::path binary_, dir_;
};

TEST_F(ShowBoard, DrawsTheBeadsColoursAtTheirCells) {
  const fs::path picture = WritePicture();
  const fs::path shot = dir_ / "out.png";
  const game_run::WindowedRun r = ShowWindowed(picture, shot);
  // A machine that cannot make an OpenGL context says nothing about the drawing, so this is a skip
  // and not a failure.
  if (r.noWindow) GTEST_SKIP() << "no OpenGL context can be made here (" << r.tried << ")";
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_TRUE(fs::exists(shot)) << r.out;
  const std::string bytes = ReadFile(shot);
  eng::RgbaImage image;
  ASSERT_TRUE(eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));

  // The pixel numbers may be negative: a cell outside the window is still matched, and then fails
  // the bounds check below instead of going missing from the count.
  const std::regex line(R"(show-board: cell (\d+),(\d+) at pixel (-?\d+),(-?\d+))");
  struct Corner {
    int cx, cy, px, py;
  };
  std::vector<Corner> corners;
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it) {
    corners.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
  }
  ASSERT_EQ(corners.size(), 4u) << r.out;
  // A loose bead has a hole at its centre: read its ring, a third of a cell to the side.
  const int cellPixels = std::abs(corners[1].px - corners[0].px) / 3;
  // The first two corners are three cells apart in x: at pixels 100 and 250 a cell is 150 / 3 = 50
  // pixels wide. With very small cells, a third of a cell would hardly leave the centre hole.
  ASSERT_GT(cellPixels, 4);
  int checked = 0;
  for (const Corner& corner : corners) {
    const int cx = corner.cx, cy = corner.cy;
    // With 50 pixel cells the sample lies 50 / 3 = 16 pixels to the right of the centre.
    const int px = corner.px + cellPixels / 3, py = corner.py;
    ASSERT_TRUE(px >= 0 && py >= 0 && px < image.width && py < image.height) << px << "," << py;
    // Four bytes per pixel, row after row: in an image 800 wide, pixel (10, 2) starts at (2 * 800
    // + 10) * 4 = 6440. The cast makes the multiplication use size_t rather than int.
    const uint8_t* p = &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
    const int red = p[0], green = p[1], blue = p[2];
    SCOPED_TRACE(::testing::Message() << "cell " << cx << "," << cy << " pixel " << red << "," << green << ","
                                      << blue);
    // Channels are compared with each other by a margin of 60, not with the exact colours of the
    // picture, so shading may change the brightness without failing the test.
    if (cy == 0 && cx == 0) {
      EXPECT_GT(red, green + 60);
      EXPECT_GT(red, blue + 60);
    } else if (cy == 0) {
      EXPECT_GT(green, red + 60);
      EXPECT_GT(green, blue + 60);
    } else if (cx == 0) {
      EXPECT_GT(blue, red + 60);
      EXPECT_GT(blue, green + 60);
    } else {
      // The remaining corner is the yellow one, so both red and green must stand above blue.
      EXPECT_GT(red, blue + 60);
      EXPECT_GT(green, blue + 60);
    }
    ++checked;
  }
  EXPECT_EQ(checked, 4) << r.out;

  // A bead covers its own cell only: one cell beyond each corner, above the top
  // row and below the bottom row (rows of the PNG run from the top), the board's
  // grey surroundings show and no bead colour.
  for (const Corner& corner : corners) {
    // With 50 pixel cells, a bottom corner at row 400 is read at 450 and a top corner at row 100
    // is read at 50.
    const int px = corner.px, py = corner.py + (corner.cy == 0 ? cellPixels : -cellPixels);
    ASSERT_TRUE(px >= 0 && py >= 0 && px < image.width && py < image.height) << px << "," << py;
    const uint8_t* p = &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
    // Grey has nearly equal channels, so a small spread means no bead colour; the red of the
    // picture has a spread of 230 - 20 = 210.
    const int most = std::max({p[0], p[1], p[2]}), least = std::min({p[0], p[1], p[2]});
    EXPECT_LT(most - least, 50) << "beyond cell " << corner.cx << "," << corner.cy << ": " << int(p[0]) << ","
                                << int(p[1]) << "," << int(p[2]);
  }
}

// The hidden beads of transparent cells stay hidden, as in play: where the
// hole is, the screenshot shows no dark bead but the same surroundings as
// beside the board.
TEST_F(ShowBoard, TransparentCellsShowNoBead) {
  const fs::path shot = dir_ / "holed_out.png";
  const game_run::WindowedRun r = ShowWindowed(WriteHoledPicture(), shot);
  if (r.noWindow) GTEST_SKIP() << "no OpenGL context can be made here (" << r.tried << ")";
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string bytes = ReadFile(shot);
  eng::RgbaImage image;
  ASSERT_TRUE(eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));
  const std::regex line(R"(show-board: cell (\d+),(\d+) at pixel (-?\d+),(-?\d+))");
  std::vector<std::pair<int, int>> pixels;
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it) {
    pixels.emplace_back(std::stoi((*it)[3]), std::stoi((*it)[4]));
  }
  ASSERT_EQ(pixels.size(), 4u) << r.out;  // cells (0,0), (3,0), (0,3), (3,3)
  // The steps keep their sign and fraction. Rows of the PNG run from the top, so stepY is
  // negative: rows 400 and 250 for cells 0 and 3 give -50.
  const double stepX = (pixels[1].first - pixels[0].first) / 3.0, stepY = (pixels[2].second - pixels[0].second) / 3.0;
  ASSERT_GT(std::abs(stepX), 12.0);
  // Turns a cell position, which may be fractional or outside the board, into a pixel and returns
  // its colour. With cell (0,0) at pixel (100, 400) and steps of 50 and -50, at(1.5, 4.5) reads
  // pixel (175, 175).
  auto at = [&](double cx, double cy) {
    const int px = static_cast<int>(std::lround(pixels[0].first + cx * stepX));
    const int py = static_cast<int>(std::lround(pixels[0].second + cy * stepY));
    EXPECT_TRUE(px >= 0 && py >= 0 && px < image.width && py < image.height) << px << "," << py;
    // The EXPECT above does not stop the function, so the clamps keep the index inside the image
    // after a failed check.
    const uint8_t* p = &image.rgba[(static_cast<size_t>(std::clamp(py, 0, image.height - 1)) * image.width +
                                    std::clamp(px, 0, image.width - 1)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // A red bead's ring shows red: the screenshot is read the right way round.
  const auto red = at(1.0 / 3.0, 0.0);
  // Without this check a screenshot with no beads at all would pass the comparison below.
  EXPECT_GT(red[0], red[1] + 60) << red[0] << "," << red[1] << "," << red[2];
  const auto outside = at(1.5, 4.5);  // beyond the top row, above the hole
  for (int cx = 1; cx <= 2; ++cx) {
    for (int cy = 1; cy <= 2; ++cy) {
      // Where a bead's ring would be.
      const auto seen = at(cx + 1.0 / 3.0, cy);
      for (int k = 0; k < 3; ++k) {
        // The surroundings need not be one flat colour, so each channel may differ by up to 40
        // from the sample beside the board.
        EXPECT_NEAR(seen[k], outside[k], 40) << "cell " << cx << "," << cy << " channel " << k << ": " << seen[0] << ","
                                             << seen[1] << "," << seen[2] << " beside the board " << outside[0] << ","
                                             << outside[1] << "," << outside[2];
      }
    }
  }
}

TEST_F(ShowBoard, HeadlessBuildsTheBoardAndWritesNothing) {
  const fs::path picture = WritePicture();
  const fs::path shot = dir_ / "headless.png";
  const RunResult r = Run("", "--headless --show-board '" + picture.string() + "' --screenshot '" + shot.string() + "'");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  // One tile for each cell, 4 * 4 = 16, and the null renderer, so there is no picture to save. The
  // screenshot option is then ignored without an error.
  EXPECT_NE(r.out.find("show-board: 16 tiles, 4x4 cells, renderer null"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(shot));
}

TEST_F(ShowBoard, AScreenshotThatCannotBeWrittenExitsNonZeroWithTheReason) {
  const fs::path picture = WritePicture();
  // On Linux /dev/full can be opened, but writes to it fail with "No space left on device", so the
  // error comes from the writing and not from a bad path.
  const std::string args = "--show-board '" + picture.string() + "' --screenshot /dev/full";
  const RunResult r = Run("SDL_VIDEODRIVER=offscreen", args);
  // Skips only when the game both failed and reported that it has no window; other failures go on
  // to the checks below.
  if (r.code != 0 && r.err.find("no window") != std::string::npos) GTEST_SKIP() << "no OpenGL context: " << r.err;
  EXPECT_NE(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("the screenshot /dev/full could not be written: cannot write /dev/full: No space left on device"),
            std::string::npos)
      << r.err;
  // Deleting or replacing the output after a failed write could, with enough rights, turn the
  // device into a plain file, so the test checks that it is still a character device.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full is still the device";
}

TEST_F(ShowBoard, RefusedPicturesExitWithAMessage) {
  const fs::path bad = dir_ / "broken.png";
  std::ofstream(bad) << "not a picture at all";
  struct Case {
    fs::path path;
    std::string message;
  };
  // A folder with a picture's name, so the extension alone cannot tell it apart.
  const fs::path folder = dir_ / "folder.png";
  fs::create_directories(folder);
  const fs::path fifo = dir_ / "pipe.png";
  // Opening a pipe that has no writer for reading would normally block, so the game has to look at
  // the file type first or this run would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path sparse = dir_ / "huge.png";
  std::ofstream(sparse) << "x";
  // 3 << 30 bytes is 3 GiB, the 3072 MiB in the message. The file is only extended, so on most
  // file systems it takes up hardly any disk space. The ull suffix is needed because the value
  // does not fit in an int.
  fs::resize_file(sparse, 3ull << 30);
  const fs::path far = dir_ / "far.svg";
  // The SVG itself is well formed, but its second circle lies at x = 1e9, far outside the view
  // box, so the refusal comes from building the board and not from reading the file.
  std::ofstream(far) << R"(<svg viewBox="0 0 23 23"><circle cx="1" cy="1"/><circle cx="1e9" cy="1"/></svg>)";
  const Case cases[] = {
      {bad, "not a readable PNG picture"},
      {dir_ / "missing.png", "the file cannot be read"},
      {folder, "the file cannot be read: " + folder.string() + " is a folder, not a file"},
      {fifo, "the file cannot be read: " + fifo.string() + " is not a regular file"},
      {"/dev/zero", "the file cannot be read: /dev/zero is not a regular file"},
      {sparse, "the file cannot be read: " + sparse.string() + " is 3072 MiB, over the limit of 64 MiB"},
      {far, "the board could not be built from it"},
  };
  for (const auto& c : cases) {
    const fs::path shot = dir_ / "refused.png";
    const RunResult r = Run("", "--headless --show-board '" + c.path.string() + "' --screenshot '" + shot.string() + "'");
    EXPECT_NE(r.code, 0);
    // The message must name the path and the reason. It is searched for within the error text, so
    // other output around it does not matter.
    EXPECT_NE(r.err.find("--show-board " + c.path.string() + " refused: " + c.message), std::string::npos) << r.err;
    // The cases share one screenshot path, so a file written by any of them would be noticed at
    // once.
    EXPECT_FALSE(fs::exists(shot));
  }
}

}  // namespace
