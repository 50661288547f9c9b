// AudioOutput: an SDL audio device fed from the main thread. Each frame,
// Pump() mixes just enough to keep about `leadSeconds` queued, so the game's
// mixer never runs on another thread and needs no locks.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bl::gl {

class AudioOutput {
 public:
  // Fills `frames` interleaved stereo float frames at Rate().
  using Mixer = std::function<void(float* out, int frames)>;

  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // False with `error` when there is no audio device (the game plays silent).
  bool Open(std::string& error, int rate = 48000);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  int Rate() const { return rate_; }
  static constexpr int kChannels = 2;

  void SetMixer(Mixer mixer) { mixer_ = std::move(mixer); }
  // Tops the device queue up to `leadSeconds` of sound.
  void Pump(double leadSeconds = 0.08);
  // Stops (true) or resumes the device, e.g. while the window is minimised.
  void SetPaused(bool paused);

 private:
  unsigned device_ = 0;
  int rate_ = 48000;
  Mixer mixer_;
  std::vector<float> buffer_;
  bool sdlStarted_ = false;
};

}  // namespace bl::gl
