/*
 * Judges an address by letting curl's URL parser split it, then looking at the scheme and, for
 * plain http, at the host. IsAllowed loads the library before anything else, which the helpers
 * rely on when they reach it through Curl(). Strings and handles that curl allocates go back to
 * curl through the two deleters, and a refusal leaves its reason in why when the caller passed
 * one.
 */
#include "engine/net/SecureAddress.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/net/CurlLibrary.h"

namespace eng {
namespace {

// Only once the library is loaded: every caller checks Load first.
const CurlLibrary& Curl() {
  std::string unused;
  return *CurlLibrary::Load(unused);
}

struct UrlDeleter {
  void operator()(CURLU* u) const { Curl().UrlCleanup(u); }
};
struct TextDeleter {
  void operator()(char* p) const { Curl().Free(p); }
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A part that is absent and one that cannot be read both come back empty, and IsAllowed refuses an
// empty scheme or host.
std::string Part(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (Curl().UrlGet(url, part, &raw, 0) != CURLUE_OK || !raw) return {};
  std::unique_ptr<char, TextDeleter> text(raw);
  return text.get();
}

bool IsIpv4Loopback(const std::string& host) {
  // Four decimal parts, the first 127.
  int parts = 0;
  size_t i = 0;
  // The <= gives an empty last piece to "127.0.0.1." and to an empty host, so both are refused.
  while (i <= host.size()) {
    size_t end = host.find('.', i);
    if (end == std::string::npos) end = host.size();
    std::string_view piece(host.data() + i, end - i);
    // Three digits at most also keeps std::stoi below from overflowing.
    if (piece.empty() || piece.size() > 3 || !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    int value = std::stoi(std::string(piece));
    if (value > 255 || (parts == 0 && value != 127)) return false;
    ++parts;
    i = end + 1;
    if (end == host.size()) break;
  }
  return parts == 4;
}

}  // namespace

bool SecureAddress::IsLoopbackHost(std::string_view hostView) {
  std::string host = Lower(hostView);
  // A URL writes an IPv6 host in brackets, so "[::1]" has to become "::1" before the comparison.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host == "localhost" || host == "::1" || IsIpv4Loopback(host);
}

bool SecureAddress::IsAllowed(const std::string& text, std::string* why) {
  // The same parser the transfer uses reads the address: no address is judged by one reading and fetched by another.
  std::string missing;
  const CurlLibrary* curl = CurlLibrary::Load(missing);
  if (!curl) {
    if (why) *why = "web addresses cannot be read (" + missing + ")";
    return false;
  }
  std::unique_ptr<CURLU, UrlDeleter> url(curl->Url());
  if (!url || curl->UrlSet(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    if (why) *why = "not a web address";
    return false;
  }
  const std::string scheme = Lower(Part(url.get(), CURLUPART_SCHEME));
  const std::string host = Part(url.get(), CURLUPART_HOST);
  if (host.empty()) {
    if (why) *why = "no host";
    return false;
  }
  if (scheme == "https") return true;
  if (scheme == "http") {
    if (IsLoopbackHost(host)) return true;
    if (why) *why = "plain http is only for this machine; use https";
    return false;
  }
  if (why) *why = "only http and https addresses";
  return false;
}

}  // namespace eng
