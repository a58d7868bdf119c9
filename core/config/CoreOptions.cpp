/*
 * Turns the command line and the runtime configuration into Env's state. The CDN address is
 * checked before anything is written, so a refused one leaves Env as it was.
 */
#include "core/config/CoreOptions.h"

#include "core/config/Env.h"
#include "core/thread/MainThreadDispatcher.h"
#include "core/thread/ThreadManager.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/Runtime.h"

void DefineCoreOptions() {
  eng::LaunchOptions::Get().Define("--cdn", "URL",
                                   std::string("content CDN base, an http:// address ending /resources/Pixolet/ (default ") +
                                       Env::kDefaultContentCdnBase + ")");
}

bool IsValidCdnBase(const std::string& url) {
  static const std::string scheme = "http://";
  static const std::string tail = "/resources/Pixolet/";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  if (url.rfind(scheme, 0) != 0) return false;
  size_t hostEnd = url.find('/', scheme.size());
  if (hostEnd == std::string::npos || hostEnd == scheme.size()) return false;  // no host
  std::string host = url.substr(scheme.size(), hostEnd - scheme.size());
  if (host.find_first_of(" ?#@\\") != std::string::npos) return false;
  std::string path = url.substr(hostEnd);
  if (path.find_first_of("?# ") != std::string::npos) return false;
  // The size test comes first because the subtraction would wrap around on a shorter path. Folders
  // in front are accepted: "/a/resources/Pixolet/" passes.
  return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

bool ApplyCoreOptions(const eng::RuntimeConfig& config, std::string& error) {
  if (auto cdn = eng::LaunchOptions::Get().Value("--cdn")) {
    if (!IsValidCdnBase(*cdn)) {
      error = "--cdn needs a full http:// address whose path ends /resources/Pixolet/, not '" + *cdn + "'";
      return false;
    }
    Env::SetContentCdnBase(*cdn);
  }
  Env::SetFolders(config.dataDir, config.contentDir);
  Env::SetDebugMode(config.debug);
  return true;
}

void StartCoreServices() {
  MainThreadDispatcher::Instance();
  ThreadManager::Instance();
}
