// Audio clips: mono float samples, generated from parameters, by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bl {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<float> samples;
  float Length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

class AudioClips {
 public:
  // Null for an unknown name.
  static const AudioClip* Find(std::string_view name);
  static std::vector<std::string> Names();
  // Adds or replaces a clip.
  static void Register(AudioClip clip);

  // A sine tone; `decay` per second (0 keeps the level).
  static AudioClip Tone(std::string name, float hz, float seconds, float volume = 0.5f, float decay = 0);
  // A sine sweeping between two pitches and back once per period (sirens).
  static AudioClip Sweep(std::string name, float lowHz, float highHz, float period, float seconds, float volume = 0.5f);
  // White noise fading by `decay` per second, smoothed by `smoothing` 0..1 (darker).
  static AudioClip Noise(std::string name, float seconds, float decay, float smoothing, float volume = 0.8f);
  // A buzzing hum of a few harmonics of `baseHz` (engines; loops cleanly).
  static AudioClip Hum(std::string name, float baseHz, float seconds, float volume = 0.4f);
  // A tone gliding from one pitch to another (thumps, whooshes, zooms);
  // `harmonics` above 1 adds overtones for a rougher, buzzing voice.
  static AudioClip Glide(std::string name, float fromHz, float toHz, float seconds, float volume = 0.5f,
                         float decay = 0, int harmonics = 1);

  // Layers clips into one, each with its gain and start time; the result is
  // as long as the longest part and limited to -1..1.
  struct Part {
    AudioClip clip;
    float gain = 1;
    float start = 0;  // seconds
  };
  static AudioClip Mix(std::string name, std::vector<Part> parts);
  // Beats the level `hz` times a second, down to 1 - depth between beats (rotors, growls).
  static AudioClip Tremolo(AudioClip clip, float hz, float depth);
};

}  // namespace bl
