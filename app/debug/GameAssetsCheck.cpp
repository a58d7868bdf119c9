/*
 * Fetches a list of pictures from a configurable server, keeps local copies of them up to date and
 * lets the user page through the pictures and, within each, through groups whose small regions are
 * drawn as an overlay. OnLand runs Land, which downloads the list and passes it to LocalUpdate;
 * OnOfflineLand goes to LocalUpdate directly with the stored list. LocalUpdate loads the pictures
 * one after another through LoadPicture and then shows the first. The flag isLanding keeps the two
 * entries from overlapping, and Images and ImagePixels share one index, PicIndex.
 */
#include "app/debug/GameAssetsCheck.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/config/Env.h"
#include "core/settings/LocalSetting.h"
#include "core/util/Digest.h"
#include "core/util/FileUtil.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {

namespace fs = std::filesystem;

constexpr float kHolderSide = 1000.0f;

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("GameAssetsCheck");
  return log;
}

}  // namespace

bool GameAssetsCheck::IsHost(const std::string& text) {
  if (text.empty() || text.size() > 253) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}

bool GameAssetsCheck::IsPort(const std::string& text) {
  // The length and digit tests come before std::stoi, which therefore can neither throw nor
  // overflow. "65536" gets through them and fails the range test.
  if (text.empty() || text.size() > 5) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const int value = std::stoi(text);
  return value >= 1 && value <= 65535;
}

namespace {

// The file keeps its top row first; the tool works with row 0 at the bottom,
// as textures and the group grid do.
eng::RgbaImage BottomUp(const eng::RgbaImage& image) {
  eng::RgbaImage out = image;
  const size_t row = static_cast<size_t>(image.width) * 4;
  // In an image 3 rows high, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                out.rgba.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y) * row));
  }
  return out;
}

std::shared_ptr<eng::Texture> TextureOf(const eng::RgbaImage& bottomUp) {
  auto t = eng::Texture::Create(bottomUp.width, bottomUp.height);
  t->SetPixels(bottomUp.rgba.data(), bottomUp.rgba.size());
  // Point filtering keeps the single pixels sharp when the picture is enlarged, and clamping keeps
  // opposite edges from blending.
  t->SetFilter(eng::FilterMode::Point);
  t->SetWrap(eng::WrapMode::Clamp);
  return t;
}

bool Decode(const std::string& bytes, eng::RgbaImage& out, std::string* why) {
  return eng::PngCodec::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, why);
}

}  // namespace

std::string GameAssetsCheck::LocalFolder() { return Env::StorePath() + "Pictures/"; }

std::string GameAssetsCheck::LocalFile(const std::string& name) {
  // The name becomes part of a path that is read, written and deleted, so a name that fails the
  // check throws instead of yielding a path.
  if (!PictureCheck::IsSafeName(name)) throw std::invalid_argument("not a picture name");
  return LocalFolder() + name + ".png";
}

void GameAssetsCheck::OnStart() {
  ShowPanel(LoadingGroup, false);
  ShowPanel(MainGroup, false);
  ShowPanel(LandGroup, true);
  SetLand("");
  SetLoading("");
  if (connectAtStart) OnLand();
}

std::string GameAssetsCheck::ServerBase() const { return "http://" + Default_IP + ":" + port; }

// A hidden panel stays in place with alpha 0; it must also stop blocking hits, or it would swallow
// taps meant for the panel that is shown. An unset panel is skipped.
void GameAssetsCheck::ShowPanel(eng::Ref<eng::CanvasGroup>& panel, bool on) {
  if (eng::CanvasGroup* g = panel.Get()) {
    g->SetAlpha(on ? 1.0f : 0.0f);
    g->SetBlocksHits(on);
    g->SetInteractable(on);
  }
}

void GameAssetsCheck::SetLand(const std::string& text) {
  if (eng::UiText* t = LandText.Get()) t->SetText(text);
}

void GameAssetsCheck::SetLoading(const std::string& text) {
  if (eng::UiText* t = LoadingText.Get()) t->SetText(text);
}

