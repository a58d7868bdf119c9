#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace eng {
namespace {

template <typename Fn>
bool Bind(void* library, const char* name, Fn& fn, std::string& error) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (!fn) error = std::string(CurlLibrary::kFileName) + " has no " + name;
  return fn != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string& error) {
  static CurlLibrary curl;
  static bool loaded = false;
  static std::string why;
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept for the whole process: the transport's worker uses it until exit.
    void* library = dlopen(kFileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* reason = dlerror();
      why = std::string("cannot load ") + kFileName + ": " + (reason ? reason : "unknown reason");
      return;
    }
    loaded = Bind(library, "curl_global_init", curl.GlobalInit, why) &&
             Bind(library, "curl_easy_init", curl.EasyInit, why) &&
             Bind(library, "curl_easy_setopt", curl.EasySetopt, why) &&
             Bind(library, "curl_easy_getinfo", curl.EasyGetinfo, why) &&
             Bind(library, "curl_easy_cleanup", curl.EasyCleanup, why) &&
             Bind(library, "curl_easy_strerror", curl.EasyStrerror, why) &&
             Bind(library, "curl_slist_append", curl.SlistAppend, why) &&
             Bind(library, "curl_slist_free_all", curl.SlistFreeAll, why) &&
             Bind(library, "curl_multi_init", curl.MultiInit, why) &&
             Bind(library, "curl_multi_setopt", curl.MultiSetopt, why) &&
             Bind(library, "curl_multi_add_handle", curl.MultiAddHandle, why) &&
             Bind(library, "curl_multi_remove_handle", curl.MultiRemoveHandle, why) &&
             Bind(library, "curl_multi_perform", curl.MultiPerform, why) &&
             Bind(library, "curl_multi_poll", curl.MultiPoll, why) &&
             Bind(library, "curl_multi_info_read", curl.MultiInfoRead, why) &&
             Bind(library, "curl_multi_cleanup", curl.MultiCleanup, why) &&
             Bind(library, "curl_multi_wakeup", curl.MultiWakeup, why) && Bind(library, "curl_url", curl.Url, why) &&
             Bind(library, "curl_url_set", curl.UrlSet, why) && Bind(library, "curl_url_get", curl.UrlGet, why) &&
             Bind(library, "curl_url_cleanup", curl.UrlCleanup, why) && Bind(library, "curl_free", curl.Free, why);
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
