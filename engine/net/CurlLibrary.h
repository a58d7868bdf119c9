#pragma once
// libcurl's functions, loaded from its shared library the first time the game
// checks or fetches a web address: curl brings some two dozen libraries (TLS,
// LDAP, Kerberos, SSH...) with it, which would otherwise load before the first
// frame, while the first request comes once the launch screen shows.
#include <string>

#include <curl/curl.h>

namespace eng {

struct CurlLibrary {
  decltype(&::curl_global_init) GlobalInit = nullptr;
  decltype(&::curl_easy_init) EasyInit = nullptr;
  decltype(&::curl_easy_setopt) EasySetopt = nullptr;
  decltype(&::curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&::curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&::curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&::curl_slist_append) SlistAppend = nullptr;
  decltype(&::curl_slist_free_all) SlistFreeAll = nullptr;
  decltype(&::curl_multi_init) MultiInit = nullptr;
  decltype(&::curl_multi_setopt) MultiSetopt = nullptr;
  decltype(&::curl_multi_add_handle) MultiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) MultiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) MultiPerform = nullptr;
  decltype(&::curl_multi_poll) MultiPoll = nullptr;
  decltype(&::curl_multi_info_read) MultiInfoRead = nullptr;
  decltype(&::curl_multi_cleanup) MultiCleanup = nullptr;
  decltype(&::curl_multi_wakeup) MultiWakeup = nullptr;
  decltype(&::curl_url) Url = nullptr;
  decltype(&::curl_url_set) UrlSet = nullptr;
  decltype(&::curl_url_get) UrlGet = nullptr;
  decltype(&::curl_url_cleanup) UrlCleanup = nullptr;
  decltype(&::curl_free) Free = nullptr;

  // The library once per process, its global set-up done; null with the
  // reason when it or one of its functions is missing (every web address is
  // then refused and every transfer fails with that reason).
  static const CurlLibrary* Load(std::string& error);

  static constexpr const char* kFileName = "libcurl.so.4";
};

}  // namespace eng
