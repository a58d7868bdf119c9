/*
 * Fills a table of SDL2_mixer function pointers by symbol name and accepts the library only when
 * every one is found, so users of a loaded table need no null checks.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/base/SharedLibrary.h"

namespace eng {

namespace {

bool Bind(const SharedLibrary& library, MixerLibrary& api, std::string& why) {
  // Stops at the first function that is missing. A symbol carries no type, so each field's
  // signature must match the library's own.
  return library.Bind("Mix_OpenAudio", api.OpenAudio, why) &&
         library.Bind("Mix_QuerySpec", api.QuerySpec, why) &&
         library.Bind("Mix_AllocateChannels", api.AllocateChannels, why) &&
         library.Bind("Mix_HaltChannel", api.HaltChannel, why) &&
         library.Bind("Mix_CloseAudio", api.CloseAudio, why) &&
         library.Bind("Mix_LoadWAV_RW", api.LoadWAV_RW, why) &&
         library.Bind("Mix_FreeChunk", api.FreeChunk, why) &&
         library.Bind("Mix_GetChunk", api.GetChunk, why) &&
         library.Bind("Mix_PlayChannelTimed", api.PlayChannelTimed, why) &&
         library.Bind("Mix_Volume", api.Volume, why) && library.Bind("Mix_Playing", api.Playing, why);
}

}  // namespace

// Kept for the whole process: chunks and the device outlive any one backend.
const MixerLibrary* MixerLibrary::Load(std::string& error) { return SharedLibrary::LoadOnce(kFileName, Bind, error); }

}  // namespace eng
