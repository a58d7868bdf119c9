#pragma once
// A sound player on a scene object: one main clip (music, a loop, a sound) that
// plays, stops and reports whether it plays, plus any number of one-shots over
// it. Its volume applies to both; destroying the object silences it.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class AudioClip;

class AudioSource : public Component {
 public:
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }
  // 0..1; changes what is playing at once.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  // Starts the main clip when the object starts (set on templates).
  void SetPlayOnStart(bool play) { playOnStart_ = play; }
  bool PlayOnStart() const { return playOnStart_; }

  // The main clip from its start (a playing one starts over).
  void Play();
  // Stops the main clip and the one-shots.
  void Stop();
  // Whether the main clip plays (one-shots do not count).
  bool IsPlaying() const;
  // The clip once over whatever plays, at volume x scale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

  void ReadFields(TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  struct OneShot {
    int voice;
    float scale;
  };
  void ForgetEndedOneShots();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  bool playOnStart_ = false;
  float volume_ = 1;
  int voice_ = -1;
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
