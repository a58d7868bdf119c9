/*
 * Runs AudioMgr against a null audio backend that counts clip starts by name and a vibration fake
 * that counts pulses by strength. The fixture puts both fakes in place before it builds the
 * manager, so a test can call a play method and then compare the counters. Time moves on through
 * Frames and the remote switches change through Global. The spacing, toggle and fade rules are
 * then read back from the counters, the stored settings and the audio sources.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CoreFixture.h"
#include "core/audio/AudioMgr.h"
#include "core/settings/LocalSetting.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/services/Vibration.h"
#include "engine/services/VibrationFake.h"

namespace {
// A short silent mono 16-bit WAV: enough for the null backend to accept it.
std::vector<uint8_t> Wav(int samples = 2205) {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) {
    // Lowest byte first, as RIFF needs, whatever the byte order of the host.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  // Two bytes for a 16-bit mono sample: the default 2205 samples give 4410 bytes, or 0.1 s at
  // 22050 Hz.
  const uint32_t data = static_cast<uint32_t>(samples) * 2;
  tag("RIFF");
  // The RIFF size leaves out the first 8 bytes of the file. The 36 covers "WAVE" (4), the fmt
  // chunk (24) and the data header (8), so 4410 data bytes give 4446.
  put32(36 + data);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(22050);
  put32(44100);
  put16(2);
  put16(16);
  tag("data");
  put32(data);
  b.resize(b.size() + data, 0);
  return b;
}
}  // namespace

class AudioTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::AudioSystem::Get().UseBackend(std::make_unique<eng::NullAudioBackend>());
    vibration = std::make_shared<eng::VibrationFake>();
    eng::Vibration::SetService(vibration);
    Make();
  }
  void TearDown() override {
    // Unregisters the fake, so that code running in the base tear-down or in a later test does not
    // reach this test's counter.
    eng::Vibration::SetService(nullptr);
    CoreTest::TearDown();
  }
  // Can be called again once the first manager is destroyed, to stand for a new run; mgr then
  // points at the new component.
  void Make() {
    auto* root = eng::SceneObject::Create("AudioMgr");
    mgr = root->AddComponent<AudioMgr>();
    auto source = [&](const char* name, bool loop) {
      auto* s = eng::SceneObject::Create(name, root)->AddComponent<eng::AudioSource>();
      s->SetLoop(loop);
      return eng::Ref<eng::AudioSource>(s);
    };
    mgr->GameBGM = source("GameBGM", true);
    mgr->GameSound = source("GameSound", false);
    mgr->FlatironSound = source("FlatironSound", true);
    mgr->GameBGM->SetClip(eng::AudioClip::FromBytes("GameBGM", Wav(44100)));
    mgr->FallDownClip = eng::AudioClip::FromBytes("FallDownClip", Wav());
    mgr->NewFallDownClip = eng::AudioClip::FromBytes("NewFallDownClip", Wav());
    mgr->FillColor = eng::AudioClip::FromBytes("FillColor", Wav());
    ASSERT_TRUE(mgr->FallDownClip && mgr->NewFallDownClip);
  }
  eng::NullAudioBackend& Rec() { return *eng::AudioSystem::Get().Recorder(); }
  std::shared_ptr<eng::VibrationFake> vibration;
  AudioMgr* mgr = nullptr;
};

TEST_F(AudioTest, FiftyDropsInOneFrameMakeOneSoundAndFiftyVibrations) {
  for (int i = 0; i < 50; ++i) mgr->PlayNodeDownSound();
  EXPECT_EQ(Rec().StartCount("NewFallDownClip"), 1);  // the remote switch's default: the new sound
  EXPECT_EQ(vibration->Count("short"), 50);
  // 1/60 s later is still within 0.02 s of real time; 2/60 s is past it.
  Frames(1);
  mgr->PlayNodeDownSound();
  EXPECT_EQ(Rec().StartCount("NewFallDownClip"), 1);
  Frames(1);
  // 2/60 s after the first start. The refused call in between must not restart the spacing, or
  // just 0.017 s would have passed here and the count would stay at 1.
  mgr->PlayNodeDownSound();
  EXPECT_EQ(Rec().StartCount("NewFallDownClip"), 2);
}

TEST_F(AudioTest, DropSpacingUsesRealTimeNotGameTime) {
  // Game time stands still at scale 0, so a spacing measured with it would hold back the second
  // drop for ever.
  eng::Clock::Get().SetTimeScale(0);
  mgr->PlayNodeDownSound();
  Frames(2);
  mgr->PlayNodeDownSound();
  EXPECT_EQ(Rec().StartCount("NewFallDownClip"), 2);
}

TEST_F(AudioTest, OldDropSoundWhenTheSwitchSaysSo) {
  auto config = Global::RemoteConfig();
  config.useNewFallDownVoice = false;
  Global::SetRemoteConfig(config);
  mgr->PlayNodeDownSound();
  EXPECT_EQ(Rec().StartCount("FallDownClip"), 1);
  EXPECT_EQ(Rec().StartCount("NewFallDownClip"), 0);
}

TEST_F(AudioTest, SoundToggleSilencesButStillVibrates) {
  EXPECT_TRUE(mgr->IsSoundOn());
  mgr->SetIsSoundOn(false);
  // Off is stored as 0; the default of -1 would show that nothing had been written.
  EXPECT_EQ(LocalSetting::GetInt("SoundToggle", -1), 0);
  mgr->PlayNodeDownSound();
  mgr->PlayFillColor();
  EXPECT_EQ(Rec().StartCount("NewFallDownClip"), 0);
  EXPECT_EQ(Rec().StartCount("FillColor"), 0);
  EXPECT_EQ(vibration->Count("short"), 1);
  EXPECT_EQ(vibration->Count("strong"), 1);
  mgr->SetIsSoundOn(true);
  mgr->PlayFillColor();
  EXPECT_EQ(Rec().StartCount("FillColor"), 1);
}

TEST_F(AudioTest, MusicFollowsTheRemoteSwitchUntilThePlayerChoosesThenTheStoredValueWins) {
  auto config = Global::RemoteConfig();
  config.playBackgroundMusic = false;
  Global::SetRemoteConfig(config);
  EXPECT_FALSE(mgr->IsMusicOn());
  mgr->PlayBGM();
  EXPECT_EQ(Rec().StartCount("GameBGM"), 0);
  mgr->SetIsMusicOn(true);
  // Switching music on starts the clip by itself, and the choice now outranks the remote switch,
  // which is still off.
  EXPECT_EQ(Rec().StartCount("GameBGM"), 1);
  mgr->SetIsMusicOn(true);  // already playing: not restarted
  mgr->PlayBGM();
  EXPECT_EQ(Rec().StartCount("GameBGM"), 1);
  mgr->SetIsMusicOn(false);
  EXPECT_FALSE(mgr->GameBGM->IsPlaying());

  // A later run: the stored choice, whatever the switch says.
  mgr->SetIsMusicOn(true);
  // Takes the first manager away at once; the choice it saved stays in the settings for the one
  // that Make builds next.
  eng::DestroyImmediate(&mgr->Object());
  Make();
  config.playBackgroundMusic = false;
  Global::SetRemoteConfig(config);
  EXPECT_TRUE(mgr->IsMusicOn());
  EXPECT_EQ(LocalSetting::GetInt("MusicToggle", -1), 1);
}

TEST_F(AudioTest, FlatironFadesInAndOut) {
  // Make leaves this source without a clip, so the test gives it one of a second, which loops
  // while the fades run.
  mgr->FlatironSound->SetClip(eng::AudioClip::FromBytes("FlatironSound", Wav(22050)));
  mgr->StartFlatiron();
  EXPECT_TRUE(mgr->FlatironSound->IsPlaying());
  EXPECT_FLOAT_EQ(mgr->FlatironSound->Volume(), 0.0f);
  // 40 frames are about 0.67 s, which has to be enough for the whole fade.
  Frames(40);
  EXPECT_FLOAT_EQ(mgr->FlatironSound->Volume(), 1.0f);
  mgr->StopFlatiron();
  Frames(40);
  EXPECT_FLOAT_EQ(mgr->FlatironSound->Volume(), 0.0f);
  EXPECT_FALSE(mgr->FlatironSound->IsPlaying());
}
