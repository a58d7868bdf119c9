/*
 * Fills a table of libcurl function pointers from the shared library and then runs curl's global
 * set-up. Load passes the file name and Bind to SharedLibrary::LoadOnce, and callers reach curl
 * through the table it returns. Bind reports success only when each name was found and the set-up
 * worked, so a partly filled table counts as a failure.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/base/SharedLibrary.h"

namespace eng {

namespace {

// The chain stops at the first name that fails, leaving the later pointers untouched and why
// describing that one. GlobalInit may be called only after the whole chain has succeeded. A
// function added to CurlLibrary needs its own line here.
bool Bind(const SharedLibrary& library, CurlLibrary& api, std::string& why) {
  const bool bound = library.Bind("curl_global_init", api.GlobalInit, why) &&
                     library.Bind("curl_easy_init", api.EasyInit, why) &&
                     library.Bind("curl_easy_setopt", api.EasySetopt, why) &&
                     library.Bind("curl_easy_getinfo", api.EasyGetinfo, why) &&
                     library.Bind("curl_easy_cleanup", api.EasyCleanup, why) &&
                     library.Bind("curl_easy_strerror", api.EasyStrerror, why) &&
                     library.Bind("curl_slist_append", api.SlistAppend, why) &&
                     library.Bind("curl_slist_free_all", api.SlistFreeAll, why) &&
                     library.Bind("curl_multi_init", api.MultiInit, why) &&
                     library.Bind("curl_multi_setopt", api.MultiSetopt, why) &&
                     library.Bind("curl_multi_add_handle", api.MultiAddHandle, why) &&
                     library.Bind("curl_multi_remove_handle", api.MultiRemoveHandle, why) &&
                     library.Bind("curl_multi_perform", api.MultiPerform, why) &&
                     library.Bind("curl_multi_poll", api.MultiPoll, why) &&
                     library.Bind("curl_multi_info_read", api.MultiInfoRead, why) &&
                     library.Bind("curl_multi_cleanup", api.MultiCleanup, why) &&
                     library.Bind("curl_multi_wakeup", api.MultiWakeup, why) && library.Bind("curl_url", api.Url, why) &&
                     library.Bind("curl_url_set", api.UrlSet, why) && library.Bind("curl_url_get", api.UrlGet, why) &&
                     library.Bind("curl_url_cleanup", api.UrlCleanup, why) && library.Bind("curl_free", api.Free, why);
  // Once, before any other thread uses curl (it is not thread-safe).
  if (bound && api.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    // Bind itself writes no reason for this case, so one is made here, with the file name in
    // front.
    why = std::string(CurlLibrary::kFileName) + ": its global set-up failed";
    return false;
  }
  return bound;
}

}  // namespace

// Kept for the whole process: the transport's worker uses it until exit.
const CurlLibrary* CurlLibrary::Load(std::string& error) { return SharedLibrary::LoadOnce(kFileName, Bind, error); }

}  // namespace eng
