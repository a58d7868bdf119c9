// picgen: draws the built-in picture catalogue and writes it into content/.
//   picgen [--root DIR] [--builtin-base URL] [--cdn-base URL]
// Output (all committed; the build never runs this):
//   content/catalogue/GameAssets1_V4.json, UnlockAssetInfo_V1.json   built-in text copies
//   content/cdn/...                       what the CDN serves under its base path
//   content/mainshell/Main/Texture/{AssetIcon,Preview,DisplayModel,SVG}/  bundled copies
//   content/pictures/contact-sheet.png                                every picture at a glance

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Motifs.h"
#include "PngFile.h"

namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

namespace {

// One row of the picture tables. The tables fill it by position, so reordering or inserting fields
// silently shifts values in the rows below.
struct Entry {
  std::string motif;
  std::string listName;    // the category list of Res it sits in ("" for daily pictures)
  std::string categories;  // its own `category` text, names joined by ","
  std::string date;        // yyyyMMdd
  std::string type = "free";
  bool isBonus = false;
  bool svg = false;
  float aspectRatio = 1.0f;

  // Names the output files as well as the record: "cat" dated 20260112 becomes "cat0112". The year
  // is dropped, so a motif must not appear twice on the same month and day, or the later picture
  // overwrites the earlier one.
  std::string MetaId() const { return motif + date.substr(4); }
};

// Sets the key order of Res and ResB too. A gallery entry whose listName is missing here still
// gets its image files but no record in either list.
const std::vector<std::string> kCategories = {"animals", "food", "nature", "space", "things"};

// Res in display order. Dates near the start of 2027 make a few pictures new in the
// first week of January 2027; "star" is eight days old on the 5th, so it is not.
std::vector<Entry> GalleryEntries() {
  // After the date come type, isBonus, svg and aspectRatio, so "rainbow" has to spell out two
  // false values to reach its 0.0f.
  return {
      {"cat", "animals", "animals", "20260112"},
      {"fish", "animals", "animals", "20260203"},
      {"owl", "animals", "animals,nature", "20260318"},
      {"butterfly", "animals", "animals,nature", "20260421", "free", true},
      {"ladybug", "animals", "animals,nature", "20260509"},
      {"whale", "animals", "animals", "20270103", "ad"},
      {"dotturtle", "animals", "animals", "20261220", "free", false, true},
      {"apple", "food", "food,nature", "20260127"},
      {"cherry", "food", "food", "20260214"},
      {"icecream", "food", "food", "20260606"},
      {"cupcake", "food", "food", "20260711", "ad"},
      {"donut", "food", "food", "20260802"},
      {"watermelon", "food", "food", "20260819"},
      {"flower", "nature", "nature", "20260105"},
      {"tree", "nature", "nature", "20260222"},
      {"leaf", "nature", "nature", "20260405"},
      {"mushroom", "nature", "nature,food", "20260530"},
      {"rainbow", "nature", "nature", "20260630", "ad", false, false, 0.0f},
      {"cactus", "nature", "nature", "20260915"},
      {"dotflower", "nature", "nature", "20261010", "free", false, true},
      {"sun", "space", "space", "20260301"},
      {"moon", "space", "space", "20260415"},
      {"star", "space", "space,things", "20261228"},
      {"rocket", "space", "space", "20260725"},
      {"ufo", "space", "space", "20270104", "free", true},
      {"dotplanet", "space", "space", "20261111", "ad", false, true},
      {"heart", "things", "things", "20260101"},
      {"house", "things", "things", "20260320"},
      {"boat", "things", "things", "20260612"},
      {"crown", "things", "things", "20260901"},
      {"diamond", "things", "things", "20261005"},
      {"robot", "things", "things", "20261020", "ad"},
      {"ghost", "things", "things", "20261031", "free", true},
      {"castle", "things", "things", "20261231", "ad", true},
      {"dotsmiley", "things", "things", "20261201", "free", false, true},
  };
}

// The daily module's pictures; "bee" first, it is also the guided first picture.
std::vector<Entry> DailyEntries() {
  // The empty listName marks a daily picture: it keeps the entry to the smaller size limit in
  // Generate.
  return {
      {"bee", "", "daily", "20260316"},        {"strawberry", "", "daily", "20260601"},
      {"frog", "", "daily", "20260704"},       {"duck", "", "daily", "20260815"},
      {"clover", "", "daily", "20260317"},     {"snowman", "", "daily", "20261224", "free", false, false, 0.0f},
      {"balloon", "", "daily", "20260909", "free", false, false, 0.0f},
      {"candy", "", "daily", "20261030", "free", false, false, 0.0f},
  };
}

// Pixels are stored row by row from the top, the layout WritePng expects. At does no bounds check,
// so callers clip first.
struct Image {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  Rgba& At(int x, int y) { return px[size_t(y) * w + x]; }
};

Image Blank(int w, int h) { return Image{w, h, std::vector<Rgba>(size_t(w) * h)}; }

// Flat render: every cell a square of s by s pixels.
Image RenderFlat(const Canvas& c, int s) {
  // Integer division takes each pixel back to its cell: with s = 8, pixel x = 17 reads cell 2.
  // With s = 1 the result is one pixel per cell.
  Image img = Blank(c.Width() * s, c.Height() * s);
  const auto cells = c.ToRgba();
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.At(x, y) = cells[size_t(y / s) * c.Width() + x / s];
  return img;
}

// One bead: a disc of colour with a hole, centred at (cx, cy).
void DrawBead(Image& img, double cx, double cy, double r, Rgba colour) {
  // The hole is 35% of the radius, so a bead of radius 4 has a hole of radius 1.4. The scanned box
  // is a little larger than the disc, so truncating to int cuts nothing off, and it is clipped to
  // the image.
  const double hole = r * 0.35;
  for (int y = std::max(0, int(cy - r - 1)); y < std::min(img.h, int(cy + r + 2)); ++y)
    for (int x = std::max(0, int(cx - r - 1)); x < std::min(img.w, int(cx + r + 2)); ++x) {
      // Distance is measured from the pixel's centre. For a bead of radius 4 at (4, 4), pixel (0,
      // 3) is 3.54 away and painted, (3, 3) is 0.71 away and falls in the hole, and (0, 0) is 4.95
      // away and stays outside.
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r && d > hole) img.At(x, y) = colour;
    }
}

