#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/assets/SoundData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

const char* const kClipFiles[] = {
    "FallDownClip.mp3", "NewFallDownClip.mp3", "FillColor.mp3",     "PaperIn.mp3",  "PaperOut.mp3",
    "CollectCoins.mp3", "Finish.mp3",          "RewardBackHome.mp3", "GameBGM.mp3", "FlatironSound.mp3",
};

std::vector<uint8_t> ReadContent(const std::string& name) {
  std::ifstream in(std::filesystem::path(PIXOLET_SOURCE_DIR) / "content/audio" / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A mono 16-bit WAV of that many samples at 1000 Hz (so samples are milliseconds).
std::vector<uint8_t> TinyWav(uint32_t samples) {
  std::vector<uint8_t> w;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  u32(36 + samples * 2);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(1000);
  u32(2000);
  u16(2);
  u16(16);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  u32(samples * 2);
  w.resize(w.size() + samples * 2, 0);
  return w;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::Get().UseFakeClock(true);
    Clock::Get().Reset();
    AudioSystem::Get().UseBackend(std::make_unique<NullAudioBackend>());
    recorder = AudioSystem::Get().Recorder();
    ASSERT_NE(recorder, nullptr);
  }
  void TearDown() override {
    World::Get().Clear();
    AudioSystem::Get().UseBackend(nullptr);
    Clock::Get().UseFakeClock(false);
  }
  NullAudioBackend* recorder = nullptr;
};

// SDL_AUDIODRIVER as the test found it, put back when the test ends.
class ScopedAudioDriver {
 public:
  ScopedAudioDriver() {
    const char* value = std::getenv("SDL_AUDIODRIVER");
    had_ = value != nullptr;
    if (had_) saved_ = value;
  }
  ~ScopedAudioDriver() {
    if (had_) {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  ScopedAudioDriver(const ScopedAudioDriver&) = delete;
  ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

 private:
  bool had_ = false;
  std::string saved_;
};

TEST_F(AudioTest, SourceRecordsPlayStopVolumeAndLoop) {
  auto music = AudioClip::FromBytes("Music", TinyWav(500));
  auto ping = AudioClip::FromBytes("Ping", TinyWav(200));
  ASSERT_TRUE(music && ping);
  EXPECT_DOUBLE_EQ(music->Seconds(), 0.5);

  SceneObject* obj = SceneObject::Create("AudioMgr");
  auto* bgm = obj->AddComponent<AudioSource>();
  bgm->SetClip(music);
  bgm->SetLoop(true);
  bgm->SetVolume(0.5f);
  EXPECT_FALSE(bgm->IsPlaying());
  bgm->Play();
  EXPECT_TRUE(bgm->IsPlaying());
  Clock::Get().Advance(10);
  EXPECT_TRUE(bgm->IsPlaying());  // a loop never ends by itself
  bgm->SetVolume(2.0f);           // clamped
  EXPECT_FLOAT_EQ(bgm->Volume(), 1.0f);
  bgm->Stop();
  EXPECT_FALSE(bgm->IsPlaying());

  auto* sound = obj->AddComponent<AudioSource>();
  sound->SetClip(ping);
  sound->Play();
  Clock::Get().Advance(0.1);
  EXPECT_TRUE(sound->IsPlaying());
  Clock::Get().Advance(0.2);
  EXPECT_FALSE(sound->IsPlaying());  // the clip ran out

  const auto& calls = recorder->Calls();
  ASSERT_EQ(calls.size(), 4u);  // the ended ping is not stopped
  EXPECT_EQ(calls[0].kind, AudioCall::Kind::Start);
  EXPECT_EQ(calls[0].clip, "Music");
  EXPECT_TRUE(calls[0].loop);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);
  EXPECT_EQ(calls[1].kind, AudioCall::Kind::Volume);
  EXPECT_FLOAT_EQ(calls[1].volume, 1.0f);
  EXPECT_EQ(calls[2].kind, AudioCall::Kind::Stop);
  EXPECT_EQ(calls[3].clip, "Ping");
  EXPECT_FALSE(calls[3].loop);
  EXPECT_EQ(recorder->StartCount("Ping"), 1);
}

TEST_F(AudioTest, OneShotsLayerScaleAndStopWithTheSource) {
  auto ping = AudioClip::FromBytes("Ping", TinyWav(300));
  SceneObject* obj = SceneObject::Create("sounds");
  auto* source = obj->AddComponent<AudioSource>();
  source->SetVolume(0.8f);
  source->PlayOneShot(ping, 0.5f);
  source->PlayOneShot(ping);
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->IsPlaying());  // one-shots are not the main clip
  ASSERT_EQ(recorder->StartCount("Ping"), 2);
  EXPECT_FLOAT_EQ(recorder->Calls()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(recorder->Calls()[1].volume, 0.8f);
  source->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(recorder->VoiceVolume(recorder->Calls()[0].voice), 0.25f);

  // A looping source is silenced when its object goes.
  auto* loop = obj->AddComponent<AudioSource>();
  loop->SetClip(ping);
  loop->SetLoop(true);
  loop->Play();
  const int voice = recorder->Calls().back().voice;
  DestroyImmediate(obj);
  EXPECT_FALSE(recorder->IsPlaying(voice));
}

TEST_F(AudioTest, CorruptClipsAreRefusedWithALogLine) {
  std::vector<uint8_t> cut = TinyWav(100);
  cut.resize(cut.size() - 50);
  std::vector<uint8_t> noData = TinyWav(0);
  noData.resize(36);
  std::vector<uint8_t> badFormat = TinyWav(10);
  badFormat[20] = 0x55;  // format tag
  std::vector<uint8_t> hugeChunk = TinyWav(10);
  hugeChunk[16] = 0xff;  // fmt chunk length
  hugeChunk[17] = 0xff;
  hugeChunk[18] = 0xff;
  hugeChunk[19] = 0x7f;
  const std::string text = "<html>not found</html>";
  const std::vector<std::vector<uint8_t>> cases = {
      {}, {1, 2, 3}, std::vector<uint8_t>(text.begin(), text.end()), cut, noData, badFormat, hugeChunk,
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    LogCapture log;
    EXPECT_EQ(AudioClip::FromBytes("Broken" + std::to_string(i), cases[i]), nullptr) << "case " << i;
    EXPECT_TRUE(log.Contains("audio clip Broken" + std::to_string(i) + " does not decode")) << log.Text();
  }
}

TEST_F(AudioTest, EveryGameSoundIsCommittedSmallAndDecodes) {
  for (const char* name : kClipFiles) {
    const auto bytes = ReadContent(name);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_LT(bytes.size(), 64u * 1024) << name;
    SoundData data{std::string("Main/Audio/") + name, bytes};
    auto clip = AudioClip::FromSound(data);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Seconds(), 0.05) << name;
    EXPECT_LT(clip->Seconds(), 6.0) << name;
  }
}

TEST_F(AudioTest, TemplatesFindTheSourceByName) {
  SceneObject* obj = SceneObject::Create("node");
  EXPECT_NE(dynamic_cast<AudioSource*>(ComponentRegistry::Create("AudioSource", *obj)), nullptr);
}

// The real mixer on SDL's silent driver: our WAV files under ".mp3" names decode
// by content, and bad bytes are refused there too.
TEST_F(AudioTest, MixerDecodesTheGameSounds) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto mixer = SdlAudioBackend::Open(error, false);
  if (!mixer) GTEST_SKIP() << "no mixer: " << error;
  AudioSystem::Get().UseBackend(std::move(mixer));
  for (const char* name : kClipFiles) {
    auto clip = AudioClip::FromBytes(name, ReadContent(name));
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Seconds(), 0.05) << name;
  }
  auto bead = AudioClip::FromBytes("bead", ReadContent("FallDownClip.mp3"));
  const int voice = AudioSystem::Get().Backend().Start(bead->Native(), bead->Name(), bead->Seconds(), true, 1);
  EXPECT_GE(voice, 0);
  EXPECT_TRUE(AudioSystem::Get().Backend().IsPlaying(voice));
  AudioSystem::Get().Backend().Stop(voice);
  EXPECT_FALSE(AudioSystem::Get().Backend().IsPlaying(voice));
  EXPECT_EQ(AudioClip::FromBytes("junk", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), nullptr);

  // Back to the null backend: the clip decodes again for it.
  AudioSystem::Get().UseBackend(std::make_unique<NullAudioBackend>());
  ASSERT_NE(bead->Native(), nullptr);
  EXPECT_GE(AudioSystem::Get().Backend().Start(bead->Native(), bead->Name(), bead->Seconds(), false, 1), 0);
}

