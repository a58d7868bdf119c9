#pragma once
// SDL2_mixer's functions, loaded from its shared library the first time the
// sound device opens: its codecs bring a score of libraries with them, which a
// start would otherwise load before its first frame.
#include <string>

#include <SDL_mixer.h>

namespace eng {

struct MixerLibrary {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize) = nullptr;
  int (*QuerySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
  int (*AllocateChannels)(int numchans) = nullptr;
  int (*HaltChannel)(int channel) = nullptr;
  void (*CloseAudio)() = nullptr;
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc) = nullptr;
  void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
  Mix_Chunk* (*GetChunk)(int channel) = nullptr;
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
  int (*Volume)(int channel, int volume) = nullptr;
  int (*Playing)(int channel) = nullptr;

  // The library once per process; null with the reason when it or one of its
  // functions is missing (the game then plays silently).
  static const MixerLibrary* Load(std::string& error);

  static constexpr const char* kFileName = "libSDL2_mixer-2.0.so.0";
};

}  // namespace eng
