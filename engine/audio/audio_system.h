// AudioSystem: the sources of a runtime, advancing or mixing them.
#pragma once

#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/math.h"

namespace bl {

class AudioSource;
class AudioListener;

class AudioSystem : public Module {
 public:
  void OnStage(Stage stage) override;
  void OnAppPause(bool paused) override { appPaused_ = paused; }

  // Adds the playing sources into `out` (frames x 2 floats, left/right,
  // overwritten) at `rate` samples a second, and moves playback on.
  void Mix(float* out, int frames, int rate);
  // Moves playback on without producing sound (headless).
  void Advance(double seconds);

  float masterVolume = 1;
  bool paused = false;
  std::vector<AudioSource*> sources;
  std::vector<AudioListener*> listeners;

 private:
  bool mixerPulls_ = false;
  bool appPaused_ = false;
};

class Audio {
 public:
  static void Mix(float* out, int frames, int rate);
  static void SetMasterVolume(float v);
  static float MasterVolume();
  // Pauses every source (the game's sound setting or a paused app).
  static void SetPaused(bool paused);
  static bool Paused();
  static int PlayingCount();
};

}  // namespace bl