// Finished look: every cell a bead.
Image RenderBeads(const Canvas& c, int s) {
  Image img = Blank(c.Width() * s, c.Height() * s);
  const auto cells = c.ToRgba();
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const Rgba colour = cells[size_t(y) * c.Width() + x];
      // A radius of half a cell makes neighbouring beads touch without overlapping. Transparent
      // cells are skipped, leaving the blank background.
      if (colour.a != 0) DrawBead(img, (x + 0.5) * s, (y + 0.5) * s, s * 0.5, colour);
    }
  return img;
}

// Position and radius are in SVG units on the kSvgSide square, not in output pixels. colourIndex
// is the palette index, kept because SvgText groups by it.
struct Circle {
  double cx, cy, r;
  Rgba fill;
  int colourIndex;
};

// Together with the offsets in CirclesOf these fit a mask of up to 21 by 21 cells: column 20 of an
// odd row ends at 15 + 400 + 10 + 9 = 434, whereas column 21 of an even row would end at 444, past
// the 440 edge.
constexpr int kSvgStep = 20;
constexpr int kSvgSide = 440;

// A vector picture: one circle per opaque cell of the mask, odd rows shifted half a bead.
std::vector<Circle> CirclesOf(const Canvas& mask) {
  std::vector<Circle> out;
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) {
      const int c = mask.At(x, y);
      if (c == 0) continue;
      // Cell (2, 1) lands at cx = 15 + 40 + 10 = 65, cy = 40. Radius 9 on a step of 20 leaves a
      // gap of 2 between neighbours in a row.
      out.push_back({double(15 + x * kSvgStep + (y % 2) * 10), double(20 + y * kSvgStep), 9.0,
                     mask.Palette()[c], c});
    }
  return out;
}

// Colours 1 and 2 each go into a first-level group; the others stay at the top level.
std::string SvgText(const std::vector<Circle>& circles) {
  std::ostringstream out;
  auto circle = [&](const Circle& c, const char* indent) {
    out << indent << "<circle cx=\"" << c.cx << "\" cy=\"" << c.cy << "\" r=\"" << c.r << "\" fill=\""
        << c.fill.ToHex() << "\"/>\n";
  };
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSvgSide << "\" height=\"" << kSvgSide
      << "\" viewBox=\"0 0 " << kSvgSide << " " << kSvgSide << "\">\n";
  // Both groups are written even when no circle has that colour, so the first two children of the
  // svg element are the groups for colours 1 and 2 in that order.
  for (int group = 1; group <= 2; ++group) {
    out << "  <g>\n";
    for (const auto& c : circles)
      if (c.colourIndex == group) circle(c, "    ");
    out << "  </g>\n";
  }
  for (const auto& c : circles)
    if (c.colourIndex > 2) circle(c, "  ");
  out << "</svg>\n";
  return out.str();
}