bool GameAssetsCheck::MainShown() const {
  const eng::CanvasGroup* g = MainGroup.Get();
  return g && g->Alpha() > 0.0f;
}

void GameAssetsCheck::OnChangeIp(const std::string& ip) {
  // Rejected and empty text leave the last accepted address in use.
  if (ip.empty()) return;  // half typed
  if (!IsHost(ip)) {
    Log()->error("'{}' is no server address; the tool keeps {}", ip.substr(0, 64), Default_IP);
    return;
  }
  Default_IP = ip;
}

void GameAssetsCheck::OnLand() {
  if (isLanding) return;
  if (!IsPort(port)) {
    Log()->error("'{}' is no port", port.substr(0, 16));
    SetLand("网络错误，请重试");
    return;
  }
  // The flag goes up before the step starts, so a second call is ignored from the first moment.
  isLanding = true;
  StartStep(Land());
}

void GameAssetsCheck::OnOfflineLand() {
  if (isLanding) return;
  const auto stored = LocalSetting::Has(PictureCheck::kStoredListKey)
                          ? PictureCheck::ParseList(LocalSetting::GetString(PictureCheck::kStoredListKey))
                          : std::nullopt;
  if (!stored) {
    SetLand("没有本地文件,请更新");
    Log()->info("没有本地文件,请更新");
    return;
  }
  SetLand("正在加载本地文件");
  Log()->info("正在加载本地文件");
  isLanding = true;
  // All flags are false, so files on disk are used as they are; LoadPicture still asks the server
  // for a file that is missing.
  StartStep(LocalUpdate(*stored, std::vector<bool>(stored->size(), false)));
}

// Every early exit has to clear isLanding, otherwise neither OnLand nor OnOfflineLand would start
// again. On success LocalUpdate clears it at its end.
eng::Step GameAssetsCheck::Land() {
  auto request = eng::WebRequest::Get(ServerBase() + "/data.json", kRequestSeconds, eng::DownloadCaps::kDocument);
  co_await eng::WaitFor(request);
  // Tested before the general error so that the label can show the status code, such as 404.
  if (request->IsHttpError()) {
    SetLand("网络错误，请重试" + std::to_string(request->ResponseCode()));
    Log()->error("{}   {}", request->ResponseCode(), request->Error());
    isLanding = false;
    co_return;
  }
  if (request->HasError()) {
    SetLand("网络错误，请重试");
    Log()->error("网络错误，请重试 {}", request->Error());
    isLanding = false;
    co_return;
  }
  const auto reply = PictureCheck::ParseList(request->Text());
  if (!reply) {
    SetLand(PictureCheck::kBadList);
    Log()->error("{}", PictureCheck::kBadList);
    isLanding = false;
    co_return;
  }
  std::optional<std::vector<PictureList::PicInfo>> stored;
  // A damaged list leaves stored empty, the same state as when no list has been saved.
  if (LocalSetting::Has(PictureCheck::kStoredListKey)) {
    stored = PictureCheck::ParseList(LocalSetting::GetString(PictureCheck::kStoredListKey));
    if (!stored) Log()->warn("the stored picture list is damaged; every picture is fetched again");
  }
  const std::vector<bool> need = PictureCheck::NeedUpdate(stored, *reply);
  if (std::none_of(need.begin(), need.end(), [](bool b) { return b; })) {
    SetLand("数据已为最新");
  } else {
    SetLand("准备更新本地数据");
  }
  // The reply is stored as received, after it has parsed, so the offline path reads the same text
  // through the same parser.
  LocalSetting::SetString(PictureCheck::kStoredListKey, request->Text());
  LocalSetting::Save();
  co_await LocalUpdate(*reply, need);
}

