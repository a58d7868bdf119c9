#include "engine/audio/MixerLibrary.h"

#include <mutex>

#include "engine/base/SharedLibrary.h"

namespace eng {

const MixerLibrary* MixerLibrary::Load(std::string& error) {
  static MixerLibrary mixer;
  static bool loaded = false;
  static std::string why;
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept for the whole process: chunks and the device outlive any one backend.
    static SharedLibrary library;
    if (!library.Open(kFileName, why)) return;
    loaded = library.Bind("Mix_OpenAudio", mixer.OpenAudio, why) &&
             library.Bind("Mix_QuerySpec", mixer.QuerySpec, why) &&
             library.Bind("Mix_AllocateChannels", mixer.AllocateChannels, why) &&
             library.Bind("Mix_HaltChannel", mixer.HaltChannel, why) &&
             library.Bind("Mix_CloseAudio", mixer.CloseAudio, why) &&
             library.Bind("Mix_LoadWAV_RW", mixer.LoadWAV_RW, why) &&
             library.Bind("Mix_FreeChunk", mixer.FreeChunk, why) &&
             library.Bind("Mix_GetChunk", mixer.GetChunk, why) &&
             library.Bind("Mix_PlayChannelTimed", mixer.PlayChannelTimed, why) &&
             library.Bind("Mix_Volume", mixer.Volume, why) && library.Bind("Mix_Playing", mixer.Playing, why);
  });
  if (!loaded) {
    error = why;
    return nullptr;
  }
  return &mixer;
}

}  // namespace eng