Image RenderCircles(const std::vector<Circle>& circles, int side) {
  Image img = Blank(side, side);
  // At side 132 the factor is 0.3, so a centre at 65 moves to 19.5. The extra 1.05 widens the
  // radius to 2.835, still under half the 6 pixel spacing, so beads stay apart. This draws from
  // the circle list, not the SVG text, so a change of shape in SvgText must be repeated here.
  const double k = double(side) / kSvgSide;
  for (const auto& c : circles) DrawBead(img, c.cx * k, c.cy * k, c.r * k * 1.05, c.fill);
  return img;
}

// Binary mode keeps "\n" as it is on every platform, so the output does not vary with the system.
// A failed open also leaves the stream in a failed state, so the one check after writing covers
// it.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f << text;
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

void WriteImage(const fs::path& path, const Image& img) {
  // WritePng only opens the file, so the folder has to exist before the call.
  fs::create_directories(path.parent_path());
  WritePng(path.string(), img.w, img.h, img.px);
}

// Removes what an earlier run wrote, so a renamed picture leaves nothing behind.
void ClearGenerated(const fs::path& dir) {
  // A missing folder is normal on a first run. Only the folder's own files with these three
  // extensions go; other files and the contents of subfolders stay.
  if (!fs::exists(dir)) return;
  for (const auto& e : fs::directory_iterator(dir)) {
    const auto ext = e.path().extension();
    if (ext == ".png" || ext == ".svg" || ext == ".asset") fs::remove(e.path());
  }
}

// main fills this by position, so the order of the fields matters.
struct Paths {
  fs::path cdn, shell, catalogue, pictures;
};

// The base is joined without a separator and must end in "/". The folder names have to match those
// Generate writes under the CDN root, and imageURL and mapType must follow the same svg flag that
// chooses between them there.
ordered_json Record(const Entry& e, const std::string& base) {
  const std::string id = e.MetaId();
  ordered_json j;
  j["metaId"] = id;
  j["iconURL"] = base + "icon/" + id + ".png";
  j["previewURL"] = base + "preview/" + id + ".png";
  j["imageURL"] = e.svg ? base + "svg/" + id + ".svg" : base + "img/" + id + ".png";
  j["type"] = e.type;
  j["mapType"] = e.svg ? "svg" : "image";
  j["category"] = e.categories;
  j["isBonus"] = e.isBonus;
  j["aspectRatio"] = e.aspectRatio;
  j["date"] = e.date;
  return j;
}

// Builds the whole document for one base address; Generate calls it once per base, so the copies
// differ only in their URLs. Daily entries go to CustomRes alone, in table order.
ordered_json Catalogue(const std::vector<Entry>& gallery, const std::vector<Entry>& daily, const std::string& base) {
  ordered_json root;
  root["category"] = kCategories;
  ordered_json res = ordered_json::object(), resB = ordered_json::object();
  for (const auto& name : kCategories) {
    ordered_json list = ordered_json::array();
    for (const auto& e : gallery)
      if (e.listName == name) list.push_back(Record(e, base));
    ordered_json reversed = ordered_json::array();
    for (auto r = list.rbegin(); r != list.rend(); ++r) reversed.push_back(*r);
    res[name] = list;
    resB[name] = reversed;  // group B sees each category newest first
  }
  root["Res"] = res;
  root["ResB"] = resB;
  ordered_json custom = ordered_json::array();
  for (const auto& e : daily) custom.push_back(Record(e, base));
  root["CustomRes"] = custom;
  return root;
}