// Both vectors are taken by value because the step goes on after its caller has returned:
// OnOfflineLand passes data from its own locals, which are gone by the time the first wait ends.
eng::Step GameAssetsCheck::LocalUpdate(std::vector<PictureList::PicInfo> list, std::vector<bool> needUpdate) {
  co_await eng::WaitSeconds(kBeforeUpdateSeconds);
  ShowPanel(LandGroup, false);
  ShowPanel(LoadingGroup, true);
  std::error_code ec;
  if (!fs::is_directory(LocalFolder(), ec)) {
    SetLoading("正在创建本地文件夹");
    Log()->info("正在创建本地文件夹");
    FileUtil::CreateFolder(LocalFolder());
  }
  Images.clear();
  ImagePixels.clear();
  // Starting at -1 lets the OnNextPicture call below land on picture 0.
  PicIndex = -1;
  // A picture that fails is left out and the loop goes on, so PicIndex counts loaded pictures and
  // can differ from the position in the list.
  for (size_t i = 0; i < list.size(); ++i) co_await LoadPicture(list[i], i < needUpdate.size() && needUpdate[i]);
  ShowPanel(LoadingGroup, false);
  OnNextPicture();
  ShowPanel(MainGroup, true);
  isLanding = false;
}

eng::Step GameAssetsCheck::LoadPicture(PictureList::PicInfo info, bool update) {
  // The list was checked: every name is a plain file name.
  const std::string path = LocalFile(info.name);
  std::error_code ec;
  const bool exists = fs::is_regular_file(path, ec);
  // The outdated file goes before the download. If the download then fails, no file is left, and
  // the next run fetches it again even when its flag is false.
  if (exists && update) FileUtil::DeleteFile(path);
  auto report = [this](const std::string& text, bool failed) {
    SetLoading(text);
    if (failed) {
      Log()->error("{}", text);
    } else {
      Log()->info("{}", text);
    }
  };
  eng::RgbaImage image;
  std::string why;
  if (exists && !update) {
    std::string bytes;
    if (!eng::ReadBoundedFile(path, eng::FileCaps::kPicture, bytes, &why)) {
      report("加载本地失败" + why, true);
      co_return;
    }
    if (!Decode(bytes, image, &why)) {
      // A file that cannot be decoded is removed so that the next run fetches it again; one that
      // merely could not be read, above, is kept.
      FileUtil::DeleteFile(path);
      report("写入错误，请重新更新", true);
      co_return;
    }
    AddPicture(BottomUp(image));
    report("本地加载完成", false);
    co_return;
  }
  auto request =
      eng::WebRequest::Get(ServerBase() + "/Picture/" + info.name + ".png", kRequestSeconds, eng::DownloadCaps::kImage);
  co_await eng::WaitFor(request);
  if (request->HasError()) {
    report("更新失败" + request->Error(), true);
    co_return;
  }
  // The checksum covers the bytes as received and is compared as text, so letter case counts. A
  // mismatch ends here, before anything is decoded or written.
  if (Digest::Md5Hex(request->Text()) != info.md5) {
    report("更新失败md5 mismatch", true);
    co_return;
  }
  if (!Decode(request->Text(), image, &why)) {
    report("写入错误", true);
    co_return;
  }
  // The file keeps the downloaded PNG bytes, not the flipped pixels, so a later local load decodes
  // and flips it in the same way.
  const std::vector<uint8_t> bytes(request->Bytes().begin(), request->Bytes().end());
  AddPicture(BottomUp(image));
  // The picture has already been added, so a failed write still leaves it viewable in this run.
  if (!FileUtil::CoverFileBytes(path, bytes)) {
    report("写入错误", true);
    co_return;
  }
  report("更新完成", false);
}

void GameAssetsCheck::AddPicture(eng::RgbaImage pixels) {
  // The texture has to be made before the pixels are moved away. Both lists grow together, which
  // lets one index serve for both.
  Images.push_back(TextureOf(pixels));
  ImagePixels.push_back(std::move(pixels));
}

void GameAssetsCheck::OnNextPicture() {
  // The index may step out of range here; ShowPicture brings it back. The other paging methods
  // rely on the same correction.
  ++PicIndex;
  ShowPicture();
}

void GameAssetsCheck::OnPreviewPicture() {
  --PicIndex;
  ShowPicture();
}

void GameAssetsCheck::OnNextGroup() {
  ++GroupIndex;
  ShowGroup();
}