// Without a device the game asks once, plays silently and asks no more: each
// try costs the drivers' probing at a start.
TEST_F(AudioTest, AMissingDeviceIsAskedForOnce) {
  const ScopedAudioDriver driverBack;  // puts the caller's driver back
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioSystem::Get().ResetForTests();
  AudioSystem::Get().Open(true);
  EXPECT_FALSE(AudioSystem::Get().HasDevice());
  EXPECT_NE(AudioSystem::Get().Recorder(), nullptr);
  AudioSystem::Get().Close();
  AudioSystem::Get().Open(true);
  AudioSystem::Get().Open(true);
  EXPECT_EQ(AudioSystem::Get().DeviceTries(), 1);
  EXPECT_NE(AudioSystem::Get().Recorder(), nullptr);
  AudioSystem::Get().ResetForTests();
}

// A windowed start asks for the device on a worker: the game stays silent
// meanwhile, takes the device up when the worker is done, and asks only once
// whatever the answer. Without a device SDL's audio is stopped again, so no
// thread of SDL's is left to hold up the process's end.
TEST_F(AudioTest, TheBackgroundOpenHandsOverItsAnswerOnce) {
  const ScopedAudioDriver driverBack;  // puts the caller's driver back
  struct Case {
    const char* driver;
    bool device;  // the answer expected; alsa depends on the machine's sound card
    bool known;
  } cases[] = {{"dummy", true, true}, {"no-such-driver", false, true}, {"alsa", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    AudioSystem::Get().ResetForTests();
    AudioSystem::Get().OpenInBackground();
    ASSERT_NE(AudioSystem::Get().Recorder(), nullptr);  // silent until taken up
    AudioSystem::Get().FinishOpening();
    EXPECT_FALSE(AudioSystem::Get().Opening());
    if (c.known) {
      EXPECT_EQ(AudioSystem::Get().HasDevice(), c.device);
    }
    if (AudioSystem::Get().HasDevice()) {
      EXPECT_STREQ(AudioSystem::Get().Backend().Name(), "sdl_mixer");
    } else {
      EXPECT_NE(AudioSystem::Get().Recorder(), nullptr);
      EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    AudioSystem::Get().OpenInBackground();
    AudioSystem::Get().TakeOpenedDevice();
    AudioSystem::Get().Open(true);
    EXPECT_EQ(AudioSystem::Get().DeviceTries(), 1);
    AudioSystem::Get().Close();
    EXPECT_NE(AudioSystem::Get().Recorder(), nullptr);
  }
  AudioSystem::Get().ResetForTests();
}

}  // namespace
}  // namespace eng
