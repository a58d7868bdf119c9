// Checks the committed built-in catalogue against the files it names, so a picture
// that cannot be played (missing file, bad size, empty vector document) never ships.

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;  // key order is part of the format

namespace {

const fs::path kContent = fs::path(PIXOLET_SOURCE_DIR) / "content";
const fs::path kCdn = kContent / "cdn";  // served under the content base path
const fs::path kTextures = kContent / "mainshell" / "Main" / "Texture";
// Splits an address into the base, which may differ between copies, and the part below it, which
// may not. CdnFileOf and the rebase step both cut here. The closing slash belongs to the tail, so
// what follows is a relative path; a leading slash there would make the path join drop kCdn.
const std::string kBaseTail = "/resources/Pixolet/";

// Binary mode keeps PNG bytes unchanged for the byte-for-byte comparisons. A file that cannot be
// opened reads as an empty string, so two missing files would compare equal; the picture tests
// therefore also check existence or decode the file.
std::string ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream out;
  out << f.rdbuf();
  return out.str();
}

// Parsing runs with exceptions off: malformed text gives a discarded value, for which is_object()
// is false. Assert that before calling at() on the result.
json ReadJson(const fs::path& path) {
  const std::string text = ReadFile(path);
  EXPECT_FALSE(text.empty()) << path;
  return json::parse(text, nullptr, false);
}

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  // Rows are packed without padding, four bytes a pixel with alpha last. At width 10, pixel (4, 2)
  // has its alpha at (2 * 10 + 4) * 4 + 3 = 99. The caller keeps x and y in range.
  uint8_t Alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};

// Reads the header first, then the pixels. A missing file, a bad header and broken pixel data all
// come back as nullopt.
std::optional<Bitmap> DecodePng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return std::nullopt;
  // Set after the header read and before PNG_IMAGE_SIZE, which depends on it. libpng then converts
  // palette or grey files too, so Alpha() can count on four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  Bitmap out;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

// The CDN file an address names: everything after the content base's path.
std::optional<fs::path> CdnFileOf(const std::string& url) {
  const auto at = url.find(kBaseTail);
  // rfind from position 0 is a starts-with test. An address with another scheme, or without the
  // tail, gives nullopt and fails the caller's assertion.
  if (url.rfind("http://", 0) != 0 || at == std::string::npos) return std::nullopt;
  return kCdn / url.substr(at + kBaseTail.size());
}

// Without a slash, npos + 1 wraps to 0 and the whole string is returned.
std::string FileNameOf(const std::string& url) { return url.substr(url.find_last_of('/') + 1); }

struct Picture {
  json record;
  // True for CustomRes entries, which must be bitmaps and small enough for one group.
  bool daily = false;
};

// Flattens the gallery lists and then the daily list, copying each record. ResB is left out, as
// its ids are compared with those of Res separately.
std::vector<Picture> PicturesOf(const json& root) {
  std::vector<Picture> out;
  for (const auto& [name, list] : root.at("Res").items())
    for (const auto& p : list) out.push_back({p, false});
  for (const auto& p : root.at("CustomRes")) out.push_back({p, true});
  return out;
}

class CatalogueContent : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    root = ReadJson(kContent / GetParam());
    // A fatal failure in SetUp skips the test body, so the tests can use at() on an object.
    ASSERT_TRUE(root.is_object()) << GetParam() << " does not parse";
  }
  json root;
};

TEST_P(CatalogueContent, HasEnoughPicturesInDeclaredCategories) {
  ASSERT_TRUE(root.at("category").is_array());
  std::vector<std::string> names = root.at("category");
  std::vector<std::string> listNames;
  size_t gallery = 0;
  for (const auto& [name, list] : root.at("Res").items()) {
    listNames.push_back(name);
    gallery += list.size();
  }
  // The ordered JSON type keeps Res in file order, so this compares sequence as well as names.
  EXPECT_EQ(names, listNames) << "category order and Res lists disagree";
  EXPECT_GE(gallery, 24u);
  EXPECT_FALSE(root.at("CustomRes").empty());

  // A/B group B sees the same pictures.
  std::multiset<std::string> a, b;
  // Multisets ignore order and category but keep repeats: an id listed twice in one group and once
  // in the other fails.
  for (const auto& [name, list] : root.at("Res").items())
    for (const auto& p : list) a.insert(p.at("metaId").get<std::string>());
  for (const auto& [name, list] : root.at("ResB").items())
    for (const auto& p : list) b.insert(p.at("metaId").get<std::string>());
  EXPECT_EQ(a, b);
}

