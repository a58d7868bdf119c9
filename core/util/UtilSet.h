#pragma once
// Shared helpers: MD5, path fixes, seeded random generators, range
// normalisation, byte sizes and untyped bus broadcasts.
#include <any>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace eng {
class SceneObject;
}

class UtilSet {
 public:
  // 32 lower-case hex digits; throws std::runtime_error "md5file() fail, error:..." on failure.
  static std::string MD5File(const std::string& path);
  static std::string MD5String(const std::string& text);
  static std::string FixPathEndWithSlash(const std::string& path) { return FixPathEndWith(path, "/"); }
  static std::string FixPathEndWith(const std::string& path, const std::string& end);
  static std::string ReplacePathSlash(std::string path);
  static std::string GetWWWPath(const std::string& path) { return path; }
  static std::mt19937 MakeRandom(std::optional<int> seed = std::nullopt);
  static int MakeSeed();
  // start < 0 counts from the end; length absent: to the end; length < 0 counts from the end.
  static void NormalizationPosition(int sourceLength, int& start, std::optional<int>& length);
  // Halves round to even ("2KB" for 2.5 KB).
  static std::string FormatByteSize(double size);
  static void DoMethod(bool condition, const std::function<void()>& a, const std::function<void()>& b);
  // 1 to 3 arguments by the list's length; any other length or none: no arguments.
  static void Broadcast(const std::string& name, const std::vector<std::any>* args);
  static bool IsValidUrl(const std::string& address);
  static void CheckDebugEnable(bool enable);
  static void Translate(eng::SceneObject* target, float speed);
  // Throws std::invalid_argument "str is IsNullOrEmpty！" for an empty text.
  static std::string Reverse(const std::string& text);
  static bool Approximately(float a, float b) { return std::abs(a - b) < 0.0001f; }
};
