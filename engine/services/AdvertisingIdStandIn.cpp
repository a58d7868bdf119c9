/*
 * Answers advertising-id queries from a small text file, making the id on the first query.
 * InstallId reads and checks the stored line, replaces it when it is no UUID, and falls back to an
 * id held in memory when there is no folder or the file can't be written.
 * RequestAdvertisingIdAsync puts that id in an answer and posts it to the main thread.
 */
#include "engine/services/AdvertisingIdStandIn.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/base/AppPaths.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Accepts the form RandomUuid writes: 36 characters, lowercase hex, dashes at 8, 13, 18 and 23. An
// uppercase UUID fails and is replaced.
bool IsUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::string AdvertisingIdStandIn::RandomUuid() {
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    int v = nibble(device);
    if (i == 12) v = 4;                // version 4
    // Keeps two random bits under a fixed 10, giving 8, 9, a or b: 7 becomes 8 | 3 = 11, 'b'.
    if (i == 16) v = 8 | (v & 3);      // the variant bits
    id.push_back(hex[v]);
    if (i == 7 || i == 11 || i == 15 || i == 19) id.push_back('-');
  }
  return id;
}

std::string AdvertisingIdStandIn::InstallId() {
  const std::string& dataDir = AppPaths::DataDir();
  if (dataDir.empty()) {
    if (processId_.empty()) processId_ = RandomUuid();
    return processId_;
  }
  const fs::path file = fs::path(dataDir) / "services" / "advertising-id.txt";
  std::string stored;
  if (std::ifstream in(file); in) std::getline(in, stored);
  if (IsUuid(stored)) return stored;
  std::string id = RandomUuid();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp";
  bool written = false;
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
    written = static_cast<bool>(out);
  }
  if (written) fs::rename(temp, file, ec);
  if (!written || ec) {
    static Logger log = GetLogger("AdvertisingId");
    log->warn("cannot keep the advertising id in {}; it lasts for this run", file.string());
    fs::remove(temp, ec);
    // The first id that could not be saved wins, so later queries in this run don't each return a
    // new one.
    if (processId_.empty()) processId_ = id;
    return processId_;
  }
  return id;
}

bool AdvertisingIdStandIn::RequestAdvertisingIdAsync(Callback onAnswer) {
  AdvertisingIdAnswer answer;
  answer.advertisingId = InstallId();
  answer.trackingEnabled = true;
  MainThread::Post([answer, onAnswer = std::move(onAnswer)] {
    if (onAnswer) onAnswer(answer);
  });
  return true;
}

}  // namespace eng
