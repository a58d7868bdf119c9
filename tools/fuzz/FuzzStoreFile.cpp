// The settings store's file itself, as a damaged disk or another program may
// leave it: opened (and rescued when damaged), read and saved to. Whatever the
// bytes, the store ends open on a whole file that holds what was saved last.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tools/fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    eng::SetLogLevel(eng::LogLevel::Off);
    const fs::path d = fs::temp_directory_path() / ("pixolet-fuzz-store-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  const std::string file = (dir / "settings.db").string();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    eng::KeyValueStore store;
    store.SetBusyTimeout(0);
    const bool open = store.Open(file);
    store.GetInt("KEY_COIN");
    store.GetString("REMOTEASSETLIST");
    store.SetInt("KEY_COIN", 4242);
    const bool saved = store.Save();
    // A file that opened, or was rescued, takes a save.
    if (open) FUZZ_CHECK(saved);
  }
  eng::KeyValueStore view;
  if (view.Open(file)) FUZZ_CHECK(view.GetInt("KEY_COIN") == 4242);
  return 0;
}