// Every prop outside the default lists, interleaved by kind, at a rising number of
// finished pictures.
ordered_json UnlockLadder() {
  const std::vector<std::pair<const char*, int>> steps = {
      {"tweezer", 7}, {"box", 2},      {"flatiron", 1}, {"theme", 1},  {"tweezer", 8},  {"box", 3},
      {"flatiron", 2}, {"theme", 2},   {"tweezer", 10}, {"box", 4},    {"flatiron", 3}, {"box", 5},
      {"tweezer", 11}, {"theme", 3},   {"box", 6},      {"flatiron", 4}, {"tweezer", 12}, {"box", 7},
  };
  // Paired with steps by index, 18 of each. A new step needs a level here as well, or the loop
  // reads past the end. The first pair gives asset {"tweezer": 7} at needLevel 2.
  const int levels[] = {2, 4, 6, 9, 12, 15, 18, 22, 26, 30, 35, 40, 45, 50, 56, 62, 68, 75};
  ordered_json res = ordered_json::array();
  for (size_t i = 0; i < steps.size(); ++i) {
    ordered_json step;
    step["asset"] = ordered_json::object({{steps[i].first, steps[i].second}});
    step["needLevel"] = levels[i];
    res.push_back(step);
  }
  return ordered_json::object({{"Res", res}});
}

Image Sheet(const std::vector<Image>& tiles) {
  constexpr int cell = 96, cols = 9;
  // Rounds up so that a part-filled last row still gets space: 43 tiles give (43 + 8) / 9 = 5
  // rows.
  const int rows = int((tiles.size() + cols - 1) / cols);
  Image sheet = Blank(cols * cell, rows * cell);
  for (auto& p : sheet.px) p = Rgba{245, 245, 245, 255};
  for (size_t i = 0; i < tiles.size(); ++i) {
    const Image& t = tiles[i];
    const int ox = int(i % cols) * cell, oy = int(i / cols) * cell;
    // Scales the longer side to 88 pixels, leaving a 4 pixel margin all round. A 132 pixel tile
    // gets k = 0.667, so x = 87 samples source column 130.
    const double k = double(cell - 8) / std::max(t.w, t.h);
    for (int y = 0; y < cell - 8; ++y)
      for (int x = 0; x < cell - 8; ++x) {
        const int sx = int(x / k), sy = int(y / k);
        // On a tile that is not square the shorter side runs out first; the rest of the square
        // keeps the grey background.
        if (sx >= t.w || sy >= t.h) continue;
        const Rgba p = t.px[size_t(sy) * t.w + sx];
        if (p.a != 0) sheet.At(ox + 4 + x, oy + 4 + y) = p;
      }
  }
  return sheet;
}

