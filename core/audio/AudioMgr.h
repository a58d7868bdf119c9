#pragma once
// Background music, every sound of the game and the player's music and sound
// switches. Created from the template "Main/Prefab/Audio/AudioMgr.prefab", which
// carries the three sources and the clip paths.
#include <memory>
#include <optional>
#include <string>

#include "core/singleton/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

class AudioMgr : public Singleton<AudioMgr> {
 public:
  static constexpr const char* MUSIC_TOGGLE = "MusicToggle";
  static constexpr const char* SOUND_TOGGLE = "SoundToggle";
  static constexpr const char* TemplatePath = "Main/Prefab/Audio/AudioMgr";
  // At most one bead-drop sound per this much real time.
  static constexpr double kFallSoundSpacing = 0.02;

  eng::Ref<eng::AudioSource> GameBGM;
  eng::Ref<eng::AudioSource> GameSound;
  eng::Ref<eng::AudioSource> FlatironSound;
  std::shared_ptr<eng::AudioClip> FallDownClip, NewFallDownClip, FillColor, PaperIn, PaperOut, CollectCoins, Finish,
      RewardBackHome;

  bool IsMusicOn();
  void SetIsMusicOn(bool on);
  bool IsSoundOn();
  void SetIsSoundOn(bool on);

  void PlayBGM();
  void SetBGMVolume(float volume);
  void SetGameVolume(float volume);
  void PlayNodeDownSound();
  void PlayFillColor();
  void PlayPaperIn() { PlayOnce(PaperIn); }
  void PlayPaperOut() { PlayOnce(PaperOut); }
  void PlayFinish() { PlayOnce(Finish); }
  void PlayCollectCoins() { PlayOnce(CollectCoins); }
  void PlayRewardBackHome() { PlayOnce(RewardBackHome); }
  void StartFlatiron();
  void StopFlatiron();

  double LastFallTime() const { return lastFallTime; }

  // Instantiates the template from the bundles as the object "AudioMgr"; none
  // (with an error line) when the template is missing.
  static AudioMgr* CreateFromTemplate();

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnSingletonCreated() override;
  void OnDestroyed() override;

 private:
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& clip);
  void BindSourceClips();
  static std::shared_ptr<eng::AudioClip> LoadClip(const std::string& path);

  std::optional<bool> isMusicOn;
  std::optional<bool> isSoundOn;
  double lastFallTime = 0;
  bool hasFallen_ = false;
  bool clipsBound_ = false;
  std::string bgmClipPath_;
  std::string flatironClipPath_;
};
