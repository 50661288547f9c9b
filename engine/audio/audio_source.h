// AudioSource: plays one clip (and any number of one-shots) from its object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace bl {

struct AudioClip;

class AudioSource : public Component {
 public:
  float volume = 1;
  float pitch = 1;  // playback speed; 0 holds the sound
  bool loop = false;
  bool playOnEnable = false;
  bool mute = false;
  float spatialBlend = 0;  // 0: heard the same everywhere, 1: fully positional
  float minDistance = 1;
  float maxDistance = 500;

  void SetClip(std::string name);
  const std::string& ClipName() const { return clipName_; }
  // Null when no clip is set or its name is unknown.
  const AudioClip* Clip() const;

  // From the start; an unknown clip logs one error line and plays nothing.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  // Seconds into the clip.
  float Time() const;
  void SetTime(float seconds);
  // Plays a clip once over whatever plays already.
  void PlayOneShot(const std::string& clip, float volumeScale = 1);
  int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    const AudioClip* clip = nullptr;
    double position = 0;  // in clip samples
    float volume = 1;
  };
  const AudioClip* Resolve(const std::string& name);
  std::string clipName_;
  std::string missingLogged_;
  Voice main_;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<Voice> oneShots_;
};

// Where the listener's ears are; the first enabled one counts.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace bl
