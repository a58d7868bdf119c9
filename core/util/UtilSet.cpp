/*
 * Stateless helpers for hashing, path text, seeding, index ranges, size text and thin calls into
 * the engine. Both MD5 functions feed one context wrapper and share its hex output, so a file and
 * a text with the same non-empty bytes give the same digest. The remaining functions stand alone,
 * apart from the seed helper, which supplies a seed when the caller has none.
 */
#include "core/util/UtilSet.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/scene/SceneObject.h"

namespace {

// High half of the byte first, so 0x0A becomes "0a" and a 16-byte digest becomes 32 characters.
std::string Hex(const unsigned char* bytes, unsigned length) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned i = 0; i < length; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// Owns one OpenSSL context for one hash: Add as often as needed, then Finish once, because the
// final call ends the digest and a further Add would need a new init.
struct Md5 {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  Md5() {
    if (!ctx || EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1) throw std::runtime_error("cannot start MD5");
  }
  ~Md5() { EVP_MD_CTX_free(ctx); }
  void Add(const void* data, size_t size) {
    if (EVP_DigestUpdate(ctx, data, size) != 1) throw std::runtime_error("cannot hash");
  }
  std::string Finish() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(ctx, out, &length) != 1) throw std::runtime_error("cannot finish MD5");
    return Hex(out, length);
  }
};

}  // namespace

std::string UtilSet::MD5File(const std::string& path) {
  try {
    // A FIFO or a device in the store would block or never end: regular files only.
    uint64_t size = 0;
    std::string why;
    std::error_code ec;
    // A missing path skips this check on purpose and falls through to the open below, which
    // reports it as not found.
    if (std::filesystem::exists(path, ec) && !eng::CheckBoundedFile(path, eng::FileCaps::kBundle, size, &why))
      throw std::runtime_error(why);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Could not find file '" + path + "'");
    Md5 md5;
    char buffer[64 * 1024];
    // The last read usually comes up short and sets the fail bit along with end of file, so gcount
    // decides what is hashed: 100 KB arrives as 65536 and then 36864 bytes.
    while (in) {
      in.read(buffer, sizeof buffer);
      if (in.gcount() > 0) md5.Add(buffer, static_cast<size_t>(in.gcount()));
    }
    // The loop ends on end of file and on a device error alike; without this test a partly read
    // file would get a digest.
    if (in.bad()) throw std::runtime_error("read error in '" + path + "'");
    return md5.Finish();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
  }
}

std::string UtilSet::MD5String(const std::string& text) {
  // Empty text gives an empty result, not the digest of zero bytes.
  if (text.empty()) return "";
  Md5 md5;
  md5.Add(text.data(), text.size());
  return md5.Finish();
}

std::string UtilSet::FixPathEndWith(const std::string& path, const std::string& end) {
  // An empty path stays empty, so adding "/" cannot turn it into the root directory.
  if (path.empty() || (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)) {
    return path;
  }
  return path + end;
}

std::string UtilSet::ReplacePathSlash(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::mt19937 UtilSet::MakeRandom(std::optional<int> seed) {
  // The cast wraps a negative seed to unsigned, which is well defined, so equal seeds still give
  // equal sequences.
  return std::mt19937(static_cast<std::mt19937::result_type>(seed ? *seed : MakeSeed()));
}

int UtilSet::MakeSeed() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  std::random_device device;
  // The standard lets random_device be deterministic; mixing in the clock keeps seeds varying
  // between calls even then.
  return static_cast<int>(static_cast<unsigned>(ms.count()) ^ device());
}

// Settles start first, since the length depends on it. With a source of 10, start -3 becomes 7 and
// an absent length becomes 3; start 3 with length -2 gives 10 - 2 - 3 = 5, leaving out the last
// two items.
void UtilSet::NormalizationPosition(int sourceLength, int& start, std::optional<int>& length) {
  start = start < 0 ? std::max(sourceLength + start, 0) : std::min(start, sourceLength);
  if (!length) {
    length = std::max(sourceLength - start, 0);
  } else if (*length < 0) {
    length = std::max(sourceLength + *length - start, 0);
  } else {
    // start is at most sourceLength by now, so start 7 with length 8 in a source of 10 is cut to
    // 3.
    length = std::min(*length, sourceLength - start);
  }
}

std::string UtilSet::FormatByteSize(double size) {
  static const char* units[] = {"B", "KB", "MB", "GB", "TB", "PB"};
  size_t unit = 0;
  // Stops at the last unit, so huge sizes stay in PB with a growing number.
  while (size >= 1024 && unit + 1 < std::size(units)) {
    size /= 1024;
    ++unit;
  }
  // nearbyint follows the current rounding mode, by default to even on halves: 2560 bytes are 2.5
  // and print "2KB", 3584 are 3.5 and print "4KB".
  return fmt::format("{:.0f}{}", std::nearbyint(size), units[unit]);
}

void UtilSet::DoMethod(bool condition, const std::function<void()>& a, const std::function<void()>& b) {
  // Both callbacks must be set, even though just one of them runs.
  if (!a || !b) return;
  if (condition) {
    a();
  } else {
    b();
  }
}

void UtilSet::Broadcast(const std::string& name, const std::vector<std::any>* args) {
  auto& bus = eng::MessageBus::Get();
  if (args && args->size() >= 1 && args->size() <= 3) {
    bus.SendArgs(name, *args);
  } else {
    bus.Send(name);
  }
}

// Searching backwards from position 0 can match only at the start, so this is a case-sensitive
// prefix test.
bool UtilSet::IsValidUrl(const std::string& address) { return address.rfind("http://", 0) == 0; }

void UtilSet::CheckDebugEnable(bool enable) { eng::SetLogLevel(enable ? eng::LogLevel::Info : eng::LogLevel::Off); }

void UtilSet::Translate(eng::SceneObject* target, float speed) {
  if (!target) return;
  auto& transform = target->GetTransform();
  // speed is the distance moved per call along the object's own up axis; no frame time is applied
  // here.
  transform.SetPosition(transform.Position() + transform.Up() * speed);
}

std::string UtilSet::Reverse(const std::string& text) {
  if (text.empty()) throw std::invalid_argument("str is IsNullOrEmpty！");
  // By code point, so multi-byte characters stay whole.
  std::vector<std::string> points;
  for (size_t i = 0; i < text.size();) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and join the one before: 61 C3 A9
    // splits into 61 and C3 A9, and comes out as C3 A9 61.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    points.push_back(text.substr(i, n));
    i += n;
  }
  std::string out;
  out.reserve(text.size());
  for (auto it = points.rbegin(); it != points.rend(); ++it) out += *it;
  return out;
}
