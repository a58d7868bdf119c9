/*
 * Starts the player and catalogue data at launch and can print the day's catalogue as text. Begin
 * writes the launch records before InitDataManager, then starts the PrintWhenReady coroutine if
 * the print option is set. That coroutine waits for the downloads and the main pack, because the
 * picture sizes are read from bundled copies, then prints the lines and asks the runtime to quit.
 * begun_ keeps Begin to a single run until Reset.
 */
#include "app/startup/CatalogueStartup.h"

#include <cstdio>

#include "app/startup/MainPackStartup.h"
#include "core/resources/ResourcesManager.h"
#include "core/settings/LocalSetting.h"
#include "core/util/CivilDays.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/VectorPicture.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "gameplay/data/DataManager.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("CatalogueStartup");
  return log;
}

// The value of attribute name on the document's <svg> element, or "".
std::string SvgAttribute(const std::string& svg, const std::string& name) {
  const size_t open = svg.find("<svg");
  if (open == std::string::npos) return "";
  const size_t close = svg.find('>', open);
  // Searches the opening tag only, so the width of a shape inside the picture is not taken for the
  // picture's own. If the tag has no ">", the rest of the text is searched.
  const std::string head = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
  // The leading space keeps "width" from matching the end of a longer name such as "stroke-width".
  const size_t at = head.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  // Skips the space, the name, the equals sign and the opening quote: for "width" that is 5 + 3 =
  // 8 characters.
  const size_t start = at + name.size() + 3;
  const size_t end = head.find('"', start);
  return end == std::string::npos ? "" : head.substr(start, end - start);
}

// Cells of a bitmap, the viewport of a vector picture; "?" when its bundled copy is missing.
std::string SizeOf(const GameAssetInfo& info) {
  if (info.MapType() == MapType::svg) {
    auto object = ResourcesManager::Load("Main/Texture/SVG/" + info.metaId + ".asset");
    std::string svg;
    if (object) {
      // The asset may hold the picture as either type. If it is neither, svg stays empty and the
      // size comes out as "?".
      if (auto v = object->As<eng::VectorPicture>()) svg = v->svg;
      if (auto t = object->As<eng::TextAsset>()) svg = t->text;
    }
    const std::string w = SvgAttribute(svg, "width"), h = SvgAttribute(svg, "height");
    // The attribute texts are joined as written: "300" and "200" give "300x200", and a unit such
    // as "px" would stay in.
    return w.empty() || h.empty() ? "?" : w + "x" + h;
  }
  // Keeps what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole text is
  // the file name.
  const std::string file = info.imageURL.substr(info.imageURL.find_last_of('/') + 1);
  auto texture = ResourcesManager::Load<eng::Texture>("Main/Texture/AssetIcon/" + file);
  return texture ? std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) : "?";
}

}  // namespace

void CatalogueStartup::DefineOptions() {
  eng::LaunchOptions::Get().Define(kPrintOption, "", "print the day's catalogue (metaId, category, kind, size) and exit");
}

void CatalogueStartup::WriteLaunchRecords() {
  const int64_t now = LocalWallSeconds();
  // An empty string counts as not written yet; once a time is stored, later launches leave it
  // alone.
  if (LocalSetting::GetString(DataManager::kFistLaunchTime).empty())
    LocalSetting::SetString(DataManager::kFistLaunchTime, std::to_string(now));
  LocalSetting::SetFloat(DataManager::kLastLaunchTime, static_cast<float>(now));
}

void CatalogueStartup::Begin() {
  if (begun_) return;
  begun_ = true;
  WriteLaunchRecords();
  auto& data = DataManager::Instance();
  data.InitDataManager();
  if (eng::LaunchOptions::Get().Has(kPrintOption)) data.StartStep(PrintWhenReady());
}

std::string CatalogueStartup::CatalogueLines() {
  std::string out;
  for (const auto& info : DataManager::Instance().AllGameAssets()) {
    const char* kind = info->MapType() == MapType::svg ? "svg" : "image";
    out += info->metaId + "\t" + info->category + "\t" + kind + "\t" + SizeOf(*info) + "\n";
  }
  return out;
}

eng::Step CatalogueStartup::PrintWhenReady() {
  // Unscaled time goes on while the game's time scale is 0, so a paused game can't hold up the
  // deadline.
  const double deadline = eng::Clock::Get().UnscaledTime() + kPrintWaitSeconds;
  co_await eng::WaitUntil([deadline] {
    // A failed pack counts as done too, so the print doesn't wait out the full 30 seconds for it.
    // Pending downloads must still reach 0 unless the deadline passes first.
    const bool packDone = MainPackStartup::Completed() || MainPackStartup::Failed();
    return (DataManager::Instance().PendingDownloads() == 0 && packDone) ||
           eng::Clock::Get().UnscaledTime() > deadline;
  });
  // The main pack's start-up has opened the bundles by now; without them sizes print "?".
  if (!MainPackStartup::Completed()) Log()->error("main pack not ready; picture sizes unknown");
  // Has to come before CatalogueLines, which lists what DataManager holds at that moment.
  DataManager::Instance().LoadLocalConfigIfRemoteFailed(true);
  const std::string lines = CatalogueLines();
  std::fputs(lines.c_str(), stdout);
  // Flushed before the quit request, so the lines don't depend on how the process ends.
  std::fflush(stdout);
  eng::Runtime::Get().RequestQuit(0);
}