TEST_P(CatalogueContent, RecordsAreWellFormed) {
  const std::vector<std::string> keys = {"metaId", "iconURL", "previewURL", "imageURL", "type",
                                         "mapType", "category", "isBonus", "aspectRatio", "date"};
  const std::vector<std::string> categories = root.at("category");
  // Checks shape and ranges only; a 31st passes in any month.
  const std::regex date("(20[0-9]{2})(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])");
  // Shared by gallery and daily pictures, so an id may appear only once across both.
  std::set<std::string> ids;
  for (const auto& pic : PicturesOf(root)) {
    const json& p = pic.record;
    const std::string id = p.value("metaId", "");
    std::vector<std::string> present;
    for (const auto& [key, value] : p.items()) present.push_back(key);
    EXPECT_EQ(present, keys) << id;
    EXPECT_TRUE(ids.insert(id).second) << "duplicate metaId " << id;
    EXPECT_TRUE(std::regex_match(p.at("date").get<std::string>(), date)) << id;
    const std::string mapType = p.at("mapType");
    EXPECT_TRUE(mapType == "image" || mapType == "svg") << id;
    EXPECT_TRUE(p.at("isBonus").is_boolean()) << id;
    EXPECT_TRUE(p.at("aspectRatio").is_number()) << id;
    if (pic.daily) {
      EXPECT_EQ(mapType, "image") << id << ": daily play needs a bitmap";
      continue;
    }
    // Names are split at commas without trimming, so a space after a comma becomes part of the
    // name and fails the lookup.
    std::stringstream names(p.at("category").get<std::string>());
    for (std::string name; std::getline(names, name, ',');)
      EXPECT_NE(std::find(categories.begin(), categories.end(), name), categories.end()) << id << ": " << name;
  }
}

TEST_P(CatalogueContent, EveryReferencedFileExistsAndPlays) {
  int vectors = 0;
  for (const auto& pic : PicturesOf(root)) {
    const json& p = pic.record;
    const std::string id = p.at("metaId");
    for (const char* key : {"iconURL", "previewURL", "imageURL"}) {
      const auto file = CdnFileOf(p.at(key));
      ASSERT_TRUE(file) << id << " " << key << " is not under the content base";
      EXPECT_TRUE(fs::is_regular_file(*file)) << *file;
    }
    // The bundled preview and icon carry the same file names as their addresses.
    const auto preview = kTextures / "Preview" / FileNameOf(p.at("previewURL"));
    const auto icon = kTextures / "DisplayModel" / FileNameOf(p.at("iconURL"));
    EXPECT_TRUE(DecodePng(preview)) << preview;
    EXPECT_TRUE(DecodePng(icon)) << icon;

    if (p.at("mapType") == "svg") {
      ++vectors;
      const auto asset = kTextures / "SVG" / (id + ".asset");
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_file(asset.string().c_str())) << asset;
      const auto svg = doc.child("svg");
      EXPECT_FALSE(std::string(svg.attribute("viewBox").value()).empty()) << id;
      // One loose circle beside a group of three gives circles 4 and grouped 3. Only grouped
      // circles must have a fill, and at least one is required.
      int circles = 0, grouped = 0;
      for (const auto& element : svg.children()) {
        if (std::string(element.name()) == "circle") {
          ++circles;
          continue;
        }
        ASSERT_EQ(std::string(element.name()), "g") << id;
        for (const auto& child : element.children()) {
          ASSERT_EQ(std::string(child.name()), "circle") << id << ": a group holds circles only";
          EXPECT_FALSE(std::string(child.attribute("fill").value()).empty()) << id;
          ++circles;
          ++grouped;
        }
      }
      EXPECT_GT(circles, 0) << id;
      EXPECT_GT(grouped, 0) << id;
      continue;
    }

    // The assertion in the key loop has already shown that this optional holds a path.
    const auto cdnFile = *CdnFileOf(p.at("imageURL"));
    const auto bundled = kTextures / "AssetIcon" / FileNameOf(p.at("imageURL"));
    EXPECT_EQ(ReadFile(cdnFile), ReadFile(bundled)) << id << ": bundled copy differs from the CDN's";
    const auto bitmap = DecodePng(bundled);
    ASSERT_TRUE(bitmap) << bundled;
    EXPECT_GE(bitmap->width, 16) << id;
    EXPECT_GE(bitmap->height, 16) << id;
    EXPECT_LE(bitmap->width, 64) << id;
    EXPECT_LE(bitmap->height, 64) << id;
    // With the lower bound above, a daily side is 16 to 21 cells.
    if (pic.daily) {
      EXPECT_LE(bitmap->width, 21) << id << ": a daily picture fits one group";
      EXPECT_LE(bitmap->height, 21) << id;
    }
  }
  EXPECT_GE(vectors, 3);
}

