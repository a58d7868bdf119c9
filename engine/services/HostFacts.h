#pragma once
// Facts of the machine the game runs on, for the desktop stand-ins of device
// services: country of the locale, time-zone hours, a device id, model and
// system. Every text is valid UTF-8, "" when the host does not say.
#include <string>
#include <string_view>

namespace eng {

class HostFacts {
 public:
  // Two upper-case letters from LC_ALL, LC_MESSAGES or LANG ("en_US.UTF-8": "US"), else "".
  static std::string CountryCode();
  // The local offset from UTC in whole hours, toward zero.
  static int TimeZoneHours();
  // 16 lower-case hex digits, stable per machine and app: a one-way digest of
  // the machine id (the host name without one) and AppName(), so the machine
  // id itself never leaves.
  static std::string DeviceId();
  static std::string Model();      // the board's product name, else ""
  static std::string OsVersion();  // "Linux 6.1.0", else ""
  static bool HasVpnInterface();   // an up tun, tap, wg or ppp interface

  static const std::string& AppName();
  static void SetAppName(std::string name);

  // Invalid sequences and control characters become "?"; at most maxBytes.
  static std::string CleanText(std::string_view text, size_t maxBytes = 128);
};

}  // namespace eng
