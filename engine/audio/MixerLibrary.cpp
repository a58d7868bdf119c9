#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace eng {
namespace {

template <typename Fn>
bool Bind(void* library, const char* name, Fn& fn, std::string& error) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (!fn) error = std::string(MixerLibrary::kFileName) + " has no " + name;
  return fn != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
  static MixerLibrary mixer;
  static bool loaded = false;
  static std::string why;
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept for the whole process: chunks and the device outlive any one backend.
    void* library = dlopen(kFileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* reason = dlerror();
      why = std::string("cannot load ") + kFileName + ": " + (reason ? reason : "unknown reason");
      return;
    }
    loaded = Bind(library, "Mix_OpenAudio", mixer.OpenAudio, why) &&
             Bind(library, "Mix_QuerySpec", mixer.QuerySpec, why) &&
             Bind(library, "Mix_AllocateChannels", mixer.AllocateChannels, why) &&
             Bind(library, "Mix_HaltChannel", mixer.HaltChannel, why) &&
             Bind(library, "Mix_CloseAudio", mixer.CloseAudio, why) &&
             Bind(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW, why) &&
             Bind(library, "Mix_FreeChunk", mixer.FreeChunk, why) &&
             Bind(library, "Mix_GetChunk", mixer.GetChunk, why) &&
             Bind(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed, why) &&
             Bind(library, "Mix_Volume", mixer.Volume, why) && Bind(library, "Mix_Playing", mixer.Playing, why);
  });
  if (!loaded) {
    error = why;
    return nullptr;
  }
  return &mixer;
}

}  // namespace eng