// Clears the old images, draws every entry, then writes the JSON and the contact sheet. A bad
// motif throws partway, after the old images are gone but before any JSON is replaced.
void Generate(const Paths& out, const std::string& builtinBase, const std::string& cdnBase) {
  const auto gallery = GalleryEntries();
  const auto daily = DailyEntries();
  for (const char* sub : {"img", "preview", "icon", "svg"}) ClearGenerated(out.cdn / sub);
  for (const char* sub : {"AssetIcon", "Preview", "DisplayModel", "SVG"}) ClearGenerated(out.shell / sub);

  std::vector<Entry> all = gallery;
  all.insert(all.end(), daily.begin(), daily.end());
  std::vector<Image> sheetTiles;
  for (const auto& e : all) {
    const auto it = Motifs().find(e.motif);
    if (it == Motifs().end()) throw std::runtime_error("no motif " + e.motif);
    const Canvas canvas = it->second();
    const std::string id = e.MetaId();
    // Palette slot 0 is the empty cell and does not count, so a palette of 4 to 11 slots passes.
    const int colours = int(canvas.Palette().size()) - 1;
    if (colours < 3 || colours > 10) throw std::runtime_error(id + ": palette must have 3 to 10 colours");
    const int side = std::max(canvas.Width(), canvas.Height());
    // Brings the longer side near 128 pixels in whole steps, but never below 3 pixels per cell:
    // side 16 gives 8, side 21 gives 6, and side 64 would give 2 and is raised to 3.
    const int scale = std::max(3, 128 / side);
    Image preview, icon;
    if (e.svg) {
      const auto circles = CirclesOf(canvas);
      const std::string svg = SvgText(circles);
      WriteText(out.cdn / "svg" / (id + ".svg"), svg);
      WriteText(out.shell / "SVG" / (id + ".asset"), svg);
      // Vector pictures have no separate bead rendering; one image serves as both preview and
      // icon.
      preview = RenderCircles(circles, 132);
      icon = preview;
      std::cout << id << ": svg, " << circles.size() << " circles\n";
    } else {
      // These limits apply to pixel pictures only: 16 to 64 cells each way, and at most 21 for
      // daily ones.
      if (canvas.Width() < 16 || canvas.Height() < 16 || side > 64) throw std::runtime_error(id + ": bad size");
      if (e.listName.empty() && side > 21) throw std::runtime_error(id + ": daily pictures fit one group");
      // The picture itself is stored at one pixel per cell, so its PNG size is the grid size. The
      // same image goes to the shell's AssetIcon folder, while the beaded icon goes to
      // DisplayModel.
      const Image cells = RenderFlat(canvas, 1);
      WriteImage(out.cdn / "img" / (id + ".png"), cells);
      WriteImage(out.shell / "AssetIcon" / (id + ".png"), cells);
      preview = RenderFlat(canvas, scale);
      icon = RenderBeads(canvas, scale);
      std::cout << id << ": " << canvas.Width() << "x" << canvas.Height() << ", " << colours << " colours, "
                << canvas.OpaqueCount() << " beads\n";
    }
    WriteImage(out.cdn / "preview" / (id + ".png"), preview);
    WriteImage(out.shell / "Preview" / (id + ".png"), preview);
    WriteImage(out.cdn / "icon" / (id + ".png"), icon);
    WriteImage(out.shell / "DisplayModel" / (id + ".png"), icon);
    sheetTiles.push_back(icon);
  }

  // The CDN gets the same catalogue text under two file names. The ladder holds no URLs, so one
  // text serves both the CDN and the built-in copy.
  const std::string cdnCatalogue = Catalogue(gallery, daily, cdnBase).dump(2) + "\n";
  const std::string ladder = UnlockLadder().dump(2) + "\n";
  WriteText(out.cdn / "GameAssets_V4.json", cdnCatalogue);
  WriteText(out.cdn / "GameAssets1_V4.json", cdnCatalogue);
  WriteText(out.cdn / "UnlockAssetInfo_V1.json", ladder);
  WriteText(out.catalogue / "GameAssets1_V4.json", Catalogue(gallery, daily, builtinBase).dump(2) + "\n");
  WriteText(out.catalogue / "UnlockAssetInfo_V1.json", ladder);
  WriteImage(out.pictures / "contact-sheet.png", Sheet(sheetTiles));
}

bool ValidBase(const std::string& base) {
  // The closing slash matters because Record appends "icon/" and the like directly. The length
  // test comes first so that the subtraction below cannot wrap around on a short string.
  const std::string tail = "/resources/Pixolet/";
  return base.rfind("http://", 0) == 0 && base.size() > tail.size() &&
         base.compare(base.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root = PIXOLET_SOURCE_DIR;
  // The built-in copy points at a host that never resolves: offline, every image it
  // names is served from the bundles, and nothing leaks to a real address.
  std::string builtinBase = "http://cdn.pixolet.invalid/resources/Pixolet/";
  // The CDN copy points at the local CDN on its default port (tools/cdn).
  std::string cdnBase = "http://127.0.0.1:8765/resources/Pixolet/";
  // Reads options in pairs and stops before a lone last argument, which the parity check below
  // then rejects.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--root") root = value;
    else if (key == "--builtin-base") builtinBase = value;
    else if (key == "--cdn-base") cdnBase = value;
    else {
      std::cerr << "unknown option " << key << "\n";
      return 2;
    }
  }
  // argc counts the program name, so complete pairs make it odd. "picgen --root" has argc 2 and
  // ends here.
  if (argc % 2 == 0) {
    std::cerr << "usage: picgen [--root DIR] [--builtin-base URL] [--cdn-base URL]\n";
    return 2;
  }
  // Checked before Generate runs, so a mistyped base deletes nothing.
  if (!ValidBase(builtinBase) || !ValidBase(cdnBase)) {
    std::cerr << "a base must be an http:// address ending in /resources/Pixolet/\n";
    return 2;
  }
  const fs::path content = root / "content";
  const Paths out{content / "cdn", content / "mainshell" / "Main" / "Texture",
                  content / "catalogue", content / "pictures"};
  // Exit code 1 means generation failed; 2 is kept for a bad command line.
  try {
    Generate(out, builtinBase, cdnBase);
  } catch (const std::exception& e) {
    std::cerr << "picgen: " << e.what() << "\n";
    return 1;
  }
  std::cout << "written under " << content << "\n";
  return 0;
}
