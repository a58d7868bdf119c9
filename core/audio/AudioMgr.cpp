/*
 * Plays the music, the one-shot effects and the fading iron sound through three sources.
 * ReadFields binds the sources and loads the effect clips, but keeps only the paths for the music
 * and the iron; BindSourceClips loads those two at the first PlayBGM or StartFlatiron that needs
 * them. The player's switches are read from LocalSetting on first use and then cached.
 * StartFlatiron and StopFlatiron both tag their fade with the iron source, so each can remove the
 * other's.
 */
#include "core/audio/AudioMgr.h"

#include "core/config/Global.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceManager.h"
#include "core/settings/LocalSetting.h"
#include "engine/assets/SoundData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"
#include "engine/services/Vibration.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"

PIXOLET_REGISTER_COMPONENT(AudioMgr, "AudioMgr")

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("AudioMgr");
  return log;
}
}  // namespace

// An empty path gives null silently, a missing sound gives null with an error line. PlayOnce and
// PlayNodeDownSound test for null, so such a clip is simply not heard.
std::shared_ptr<eng::AudioClip> AudioMgr::LoadClip(const std::string& path) {
  if (path.empty()) return nullptr;
  auto sound = ResourcesManager::Load<eng::SoundData>(SourceManager::GetPathByType(path, GAME_LOAD_TYPE::AUDIOCLIP));
  if (!sound) {
    Log()->error("clip {} is missing", path);
    return nullptr;
  }
  return eng::AudioClip::FromSound(*sound);
}

void AudioMgr::ReadFields(eng::TemplateFields& fields) {
  fields.ComponentRef("GameBGM", GameBGM);
  fields.ComponentRef("GameSound", GameSound);
  fields.ComponentRef("FlatironSound", FlatironSound);
  // The sources' own clips are set once the references are bound.
  std::string path;
  if (fields.Read("GameBGMClip", path)) bgmClipPath_ = path;
  if (fields.Read("FlatironClip", path)) flatironClipPath_ = path;
  struct Field {
    const char* name;
    std::shared_ptr<eng::AudioClip>* clip;
  } clips[] = {{"FallDownClip", &FallDownClip}, {"NewFallDownClip", &NewFallDownClip}, {"FillColor", &FillColor},
               {"PaperIn", &PaperIn},           {"PaperOut", &PaperOut},               {"CollectCoins", &CollectCoins},
               {"Finish", &Finish},             {"RewardBackHome", &RewardBackHome}};
  // A field the template does not carry leaves its clip as it was.
  for (auto& f : clips) {
    std::string clipPath;
    if (fields.Read(f.name, clipPath)) *f.clip = LoadClip(clipPath);
  }
}

void AudioMgr::OnSingletonCreated() { Log()->info("AudioMgr created"); }

void AudioMgr::OnDestroyed() { eng::TweenEngine::Get().KillTarget(this); }

void AudioMgr::BindSourceClips() {
  if (clipsBound_) return;
  // Set before loading, so a missing clip is tried and logged once and not at every play. A source
  // that already has a clip keeps it.
  clipsBound_ = true;
  if (auto* bgm = GameBGM.Get(); bgm && !bgmClipPath_.empty() && !bgm->Clip()) bgm->SetClip(LoadClip(bgmClipPath_));
  if (auto* iron = FlatironSound.Get(); iron && !flatironClipPath_.empty() && !iron->Clip()) {
    iron->SetClip(LoadClip(flatironClipPath_));
  }
}

bool AudioMgr::IsMusicOn() {
  // The remote value is only the default for a player with no stored choice. Once cached, a later
  // change of the remote config has no effect here.
  if (!isMusicOn) isMusicOn = LocalSetting::GetBool(MUSIC_TOGGLE, Global::RemoteConfig().playBackgroundMusic);
  return *isMusicOn;
}

void AudioMgr::SetIsMusicOn(bool on) {
  // The cache must be updated before PlayBGM, which asks IsMusicOn and would otherwise still see
  // the old value.
  isMusicOn = on;
  LocalSetting::SetBool(MUSIC_TOGGLE, on);
  if (on) {
    PlayBGM();
  } else if (auto* bgm = GameBGM.Get()) {
    bgm->Stop();
  }
}

bool AudioMgr::IsSoundOn() {
  if (!isSoundOn) isSoundOn = LocalSetting::GetBool(SOUND_TOGGLE, true);
  return *isSoundOn;
}