void GameAssetsCheck::OnPreviewGroup() {
  --GroupIndex;
  ShowGroup();
}

void GameAssetsCheck::OnResetPos() {
  if (eng::UiRect* r = ImageRoot.Get()) r->SetAnchoredPosition({0, 0});
}

void GameAssetsCheck::OnResetScale() {
  if (eng::UiRect* r = ImageRoot.Get()) r->Object().GetTransform().SetLocalScale({1, 1, 1});
}

void GameAssetsCheck::OnChangeAlpha(float a) {
  if (eng::RawImage* overlay = NewImage.Get()) {
    glm::vec4 c = overlay->Color();
    // Only the alpha changes and the overlay keeps its colour; a value of 1.5 is taken as 1.
    c.a = std::clamp(a, 0.0f, 1.0f);
    overlay->SetColor(c);
  }
}

bool GameAssetsCheck::UpdateJson(std::string* error) { return PictureList::UpdateJson(PicturePath, error); }

void GameAssetsCheck::ShowPicture() {
  const int count = static_cast<int>(Images.size());
  if (PicIndex >= count || PicIndex < 0) {
    // Paging past an end keeps the current view: with 5 pictures, 5 goes back to 4 and -1 to 0.
    // With no pictures the index rests at -1.
    PicIndex = std::clamp(PicIndex, count > 0 ? 0 : -1, count - 1);
    return;
  }
  OnResetPos();
  OnResetScale();
  const eng::RgbaImage& pixels = ImagePixels[static_cast<size_t>(PicIndex)];
  if (eng::RawImage* raw = RawImage.Get()) raw->SetTexture(Images[static_cast<size_t>(PicIndex)]);
  if (eng::UiRect* holder = ImageRoot.Get()) {
    // The longer side fills the holder's square.
    const float w = static_cast<float>(pixels.width), h = static_cast<float>(pixels.height);
    // A 2000 by 1000 picture gets 1000 by 500, and a 500 by 1000 picture gets 500 by 1000.
    holder->SetSizeDelta(w >= h ? glm::vec2(kHolderSide, kHolderSide * h / w) : glm::vec2(kHolderSide * w / h, kHolderSide));
  }
  groups = PictureCheck::BuildGroups(pixels);
  // A picture without groups shows no overlay.
  texture.reset();
  shownRegions_ = -1;
  if (eng::RawImage* overlay = NewImage.Get()) overlay->SetTexture(nullptr);
  // Each new picture starts at its first group. If it has none, ShowGroup sets the index to -1.
  GroupIndex = 0;
  ShowGroup();
  ShowInfo();
}

void GameAssetsCheck::ShowGroup() {
  const int count = static_cast<int>(groups.size());
  if (GroupIndex >= count || GroupIndex < 0) {
    // As with pictures, an index past an end is pulled back and the overlay stays as it is; only
    // the counter text is written again.
    GroupIndex = std::clamp(GroupIndex, count > 0 ? 0 : -1, count - 1);
    ShowInfo();
    return;
  }
  int regions = 0, firstPixels = 0;
  const eng::RgbaImage overlay = PictureCheck::SmallRegionOverlay(ImagePixels[static_cast<size_t>(PicIndex)],
                                                                  groups[static_cast<size_t>(GroupIndex)], &regions,
                                                                  &firstPixels);
  texture = TextureOf(overlay);
  shownRegions_ = regions;
  if (eng::RawImage* image = NewImage.Get()) image->SetTexture(texture);
  Log()->info("group {}: {} regions, the first of {} pixels", GroupIndex, regions, firstPixels);
  ShowInfo();
}

void GameAssetsCheck::ShowInfo() {
  eng::UiText* info = InfoText.Get();
  if (!info) return;
  const int pictures = static_cast<int>(Images.size()), count = static_cast<int>(groups.size());
  // Indexes are shown counting from 1, so the -1 of an empty list reads as 0/0.
  info->SetText("图片 " + std::to_string(PicIndex + 1) + "/" + std::to_string(pictures) + "   组 " +
                std::to_string(GroupIndex + 1) + "/" + std::to_string(count));
}
