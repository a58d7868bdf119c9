#pragma once
// A shared library opened at run time and kept for the whole process, its
// functions looked up by name: for libraries the first frame does not need.
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace eng {

class SharedLibrary {
 public:
  // Opens fileName; false with the reason in why when it cannot be loaded.
  bool Open(const char* fileName, std::string& why) {
    fileName_ = fileName;
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* reason = dlerror();
      why = std::string("cannot load ") + fileName + ": " + (reason ? reason : "unknown reason");
    }
    return handle_ != nullptr;
  }
  // Sets fn to the library's function name; false with the reason when it has none.
  template <typename Fn>
  bool Bind(const char* name, Fn& fn, std::string& why) const {
    fn = reinterpret_cast<Fn>(dlsym(handle_, name));
    if (!fn) why = std::string(fileName_) + " has no " + name;
    return fn != nullptr;
  }

  // An API table loaded once per process: fileName opened and bind(library,
  // api, why) run the first time; later calls give the same table, or null
  // with the same reason.
  template <typename Api>
  static const Api* LoadOnce(const char* fileName, bool (*bind)(const SharedLibrary&, Api&, std::string&),
                             std::string& error) {
    static Api api;
    static bool loaded = false;
    static std::string why;
    static std::once_flag once;
    std::call_once(once, [&] {
      static SharedLibrary library;
      loaded = library.Open(fileName, why) && bind(library, api, why);
    });
    if (!loaded) error = why;
    return loaded ? &api : nullptr;
  }

 private:
  const char* fileName_ = "";
  void* handle_ = nullptr;  // never closed: the library's code may run until exit
};

}  // namespace eng
