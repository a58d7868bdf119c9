#include "engine/net/CurlLibrary.h"

#include <mutex>

#include "engine/base/SharedLibrary.h"

namespace eng {

const CurlLibrary* CurlLibrary::Load(std::string& error) {
  static CurlLibrary curl;
  static bool loaded = false;
  static std::string why;
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept for the whole process: the transport's worker uses it until exit.
    static SharedLibrary library;
    if (!library.Open(kFileName, why)) return;
    loaded = library.Bind("curl_global_init", curl.GlobalInit, why) &&
             library.Bind("curl_easy_init", curl.EasyInit, why) &&
             library.Bind("curl_easy_setopt", curl.EasySetopt, why) &&
             library.Bind("curl_easy_getinfo", curl.EasyGetinfo, why) &&
             library.Bind("curl_easy_cleanup", curl.EasyCleanup, why) &&
             library.Bind("curl_easy_strerror", curl.EasyStrerror, why) &&
             library.Bind("curl_slist_append", curl.SlistAppend, why) &&
             library.Bind("curl_slist_free_all", curl.SlistFreeAll, why) &&
             library.Bind("curl_multi_init", curl.MultiInit, why) &&
             library.Bind("curl_multi_setopt", curl.MultiSetopt, why) &&
             library.Bind("curl_multi_add_handle", curl.MultiAddHandle, why) &&
             library.Bind("curl_multi_remove_handle", curl.MultiRemoveHandle, why) &&
             library.Bind("curl_multi_perform", curl.MultiPerform, why) &&
             library.Bind("curl_multi_poll", curl.MultiPoll, why) &&
             library.Bind("curl_multi_info_read", curl.MultiInfoRead, why) &&
             library.Bind("curl_multi_cleanup", curl.MultiCleanup, why) &&
             library.Bind("curl_multi_wakeup", curl.MultiWakeup, why) && library.Bind("curl_url", curl.Url, why) &&
             library.Bind("curl_url_set", curl.UrlSet, why) && library.Bind("curl_url_get", curl.UrlGet, why) &&
             library.Bind("curl_url_cleanup", curl.UrlCleanup, why) && library.Bind("curl_free", curl.Free, why);
    // Once, before any other thread uses curl (it is not thread-safe).
    if (loaded && curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      why = std::string(kFileName) + ": its global set-up failed";
      loaded = false;
    }
  });
  if (!loaded) {
    error = why;
    return nullptr;
  }
  return &curl;
}

}  // namespace eng
