#pragma once
// Where the maker's back end is and the secrets shared with it: the
// development and production bases, the signature key K and the sample's
// access token. Built-in defaults reach the loopback stand-in (tools/backend
// shares them); the data folder's "sdk-settings.json" overrides them field by
// field, and --backend sets both bases for one run. The key and the token are
// never logged: a file's faults are reported by member name only.
#include <string>

#include "engine/json/JsonBinding.h"

namespace ZovNetwork {

struct BackendSettings {
  static constexpr const char* kDefaultBase = "http://127.0.0.1:8090";
  static constexpr const char* kDefaultSignatureKey = "q7W";
  static constexpr const char* kDefaultSampleToken = "s4mpl3T0kn";
  static constexpr const char* kFileName = "sdk-settings.json";

  std::string developmentBase = kDefaultBase;
  std::string productionBase = kDefaultBase;
  std::string signatureKey = kDefaultSignatureKey;
  std::string sampleToken = kDefaultSampleToken;
  std::string caFile;  // empty: the system's certificate store

  // The settings in force (main thread).
  static BackendSettings& Current();
  // Back to the built-in values (tests, a fresh run).
  static void Reset();

  // Overlays the members of a JSON object file on these settings:
  // "backend_development", "backend_production", "backend_key",
  // "sample_token", "backend_ca" (other members are left to other readers).
  // A missing file changes nothing; a file that is not a JSON object is logged
  // and changes nothing; a member of the wrong kind or an unusable value is
  // logged by name and skipped. False when anything was refused.
  bool OverlayFile(const std::string& path);
  // As OverlayFile, for an object already read; source names it in log lines.
  bool Overlay(const eng::json::Json& settings, const std::string& source);

  // A base the client can use: an http or https address with a host and no
  // query, fragment or user part; plain http only to this machine.
  static bool IsUsableBase(const std::string& base, std::string* why = nullptr);
  // Three ASCII letters or digits.
  static bool IsUsableKey(const std::string& key);
};

}  // namespace ZovNetwork