void AudioMgr::SetIsSoundOn(bool on) {
  isSoundOn = on;
  LocalSetting::SetBool(SOUND_TOGGLE, on);
}

void AudioMgr::PlayBGM() {
  BindSourceClips();
  auto* bgm = GameBGM.Get();
  // A track already playing is left alone, so repeated calls do not restart it.
  if (bgm && IsMusicOn() && !bgm->IsPlaying()) bgm->Play();
}

void AudioMgr::SetBGMVolume(float volume) {
  if (auto* bgm = GameBGM.Get()) bgm->SetVolume(volume);
}

void AudioMgr::SetGameVolume(float volume) {
  if (auto* sound = GameSound.Get()) sound->SetVolume(volume);
}

void AudioMgr::PlayNodeDownSound() {
  // Vibration comes before the checks, so every bead is felt even with sound off or inside the
  // spacing.
  eng::Vibration::Service().VibrateShort();
  if (!IsSoundOn()) return;
  const double now = eng::Clock::Get().UnscaledTime();
  // After a sound at 1.000 s, a drop at 1.015 is silent and one at 1.025 sounds. Silent drops do
  // not move lastFallTime, so a steady stream keeps sounding. hasFallen_ lets the first drop
  // through even when the clock is still within 0.02 of the initial 0.
  if (hasFallen_ && now - lastFallTime < kFallSoundSpacing) return;
  auto* sound = GameSound.Get();
  if (!sound) return;
  const auto& clip = Global::RemoteConfig().useNewFallDownVoice ? NewFallDownClip : FallDownClip;
  if (clip) sound->PlayOneShot(clip);
  hasFallen_ = true;
  lastFallTime = now;
}

void AudioMgr::PlayFillColor() {
  eng::Vibration::Service().VibrateStrong();
  PlayOnce(FillColor);
}

void AudioMgr::PlayOnce(const std::shared_ptr<eng::AudioClip>& clip) {
  if (!IsSoundOn()) return;
  auto* sound = GameSound.Get();
  if (sound && clip) sound->PlayOneShot(clip);
}

void AudioMgr::StartFlatiron() {
  if (!IsSoundOn()) return;
  BindSourceClips();
  auto* iron = FlatironSound.Get();
  if (!iron) return;
  // A fade-out still running would pull the volume down again and then stop the source, so it goes
  // first.
  eng::TweenEngine::Get().KillTarget(iron);
  iron->SetVolume(0);
  iron->Play();
  // The source may be destroyed during the half second of the fade, so the callbacks hold a Ref
  // and check it instead of keeping the raw pointer.
  eng::Ref<eng::AudioSource> ref(iron);
  eng::Tweens::To([ref] { return ref ? ref->Volume() : 0.0f; },
                  [ref](float v) {
                    if (ref) ref->SetVolume(v);
                  },
                  1.0f, 0.5f)
      .SetTarget(iron);
}

void AudioMgr::StopFlatiron() {
  if (!IsSoundOn()) return;
  auto* iron = FlatironSound.Get();
  if (!iron) return;
  eng::TweenEngine::Get().KillTarget(iron);
  eng::Ref<eng::AudioSource> ref(iron);
  eng::Tweens::To([ref] { return ref ? ref->Volume() : 0.0f; },
                  [ref](float v) {
                    if (ref) ref->SetVolume(v);
                  },
                  0.0f, 0.5f)
      .SetTarget(iron)
      .OnComplete([ref] {
        // Stopping waits for the fade to reach 0, so the sound is not cut off.
        if (ref) ref->Stop();
      });
}

AudioMgr* AudioMgr::CreateFromTemplate() {
  // A live instance is handed back as it is, so calling this again does not build a second object.
  if (AudioMgr* live = Existing()) return live;
  auto templateAsset = ResourcesManager::Load(SourceManager::GetPathByType(TemplatePath, GAME_LOAD_TYPE::UI));
  auto* object = ResourcesManager::Instantiate(templateAsset);
  if (!object) {
    Log()->error("cannot create AudioMgr from {}.prefab", TemplatePath);
    return nullptr;
  }
  object->SetName("AudioMgr");
  auto* mgr = object->GetComponent<AudioMgr>();
  if (!mgr) Log()->error("template {}.prefab has no AudioMgr", TemplatePath);
  return mgr;
}
