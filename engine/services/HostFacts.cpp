/*
 * Gathers facts about the machine from the environment, system files and system calls, and reduces
 * each to a short value. A source that can't be read gives an empty string, zero, false or, for
 * DeviceId, a value of the usual length. Model and OsVersion pass through CleanText, which bounds
 * their size and keeps them valid UTF-8. DeviceId mixes in the app name, so SetAppName must come
 * before it for the id to stay the same.
 */
#include "engine/services/HostFacts.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

namespace eng {
namespace {

std::string& AppNameValue() {
  static std::string name = "pixolet";
  return name;
}

std::string ReadFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A failed digest gives empty text, which DeviceId detects by its length.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

// Bytes of a valid UTF-8 sequence starting at text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  // The leading bits give the length: 0 means one byte, 110 two, 1110 three, 11110 four. 0xE2 >> 4
  // is 0xE, so three bytes; a stray continuation byte such as 0x82 matches none and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return 0;
  }
  if (n == 2 && c < 0xC2) return 0;  // overlong
  if (n == 3) {
    const auto c1 = static_cast<unsigned char>(text[i + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return 0;  // overlong, surrogate
  }
  if (n == 4) {
    const auto c1 = static_cast<unsigned char>(text[i + 1]);
    // Below F0 90 the value would fit in three bytes; from F4 90 on it lies past U+10FFFF, the
    // last code point.
    if ((c == 0xF0 && c1 < 0x90) || c > 0xF4 || (c == 0xF4 && c1 >= 0x90)) return 0;
  }
  return n;
}

}  // namespace

const std::string& HostFacts::AppName() { return AppNameValue(); }
void HostFacts::SetAppName(std::string name) { AppNameValue() = std::move(name); }

// Each invalid byte or control character becomes one '?'. The limit counts output bytes, and a
// character that doesn't fit ends the text whole: "aé" with a limit of 2 gives "a", since 1 + 2
// exceeds 2.
std::string HostFacts::CleanText(std::string_view text, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t n = Utf8Length(text, i);
    const bool control = n == 1 && (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F);
    if (n == 0 || control) {
      if (out.size() + 1 > maxBytes) break;
      out.push_back('?');
      i += n == 0 ? 1 : n;
      continue;
    }
    if (out.size() + n > maxBytes) break;
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string HostFacts::CountryCode() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset. The first one set decides alone: LC_ALL=C gives no
    // country even when LANG is de_DE.UTF-8.
    if (!value || !*value) continue;
    std::string locale(value);
    size_t underscore = locale.find('_');
    if (underscore == std::string::npos || underscore + 3 > locale.size()) return {};
    std::string country = locale.substr(underscore + 1, 2);
    const bool letters = std::isupper(static_cast<unsigned char>(country[0])) && std::isupper(static_cast<unsigned char>(country[1]));
    const size_t after = underscore + 3;
    // The code must end there: in "en_GB.UTF-8" a dot follows GB at index 5, while "en_USA" is
    // refused for its third letter.
    const bool ends = after == locale.size() || locale[after] == '.' || locale[after] == '@';
    return letters && ends ? country : std::string();
  }
  return {};
}

int HostFacts::TimeZoneHours() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  // Part hours are dropped toward zero: +5:30 is 19800 s and gives 5, -3:30 gives -3. Daylight
  // saving is included.
  return static_cast<int>(local.tm_gmtoff / 3600);
}

std::string HostFacts::DeviceId() {
  std::string machine = ReadFirstLine("/etc/machine-id");
  if (machine.empty()) machine = ReadFirstLine("/var/lib/dbus/machine-id");
  if (machine.empty()) {
    char host[256] = {};
    // One byte of the zeroed buffer is held back, so a cut-off name still ends in a zero.
    if (gethostname(host, sizeof(host) - 1) == 0) machine = host;
  }
  // Changing the label, the order or the separators would change the id of every installation.
  std::string digest = Sha256Hex("device-id\n" + machine + "\n" + AppName());
  return digest.size() >= 16 ? digest.substr(0, 16) : std::string(16, '0');
}

std::string HostFacts::Model() { return CleanText(ReadFirstLine("/sys/devices/virtual/dmi/id/product_name"), 64); }

std::string HostFacts::OsVersion() {
  utsname name{};
  if (uname(&name) != 0) return {};
  return CleanText(std::string(name.sysname) + " " + name.release, 64);
}

bool HostFacts::HasVpnInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // Interfaces that are down don't count, so a configured but idle tunnel is passed over.
    if (!a->ifa_name || !(a->ifa_flags & IFF_UP)) continue;
    std::string_view name(a->ifa_name);
    for (std::string_view prefix : {"tun", "tap", "wg", "ppp"}) {
      // Matches the start of the name, so "tun0" and "wg-home" both count.
      if (name.substr(0, prefix.size()) == prefix) found = true;
    }
  }
  freeifaddrs(list);
  return found;
}

}  // namespace eng