INSTANTIATE_TEST_SUITE_P(Copies, CatalogueContent,
                         ::testing::Values("catalogue/GameAssets1_V4.json", "cdn/GameAssets_V4.json", "cdn/GameAssets1_V4.json"));

TEST(CatalogueContentCopies, BuiltInAndCdnDifferOnlyInAddressBase) {
  const json builtIn = ReadJson(kContent / "catalogue" / "GameAssets1_V4.json");
  const json cdn = ReadJson(kCdn / "GameAssets_V4.json");
  // Takes its document by value, so the parsed originals stay whole. Each address is cut to start
  // at the tail; everything else must match exactly.
  auto rebase = [](json doc) {
    for (auto* list : {&doc["Res"], &doc["ResB"]})
      for (auto& [name, pics] : list->items())
        for (auto& p : pics)
          for (const char* key : {"iconURL", "previewURL", "imageURL"}) {
            std::string url = p[key];
            p[key] = url.substr(url.find(kBaseTail));
          }
    for (auto& p : doc["CustomRes"])
      for (const char* key : {"iconURL", "previewURL", "imageURL"}) {
        std::string url = p[key];
        p[key] = url.substr(url.find(kBaseTail));
      }
    return doc;
  };
  EXPECT_EQ(rebase(builtIn), rebase(cdn));
}

// The guided daily picture is addressed by a fixed path; its guide cells (row 1 from
// the bottom, columns 4 to 8) must be beads.
TEST(CatalogueContentCopies, GuidePictureHasItsGuideCells) {
  const auto bitmap = DecodePng(kCdn / "img" / "bee0316.png");
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(ReadFile(kCdn / "img" / "bee0316.png"), ReadFile(kTextures / "AssetIcon" / "bee0316.png"));
  EXPECT_LE(bitmap->width, 21);
  EXPECT_LE(bitmap->height, 21);
  // Rows are stored top first, so row 1 from the bottom, counting from 0, is height - 2: row 19 of
  // 21. Any nonzero alpha counts as a bead.
  for (int x = 4; x <= 8; ++x) EXPECT_NE(bitmap->Alpha(x, bitmap->height - 2), 0) << "guide cell " << x;
}

TEST(CatalogueContentCopies, UnlockLadderClimbs) {
  for (const fs::path& path : {kContent / "catalogue" / "UnlockAssetInfo_V1.json", kCdn / "UnlockAssetInfo_V1.json"}) {
    const json root = ReadJson(path);
    ASSERT_TRUE(root.is_object()) << path;
    ASSERT_FALSE(root.at("Res").empty()) << path;
    int last = 0;
    for (const auto& step : root.at("Res")) {
      // Must hold before begin() is read below: the single key is the kind, its value the integer.
      ASSERT_EQ(step.at("asset").size(), 1u) << step;
      const std::string kind = step.at("asset").begin().key();
      EXPECT_TRUE(kind == "tweezer" || kind == "flatiron" || kind == "theme" || kind == "box") << kind;
      EXPECT_TRUE(step.at("asset").begin().value().is_number_integer()) << step;
      // Strictly rising from 0, so the first step needs at least 1, and levels 3, 5, 5 fail at the
      // third.
      EXPECT_GT(step.at("needLevel").get<int>(), last) << "needLevel must rise";
      last = step.at("needLevel");
    }
  }
}

}  // namespace
