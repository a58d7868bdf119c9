/*
 * Prints one tab-separated line for each picture in the catalogue, then asks the runtime to quit.
 * Begin only starts a coroutine; it waits until both the downloads and the main pack are settled
 * or time runs out, lets local data fill in, and builds the whole text before writing it. Sizes
 * come from the bundled pictures, so they depend on the pack having been prepared.
 */
#include "app/dev/PrintCatalogue.h"

#include <cstdio>

#include "app/launch/GameManager.h"
#include "core/singleton/CoroMgr.h"
#include "core/resources/ResourcesManager.h"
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
  static eng::Logger log = eng::GetLogger("PrintCatalogue");
  return log;
}

// The value of attribute name on the document's <svg> element, or "".
std::string SvgAttribute(const std::string& svg, const std::string& name) {
  const size_t open = svg.find("<svg");
  if (open == std::string::npos) return "";
  const size_t close = svg.find('>', open);
  const std::string head = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
  const size_t at = head.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  // Skips the space, the name, the equals sign and the opening quote: for "width" the value starts
  // 5 + 3 = 8 characters after the match.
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
      // The asset may be either type; if it is neither, or did not load, svg stays empty and the
      // size ends as "?".
      if (auto v = object->As<eng::VectorPicture>()) svg = v->svg;
      if (auto t = object->As<eng::TextAsset>()) svg = t->text;
    }
    const std::string w = SvgAttribute(svg, "width"), h = SvgAttribute(svg, "height");
    return w.empty() || h.empty() ? "?" : w + "x" + h;
  }
  // Keeps the part after the last slash, "a/b/cat.png" giving "cat.png"; without a slash, npos + 1
  // wraps to 0 and the whole string is used.
  const std::string file = info.imageURL.substr(info.imageURL.find_last_of('/') + 1);
  auto texture = ResourcesManager::Load<eng::Texture>("Main/Texture/AssetIcon/" + file);
  return texture ? std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) : "?";
}

}  // namespace

void PrintCatalogue::DefineOptions() {
  eng::LaunchOptions::Get().Define(kPrintOption, "", "print the day's catalogue (metaId, category, kind, size) and exit");
}

bool PrintCatalogue::Requested() { return eng::LaunchOptions::Get().Has(kPrintOption); }

void PrintCatalogue::Begin() { CoroMgr::Instance().StartCoro(PrintWhenReady()); }

std::string PrintCatalogue::CatalogueLines() {
  std::string out;
  for (const auto& info : DataManager::Instance().AllGameAssets()) {
    const char* kind = info->MapType() == MapType::svg ? "svg" : "image";
    out += info->metaId + "\t" + info->category + "\t" + kind + "\t" + SizeOf(*info) + "\n";
  }
  return out;
}

eng::Step PrintCatalogue::PrintWhenReady() {
  // Unscaled time, so a changed game time scale cannot stretch the wait.
  const double deadline = eng::Clock::Get().UnscaledTime() + kPrintWaitSeconds;
  co_await eng::WaitUntil([deadline] {
    // A failed pack also counts as done, otherwise a failure would always cost the full wait.
    const bool packDone = GameManager::Instance().ManagersReady() || GameManager::Instance().Failed();
    return (DataManager::Instance().PendingDownloads() == 0 && packDone) ||
           eng::Clock::Get().UnscaledTime() > deadline;
  });
  // The main pack's start-up has opened the bundles by now; without them sizes print "?".
  if (!GameManager::Instance().ManagersReady()) Log()->error("main pack not ready; picture sizes unknown");
  // Runs after the wait, so downloads have had their chance before local data is used.
  DataManager::Instance().LoadLocalConfigIfRemoteFailed(true);
  const std::string lines = CatalogueLines();
  std::fputs(lines.c_str(), stdout);
  std::fflush(stdout);
  eng::Runtime::Get().RequestQuit(0);
}
